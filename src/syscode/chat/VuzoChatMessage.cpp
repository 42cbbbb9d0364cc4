/*
 * Builds the colourless markup of a chat line and counts the text lines it takes, from which the
 * buffer chooses a height. Both format methods set `timestampstr` and deal with system lines
 * themselves, then leave the order of the pieces to `Join`. Counting reads `formattedmsg`, so
 * formatting has to come first.
 */
#include "syscode/chat/VuzoChatMessage.h"

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/config/Config.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr const char* RTL_MARK = "\u0608";

std::string TimeFont(const std::string& time) { return "<font size=\"12\">" + time + "</font>"; }

}  // namespace

VuzoChatMessage::VuzoChatMessage(VuzoChatMessageBuffer& buffer, const rt::Value& tag) : ChatLine(buffer, tag) {
  fg = Util::NumberVal(tag["FG"]) != 0;
  fgcode = Util::StringVal(tag["FGCODE"]);
}

// Expects `timestampstr` to be set. The right-to-left order is tested first and so serves both
// styles. In the clan style the time follows the name and is left out where no name is shown; in
// the normal style own lines drop the name and end with the time.
std::string VuzoChatMessage::Join(const std::string& name, const std::string& separator, bool clan) const {
  const std::string time = TimeFont(timestampstr);
  if (Config::rtl) {
    std::string markup = std::string(RTL_MARK) + "<font color=\"#FFFFFF\" size=\"18\"> __ </font>";
    if (timestamp != 0) markup += time + " ";
    return markup + RTL_MARK + " " + name + separator + " " + RTL_MARK + " " + MarkupMessage();
  }
  if (clan) return name + (timestamp != 0 && userchange ? " " + time : "") + separator + MarkupMessage();
  if (IsOwn()) return MarkupMessage() + (timestamp != 0 ? " " + time : "");
  return (timestamp != 0 ? time + " " : "") + name + separator + " " + MarkupMessage();
}

std::string VuzoChatMessage::FormatMessage() {
  timestampstr = TimeOfDay(timestamp);
  if (IsDayRow()) return message;
  const std::string time = timestamp != 0 ? timestampstr + " " : "";
  if (IsSystem()) {
    username.clear();
    return time + SystemText();
  }
  return Join(userchange ? MarkupName() : "", userchange ? ":" : "", false);
}

std::string VuzoChatMessage::FormatClanMessage() {
  timestampstr = TimeOfDay(timestamp);
  const std::string time = timestamp != 0 ? timestampstr + " " : "";
  if (IsSystem()) {
    username.clear();
    return time + SystemText();
  }
  // An invitation with a code shows no sender name in the clan style, only the time and the text.
  if (!fgcode.empty()) return time + MarkupMessage();
  return Join(userchange ? "<b>" + MarkupName() + "</b>" : "", userchange ? "<br>" : "", true);
}

double VuzoChatMessage::CalculateLineCount(rt::Container& prototype) {
  auto text = prototype.ChildByName("TEXT");
  auto field = std::dynamic_pointer_cast<rt::TextField>(text);
  // `TEXT` may be the field itself or a container that holds it as `FIELD`; both layouts are
  // served.
  if (!field) {
    auto holder = std::dynamic_pointer_cast<rt::Container>(text);
    field = holder ? Util::FieldOf(holder->ChildByName("FIELD")) : nullptr;
  }
  // With no field to measure in, the line counts as one text line and so as short.
  if (!field) return 1;
  field->SetHtmlText(formattedmsg);
  return field->NumLines();
}

}  // namespace syscode
