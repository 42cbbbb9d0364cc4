/*
 * Turns one chat line into coloured markup, in a normal and a clan style, and measures the height
 * that markup takes. Both format methods set `timestampstr` first, because the system, time and
 * right-to-left pieces read it. The sender's name is written only where `userchange` is set, so
 * successive lines of one sender read as a block. Measuring reads `formattedmsg`, so the line has
 * to be formatted before its height is asked for.
 */
#include "syscode/chat/ChatMessage.h"

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/ChatMessageBuffer.h"
#include "syscode/config/Config.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr const char* SYSTEM_COLOUR = "#FF8822";
constexpr const char* TIME_COLOUR = "#998877";
constexpr const char* OWN_NAME_COLOUR = "#AA1100";
constexpr const char* OTHER_NAME_COLOUR = "#EE5500";
constexpr const char* CLAN_OWN_COLOUR = "#7e5115";
constexpr const char* CLAN_OTHER_COLOUR = "#007171";
constexpr const char* CLAN_EVENT_COLOUR = "#165a00";
constexpr const char* RTL_MARK = "\u0608";

std::string Font(const std::string& colour, const std::string& text, const std::string& size = "") {
  std::string open = "<font color=\"" + colour + "\"";
  if (!size.empty()) open += " size=\"" + size + "\"";
  return open + ">" + text + "</font>";
}

std::string Bold(const std::string& text) { return "<b>" + text + "</b>"; }

}  // namespace

ChatMessage::ChatMessage(ChatMessageBuffer& buffer, const rt::Value& tag) : ChatLine(buffer, tag) {}

// A `timestamp` of 0 stands for no time: the time and its space are then left out, not shown as
// 00:00.
std::string ChatMessage::SystemPiece() const {
  const std::string time = timestamp != 0 ? timestampstr + " " : "";
  return Font(SYSTEM_COLOUR, time + SystemText());
}

std::string ChatMessage::TimePiece() const { return Font(TIME_COLOUR, timestampstr, "12"); }

std::string ChatMessage::RtlMarkup(const std::string& name, const std::string& separator) const {
  std::string markup = std::string(RTL_MARK) + Font("#FFFFFF", " __ ", "18");
  if (timestamp != 0) markup += TimePiece() + " ";
  markup += std::string(RTL_MARK) + " " + name + separator + " " + RTL_MARK + " ";
  return markup + Font("#660000", MarkupMessage(), "18");
}

std::string ChatMessage::FormatMessage() {
  timestampstr = TimeOfDay(timestamp);
  // The reserved text stays as it is; the date shown for a day row comes from `timestamp` when the
  // row is drawn.
  if (IsDayRow()) return message;
  if (IsSystem()) {
    username.clear();
    return SystemPiece();
  }
  const bool own = IsOwn();
  // The bold own name is seen only in the right-to-left layout, as the other layout leaves names
  // out of own lines.
  const std::string name =
      userchange ? (own ? Bold(Font(OWN_NAME_COLOUR, MarkupName())) : Font(OTHER_NAME_COLOUR, MarkupName())) : "";
  const std::string separator = userchange ? ":" : "";
  if (Config::rtl) return RtlMarkup(name, separator);
  // Own lines end with the time ("hi 12:05"); other senders' lines begin with it ("12:05 Name:
  // hi").
  if (own) return MarkupMessage() + (timestamp != 0 ? " " + TimePiece() : "");
  return (timestamp != 0 ? TimePiece() + " " : "") + name + separator + " " + MarkupMessage();
}

std::string ChatMessage::FormatClanMessage() {
  timestampstr = TimeOfDay(timestamp);
  if (IsSystem()) {
    username.clear();
    return SystemPiece();
  }
  const bool own = IsOwn();
  const std::string name = userchange ? Bold(Font(own ? CLAN_OWN_COLOUR : CLAN_OTHER_COLOUR, MarkupName())) : "";
  const std::string separator = userchange ? "<br>" : "";
  if (Config::rtl) return RtlMarkup(name, separator);
  // The event colour wins over the own and other colours, even for the player's own event.
  const std::string colour = event ? CLAN_EVENT_COLOUR : own ? CLAN_OWN_COLOUR : CLAN_OTHER_COLOUR;
  // The clan style shows a time only beside a name, so the later lines of a block carry none.
  const std::string time = timestamp != 0 && userchange ? " " + TimePiece() : "";
  return name + time + separator + Font(colour, MarkupMessage());
}

// Writes the markup into the prototype's field and reads the size back, so the prototype keeps
// this text afterwards. One text line, or a missing field, gives `default_line_height`; a text of
// three lines that is 51 high gives 55.
double ChatMessage::CalculateHeight(rt::Container& prototype) {
  if (signup) return height = SIGNUP_HEIGHT;
  height = cb->default_line_height;
  if (auto field = Util::FieldOf(prototype.ChildByName("TEXT"))) {
    field->SetHtmlText(formattedmsg);
    if (field->NumLines() > 1) height = field->TextHeight() + MULTILINE_PADDING;
  }
  return height;
}

}  // namespace syscode
