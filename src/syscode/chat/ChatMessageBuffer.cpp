/*
 * Supplies the older family's share of the list: it makes the lines, measures them and fills a row
 * clip for each one drawn. A row takes one of two paths, the day layout or the text with its
 * backgrounds and avatar, and both end in `FinishRow`. Drawing relies on `line.height` and
 * `line.formattedmsg` being set beforehand.
 */
#include "syscode/chat/ChatMessageBuffer.h"

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/api/MatchApi.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr int OTHER_FRAME = 1;
constexpr int OWN_FRAME = 2;

}  // namespace

std::shared_ptr<ChatMessage> ChatMessageBuffer::AddChatMessage(const rt::Value& tag, rt::Container* prototype) {
  // The cast holds because `MakeLine` creates nothing but `ChatMessage`; a null for a dropped line
  // stays null.
  return std::static_pointer_cast<ChatMessage>(AddLine(tag, prototype));
}

std::shared_ptr<ChatLine> ChatMessageBuffer::MakeLine(const rt::Value& tag) {
  return std::make_shared<ChatMessage>(*this, tag);
}

// Refuses every record of the system user, which covers the day rows too, since they are system
// lines themselves.
bool ChatMessageBuffer::TakesDayRow(const rt::Value& tag) const {
  return Util::StringVal(tag["UID"]) != ChatLine::SYSTEM_USER;
}

void ChatMessageBuffer::MeasureAdded(ChatLine& line, rt::Container& prototype) {
  static_cast<ChatMessage&>(line).CalculateHeight(prototype);
}

// Without a prototype no text can be measured, so a line of several text lines gets the default
// height as well.
void ChatMessageBuffer::MeasureAtDraw(ChatLine& line, rt::Container* prototype) {
  if (prototype)
    static_cast<ChatMessage&>(line).CalculateHeight(*prototype);
  else
    line.height = line.signup ? ChatMessage::SIGNUP_HEIGHT : default_line_height;
}

void ChatMessageBuffer::DrawRow(rt::Clip& row, ChatLine& line) {
  Imitation::GotoFrame(row, line.IsOwn() ? OWN_FRAME : OTHER_FRAME);
  ShowChild(row, "DAY", false);
  auto text = row.ChildByName("TEXT");
  // Undoes the click below, which makes the text transparent; otherwise the next line drawn in
  // this row would stay unseen.
  if (text) text->SetAlpha(1);
  if (auto hide = row.ChildByName("BTNHIDE")) {
    hide->SetAlpha(HIDE_BUTTON_ALPHA);
    // The handler holds the text weakly and copies the id, so it needs neither the line nor a text
    // that is gone.
    std::weak_ptr<rt::DisplayObject> weaktext = text;
    const std::string uuid = line.uuid;
    ChatHost::Current().add_click(*hide, [weaktext, uuid](TouchEvent& event) {
      event.target->SetAlpha(1);
      if (auto shown = weaktext.lock()) shown->SetAlpha(0);
      ChatHost::Current().send_command("HIDEMSG", rt::XmlAttributes{{"UUID", uuid}}, {});
      // The button works once per drawing, so repeated clicks send no further command. The
      // captured values have been used by now.
      Imitation::RemoveEvents(event.target.get());
      Imitation::UpdateAll(event.target->Parent());
    });
  }
  if (row.ChildByName("DAY") && line.IsDayRow()) {
    DrawDayRow(row, line);
  } else {
    ShowChild(row, "TEXT", true);
    // Reached by a day row when the layout has no `DAY`. The stored line is emptied too, so the
    // reserved text doesn't show in later drawings either.
    if (line.message == ChatLine::DAY_ROW_TEXT) line.message.clear(), line.formattedmsg.clear();
    DrawBackgrounds(row, line);
    DrawAvatar(row, line);
    if (auto field = Util::FieldOf(text)) WriteText(*field, line);
  }
  row.SetVisible(true);
  MatchApi* match = MatchApi::Get();
  // Seat colours apply only while the player has a seat (`iam` not 0) and the screen is not the
  // village.
  if (text && Sys::screen != "VILLAGE" && match && match->iam() != 0)
    Util::SetColor(*text, MatchApi::SeatColourOf(line.userid));
  FinishRow(row);
}

void ChatMessageBuffer::DrawDayRow(rt::Clip& row, const ChatLine& line) {
  if (auto day = Util::FieldOf(row.ChildByName("DAY"))) day->SetText(ChatLine::DayText(line.timestamp));
  ShowChild(row, "DAY", true);
  for (const char* name : {"ODD", "MYCOLOR", "EVEN", "TEXT", "DOT", "EVENT", "MANAGE"}) ShowChild(row, name, false);
  ShowAvatar(row, line, false);
}

void ChatMessageBuffer::DrawBackgrounds(rt::Clip& row, const ChatLine& line) {
  const bool own = line.IsOwn();
  // Answers whether the background is really shown, so a layout without `ODD` falls back to `EVEN`
  // for odd lines.
  auto size = [&row, &line](const char* name, bool visible) {
    auto child = row.ChildByName(name);
    if (!child) return false;
    child->SetVisible(visible);
    if (visible) child->SetHeight(line.height);
    return visible;
  };
  // An odd line of another sender shows `ODD` alone, an own line shows `EVEN` together with
  // `MYCOLOR`, and an event line shows `EVENT` alone.
  const bool odd = size("ODD", line.odd && !own && !line.event);
  size("EVEN", !odd && !line.event);
  size("MYCOLOR", own && !line.event);
  size("EVENT", line.event);
  auto manage = std::dynamic_pointer_cast<rt::Container>(row.ChildByName("MANAGE"));
  if (!manage) return;
  manage->SetVisible(line.signup);
  auto button = manage->ChildByName("BTN");
  if (!line.signup || !button) return;
  const std::string userid = line.userid;
  ChatHost::Current().set_button(*button, "MANAGE", [userid](TouchEvent&) { OpenProfile(userid); });
}

void ChatMessageBuffer::DrawAvatar(rt::Clip& row, const ChatLine& line) {
  // Only the first line of a sender's block has the avatar; the lines after it, and system lines,
  // get the dot.
  const bool withavatar = line.userchange && line.HasUser();
  ShowChild(row, "DOT", !withavatar);
  ShowAvatar(row, line, withavatar);
}

}  // namespace syscode
