/*
 * Shows the player's mail: three boxes with their list, a pane that reads one mail and answers it,
 * and a view for writing a new one. GetMessages sends a list query, ProcessMessages receives the
 * reply, and DrawAnswer merges it into allmessages, from which FilterMessages builds the rows in
 * messages. The box asked for travels with each query, so that a reply can be matched against the
 * current state. loadMessages admits one list query at a time and sending_ one mail at a time.
 * SwitchView alone decides which parts are visible, and actMessage is the mail that the pane shows
 * and that an answer refers to.
 */
#include "profile2/MessagesPage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "collation/FrenchCollation.h"
#include "profile2/PageList.h"
#include "profile2/Profile2.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/mail/MailText.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace profile2 {

using syscode::Friends;
using syscode::Imitation;
using syscode::Lang;
using syscode::MailQueries;
using syscode::MailText;
using syscode::Util;

namespace {

const rt::SymbolClasses::Registration<MessagesPage> PAGE("profile2.MessagesPage");
const rt::SymbolClasses::Registration<uibase::List> MAIL_LINES("profile2.MailLines");
const rt::SymbolClasses::Registration<uibase::List> RECIPIENT_LINES("profile2.RecipientLines");

constexpr int READ_FRAME = 1, UNREAD_FRAME = 2, MORE_FRAME = 3;
/// The portrait of nobody in particular: the game's own mail.
constexpr int NOBODY = -1;

// The radio's part name, the language key of its caption and the frame label of POSTBOXICON for
// one box.
struct BoxInfo {
  const char* radio;
  const char* caption;
  const char* icon;
};
// Entry n - 1 belongs to the Box of value n; InfoOf, DrawChecks and the radio handlers all count
// on this order.
constexpr std::array<BoxInfo, 3> BOXES = {{
    {"CB_1", "messages_inbox", "INBOX"},
    {"CB_2", "messages_outbox", "OUTBOX"},
    {"CB_3", "messages_system", "SYSBOX"},
}};

const BoxInfo& InfoOf(MessagesPage::Box box) { return BOXES[size_t(int(box) - 1)]; }

// Counts characters of UTF-8 text by skipping continuation bytes, those of the form 10xxxxxx. "é"
// is the bytes C3 A9: C3 is counted, A9 masked with C0 gives 80 and is not, so the result is 1.
size_t CharCount(const std::string& text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

}  // namespace

// ---- Set-up and the window's calls ----

void MessagesPage::SetUp() {
  // Start and Redraw both call this, and the handlers must be attached only once.
  if (set_up_) return;
  set_up_ = true;
  if (auto main = uibase::PartOf(*this, "MESSAGE_LIST_MAIN")) {
    for (int n = 1; n <= 3; ++n) {
      const BoxInfo& info = BOXES[size_t(n - 1)];
      if (auto radio = uibase::PartOf(*main, info.radio)) {
        uibase::ShowChild(*radio, "CHECK", false);
        Imitation::AddEventClick(*radio, rt::Bind(this, [this, n] {
          // The box is switched first, because GetMessages takes its selector from state.
          SetState(Box(n));
          GetMessages(0);
        }));
      }
      uibase::WriteLabel(*main, std::string("C_") + char('0' + n), Lang::Get(info.caption));
    }
    if (auto create = main->Child<uibase::VuzoButton>("BTN_NEW")) {
      create->SetIcon("MSG_WHITE");
      create->AddEventClick(rt::Bind(this, [this] { SwitchView(View::WRITE); }));
    }
    uibase::WriteLabel(*main, "C_NEW", Lang::Get("new_message"));
    if (auto remove = main->Child<uibase::VuzoButton>("BTN_DELETE")) {
      remove->SetIcon("X");
      // The button beside the list stays hidden with its caption; mails are deleted by the button
      // in their own row.
      remove->SetVisible(false);
    }
    uibase::WriteLabel(*main, "C_DELETE", Lang::Get("delete"));
    uibase::ShowChild(*main, "C_DELETE", false);
  }
  if (auto body = uibase::PartOf(*this, "BODY")) {
    if (auto field = AnswerField()) {
      field->SetType(rt::TextType::Input);
      field->SetMultiline(true);
      field->SetWordWrap(true);
      Util::RTLEditSetup(*field);
      change_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this] { OnInputTextChanged(); }));
      Util::AddEventListener(*field, rt::events::CHANGE, change_);
    }
    if (auto send = body->Child<uibase::VuzoButton>("BTN_SEND")) {
      // Disabled until OnInputTextChanged finds an answer that is long enough.
      send->SetEnabled(false);
      send->SetIcon("PLAY");
      send->AddEventClick(rt::Bind(this, &MessagesPage::OnSendAnswerButtonClick));
    }
    if (auto bar = body->Child<uibase::ScrollBarMov>("SB")) bar->OnScroll = rt::Bind(this, &MessagesPage::OnBodyScroll);
    uibase::WriteLabel(*body, "C_ANSWER", Lang::Get("messages_answer"));
  }
  if (auto compose = uibase::PartOf(*this, "NEW_MESSAGE_MC")) {
    if (auto cancel = compose->Child<uibase::VuzoButton>("BTN_CANCEL")) {
      cancel->SetIcon("X");
      // Cancelling leaves the typed subject and text in their fields, so they are there again when
      // the view is next opened.
      cancel->AddEventClick(rt::Bind(this, [this] { SwitchView(View::READ); }));
    }
    if (auto send = compose->Child<uibase::VuzoButton>("BTN_SEND")) {
      send->SetIcon("PLAY");
      send->AddEventClick(rt::Bind(this, &MessagesPage::OnSendNewMessage));
    }
    // French sets a no-break space before the colon.
    uibase::WriteLabel(*compose, "C_SUBJECT", Lang::Get("subject") + "\u00a0:");
    uibase::WriteLabel(*compose, "C_TEXT", Lang::Get("message") + "\u00a0:");
    uibase::WriteLabel(*compose, "C_TO", Lang::Get("messages_choose_friend"));
    for (const char* name : {"INPUT_SUBJECT", "INPUT_TEXT"}) {
      if (auto field = ComposeField(name)) {
        field->SetType(rt::TextType::Input);
        Util::RTLEditSetup(*field);
      }
    }
    if (auto text = ComposeField("INPUT_TEXT")) {
      text->SetMultiline(true);
      text->SetWordWrap(true);
    }
    if (auto subject = ComposeField("INPUT_SUBJECT")) subject->SetMaxChars(60);
  }
  newmail_ = Imitation::AddGlobalListener(syscode::Sys::MESSAGESCHANGED, rt::Bind(this, &MessagesPage::OnNewMail));
  // Nothing shows until the first successful answer, when DrawAnswer switches to the reading view.
  SwitchView(View::HIDE);
}

