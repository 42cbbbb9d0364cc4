#include "syscode/chat/ChatMessageBuffer.h"

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/api/MatchApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr int OTHER_FRAME = 1;
constexpr int OWN_FRAME = 2;

void Show(rt::Container& row, const char* name, bool visible) {
  if (auto child = row.ChildByName(name)) child->SetVisible(visible);
}

}  // namespace

std::shared_ptr<ChatMessage> ChatMessageBuffer::AddChatMessage(const rt::Value& tag, rt::Container* prototype) {
  return std::static_pointer_cast<ChatMessage>(AddLine(tag, prototype));
}

std::shared_ptr<ChatLine> ChatMessageBuffer::MakeLine(const rt::Value& tag) {
  auto line = std::make_shared<ChatMessage>(*this, tag);
  line->formattedmsg = clanchat ? line->FormatClanMessage() : line->FormatMessage();
  return line;
}

bool ChatMessageBuffer::TakesDayRow(const rt::Value& tag) const {
  return Util::StringVal(tag["UID"]) != ChatLine::SYSTEM_USER;
}

void ChatMessageBuffer::MeasureAdded(ChatLine& line, rt::Container& prototype) {
  static_cast<ChatMessage&>(line).CalculateHeight(prototype);
}

void ChatMessageBuffer::MeasureAtDraw(ChatLine& line, rt::Container* prototype) {
  if (prototype)
    static_cast<ChatMessage&>(line).CalculateHeight(*prototype);
  else
    line.height = line.signup ? ChatMessage::SIGNUP_HEIGHT : default_line_height;
}

void ChatMessageBuffer::DrawRow(rt::Clip& row, ChatLine& line) {
  Imitation::GotoFrame(row, line.IsOwn() ? OWN_FRAME : OTHER_FRAME);
  Show(row, "DAY", false);
  auto text = row.ChildByName("TEXT");
  if (text) text->SetAlpha(1);
  if (auto hide = row.ChildByName("BTNHIDE")) {
    hide->SetAlpha(HIDE_BUTTON_ALPHA);
    std::weak_ptr<rt::DisplayObject> weaktext = text;
    const std::string uuid = line.uuid;
    ChatHost::Current().add_click(*hide, [weaktext, uuid](TouchEvent& event) {
      event.target->SetAlpha(1);
      if (auto shown = weaktext.lock()) shown->SetAlpha(0);
      ChatHost::Current().send_command("HIDEMSG", "UUID=\"" + Util::StrXmlSafe(uuid) + "\"", {});
      Imitation::RemoveEvents(event.target.get());
      Imitation::UpdateAll(event.target->Parent());
    });
  }
  if (row.ChildByName("DAY") && line.IsDayRow()) {
    DrawDayRow(row, line);
  } else {
    Show(row, "TEXT", true);
    if (line.message == ChatLine::DAY_ROW_TEXT) line.message.clear(), line.formattedmsg.clear();
    DrawBackgrounds(row, line);
    DrawAvatar(row, line);
    if (auto field = Util::FieldOf(text)) {
      if (Config::rtl)
        Util::SetText(*field, line.formattedmsg, true);
      else
        field->SetHtmlText(line.formattedmsg);
      field->SetHeight(line.height);
      field->SetScrollV(1);
    }
  }
  row.SetVisible(true);
  MatchApi* match = MatchApi::Get();
  if (text && Sys::screen != "VILLAGE" && match && match->iam() != 0)
    Util::SetColor(*text, MatchApi::SeatColourOf(line.userid));
  row.SetCacheAsBitmap(true);
  Imitation::FreeBitmapAll(&row);
  Imitation::UpdateAll(&row);
}

void ChatMessageBuffer::DrawDayRow(rt::Clip& row, const ChatLine& line) {
  if (auto day = Util::FieldOf(row.ChildByName("DAY"))) day->SetText(ChatLine::DayText(line.timestamp));
  Show(row, "DAY", true);
  for (const char* name : {"ODD", "MYCOLOR", "EVEN", "TEXT", "DOT", "EVENT", "MANAGE"}) Show(row, name, false);
  if (auto avatar = std::dynamic_pointer_cast<AvatarMov>(row.ChildByName("AVATAR"))) {
    avatar->Clear();
    avatar->SetVisible(false);
  }
}

void ChatMessageBuffer::DrawBackgrounds(rt::Clip& row, const ChatLine& line) {
  const bool own = line.IsOwn();
  auto size = [&row, &line](const char* name, bool visible) {
    auto child = row.ChildByName(name);
    if (!child) return false;
    child->SetVisible(visible);
    if (visible) child->SetHeight(line.height);
    return visible;
  };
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
  ChatHost::Current().set_button(*button, "MANAGE", [userid](TouchEvent&) {
    ChatHost::Current().open_window(
        "profile.Profile", rt::Value::MakeRecord({{"user_id", userid}, {"fadeIn", "left"}, {"fadeOut", "left"}}));
  });
}

void ChatMessageBuffer::DrawAvatar(rt::Clip& row, const ChatLine& line) {
  auto avatar = std::dynamic_pointer_cast<AvatarMov>(row.ChildByName("AVATAR"));
  const bool withavatar = line.userchange && line.HasUser();
  Show(row, "DOT", !withavatar);
  if (!avatar) return;
  if (withavatar) {
    avatar->internal_flipped = line.IsOwn();
    if (!click_enabled) avatar->DisableClick();
    avatar->ShowUID(line.userid);
    avatar->SetVisible(true);
  } else {
    avatar->Clear();
    avatar->SetVisible(false);
  }
}

}  // namespace syscode
