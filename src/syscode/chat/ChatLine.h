// One line of a chat, as both chat list families keep it: the sender, the text and the time from
// a chat line record, where the line stands in its list and how high it is, and the markup it
// is drawn with. The record's attributes are all optional: `TS` (Unix seconds), `UID` (-1 for a
// system line) or `FROM` (a seat of the match, 1 to 3, whose player then is the sender),
// `NAME`, `MSG`, `UUID` and `EVENT` ("signup" for an application line).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class ChatBuffer;

class ChatLine : public std::enable_shared_from_this<ChatLine> {
 public:
  /// The reserved text of the day rows that a buffer inserts itself.
  static constexpr const char* DAY_ROW_TEXT = "TIMESTAMP";
  static constexpr const char* SYSTEM_USER = "-1";

  /// Builds the line from the record, against the buffer's state before the line is added.
  /// The buffer formats it once it is built (the formats differ by family).
  ChatLine(ChatBuffer& buffer, const rt::Value& tag);
  virtual ~ChatLine() = default;
  ChatLine(const ChatLine&) = delete;
  ChatLine& operator=(const ChatLine&) = delete;

  /// The owning buffer, which outlives its lines.
  ChatBuffer* cb;
  uint32_t timestamp = 0;
  std::string timestampstr;
  std::string userid;
  std::string username;
  std::string message;
  std::string uuid;
  std::string formattedmsg;
  /// Top of the line in the list; -1 until placed.
  double y = -1;
  /// Height of the line; -1 until measured.
  double height = -1;
  bool odd = false;
  /// The line starts a new sender, or passes between event and other lines.
  bool userchange = false;
  bool event = false;
  bool signup = false;

  /// The markup of the line in the normal and in the clan style; both set `timestampstr`.
  virtual std::string FormatMessage() = 0;
  virtual std::string FormatClanMessage() = 0;

  /// The line is the player's own.
  bool IsOwn() const;
  bool IsSystem() const { return userid == SYSTEM_USER; }
  bool IsDayRow() const { return IsSystem() && message == DAY_ROW_TEXT; }
  /// The user id is a number above 0 (a user with an avatar).
  bool HasUser() const;

  /// The time of `timestamp` in the pattern "HH:mm", local time.
  static std::string TimeOfDay(uint32_t timestamp);
  /// The date of a day row in the site's date pattern `date_format`, then " - HH:mm", local time
  /// (in French "05/03/2024 - 12:00").
  static std::string DayText(uint32_t timestamp);

 protected:
  /// The text of a system line: "1|name" and "2|name" become the translations of a user who
  /// entered or left (the name escaped first); any other text unchanged.
  std::string SystemText() const;
  /// The sender's name escaped for markup and written in Latin letters.
  std::string MarkupName() const;
  /// The message escaped for markup.
  std::string MarkupMessage() const;
};

}  // namespace syscode