void MessagesPage::OnNewMail() {
  // A mail that has just come shows in the list shown; the mail read and the answer typed stay.
  if (view != View::READ || !Window() || Window()->actPageNumber != 2) return;
  // Incoming mail cannot add to the outbox, so that list is left alone.
  if (state != Box::OUTBOX) GetMessages(0);
}

// The box chosen earlier is kept, while its list is asked for anew.
void MessagesPage::Start(rt::Value*) {
  SetUp();
  DrawChecks();
  SwitchView(View::HIDE);
  GetMessages(0);
}

void MessagesPage::Redraw(rt::Value*) {
  // A new player record or friend list while the page is shown: the view and what is typed stay;
  // the list of recipients takes the friends anew.
  SetUp();
  // In the reading view neither branch applies and only the inputs are refreshed. In the hidden
  // view no list has been drawn yet, so the page starts over; if a query is still running,
  // GetMessages merely notes the wish.
  if (view == View::WRITE) {
    FilterFriends();
  } else if (view == View::HIDE) {
    Start(nullptr);
  }
  EnableInputs();
}

void MessagesPage::Destroy() {
  if (auto main = uibase::PartOf(*this, "MESSAGE_LIST_MAIN"))
    for (const BoxInfo& info : BOXES)
      if (auto radio = main->ChildByName(info.radio)) Imitation::RemoveEvents(radio.get());
  if (auto field = AnswerField(); field && change_) Util::RemoveEventListener(*field, rt::events::CHANGE, change_);
  change_.reset();
  // Assigning an empty connection drops the listener for new mail, so OnNewMail is no longer
  // called.
  newmail_ = rt::ScopedConnection();
}

std::shared_ptr<rt::TextField> MessagesPage::AnswerField() const {
  auto body = uibase::PartOf(*this, "BODY");
  auto holder = body ? uibase::PartOf(*body, "INPUT_MC") : nullptr;
  return holder ? uibase::LabelIn(*holder, "INPUT_FIELD") : nullptr;
}

