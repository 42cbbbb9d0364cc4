// The clan window: header tabs over the page of the moment (the join page or the member page,
// the clan rankings, the settings or founding page, the shield editor), the footer with the
// player's clan, a help button, the close button and the clan's error panel. Its statics hold
// the player's clan, run the queries of the clan family and their answers, and own the clan chat
// channel: they start it, take its lines from the server and mix the clan's history and
// applications into it in time order.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clan/ClanPage.h"
#include "runtime/loop/Callback.h"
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
class ErrorPanel;
}

namespace clan {

class Clan : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "clan.Clan";
  static constexpr const char* ERROR_PANEL_SYMBOL = "clan.ErrorPanel";
  static constexpr const char* CHAT_PCH = "-3";
  static constexpr int JOIN_PAGE_NUMBER = 1;
  static constexpr int MEMBERLIST_PAGE_NUMBER = 1;
  static constexpr int LIST_PAGE_NUMBER = 2;
  static constexpr int SETTINGS_PAGE_NUMBER = 3;
  static constexpr int SHIELDS_PAGE_NUMBER = 4;
  static constexpr int HELP_PAGE_NUMBER = 5;
  static constexpr int CREATE_PAGE_NUMBER = 7;
  /// Below this clan level the footer shows the points to the next level and its bar.
  static constexpr int TOP_LEVEL = 50;
  static constexpr int MIN_CAPACITY = 4;
  static constexpr int64_t ARRIVE_DELAY_MS = 100;
  static constexpr int64_t REOPEN_DELAY_MS = 500;
  /// A friendly-match code shared in the chat stays joinable this long.
  static constexpr int64_t SHARED_CODE_SECONDS = 300;

  static inline std::shared_ptr<Clan> mc;
  static inline bool winopened = false;
  static inline bool isdatawaiting = false;
  /// The own clan's "alliance" answer; null until it comes.
  static inline rt::Value myclanproperties;
  static inline double id = 0, xplevel = 0, members = 0;
  static inline std::string name;
  static inline bool blocked = false, namechange = false;
  static inline int shield_symbol = 0, shield_bg = 0;
  static inline bool firstprocessed = false, chatshown = false;

  static void Register();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;

  /// Switches to page `number`, or draws it again with `refresh`.
  void Draw(int number, bool refresh = false);
  /// Closes the window.
  void Hide();
  /// The close button's handler: the window's own close without one.
  void SetCloseBtn(std::function<void()> handler = {});
  void SetTab();
  void UpdateTabs();
  void ShowHeader();
  void HideHeader();
  int CurrentPageNumber() const { return currentpagenumber_; }
  ClanPage* CurrentPage() const { return currentpage_.get(); }
  /// The page of the open window if it is one of `Page`'s kind, else null.
  template <class Page>
  static Page* Shown() {
    return mc ? dynamic_cast<Page*>(mc->CurrentPage()) : nullptr;
  }

  // What the pages and the answers use.
  static void ArriveData();
  /// Runs `draw`, an answer drawn into the open window's page, whose new parts show once whole:
  /// their avatars drawn a few a frame and their images made a part a frame, out of sight. A
  /// page still out of sight takes them with it; before the window opens it is drawn at once.
  static void DrawWhole(const std::function<void()>& draw);
  /// Shows the user in a row's avatar: later, out of sight, inside `DrawWhole`.
  static void ShowAvatar(syscode::AvatarMov& avatar, const rt::Value& id);
  /// Clears a row's avatar, and forgets a drawing of it still due.
  static void ClearAvatar(syscode::AvatarMov& avatar);
  /// True while a page drawn into the open window is kept out of sight until it is whole.
  bool PageWaiting() const { return drawn_.Waiting(); }
  /// Shows the error panel, unless one is shown: a second message is dropped.
  static void ShowErrorPanel(const std::string& text, std::function<void()> callback = {}, bool animate = true);
  static void HideErrorPanel();
  static void ProcessMyClanData();
  static void UpdateMyClanData();
  static void OnExitHACK();
  static void CreateEmptyMyClanProperties();
  /// Shows a packed shield on a shield clip.
  static void DrawShield(rt::Clip& clip, double packed);
  /// The waiting hall asks the open clan window to draw its screen: it stays as it is.
  static void DrawScreen() {}
  /// Members shown as "count/limit", the limit the larger of 4 and the level.
  static std::string Capacity(double count, double level);

  // The clan chat.
  static void StartClanChat();
  /// Stops listening for the processed server messages that complete the chat.
  static void StopClanChat();
  static void tagproc_CHATMSG(const rt::Value& tag);
  static void InsertOtherMessages(double time);
  static void OnTagsProcessed();

  // The queries of the clan family and their answers.
  static void OnLoadMyClanProperties();
  static void OnLoadHistory();
  static void OnLoadSignupList();
  static void OnLoadRosterList(int admission, const std::string& search = "");
  static void OnLoadClanList(const std::string& command, const std::string& search = "");
  static void OnLoadForeignClanMembers(double clanid);
  static void OnSendReport(int answer);
  static void OnFoundNewClan(const rt::Value& record);
  static void OnUpdateMyClanAdmission(const rt::Value& record);
  static void OnUpdateMyClanShield(const rt::Value& record, int symbol, int bg);
  static void AskSignupRequest(const rt::Value& record);
  static void AskRenameRequest(const rt::Value& record);
  static void CheckSysClanProperties();
  /// Posts a record of the family; the answer's result record goes to `done`.
  static void Post(const rt::Value& record, std::function<void(const rt::Value& result)> done);

 private:
  void DrawFooter();
  void DrawPage(int number);
  /// The page and the parts of it that an answer fills, whose new children wait out of sight.
  std::vector<std::shared_ptr<rt::Container>> Watched() const;
  static void RedrawPage(int number);

  int currentpagenumber_ = 0;
  std::shared_ptr<ClanPage> currentpage_;
  std::shared_ptr<uibase::ErrorPanel> errorpanel_;
  std::function<void()> closehandler_;
  uibase::OutOfSight drawn_;
};

/// The owner of the clan statics' late callbacks: they outlive every window.
rt::Owner& ClanOwner();

}  // namespace clan
