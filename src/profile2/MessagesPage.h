// The messages page of the own profile: the inbox, the outbox or the game's own mail, chosen by
// three radio buttons, with a reading pane for the mail tapped (and, in the inbox, a field that
// answers it within its thread) and a compose view that writes to a friend. Each row deletes
// its mail after a question. Every answer belongs to the mailbox it was asked for: one that
// comes after the player has moved on is dropped and the box shown is asked for instead.
#pragma once

#include <memory>
#include <string>

#include "profile2/Profile2Page.h"
#include "runtime/loop/Signal.h"
#include "syscode/mail/MailQueries.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/OutOfSight.h"

namespace rt {
class Clip;
class TextField;
}  // namespace rt

namespace profile2 {

class MessagesPage : public Profile2Page {
 public:
  enum class Box { INBOX = 1, OUTBOX = 2, SYSTEM = 3 };
  enum class View { HIDE, READ, WRITE };

  static constexpr int LINE_LIMIT = 500;
  static constexpr double MAIL_ROW = 39;
  static constexpr double FRIEND_ROW = 37;
  /// How much of the body the pane shows, and where the body's top stands unscrolled.
  static constexpr double BODY_PAGE = 190;
  static constexpr double BODY_TOP = 50;
  /// An answer goes out from this many characters on.
  static constexpr size_t ANSWER_MIN_CHARS = 3;

  Box state = Box::INBOX;
  View view = View::HIDE;
  bool loadMessages = false;
  bool hasmorelines = false;
  rt::Value allmessages = rt::Value::MakeList();
  rt::Value messages = rt::Value::MakeList();
  rt::Value actMessage = nullptr;
  rt::Value toid = -1;
  rt::Value filteredFriends = rt::Value::MakeList();

  void Start(rt::Value* userdata) override;
  void Redraw(rt::Value* userdata) override;
  void Destroy() override;
  void SetState(Box shown);

  /// The records of the answer as the page keeps them: each text decoded once from the wire's
  /// escapes, so that redrawing never decodes twice and an answer carries the title as read.
  static rt::Value Decoded(const rt::Value& data);
  /// The friends a new mail may go to, in French order of their names.
  static rt::Value Recipients(const rt::Value& all);
  /// Whether a typed answer is long enough to go out.
  static bool AnswerLongEnough(const std::string& text);
  /// True while a list that came into the open page is kept out of sight until it is whole.
  bool ListWaiting() const { return list_.Waiting(); }

 private:
  void SetUp();
  syscode::MailBox Selector(Box box) const;
  void DrawChecks();
  void GetMessages(int first);
  void ProcessMessages(rt::Value& args);
  void DrawAnswer(const rt::Value& result, int first);
  void FilterMessages();
  void DrawMessageLine(rt::Clip& row, int index);
  void OnMessageListClick(rt::Clip& row, int index);
  void DeleteMessage(const rt::Value& id);
  void SendSet(const rt::Value& id, int flag);
  void ShowMessageBody(const rt::Value& mail, bool keepanswer = false);
  void OnBodyScroll(double position);
  void OnNewMail();
  void OnInputTextChanged();
  void OnSendAnswerButtonClick();
  void OnSendNewMessage();
  void ReopenCompose(const rt::Value& recipient, const std::string& name);
  void OnProcessSendMessage(rt::Value& args);
  void SwitchView(View shown);
  void FilterFriends();
  void DrawFriendLine(rt::Clip& row, int index);
  void OnFriendListClick(rt::Clip& row, int index);
  void ShowAnswerControls();
  void EnableInputs();
  std::shared_ptr<rt::TextField> AnswerField() const;
  std::shared_ptr<rt::TextField> ComposeField(const char* name) const;

  bool set_up_ = false;
  /// A mailbox asked for while another's list was on its way: loaded once that one is in.
  bool reload_pending_ = false;
  bool sending_ = false;
  syscode::Util::EventHandler change_;
  /// A list drawn into the open page, shown once its avatars and images are made.
  uibase::OutOfSight list_;
  rt::ScopedConnection newmail_;
};

}  // namespace profile2