std::shared_ptr<rt::TextField> MessagesPage::ComposeField(const char* name) const {
  auto compose = uibase::PartOf(*this, "NEW_MESSAGE_MC");
  return compose ? uibase::LabelIn(*compose, name) : nullptr;
}

// ---- The mailboxes ----

syscode::MailBox MessagesPage::Selector(Box box) const {
  // The third box is selected by partner: 0 on the own profile, or when there is no window, and
  // otherwise the uid of the player shown.
  switch (box) {
    case Box::OUTBOX: return syscode::MailBox::Outbox();
    case Box::SYSTEM: {
      const Profile2* window = Window();
      const bool own = !window || window->OwnProfile();
      return syscode::MailBox::With(own ? rt::Value(0) : rt::Value(window->uid));
    }
    case Box::INBOX: break;
  }
  return syscode::MailBox::Inbox();
}

void MessagesPage::DrawChecks() {
  if (auto main = uibase::PartOf(*this, "MESSAGE_LIST_MAIN"))
    for (int n = 1; n <= 3; ++n)
      if (auto radio = uibase::PartOf(*main, BOXES[size_t(n - 1)].radio))
        uibase::ShowChild(*radio, "CHECK", Box(n) == state);
}

// Redraws from the mails already held and sends no query; callers follow it with GetMessages(0).
// The state is set first because the rows are drawn by it, and the view is switched before the
// body because ShowMessageBody shows the pane only in the reading view.
void MessagesPage::SetState(Box shown) {
  state = shown;
  DrawChecks();
  FilterMessages();
  SwitchView(View::READ);
  ShowMessageBody(messages.Size() > 0 ? messages[0] : rt::Value(nullptr));
}

// Loads mails from position `first`: 0 starts the list afresh, a higher figure fetches the mails
// after those held.
void MessagesPage::GetMessages(int first) {
  if (loadMessages) {
    // One list query at a time: the box shown is asked for once the one on its way is in.
    reload_pending_ = true;
    return;
  }
  // Stays set until the reply of a list query arrives. Replies to SendSet do not clear it.
  loadMessages = true;
  // The list waiting out of sight belongs to the box left: what waits shows as it stands.
  list_.Stop();
  syscode::WinMgr::ShowLoadWait();
  if (auto main = uibase::PartOf(*this, "MESSAGE_LIST_MAIN"); main && first == 0)
    uibase::ShowChild(*main, "MESSAGES_LIST", false);
  // Only the lists are emptied. actMessage stays, so that DrawAnswer can look for the same mail in
  // the new list and keep the answer being typed.
  if (first == 0) {
    messages = rt::Value::MakeList();
    allmessages = rt::Value::MakeList();
    hasmorelines = false;
  }
  // The three context values return as args[1] to args[3] of ProcessMessages, behind the result.
  // One mail beyond LINE_LIMIT is requested, while TakePage is given the plain limit, so a surplus
  // mail reveals that older ones remain.
  MailQueries::List(rt::Bind(this, &MessagesPage::ProcessMessages), rt::Value::MakeList({int(state), first, true}),
                    Selector(state), first, LINE_LIMIT + 1);
}

// Not held back by loadMessages, so it may run beside a list query. The false in its context marks
// the reply as one that must not release the list lock, and the 0 has it drawn as a page from the
// start.
void MessagesPage::SendSet(const rt::Value& id, int flag) {
  MailQueries::Set(rt::Bind(this, &MessagesPage::ProcessMessages), rt::Value::MakeList({int(state), 0, false}),
                   Selector(state), id, flag);
}

