/*
 * Turns one chat record into the sender, time, text and flags of a line, and supplies pieces of
 * its markup. The constructor takes the odd/even state from the buffer and compares the line with
 * the previous one, so it must run before the buffer records this line as the last.
 */
#include "syscode/chat/ChatLine.h"

#include <cstdio>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/loop/Calendar.h"
#include "syscode/api/MatchApi.h"
#include "syscode/chat/ChatBuffer.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Romanization.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr int64_t MS_PER_SECOND = 1000;

std::string Digits2(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

ChatLine::ChatLine(ChatBuffer& buffer, const rt::Value& tag) : cb(&buffer) {
  const std::string from = Util::StringVal(tag["FROM"]);
  if (!from.empty()) {
    // The buffer has checked the seat number before building the line.
    MatchApi* match = MatchApi::Get();
    // A seat number is resolved to the player's id and name now; without a match or a filled seat
    // both stay empty, and HasUser depends on the id.
    const MatchSeat* seat = match ? match->SeatOf(IntVal(from)) : nullptr;
    if (seat) {
      userid = std::to_string(seat->id);
      username = seat->name;
    }
  } else {
    userid = Util::StringVal(tag["UID"]);
    username = Util::StringVal(tag["NAME"]);
  }
  const double ts = Util::NumberVal(tag["TS"]);
  // Times that do not fit 32 bits become 0, the same rule AddLine applies when it looks for a new
  // date.
  timestamp = ts > 0 && ts < 4294967296.0 ? static_cast<uint32_t>(ts) : 0;
  message = Util::StringVal(tag["MSG"]);
  uuid = Util::StringVal(tag["UUID"]);
  const std::string eventtext = Util::StringVal(tag["EVENT"]);
  event = !eventtext.empty();
  signup = eventtext == "signup";
  odd = buffer.oddline;
  // A switch between event and ordinary text counts as a change even when the sender is the same.
  userchange = buffer.lastuserid != userid || buffer.lastisevent != event;
}

bool ChatLine::IsOwn() const { return !userid.empty() && userid == std::to_string(Sys::mydata.id); }

// The id -1 of system lines and day rows is not above 0, so they have no user.
bool ChatLine::HasUser() const { return Util::NumberVal(userid) > 0; }

std::string ChatLine::TimeOfDay(uint32_t timestamp) {
  const rt::Date date = rt::Calendar::Local(static_cast<int64_t>(timestamp) * MS_PER_SECOND);
  return Digits2(date.hour) + ":" + Digits2(date.minute);
}

std::string ChatLine::DayText(uint32_t timestamp) {
  const rt::Date date = rt::Calendar::Local(static_cast<int64_t>(timestamp) * MS_PER_SECOND);
  return Util::FormatLocalDate(date) + " - " + Digits2(date.hour) + ":" + Digits2(date.minute);
}

std::string ChatLine::SystemText() const {
  // "1|name" gives the entered text and "2|name" the exited text. Only the first bar splits, so a
  // name may contain bars itself; with another prefix, the whole message is returned, bar
  // included.
  const auto bar = message.find('|');
  if (bar != std::string::npos) {
    const std::string kind = message.substr(0, bar);
    const std::string name = rt::XmlAttributes::Escape(message.substr(bar + 1));
    if (kind == "1") return Lang::Get("user_x_entered", name);
    if (kind == "2") return Lang::Get("user_x_exited", name);
  }
  return message;
}

std::string ChatLine::MarkupName() const { return Romanization::ToLatin(rt::XmlAttributes::Escape(username)); }

std::string ChatLine::MarkupMessage() const { return rt::XmlAttributes::Escape(message); }

}  // namespace syscode
