// The join page, page 1 for a player without a clan: the clans filtered by their way in and by
// a search, the clan shown with its members, and the panel that joins, applies, withdraws an
// application or accepts an invitation under the clan's level and league conditions; the button
// that leads to the founding page.
#pragma once

#include <array>

#include "clan/ClanBrowser.h"

namespace clan {

class Join : public ClanBrowser {
 public:
  static constexpr const char* SYMBOL = "clan.Join";
  static inline bool active = false;
  static inline bool refresh = true;
  static inline int currentpos = -1;
  /// Open clans, clans by application, all clans.
  static inline std::array<bool, 3> options{true, true, false};
  static inline int currentadmission = 3;

  /// Run for every new page: the filters of a new page and its first query.
  static void InitPage();
  /// The roster row selected, or null.
  static rt::Value SelectedRow();

  void Show() override;
  void Draw() override { DrawTab(1); }
  void DrawTab(int tab);
  void Hide() override;
  void OnForeignClanMembersLoaded() override;
  void EnableControls() override;
  /// Asks for the roster again with the filter and the search text shown.
  void ReloadRoster();

 protected:
  void OnSearch(const std::string& text) override;
  void OnReset() override;

 private:
  void DrawCheckBoxes(bool clickable);
  void OnCheckBox(int n);
  void DrawRow(rt::Clip& row, int index);
  void OnRowClick(rt::Clip& row, int index);
  void DrawJoinPanel();
  void OnJoin();
};

}  // namespace clan