void MessagesPage::ProcessMessages(rt::Value& args) {
  const rt::Value& result = args[0];
  const Box asked = Box(syscode::IntVal(args[1], 1));
  const int first = syscode::IntVal(args[2]);
  const bool listquery = args[3].Bool();
  // The lock and the wait sign are released before anything is checked; a failed reply or one for
  // another box would otherwise block every later list query.
  if (listquery) {
    loadMessages = false;
    syscode::WinMgr::HideLoadWait();
  }
  // An answer for a box the player has left is not drawn.
  if (asked == state && MailQueries::Succeeded(result)) {
    // A list that comes into the empty place of the open page shows once it is whole; one
    // drawn again where it already shows changes at once.
    auto main = uibase::PartOf(*this, "MESSAGE_LIST_MAIN");
    auto block = main ? uibase::PartOf(*main, "MESSAGES_LIST") : nullptr;
    // GetMessages(0) hides the block, so a fresh list is unseen, whereas older mails added to a
    // visible list are drawn directly.
    const bool unseen = block && !block->Visible() && Visible() && !Profile2::opening;
    // Begin must precede DrawAnswer, since the rows hand their avatars to list_ while they are
    // drawn.
    if (unseen) list_.Begin(*this, {SharedAs<rt::Container>(), main});
    DrawAnswer(result, first);
    if (unseen) {
      list_.End(rt::Bind(this, &MessagesPage::EnableInputs));
      EnableInputs();
    }
  }
  // Suppose the outbox is chosen while the inbox query runs: the reply arrives with the inbox as
  // `asked`, is not drawn, and the outbox is requested here. A failure for the current box is not
  // repeated unless a reload was asked for meanwhile.
  if (listquery && (reload_pending_ || asked != state)) {
    reload_pending_ = false;
    GetMessages(0);
  }
}

void MessagesPage::DrawAnswer(const rt::Value& result, int first) {
  hasmorelines = MailQueries::TakePage(allmessages, Decoded(result["data"]), first, LINE_LIMIT);
  // The mail in the pane stays there, with the answer being typed, when the new list still
  // holds it; else the pane shows the newest.
  const rt::Value shown = actMessage;
  // The list is refreshed even while a new mail is being written, and the return below keeps the
  // compose view in place. The rows are then ready when the player goes back.
  FilterMessages();
  if (view == View::WRITE) return;
  SwitchView(View::READ);
  // Points into messages, so the list must not be rebuilt between the search and the call that
  // shows the mail.
  const rt::Value* kept = nullptr;
  for (const rt::Value& mail : messages.Items())
    if (!shown.IsNull() && !MailQueries::IsMoreMarker(mail) && Friends::SameId(mail["id"], shown["id"])) kept = &mail;
  if (kept)
    ShowMessageBody(*kept, true);
  else
    ShowMessageBody(messages.Size() > 0 ? messages[0] : rt::Value(nullptr));
}

// Returns copies whose names, title and text are made plain, with the other fields unchanged. Data
// that is not a list gives an empty one, and entries that are not records are dropped.
rt::Value MessagesPage::Decoded(const rt::Value& data) {
  rt::Value list = rt::Value::MakeList();
  if (!data.IsList()) return list;
  for (const rt::Value& mail : data.Items()) {
    if (!mail.IsRecord()) continue;
    rt::Value copy = mail;
    for (const char* field : {"fromname", "toname", "title", "text"})
      copy.Set(field, MailText::Plain(Util::StringVal(mail[field])));
    list.Push(std::move(copy));
  }
  return list;
}

void MessagesPage::FilterMessages() {
  messages = rt::Value::MakeList();
  for (const rt::Value& mail : allmessages.Items()) messages.Push(mail);
  // The marker goes into messages only, so that allmessages counts real mails. With 40 mails held
  // there are 41 rows, and tapping the last one asks for mails from position 40.
  if (hasmorelines) messages.Push(MailQueries::MoreMarker());
  auto main = uibase::PartOf(*this, "MESSAGE_LIST_MAIN");
  auto block = main ? uibase::PartOf(*main, "MESSAGES_LIST") : nullptr;
  if (!block) return;
  block->SetVisible(true);
  PageList::Fill(*block, "MELINES", "MELINE", messages, MAIL_ROW, rt::Bind(this, &MessagesPage::OnMessageListClick),
                 rt::Bind(this, &MessagesPage::DrawMessageLine));
}

