// The clan rankings page, page 2: the clans by their points of all time, this week and last
// week, the search by name, and the clan chosen with its members. Its statics also hold the
// rows and the clan shown for the join page and the answers of the clan window.
#pragma once

#include <array>

#include "clan/ClanBrowser.h"

namespace clan {

class ClanList : public ClanBrowser {
 public:
  static constexpr const char* SYMBOL = "clan.List";
  static constexpr int64_t KEEP_MS = 180000;
  static constexpr int ALLTIME = 1, WEEKLY = 2, PREVIOUS = 3;

  static inline bool active = false;
  static inline int currenttab = WEEKLY;
  static inline rt::Value currentdata = rt::Value::MakeList();
  static inline int mypos = -1;
  static inline int currentpos = -1;
  /// The kept list of each tab and the own clan's place in it (entries 1 to 3).
  static inline std::array<rt::Value, 4> kept{};
  static inline std::array<int, 4> keptpos{-1, -1, -1, -1};
  static inline std::array<int64_t, 4> querytimes{-1, -1, -1, -1};
  static inline rt::Value clanproperties;
  /// The last list answer was a search: it is shown but never kept as a tab's list.
  static inline bool lastsearch = false;

  /// Run for every new page: the filters of a new page and its first query.
  static void InitPage();
  /// Drops every kept list, so that the next tab switch asks again.
  static void DropKept();
  /// A row's clan id: `id` where it is given and not 0, else `allianceid`.
  static double RowId(const rt::Value& row);
  static const char* QueryOf(int tab);

  void Show() override;
  void Draw() override { DrawTab(currenttab, false); }
  /// Draws the list of the tab; `answer` when a list answer has just arrived.
  void DrawTab(int tab, bool answer);
  void Hide() override;
  void OnForeignClanMembersLoaded() override;
  void EnableControls() override;

 protected:
  bool WeeklyPrevious() const override { return currenttab == PREVIOUS; }
  bool ArrowsShown() const override { return currenttab == WEEKLY; }
  void OnSearch(const std::string& text) override;
  void OnReset() override;

 private:
  void DrawTabs(bool clickable);
  void OnTab(int tab);
  void DrawRow(rt::Clip& row, int index);
  void OnRowClick(rt::Clip& row, int index);
};

}  // namespace clan
