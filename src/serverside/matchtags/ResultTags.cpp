/*
 * Turns the match rules' results into tags and match state into numeric codes, without keeping any
 * state between calls. The tag writers fill an Element attribute by attribute and return its text,
 * so the order of the calls is the order on the wire. The tips' times pass through the decimal
 * formatting of seconds, and a level's message is looked up in a table that also decides whether
 * gold is announced.
 */
#include "matchtags/ResultTags.h"

#include <array>
#include <cstdio>

#include "matchtags/Element.h"

namespace matchtags {

namespace {
// An area's code: the owner in bits 0-1, the value code in bits 4-6, the fortress in bit 7; a
// castle's code: its area in bits 0-5, its hits in bits 6-7.
constexpr uint32_t AREA_VALUE_UNIT = 16;
constexpr uint32_t AREA_FORTRESS = 128;
constexpr uint32_t CASTLE_HIT_UNIT = 64;
constexpr int CASTLE_VALUE = 1000;

/// The level-up messages by the level reached; the empty ones announce a gold gift.
constexpr std::array<const char*, 21> LEVEL_TEXTS = {"",
                                                     "FIRSTGAME",
                                                     "HELP_SELHALF",
                                                     "HELP_TIPRANG",
                                                     "HELP_AIRBORNE",
                                                     "UPGRADE_SELHALF",
                                                     "HELP_SELANSW",
                                                     "HELP_SUBJECT",
                                                     "HELP_FORTRESS",
                                                     "HELP_TIPAVER",
                                                     "CREATESEPROOM",
                                                     "NOLOSS_SERIES",
                                                     "BADGES",
                                                     "WIN_SERIES",
                                                     "TRYCHAT",
                                                     "NOLOSS_SERIES2",
                                                     "DOUBLEGOLDBUY",
                                                     "WIN_SERIES2",
                                                     "",
                                                     "WIN_SERIES3",
                                                     "LOBBY"};
constexpr const char* LEVEL_GENERAL = "GENERAL";

// Dearer areas get smaller codes: 200 gives 4, 201 to 300 give 3, 301 to 400 give 2 and a castle's
// 1000 gives 1. Other values give 0, so 500 is written like an area without a value.
uint32_t ValueCode(int value) {
  if (value == 200) return 4;
  if (value > 200 && value <= 300) return 3;
  if (value > 300 && value <= 400) return 2;
  if (value == CASTLE_VALUE) return 1;
  return 0;
}
}  // namespace

std::string ResultTags::AnswerResult(const rules::AnswerResult& result) {
  Element tag("ANSWERRESULT");
  for (int seat = 1; seat <= rules::SEATS; ++seat) {
    // Seats count from 1 and the array from 0. A negative answer means none was given, and its
    // attribute is left out.
    const int answer = result.answers[static_cast<size_t>(seat - 1)];
    if (answer >= 0) tag.Attr("PLAYER" + std::to_string(seat), answer);
  }
  return tag.Attr("GOOD", result.good).Text();
}

std::string ResultTags::TipInfo(const rules::TipInfo& info) {
  std::string order;
  for (int seat : info.order) order += std::to_string(seat);
  Element tag("TIPINFO");
  tag.Attr("TIMEORDER", order);
  for (int seat : info.order) {
    // The number indexes the arrays below, so one outside the seats gets no attributes of its own.
    if (seat < 1 || seat > rules::SEATS) continue;
    const size_t i = static_cast<size_t>(seat - 1);
    const std::string n = std::to_string(seat);
    tag.Attr("T" + n, Seconds(info.ms[i]));
    // Until the question is decided only the times go out, so the players' estimates stay hidden.
    if (!info.with_values) continue;
    tag.Attr("V" + n, info.values[i]).Attr("A" + n, info.accuracy[i]);
  }
  return tag.Text();
}

std::string ResultTags::TipResult(const rules::TipResult& result) {
  return Element("TIPRESULT")
      .Attr("WINNER", result.winner)
      .Attr("SECOND", result.second)
      .Attr("GOOD", result.good)
      .Text();
}

const char* ResultTags::LevelText(int level) {
  if (level < 1 || level >= static_cast<int>(LEVEL_TEXTS.size())) return "";
  return LEVEL_TEXTS[static_cast<size_t>(level)];
}

std::string ResultTags::LevelChange(int level) {
  const char* text = LevelText(level);
  Element tag("LEVELCHANGE");
  // Level 1 sends FIRSTGAME alone. Level 18, and any level outside the table such as 21, has an
  // empty text and sends GENERAL with 2000 golds.
  if (*text) return tag.Attr("TXTID", text).Text();
  return tag.Attr("TXTID", LEVEL_GENERAL).Attr("GOLDS", LEVEL_GIFT_GOLDS).Text();
}

std::string ResultTags::Seconds(int64_t ms) {
  if (ms < 0) ms = 0;
  std::string text = std::to_string(ms / 1000);
  const int64_t part = ms % 1000;
  // Past this line the part is 1 to 999, so one digit is not zero and the loop that strips zeros
  // stops before the text runs out.
  if (part == 0) return text;
  char digits[8];
  // The padding keeps the place of the digits: 4050 ms leaves 50, which becomes "050", then "05",
  // and so "4.05" rather than "4.5".
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(part));
  std::string fraction = digits;
  while (fraction.back() == '0') fraction.pop_back();
  return text + "." + fraction;
}

// Fills the text from its last digit backwards, four bits at a time; higher bits that find no
// place are dropped, so 0x1A3 in two digits is "A3".
std::string ResultTags::Hex(uint64_t value, int digits) {
  static constexpr const char* DIGITS = "0123456789ABCDEF";
  std::string text(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i) {
    text[static_cast<size_t>(i)] = DIGITS[value & 15];
    value >>= 4;
  }
  return text;
}

// Owner 2 with a fortress on an area worth 300 gives 2 + 16 * 3 + 128 = 178. The sum works as bit
// fields only while the owner stays within 0 to 3.
uint32_t ResultTags::AreaCode(const rules::Area& area) {
  return static_cast<uint32_t>(area.owner) + AREA_VALUE_UNIT * ValueCode(area.value) +
         (area.fortress ? AREA_FORTRESS : 0);
}

// Area 5 with two hits gives 5 + 64 * 2 = 133. An area number of 64 or more would spill into the
// hits.
uint32_t ResultTags::CastleCode(const rules::Seat& seat) {
  return static_cast<uint32_t>(seat.base) + CASTLE_HIT_UNIT * static_cast<uint32_t>(seat.basestate);
}

const char* ResultTags::CommandName(rules::Command command) {
  switch (command) {
    case rules::Command::SELECT: return "SELECT";
    case rules::Command::ANSWER: return "ANSWER";
    case rules::Command::TIP: return "TIP";
    case rules::Command::NONE: break;
  }
  return "";
}

}  // namespace matchtags