void MessagesPage::DrawMessageLine(rt::Clip& row, int index) {
  auto avatar = row.Child<syscode::AvatarMov>("AVATAR");
  // A row beyond the end also gives up its avatar, not just its visibility.
  if (index < 0 || size_t(index) >= messages.Size()) {
    if (avatar) list_.ClearAvatar(*avatar);
    row.SetVisible(false);
    return;
  }
  const rt::Value mail = messages[size_t(index)];
  row.SetVisible(true);
  const bool more = MailQueries::IsMoreMarker(mail);
  // Every part is set both ways, because a row may have shown a mail before and the marker now, or
  // the reverse.
  for (const char* part : {"AVATAR", "CNAME", "CTITLE", "POSTBOXICON", "BTN_DELETE"})
    uibase::ShowChild(row, part, !more);
  uibase::ShowChild(row, "C_MORE", more);
  if (more) {
    Imitation::GotoFrame(row, MORE_FRAME);
    uibase::WriteLabel(row, "C_MORE", Lang::Get("show_older_msg"));
    return;
  }
  Imitation::GotoFrame(row, MailQueries::IsRead(mail) ? READ_FRAME : UNREAD_FRAME);
  // The outbox shows whom a mail went to, the inbox whom it came from, and the system box the
  // neutral portrait.
  if (avatar)
    list_.ShowAvatar(*avatar, state == Box::SYSTEM   ? rt::Value(NOBODY)
                              : state == Box::OUTBOX ? mail["toid"]
                                                     : mail["fromid"]);
  uibase::WriteLabel(row, "CNAME", Util::StringVal(mail[state == Box::OUTBOX ? "toname" : "fromname"]));
  uibase::WriteLabel(row, "CTITLE", Util::StringVal(mail["title"]));
  if (auto icon = row.Child<rt::Clip>("POSTBOXICON")) Imitation::GotoFrame(*icon, std::string(InfoOf(state).icon));
  if (auto remove = row.Child<uibase::VuzoButton>("BTN_DELETE")) {
    remove->SetIcon("X");
    // The id is captured because the list may have changed by the time the button is tapped, and
    // an index could then name another mail.
    const rt::Value id = mail["id"];
    remove->AddEventClick(rt::Bind(this, [this, id] { DeleteMessage(id); }));
  }
}

void MessagesPage::OnMessageListClick(rt::Clip&, int index) {
  // Releasing the scroll bar over a row must not open the mail beneath it.
  if (uibase::ScrollBarMov::global_dragging) return;
  if (index < 0 || size_t(index) >= messages.Size()) return;
  const rt::Value mail = messages[size_t(index)];
  if (MailQueries::IsMoreMarker(mail)) {
    // The older mails after the ones held.
    GetMessages(int(allmessages.Size()));
    return;
  }
  ShowMessageBody(mail);
  // A tap is what marks a mail as read; one that DrawAnswer or SetState puts into the pane by
  // itself keeps its unread state.
  if (!MailQueries::IsRead(mail)) SendSet(mail["id"], MailQueries::FLAG_READ);
}

void MessagesPage::DeleteMessage(const rt::Value& id) {
  syscode::UIBase::AskYesNo(Lang::Get("delete"), Lang::Get("ask_delete_msg"), Lang::Get("yes"), Lang::Get("no"),
                            rt::Bind(this, [this, id](const rt::Value& answer) {
                              if (Util::NumberVal(answer[0]) != 1) return;
                              // The mail is forgotten before the reply comes, so DrawAnswer does
                              // not look for it and shows the first of the list instead.
                              if (Friends::SameId(actMessage["id"], id)) actMessage = nullptr;
                              SendSet(id, MailQueries::FLAG_DELETE);
                            }));
}

// ---- The reading pane ----

void MessagesPage::ShowMessageBody(const rt::Value& mail, bool keepanswer) {
  auto body = uibase::PartOf(*this, "BODY");
  if (!body) return;
  // Null, which callers pass for an empty list, ends here: the pane is hidden and nothing can be
  // answered.
  if (!mail.IsRecord() || !mail.Has("fromid")) {
    actMessage = nullptr;
    body->SetVisible(false);
    return;
  }
  actMessage = mail;
  body->SetVisible(view == View::READ);
  uibase::WriteLabel(*body, "SUBJECT", Util::StringVal(mail["title"]));
  uibase::WriteLabel(*body, "DATE", Util::StringVal(mail["time"]));
  auto clip = uibase::PartOf(*body, "BODY_MC");
  double height = 0;
  if (auto text = clip ? uibase::LabelIn(*clip, "BODY") : nullptr) {
    // The field has to grow with its text, and the text has to be set, before TextHeight is read
    // for the scroll bar.
    text->SetAutoSize(rt::AutoSize::Left);
    Util::SetText(*text, Util::StringVal(mail["text"]));
    height = text->TextHeight();
  }
  // Back to the top, to agree with the position 0 given to the scroll bar below.
  if (clip) clip->SetY(BODY_TOP);
  if (auto bar = body->Child<uibase::ScrollBarMov>("SB")) {
    bar->SetVisible(height > BODY_PAGE);
    bar->isaligned = true;
    bar->isfloat = true;
    // The content is never reported as shorter than the page, so a short mail yields a range
    // without scrolling, and the bar is hidden as well.
    bar->Set(std::max(height, BODY_PAGE), BODY_PAGE, 0);
    bar->SetScrollRect(body->ChildByName("MASK_BODY"));
  }
  if (clip)
    if (auto mask = body->ChildByName("MASK_BODY")) clip->SetMask(mask);
  if (auto avatar = body->Child<syscode::AvatarMov>("AVATAR")) {
    if (MailQueries::IsSystemMail(mail)) {
      avatar->Clear();
      avatar->SetVisible(false);
    } else {
      avatar->SetVisible(true);
      avatar->ShowUID(mail["fromid"]);
    }
  }
  if (auto mine = body->Child<syscode::AvatarMov>("MYAVATAR")) mine->ShowUID(rt::Value(syscode::Sys::mydata.id));
  if (!keepanswer) {
    if (auto field = AnswerField()) Util::SetRTLEditText(*field, "");
  }
  // Called directly because the button depends on actMessage and the box too, and these change
  // without anything being typed.
  OnInputTextChanged();
  ShowAnswerControls();
  Imitation::FreeBitmapAll(this);
  Imitation::CollectChildrenAll(this);
}

