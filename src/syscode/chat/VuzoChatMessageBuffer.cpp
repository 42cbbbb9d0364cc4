/*
 * Supplies the newer family's share of the list: making, measuring and drawing lines, hiding them,
 * and joining a friendly game from an invitation. Drawing picks between a day row, a user text and
 * a system text, and wires the buttons to handlers that act on the line or the buffer. A join runs
 * in steps: `StartJoin` keeps the code and asks for the change of hall, `OnGameTagsProcessed` goes
 * on once the tags have come, and `OnEnterResult` opens the window that fits the answer. `fgcode`
 * and `listener_` carry the state between these steps.
 */
#include "syscode/chat/VuzoChatMessageBuffer.h"

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"

namespace syscode {

namespace {

constexpr int OTHER_FRAME = 1;
constexpr int OWN_FRAME = 2;
constexpr int SHORT_FRAME = 1;
constexpr int TALL_FRAME = 2;
constexpr int HIDDEN_TEXT_FRAME = 1;
constexpr int SHOWN_TEXT_FRAME = 2;
/// `ENTERSEPROOM` answers 0 for a room entered by its code.
constexpr int ENTERED = 0;

// Null both when the child is missing and when it is no container, so callers need a single test.
std::shared_ptr<rt::Container> ContainerIn(const rt::Container& parent, const char* name) {
  return std::dynamic_pointer_cast<rt::Container>(parent.ChildByName(name));
}

/// The field `FIELD` of a row's child.
std::shared_ptr<rt::TextField> FieldOfChild(const rt::Container& row, const char* name) {
  auto holder = ContainerIn(row, name);
  return holder ? Util::FieldOf(holder->ChildByName("FIELD")) : nullptr;
}

void ShowFrame(const rt::Container& row, const char* name, int frame) {
  if (auto clip = std::dynamic_pointer_cast<rt::Clip>(row.ChildByName(name))) Imitation::GotoFrame(*clip, frame);
}

}  // namespace

// The join listener is bound to this buffer and must not outlive it.
VuzoChatMessageBuffer::~VuzoChatMessageBuffer() { StopListening(); }

std::shared_ptr<VuzoChatMessage> VuzoChatMessageBuffer::AddChatMessage(const rt::Value& tag, rt::Container* prototype) {
  return std::static_pointer_cast<VuzoChatMessage>(AddLine(tag, prototype));
}

std::shared_ptr<ChatLine> VuzoChatMessageBuffer::MakeLine(const rt::Value& tag) {
  return std::make_shared<VuzoChatMessage>(*this, tag);
}

// Tests the text, not the sender as the older family does, so ordinary system lines are accepted
// here.
bool VuzoChatMessageBuffer::TakesDayRow(const rt::Value& tag) const {
  return Util::StringVal(tag["MSG"]) != ChatLine::DAY_ROW_TEXT;
}

void VuzoChatMessageBuffer::MeasureAdded(ChatLine& line, rt::Container& prototype) {
  auto& vuzo = static_cast<VuzoChatMessage&>(line);
  // Lines with a button count as four text lines without being measured, which leaves room for the
  // button.
  vuzo.linecount = vuzo.IsTall() ? VuzoChatMessage::TALL_LINE_COUNT : vuzo.CalculateLineCount(prototype);
  // Two text lines give a height of 42, three give 80.
  vuzo.height = vuzo.linecount > SHORT_LINE_LIMIT ? TALL_HEIGHT : SHORT_HEIGHT;
}

// Counts again at drawing time and overwrites the earlier height: two text lines now give 40
// instead of 42. Without a prototype a line that is not tall counts as one text line.
void VuzoChatMessageBuffer::MeasureAtDraw(ChatLine& line, rt::Container* prototype) {
  auto& vuzo = static_cast<VuzoChatMessage&>(line);
  if (vuzo.IsTall())
    vuzo.linecount = VuzoChatMessage::TALL_LINE_COUNT;
  else
    vuzo.linecount = prototype ? vuzo.CalculateLineCount(*prototype) : 1;
  vuzo.height = vuzo.linecount > SHORT_LINE_LIMIT || vuzo.IsTall() ? TALL_HEIGHT : SHORT_HEIGHT_AT_DRAW;
}

// Changes only the lines, not the rows on screen. The loop runs on after a match, and a line the
// player has revealed stays revealed.
void VuzoChatMessageBuffer::HideChatMessage(const rt::Value& tag) {
  const std::string uuid = Util::StringVal(tag["UUID"]);
  for (size_t i = 0; i < allmsg.size(); ++i)
    if (Line(i).uuid == uuid) Line(i).hidden = true;
}

void VuzoChatMessageBuffer::ResetRow(rt::Clip& row) { ShowChild(row, "AVATARFRAME", false); }

void VuzoChatMessageBuffer::DrawRow(rt::Clip& row, ChatLine& base) {
  auto& line = static_cast<VuzoChatMessage&>(base);
  // Hidden first on every path; `DrawAvatar` shows it again only for a line that has an avatar.
  ShowChild(row, "AVATARFRAME", false);
  Imitation::GotoFrame(row, line.IsOwn() ? OWN_FRAME : OTHER_FRAME);
  ShowChild(row, "DAY", false);
  DrawHideButton(row, line);
  if (row.ChildByName("DAY") && line.IsDayRow()) {
    DrawDayRow(row, line);
  } else {
    if (line.message == ChatLine::DAY_ROW_TEXT) line.message.clear(), line.formattedmsg.clear();
    const int frame = line.linecount > SHORT_LINE_LIMIT ? TALL_FRAME : SHORT_FRAME;
    // Event lines, system lines and invitations with a code use the system background and text. An
    // invitation with only `fg` set is still drawn as a user line.
    const bool userline = !line.event && line.fgcode.empty() && !line.IsSystem();
    // A hidden user line keeps its `BG` background but shows `SYSTEXT`, which then holds the
    // notice instead of the message.
    const bool textshown = userline && (!line.hidden || line.revealed);
    ShowFrame(row, "BG", frame);
    ShowFrame(row, "SYSBG", frame);
    ShowChild(row, "BG", userline);
    ShowChild(row, "SYSBG", !userline);
    ShowChild(row, "TEXT", textshown);
    ShowChild(row, "SYSTEXT", !textshown);
    DrawManage(row, line);
    DrawAvatar(row, line);
    // Both fields get the markup whichever is visible, so a later click can reveal the message by
    // switching visibility alone.
    for (const char* name : {"TEXT", "SYSTEXT"}) {
      auto field = FieldOfChild(row, name);
      if (field) WriteText(*field, line);
    }
    // Must follow the loop above, which would write the message over the notice.
    if (line.hidden && !line.revealed)
      if (auto field = FieldOfChild(row, "SYSTEXT")) field->SetText(Lang::Get("hidden_message"));
  }
  row.SetVisible(true);
  Util::StopAllChildrenMov(&row);
  FinishRow(row);
}

void VuzoChatMessageBuffer::DrawHideButton(rt::Clip& row, VuzoChatMessage& line) {
  auto hide = ContainerIn(row, "BTNHIDE");
  if (!hide) return;
  if (line.IsSystem()) {
    hide->SetVisible(false);
    return;
  }
  hide->SetVisible(!line.IsOwn());
  auto button = std::dynamic_pointer_cast<rt::Clip>(hide->ChildByName("BTN"));
  if (!button) return;
  Imitation::GotoFrame(*button, line.hidden && !line.revealed ? HIDDEN_TEXT_FRAME : SHOWN_TEXT_FRAME);
  // The handler can be called after the line or the row is gone, so it holds both weakly and does
  // nothing if either is missing.
  std::weak_ptr<VuzoChatMessage> weakline = std::static_pointer_cast<VuzoChatMessage>(line.shared_from_this());
  std::weak_ptr<rt::Clip> weakrow = std::static_pointer_cast<rt::Clip>(row.shared_from_this());
  ChatHost::Current().add_click(*button, [weakline, weakrow](TouchEvent&) {
    auto clicked = weakline.lock();
    auto shown = weakrow.lock();
    if (!clicked || !shown) return;
    // The first click hides the line and may tell the server; each later click only flips
    // `revealed`. From a shown line, three clicks give hidden, shown, hidden, with at most one
    // command.
    if (clicked->hidden) {
      clicked->revealed = !clicked->revealed;
    } else if (static_cast<VuzoChatMessageBuffer*>(clicked->cb)->allow_hide) {
      ChatHost::Current().send_command("HIDEMSG", rt::XmlAttributes{{"UUID", clicked->uuid}}, {});
    }
    // Set only after the test above, which has to see the state before the click.
    clicked->hidden = true;
    const bool textshown = !clicked->hidden || clicked->revealed;
    ShowChild(*shown, "TEXT", textshown);
    ShowChild(*shown, "SYSTEXT", !textshown);
    if (auto hidebutton = ContainerIn(*shown, "BTNHIDE"))
      ShowFrame(*hidebutton, "BTN", textshown ? SHOWN_TEXT_FRAME : HIDDEN_TEXT_FRAME);
    // `SYSTEXT` holds the message markup from the drawing until the notice replaces it here.
    if (!textshown)
      if (auto field = FieldOfChild(*shown, "SYSTEXT")) field->SetText(Lang::Get("hidden_message"));
    Imitation::FreeBitmapAll(shown.get());
    Imitation::UpdateAll(shown.get());
  });
}

void VuzoChatMessageBuffer::DrawDayRow(rt::Clip& row, const VuzoChatMessage& line) {
  ShowChild(row, "DAY", true);
  if (auto day = FieldOfChild(row, "DAY")) day->SetText(ChatLine::DayText(line.timestamp));
  ShowChild(row, "BG", false);
  ShowChild(row, "SYSBG", false);
  for (const char* name : {"TEXT", "SYSTEXT"}) {
    // The texts are emptied as well as hidden, so nothing of a line drawn here earlier remains in
    // them.
    if (auto field = FieldOfChild(row, name)) field->SetText("");
    ShowChild(row, name, false);
  }
  ShowAvatar(row, line, false);
  ShowChild(row, "MANAGE", false);
}

void VuzoChatMessageBuffer::DrawManage(rt::Clip& row, const VuzoChatMessage& line) {
  auto manage = row.ChildByName("MANAGE");
  if (!manage) return;
  manage->SetVisible(line.signup || line.fg || !line.fgcode.empty());
  if (!manage->Visible()) return;
  manage->SetY(line.height - manage->Height() - BUTTON_MARGIN);
  ChatHost& host = ChatHost::Current();
  if (line.signup) {
    // Copied, so the handler does not depend on the line.
    const std::string userid = line.userid;
    host.set_button(*manage, Lang::Get("manage"), [userid](TouchEvent&) { OpenProfile(userid); });
    return;
  }
  // An invitation with both marks is joined without a code.
  const std::string code = line.fg ? std::string() : line.fgcode;
  host.set_button(*manage, Lang::Get("join"), rt::Bind(this, &VuzoChatMessageBuffer::StartJoin, code));
}

void VuzoChatMessageBuffer::DrawAvatar(rt::Clip& row, const VuzoChatMessage& line) {
  // Here the dot goes with the avatar, while in the older family it takes the avatar's place.
  const bool withavatar = line.userchange && line.HasUser();
  for (const char* background : {"BG", "SYSBG"})
    if (auto holder = ContainerIn(row, background)) ShowChild(*holder, "DOT", withavatar);
  if (withavatar) ShowChild(row, "AVATARFRAME", true);
  ShowAvatar(row, line, withavatar);
}

// The code is kept in `fgcode` because it is needed only after the change of hall. The listener is
// set before the command goes out, so an event raised during the send is not missed.
void VuzoChatMessageBuffer::StartJoin(const std::string& code) {
  fgcode = code;
  listener_ =
      Imitation::AddGlobalListener(GAMETAGSPROCESSED, rt::Bind(this, &VuzoChatMessageBuffer::OnGameTagsProcessed));
  ChatHost::Current().send_command("CHANGEWAITHALL", rt::XmlAttributes{{"WH", "GAME"}}, {});
}

void VuzoChatMessageBuffer::StopListening() { listener_.Disconnect(); }

void VuzoChatMessageBuffer::OnGameTagsProcessed() {
  // One event is enough: without this, later tags would start the join again.
  StopListening();
  // If the window has been closed meanwhile, the join ends here without a message.
  if (!ChatHost::Current().window_shown()) return;
  // Without a code there is no room to enter, so the window opens at once on page 2; with one, the
  // server is asked first.
  if (fgcode.empty()) {
    ChatHost::Current().replace_window(FRIENDLY_WINDOW, rt::Value::MakeRecord({{"page", 2}}));
    return;
  }
  ChatHost::Current().send_command("ENTERSEPROOM", rt::XmlAttributes{{"CODE", fgcode}},
                                   rt::Bind(this, &VuzoChatMessageBuffer::OnEnterResult));
}

void VuzoChatMessageBuffer::OnEnterResult(int result) {
  if (result == ENTERED) {
    // Set before the window is replaced, so that the new window can already read it.
    Sys::codeclan = true;
    ChatHost::Current().replace_window(FRIENDLY_WINDOW, rt::Value::MakeRecord());
  } else {
    // Any answer but 0 leads back to page 3 with the `CODE` error, whatever the reason was.
    ChatHost::Current().replace_window(FRIENDLY_WINDOW, rt::Value::MakeRecord({{"page", 3}, {"error", "CODE"}}));
  }
}

}  // namespace syscode
