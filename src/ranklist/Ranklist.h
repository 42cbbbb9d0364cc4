// The rankings window: where the player stands in the week's division, among friends, in the
// all-time ranking and among countries, for this week, all time or the last week, and on the
// fourth tab the weekly challenge's best players and countries. Each of the first three tabs
// asks the game server once per opening and keeps its answer; the window waits for its first
// answer before it shows, and says so and closes when that answer cannot come.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ranklist/RankLists.h"
#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/OutOfSight.h"

namespace rt {
class Clip;
}

namespace syscode {
class AvatarMov;
}

namespace uibase {
class List;
}

namespace ranklist {

class Ranklist : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "ranklist.Ranklist";
  static constexpr int THIS_WEEK = 1;
  static constexpr int ALL_TIME = 2;
  static constexpr int LAST_WEEK = 3;
  static constexpr int WEEKLY = 4;
  static constexpr int ROW_HEIGHT = 40;
  static constexpr int PERSONAL_ROWS = 7;
  /// The crown's frame for a division not drawn yet.
  static constexpr int NO_CROWN = 8;
  static constexpr int HELP_TAB = 6;
  /// The avatars drawn again after the opening, and the tab asked for after it.
  static constexpr int64_t AVATARS_AFTER_MS = 100;
  static constexpr int64_t PARAMPAGE_AFTER_MS = 300;
  /// A weekly challenge with fewer players is not held.
  static constexpr size_t WEEKLY_MIN_USERS = 5;
  static constexpr size_t WEEKLY_PLACES = 5;

  static inline std::shared_ptr<Ranklist> mc;
  /// False from Prepare until AfterOpen: rows show no avatars meanwhile.
  static inline bool windowopened = false;
  /// Player id to packed clan shield, for the whole run.
  static inline std::map<std::string, double> shields_data;
  /// The weekly challenge's page has been reported seen in this run.
  static inline bool wassent_seen = false;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  /// Closes the window, its countdown and its rows' avatars first.
  void Hide();

  /// Shows tab n: from its kept answer, or by asking for it.
  void SetActiveType(int n);
  /// The ranking answer of tab n (the text, or null when the request failed).
  void ProcessRLData(rt::Value& args);
  /// Draws a packed clan shield; no value draws the empty shield dimmed.
  static void DrawShield(rt::Clip& clip, std::optional<double> value);

  int CurrentType() const { return currenttype_; }
  bool Initialized() const { return initialized_; }
  const rt::Value& WeeklyData() const { return weeklydatas_; }
  /// True while a page drawn in the open window is kept out of sight, its avatars drawn and its
  /// images made over a few frames before it shows whole.
  bool Revealing() const { return page_.Waiting(); }
  /// The kept answer of tab n (1 to 3), null while none came.
  const RankLists* Data(int n) const;

 private:
  struct Tab {
    std::optional<RankLists> lists;
    bool asked = false;
  };

  std::shared_ptr<rt::DisplayObject> Part(const char* name) const { return ChildByName(name); }
  std::shared_ptr<uibase::List> ListOf(const char* name) const;
  void SetText(const char* part, const std::string& text);
  void Show(const char* part, bool visible);

  void SetUpTabs();
  void DrawWindow();
  void ClearLists();
  void GetRanklists();
  void QueryFailed();
  void LoadShieldsData();
  void OnShields(rt::Value& args);
  void LoadExdatas();
  void DataReady();
  void OnInvitable();
  void DrawInvitable();
  void ShowAllLines();
  void ShowList(const char* name, const char* prefix, const char* area, const char* bar, const rt::Value& items,
                void (Ranklist::*draw)(rt::Clip&, int), int first);
  void DrawFriendsLine(rt::Clip& row, int index);
  void DrawDivisionLine(rt::Clip& row, int index);
  void DrawPersonalLines();
  void DrawCountryLine(rt::Clip& row, int index);
  void DrawPlayer(rt::Clip& row, const rt::Value& line);
  void OnInvite();
  void OnInviteFriend(rt::Clip& row, int index);
  void ClearAvatars();

  // A page drawn in the open window: out of sight until its avatars and images are all made.
  void BeginPage();
  /// Ends a drawing; `newpage` when it went to another tab's frame, all of whose parts wait.
  void EndPage(bool newpage = false);
  /// Runs `draw` inside BeginPage and EndPage while a page is being revealed, else at once.
  void RedrawShown(void (Ranklist::*draw)());

  // The weekly challenge's page.
  void ShowWeekly();
  void LoadWeeklyChallange();
  void OnWeekly(rt::Value& args);
  void WeeklyUsersReady();
  void DrawWeekly();
  void DrawWeeklyItem(const char* name, const rt::Value* entry, int place, bool country);
  void DrawWeeklyInfo(const char* panel, const rt::Value& position, const char* none, const char* points);
  void SendSeenCmd();

  int currenttype_ = THIS_WEEK;
  int parampage_ = THIS_WEEK;
  bool initialized_ = false;
  std::array<Tab, 4> tabs_;
  rt::Value friends_ = rt::Value::MakeList();
  rt::Value extendedfriendist_ = rt::Value::MakeList();
  rt::Value weeklydatas_;
  bool weeklyasked_ = false;
  rt::Timer later_;
  rt::Timer pagelater_;
  uibase::OutOfSight page_;
};

}  // namespace ranklist