void MessagesPage::OnBodyScroll(double position) {
  auto body = uibase::PartOf(*this, "BODY");
  auto clip = body ? body->ChildByName("BODY_MC") : nullptr;
  // The text moves up as the position grows: at 30 it stands 30 above BODY_TOP. Rounding keeps it
  // on whole pixels.
  if (clip) clip->SetY(std::round(BODY_TOP - position));
}

// Measured in characters, not bytes, so accented letters do not count double. Spaces count as
// well.
bool MessagesPage::AnswerLongEnough(const std::string& text) { return CharCount(text) >= ANSWER_MIN_CHARS; }

void MessagesPage::OnInputTextChanged() {
  auto body = uibase::PartOf(*this, "BODY");
  auto send = body ? body->Child<uibase::VuzoButton>("BTN_SEND") : nullptr;
  // While a mail is on its way the button stays as it is; typing must not enable it for a second
  // send.
  if (!send || sending_) return;
  auto field = AnswerField();
  send->SetEnabled(state == Box::INBOX && field && AnswerLongEnough(Util::GetRTLEditText(*field)) &&
                   actMessage.IsRecord());
}

void MessagesPage::OnSendAnswerButtonClick() {
  auto field = AnswerField();
  // Repeats the conditions of the button, so the method holds good however it is called.
  if (!field || !actMessage.IsRecord() || state != Box::INBOX || sending_) return;
  const std::string text = Util::GetRTLEditText(*field);
  if (!AnswerLongEnough(text)) return;
  sending_ = true;
  if (auto body = uibase::PartOf(*this, "BODY"))
    if (auto send = body->Child<uibase::VuzoButton>("BTN_SEND")) send->SetEnabled(false);
  // The context says that this is an answer and names the recipient, for the message shown if the
  // mailbox is full. The typed text stays in its field until the reply reports success.
  MailQueries::Send(rt::Bind(this, &MessagesPage::OnProcessSendMessage),
                    rt::Value::MakeList({false, actMessage["fromname"]}), actMessage["fromid"], actMessage["id"],
                    Util::StringVal(actMessage["title"]), text);
}

// Receives the reply for answers and new mails alike: args[1] tells them apart, args[2] is the
// recipient's name, and args[3], the recipient's id, is there only for a new mail.
void MessagesPage::OnProcessSendMessage(rt::Value& args) {
  sending_ = false;
  const rt::Value& result = args[0];
  const bool newmail = args[1].Bool();
  if (MailQueries::Succeeded(result)) {
    // What was typed is emptied only once the mail has gone.
    if (newmail) {
      for (const char* name : {"INPUT_SUBJECT", "INPUT_TEXT"})
        if (auto field = ComposeField(name)) Util::SetRTLEditText(*field, "");
    }
    if (auto field = AnswerField()) Util::SetRTLEditText(*field, "");
    // After a success the page moves to the outbox and loads it, so that the mail just sent
    // appears there.
    actMessage = nullptr;
    SetState(Box::OUTBOX);
    GetMessages(0);
    return;
  }
  // sending_ is already cleared, so this gives the answer button back to a text that did not go.
  OnInputTextChanged();
  // A new mail that did not go comes back with its recipient and its text, to send again.
  if (newmail && view == View::READ) ReopenCompose(args[3], Util::StringVal(args[2]));
  if (Util::NumberVal(result["error"]) == MailQueries::ERROR_MAILBOX_FULL)
    // The wording names both players, as the other mail windows fill it.
    syscode::UIBase::ShowMessage(Lang::Get("outbox"),
                                 Lang::Get("warn_partner_full", rt::Value(syscode::Sys::mydata.name), args[2]));
  else
    syscode::UIBase::ShowMessage(Lang::Get("error"), Lang::Get(Util::StringVal(result["errormsg"])));
}

