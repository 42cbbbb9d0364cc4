// What the join page and the rankings page share: the info panel of the clan shown (its story,
// shield, level and members, and the report button), the list of its members, and the search
// box over the clan list.
#pragma once

#include <string>

#include "clan/ClanPage.h"
#include "runtime/value/Value.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/List.h"

namespace clan {

/// Registers the list widgets of the clan module's layouts.
void RegisterLists();

class ClanBrowser : public ClanPage {
 public:
  static constexpr int ROW_HEIGHT = 40;
  static constexpr int MIN_SEARCH = 3;

  /// Draws the info panel, the member list and the report button of `clanproperties`.
  virtual void OnForeignClanMembersLoaded();
  /// Marks the shown clan reported.
  void UpdateReport();
  /// Switches the page's filters and search box on again after a query that failed.
  virtual void EnableControls() = 0;

  /// The weekly arrow's frame for a row at `place` (from 1) that was at `previous` last week.
  static int ArrowFrame(int place, double previous);

 protected:
  /// The tab whose points the member rows show, and whether their arrows show.
  virtual bool WeeklyPrevious() const { return false; }
  virtual bool ArrowsShown() const { return true; }
  virtual void OnSearch(const std::string& text) = 0;
  virtual void OnReset() = 0;

  void SetUpSearch(bool on);
  void ClearSearch();
  std::string SearchText() const;
  void DrawReport();
  void FillList(const char* list, const char* prefix, const rt::Value& items, uibase::List::RowFunction click,
                uibase::List::RowFunction draw, int scrollto);
  void HideBrowserParts();
  void StopBrowser();

 private:
  void DrawMember(rt::Clip& row, int index);
  void OnMemberClick(rt::Clip& row, int index);
  void OnSearchKey(rt::Event& event);
  void Send();
  void Reset();

  syscode::Util::EventHandler typed_;
};

}  // namespace clan
