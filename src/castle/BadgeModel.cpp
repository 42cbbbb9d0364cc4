/*
 * Turns the back end's loosely typed badge data into checked slots and cards, and computes counts
 * and bonuses from them. ReadArrangement and BadgeCards::Build take in the raw values; Placed,
 * Free and CalculateBadgeBonus then work on the results alone. Apart from two constant tables
 * nothing is kept between calls, so new levels from an earlier load have to be passed in again.
 * Levels run from 1 to 7 throughout and are shifted by one wherever they index a list.
 */
#include "castle/BadgeModel.h"

#include <algorithm>
#include <cmath>

namespace castle {

namespace {

// Entry 0 belongs to level 1. Thresholds need not rise with the level: RLP and USQ fall towards 1.
// EXT has a threshold for level 1 only, and its zeros fill up the fixed length.
const std::map<std::string, std::array<int, LEVELS>>& LevelLimits() {
  static const std::map<std::string, std::array<int, LEVELS>> limits = {
      {"CW1", {5, 10, 20, 40, 60, 80, 100}},
      {"CW2", {5, 10, 20, 40, 60, 80, 100}},
      {"XPT", {5000, 10000, 20000, 50000, 100000, 200000, 500000}},
      {"XPM", {500, 1000, 1500, 2000, 2500, 3000, 3500}},
      {"RLP", {50, 40, 30, 20, 10, 5, 1}},
      {"TWD", {10, 20, 50, 100, 200, 500, 1000}},
      {"USQ", {100, 50, 20, 10, 3, 2, 1}},
      {"EXT", {10, 0, 0, 0, 0, 0, 0}},
  };
  return limits;
}

bool IsBadge(const std::string& name) {
  const auto& names = BadgeNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

/// A number read tolerantly: a number, or a text holding one; 0 otherwise.
double Tolerant(const rt::Value& value) {
  if (value.IsNumber()) return value.Number();
  if (value.IsText()) {
    char* end = nullptr;
    const double n = std::strtod(value.Text().c_str(), &end);
    // The whole text has to be a finite number: "12" gives 12, while "12a" and "inf" give 0. The
    // test for an empty text is needed because strtod stops at its terminator too.
    if (end && *end == '\0' && !value.Text().empty() && std::isfinite(n)) return n;
  }
  return 0;
}

// A missing name, a level below 1 or a list too short for the level counts as none held.
int HeldCount(const rt::Value& allbadges, const std::string& name, int level) {
  const rt::Value& counts = allbadges[name];
  if (!counts.IsList() || level < 1 || size_t(level) > counts.Size()) return 0;
  return int(Tolerant(counts[size_t(level - 1)]));
}

// 0 stands for "no new level", which is also what an out-of-range value becomes.
int NewLevel(const rt::Value& allbadges, const std::string& name) {
  const int level = int(Tolerant(allbadges["NEWLEVELS"][name]));
  return level >= 1 && level <= LEVELS ? level : 0;
}

}  // namespace

// Works on UTF-8 bytes. "é" is C3 A9 and becomes C3 89, a step of 0x20 in the second byte; "œ" is
// C5 93 and becomes C5 92, a step of 1. The division sign C3 B7 lies within the range of small
// letters and is left out. Other characters pass unchanged.
std::string DisplayUpper(const std::string& text) {
  constexpr unsigned char LATIN1_LEAD = 0xC3;
  constexpr unsigned char SMALL_A_GRAVE = 0xA0, SMALL_THORN = 0xBE, DIVISION = 0xB7, CASE_STEP = 0x20;
  constexpr unsigned char OE_LEAD = 0xC5, SMALL_OE = 0x93;
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i) {
    const auto ch = static_cast<unsigned char>(out[i]);
    if (ch >= 'a' && ch <= 'z') {
      out[i] = char(ch - CASE_STEP);
    } else if ((ch == LATIN1_LEAD || ch == OE_LEAD) && i + 1 < out.size()) {
      const auto next = static_cast<unsigned char>(out[i + 1]);
      const bool latin1 = ch == LATIN1_LEAD && next >= SMALL_A_GRAVE && next <= SMALL_THORN && next != DIVISION;
      if (latin1 || (ch == OE_LEAD && next == SMALL_OE)) out[i + 1] = char(next - (latin1 ? CASE_STEP : 1));
      // Steps over the second byte, which has been dealt with here.
      ++i;
    }
  }
  return out;
}

// Build walks this list in each pass, so its order is also the order of cards within a level.
const std::array<std::string, 8>& BadgeNames() {
  static const std::array<std::string, 8> names = {"CW1", "CW2", "XPT", "XPM", "RLP", "TWD", "USQ", "EXT"};
  return names;
}

int BadgeLevelLimit(const std::string& name, int level) {
  const auto it = LevelLimits().find(name);
  if (it == LevelLimits().end() || level < 1 || level > LEVELS) return 0;
  return it->second[size_t(level - 1)];
}

std::optional<BadgeSlot> ReadSlot(const rt::Value& entry) {
  if (!entry.IsRecord() || !entry["type"].IsText() || !IsBadge(entry["type"].Text())) return std::nullopt;
  const double level = Tolerant(entry["level"]);
  // A fraction such as 2.5 is refused rather than cut to 2; a text "3" passes as 3.
  if (level < 1 || level > LEVELS || level != std::floor(level)) return std::nullopt;
  return BadgeSlot{entry["type"].Text(), int(level)};
}

Arrangement ReadArrangement(const rt::Value& list) {
  Arrangement slots;
  // Entries past the sixth are ignored, a short list leaves the remaining slots empty, and a value
  // that is no list leaves them all empty.
  for (size_t i = 0; i < slots.size() && list.IsList() && i < list.Size(); ++i) slots[i] = ReadSlot(list[i]);
  return slots;
}

std::string ArrangementJson(const Arrangement& slots) {
  rt::Value list = rt::Value::MakeList();
  for (const auto& slot : slots)
    list.Push(slot ? rt::Value::MakeRecord({{"type", slot->type}, {"level", slot->level}}) : rt::Value(nullptr));
  return list.ToJson();
}

// Makes three passes: names with a new level, held badges from level 7 down, then badges not held
// from level 1 up. The position in the result serves as the card's id in the window, so a change
// of order changes the ids.
BadgeCards BadgeCards::Build(const rt::Value& allbadges, const std::map<std::string, int>& werenew) {
  BadgeCards result;
  std::map<std::string, int> shown;  // the new level each name shows, from this load or an earlier one
  for (const std::string& name : BadgeNames()) {
    int level = NewLevel(allbadges, name);
    if (level > 0) {
      result.arenewbadges = true;
      ++result.newcount;
      result.newlevels[name] = level;
    } else {
      const auto it = werenew.find(name);
      level = it == werenew.end() ? 0 : it->second;
    }
    if (level <= 0) continue;
    shown[name] = level;
    result.cards.push_back({name, level, HeldCount(allbadges, name, level) + (result.arenewbadges ? 1 : 0), true});
  }
  for (int level = LEVELS; level >= 1; --level) {
    for (const std::string& name : BadgeNames()) {
      // This level of the name already has its card from the first pass.
      if (shown.count(name) && shown[name] == level) continue;
      if (const int held = HeldCount(allbadges, name, level); held > 0)
        result.cards.push_back({name, level, held, false});
    }
  }
  for (int level = 1; level <= LEVELS; ++level) {
    for (const std::string& name : BadgeNames()) {
      // EXT exists at level 1 only, so no missing cards are listed for its higher levels.
      if (name == "EXT" && level > 1) continue;
      if (HeldCount(allbadges, name, level) == 0) result.cards.push_back({name, level, 0, false});
    }
  }
  return result;
}

// New cards stand at the front, so they are found before a later card of the same name and level.
int BadgeCards::Find(const std::string& type, int level) const {
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i].type == type && cards[i].level == level) return int(i);
  return -1;
}