// ---- The compose view ----

void MessagesPage::OnSendNewMessage() {
  // SwitchView sets toid to -1 when the view opens, which stands for no recipient chosen yet.
  if (Util::NumberVal(toid, -1) == -1 || sending_) return;
  auto subject = ComposeField("INPUT_SUBJECT");
  auto text = ComposeField("INPUT_TEXT");
  if (!subject || !text) return;
  const std::string title = Util::GetRTLEditText(*subject);
  const std::string message = Util::GetRTLEditText(*text);
  // Trimming serves this test only: a subject or text of nothing but blanks is refused, while the
  // mail goes out as typed.
  if (Util::StrTrim(title).empty() || Util::StrTrim(message).empty()) return;
  auto compose = uibase::PartOf(*this, "NEW_MESSAGE_MC");
  auto name = compose ? uibase::LabelIn(*compose, "NAME") : nullptr;
  sending_ = true;
  // "0" stands where an answer passes the id of its mail, as a new mail replies to none. Name and
  // toid travel along so that ReopenCompose can restore them after a failure.
  MailQueries::Send(rt::Bind(this, &MessagesPage::OnProcessSendMessage),
                    rt::Value::MakeList({true, name ? name->Text() : std::string(), toid}), toid, "0", title, message);
  // The view returns to the list without waiting for the reply; the hidden fields keep their text
  // until the mail has gone.
  SwitchView(View::READ);
}

void MessagesPage::ReopenCompose(const rt::Value& recipient, const std::string& name) {
  // Must come first, as opening the view clears the recipient, the name and the avatar and
  // disables the button; all of that is set again below. Subject and text were never emptied.
  SwitchView(View::WRITE);
  auto compose = uibase::PartOf(*this, "NEW_MESSAGE_MC");
  if (!compose) return;
  toid = recipient;
  if (auto avatar = compose->Child<syscode::AvatarMov>("AVATAR")) avatar->ShowUID(recipient);
  uibase::WriteLabel(*compose, "NAME", name);
  if (auto send = compose->Child<uibase::VuzoButton>("BTN_SEND")) send->SetEnabled(true);
  // SwitchView drew the friends while toid was still -1, so they are drawn again to highlight the
  // recipient.
  if (auto block = uibase::PartOf(*compose, "FRIEND_LIST"))
    if (auto list = block->Child<uibase::List>("NFLINES")) list->Draw();
}

// Only confirmed friends can be written to; players merely invited are left out, although the
// friends page lists them with the friends.
rt::Value MessagesPage::Recipients(const rt::Value& all) {
  std::vector<rt::Value> kept;
  for (const rt::Value& entry : all.Items())
    if (Util::NumberVal(entry["flag"], -1) == Friends::FLAG_FRIEND) kept.push_back(entry);
  std::stable_sort(kept.begin(), kept.end(), [](const rt::Value& a, const rt::Value& b) {
    return collation::FrenchLess(Util::StringVal(a["name"]), Util::StringVal(b["name"]));
  });
  rt::Value list = rt::Value::MakeList();
  for (rt::Value& entry : kept) list.Push(std::move(entry));
  return list;
}

void MessagesPage::FilterFriends() {
  // Replaced before Fill, because the rows and their clicks look entries up here by index.
  filteredFriends = Recipients(Friends::all);
  auto compose = uibase::PartOf(*this, "NEW_MESSAGE_MC");
  if (auto block = compose ? uibase::PartOf(*compose, "FRIEND_LIST") : nullptr)
    PageList::Fill(*block, "NFLINES", "NFLINE", filteredFriends, FRIEND_ROW,
                   rt::Bind(this, &MessagesPage::OnFriendListClick), rt::Bind(this, &MessagesPage::DrawFriendLine));
  uibase::ShowChild(*compose, "C_NOFRIEND", filteredFriends.Size() == 0);
  uibase::WriteLabel(*compose, "C_NOFRIEND", Lang::Get("messages_no_friend"));
}

