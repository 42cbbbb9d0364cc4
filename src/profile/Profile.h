// The older profile window: one player on two tabs. The info tab shows the player's avatar,
// name, statistics and clan, the friendship actions toward that player and the clan actions
// that the viewer's rights allow; the mail tab lists the mails the two have exchanged (on the
// own profile, the game's own mails), opens one with its earlier mails, and writes to a friend.
// It slides in from the left and closes by its button, the back key or a swipe to the left.
//
// The mail list, the open mail and the draft belong to the class: they outlive the window, so
// that a draft typed for one friend is offered again for the next until a send succeeds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/mail/MailQueries.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Clip;
class SvgDocument;
class TextField;
}  // namespace rt

namespace profile {

class Profile : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "profile.Profile";
  enum Page { OWN_INFO = 1, FRIEND_INFO, OTHER_INFO, MAILS, SYSTEM_MAILS, MAIL_OPEN, SYSTEM_MAIL_OPEN };
  static constexpr int LINE_LIMIT = 50;
  static constexpr int MAIL_ROW_HEIGHT = 59;
  /// A swipe counts once the pointer is this far left of the press, and closes the window
  /// when released further left than the second figure.
  static constexpr double SWIPE_START = 10;
  static constexpr double SWIPE_CLOSE = 60;

  static inline std::shared_ptr<Profile> mc;
  static inline bool opening = false;
  // The mail tab's state, kept for the next window.
  static inline rt::Value messages = rt::Value::MakeList();
  static inline bool hasmorelines = false;
  static inline bool loading = false;
  static inline rt::Value message;
  static inline std::string mytitle;
  static inline std::string mytext;
  static inline bool priorshown = false;
  static inline rt::Value prior_msg_id = "0";

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;
  void Hide();

  void DrawUserData(int page = 1);
  /// Draws the info page again after a friendship changed; with no event (a command of this
  /// window) an open post office is told too.
  void OnFriendsChanged(bool from_event = false);

  /// The mail list of the shown player from mail `from`, scrolled to `scroll` when drawn.
  static void UpdateList(int from = 0, double scroll = 0);
  /// Marks the mail read (flag 1) or deletes it (flag 2); asked while a query runs, the change
  /// is sent when that query ends.
  static void UpdateItem(rt::Value id, int flag);

  int ShownPage() const { return shown_page_; }
  const rt::Value& Uid() const { return uid_; }
  const rt::Value& Friendship() const { return friendship_; }
  bool OwnProfile() const;

 private:
  struct PendingChange {
    rt::Value partner;
    rt::Value id;
    int flag = 0;
  };

  void LoadUserData();
  void UserDataProc(rt::Value& args);
  /// The user record drawn in the frame after it came, while the window waits out of sight.
  void DrawArrived();
  void OnTab(int tab);
  void DrawInfo(int page);
  void DrawButtons();
  void DrawClanInfo();
  void DrawClanMemberButtons();
  void SendClanCommand(const std::string& cmd, bool confirmed);
  void AskClanCommand(const std::string& cmd, const std::string& confirmation);
  void OnClanCommandReady();
  void FriendCommand(const std::string& action);
  void DrawMailPage(int page);
  void DrawMessageListItem(rt::Clip& row, int index);
  void LineClick(rt::Clip& row, int index);
  void LoadMoreClick(syscode::TouchEvent& event);
  void DeleteItemClick(syscode::TouchEvent& event);
  void DrawReading(bool compose);
  void ShowMessageScroll();
  void PriorClick();
  void ProcessPrior(rt::Value& args);
  void SendMailClick();
  void ProcessSend(rt::Value& args);
  void VerifyMessage();
  void OnComposeChanged();
  void ListenCompose();
  void StopListening();
  void OnMouseDown(syscode::TouchEvent& event);
  void OnMouseUp(syscode::TouchEvent& event);
  void OnEnterFrame();
  void OnMyDataChange();
  std::shared_ptr<rt::TextField> Field(const char* name) const;
  rt::Value Partner() const;

  static void ProcessMessages(rt::Value& args);
  static void SendChange(const PendingChange& change);
  static std::string FormatPriorMessage(const rt::Value& toid, const std::string& text);

  static inline std::vector<PendingChange> pending_changes_;

  rt::Value uid_;
  rt::Value usersdata_;
  rt::Value friendship_;
  int shown_page_ = 0;
  double xpos_ = 0;
  bool mousedown_ = false;
  double mousedown_x_ = 0;
  bool opened_ = false;
  /// The level frames' drawings parsed ahead of the frame that draws the record.
  std::vector<std::shared_ptr<const rt::SvgDocument>> parsedahead_;
  rt::ScopedConnection mydatachange_;
  rt::ScopedConnection friendschanged_;
  rt::ScopedConnection enterframe_;
  syscode::Util::EventHandler compose_handler_;
};

}  // namespace profile