int Placed(const BadgeCard& card, const Arrangement& slots) {
  return int(std::count_if(slots.begin(), slots.end(), [&card](const std::optional<BadgeSlot>& slot) {
    return slot && slot->type == card.type && slot->level == card.level;
  }));
}

// With 3 held, 1 on a statue and 1 in the hand, 1 is free. The result is not held at 0, so callers
// test for more than 0.
int Free(const BadgeCard& card, const Arrangement& slots, bool inhand) {
  return card.count - Placed(card, slots) - (inhand ? 1 : 0);
}

double BonusPercent(const BonusTable& bonuses, const std::string& type, int level) {
  const auto it = bonuses.find(type);
  const int index = std::max(level, 1) - 1;
  if (it == bonuses.end() || size_t(index) >= it->second.size()) return 0;
  return it->second[size_t(index)];
}

// The running sum is cut to a whole number after each badge: 1.5 and 1.5 give 1, then 2.5 cut to
// 2, not 3. On a base of 1010 those 2 percent are 20.2, rounded up to 21.
TaxBonus CalculateBadgeBonus(const Arrangement& slots, const BonusTable& bonuses, double base) {
  int64_t percent = 0;
  for (const auto& slot : slots)
    if (slot) percent = int64_t(double(percent) + BonusPercent(bonuses, slot->type, slot->level));
  const double bonus = std::ceil((double(percent) / 100) * base);
  return {percent, int64_t(bonus)};
}

}  // namespace castle