void MessagesPage::DrawFriendLine(rt::Clip& row, int index) {
  auto avatar = row.Child<syscode::AvatarMov>("AVATAR");
  if (index < 0 || size_t(index) >= filteredFriends.Size()) {
    if (avatar) avatar->Clear();
    row.SetVisible(false);
    return;
  }
  const rt::Value& entry = filteredFriends[size_t(index)];
  row.SetVisible(true);
  // Frame 2 highlights the chosen recipient, which is why a change of toid has to be followed by a
  // redraw of the list.
  Imitation::GotoFrame(row, Friends::SameId(entry["id"], toid) ? 2 : 1);
  if (avatar) avatar->ShowUID(entry["id"]);
  uibase::WriteLabel(row, "CNAME", Util::StringVal(entry["name"]));
}

void MessagesPage::OnFriendListClick(rt::Clip&, int index) {
  if (uibase::ScrollBarMov::global_dragging) return;
  if (index < 0 || size_t(index) >= filteredFriends.Size()) return;
  const rt::Value entry = filteredFriends[size_t(index)];
  auto compose = uibase::PartOf(*this, "NEW_MESSAGE_MC");
  if (!compose) return;
  // Set before the list is redrawn below, since DrawFriendLine compares each row with it.
  toid = entry["id"];
  if (auto avatar = compose->Child<syscode::AvatarMov>("AVATAR")) avatar->ShowUID(entry["id"]);
  uibase::WriteLabel(*compose, "NAME", Util::StringVal(entry["name"]));
  if (auto send = compose->Child<uibase::VuzoButton>("BTN_SEND")) send->SetEnabled(true);
  if (auto block = uibase::PartOf(*compose, "FRIEND_LIST"))
    if (auto list = block->Child<uibase::List>("NFLINES")) list->Draw();
}

// ---- Views ----

void MessagesPage::SwitchView(View shown) {
  // Another view asked for while the list waits: what waits shows first, so that the view's own
  // parts decide what shows.
  if (!list_.Drawing()) list_.Stop();
  // At most one view shows at a time, and View::HIDE matches none of the tests, which leaves all
  // three parts hidden. The pane also needs a mail to show.
  view = shown;
  uibase::ShowChild(*this, "MESSAGE_LIST_MAIN", view == View::READ);
  uibase::ShowChild(*this, "BODY", view == View::READ && actMessage.IsRecord());
  uibase::ShowChild(*this, "NEW_MESSAGE_MC", view == View::WRITE);
  if (view == View::WRITE) {
    if (auto field = AnswerField()) Util::SetRTLEditText(*field, "");
    // Each opening starts without a recipient, and this comes before FilterFriends so that no row
    // is drawn as chosen. The half-written answer is given up, but the subject and text of a new
    // mail are not touched.
    toid = -1;
    if (auto compose = uibase::PartOf(*this, "NEW_MESSAGE_MC")) {
      if (auto send = compose->Child<uibase::VuzoButton>("BTN_SEND")) send->SetEnabled(false);
      uibase::WriteLabel(*compose, "NAME", "");
      if (auto avatar = compose->Child<syscode::AvatarMov>("AVATAR")) avatar->Clear();
    }
    FilterFriends();
  }
  ShowAnswerControls();
  // Runs last because it reads the visibility settled above.
  EnableInputs();
}

// Only mails in the inbox can be answered, so in the other boxes the whole answer area disappears
// while the mail itself stays readable.
void MessagesPage::ShowAnswerControls() {
  auto body = uibase::PartOf(*this, "BODY");
  if (!body) return;
  for (const char* part : {"INPUT_MC", "BTN_SEND", "MYAVATAR", "INPUT_BG", "AFRAME", "C_ANSWER"})
    uibase::ShowChild(*body, part, state == Box::INBOX);
}

// Text fields in a hidden part must not accept input, so each part is enabled only while it is
// visible, and the answer field only in the inbox. Whatever changes the visibility of these parts
// has to call this afterwards.
void MessagesPage::EnableInputs() {
  const bool shown = Visible() || (Window() && Window()->actPageNumber == 2);
  if (auto body = ChildByName("BODY")) Imitation::EnableInput(*body, shown && body->Visible() && state == Box::INBOX);
  if (auto compose = ChildByName("NEW_MESSAGE_MC")) Imitation::EnableInput(*compose, shown && compose->Visible());
}

}  // namespace profile2
