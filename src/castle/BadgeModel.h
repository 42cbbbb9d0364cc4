// The castle's badges as numbers: the eight badge names, the cards of the castle window's list
// built from the holdings that the web back end reports (new levels first, then held badges from
// the highest rank down, then the badges not yet held), how many of a card stand on the six
// statues and how many are free, and the tax bonus of the placed badges.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace castle {

constexpr int SLOTS = 6;
constexpr int LEVELS = 7;

/// The badge names in their fixed order.
const std::array<std::string, 8>& BadgeNames();
/// The castle's own thresholds by name and level (1 to 7), for the information texts; 0 for an
/// unknown name.
int BadgeLevelLimit(const std::string& name, int level);

/// A text in capitals for display: every letter, the I included and the accented letters of
/// French, becomes its capital (a search key folds I to i; a title must not read "PLATiNE").
std::string DisplayUpper(const std::string& text);

/// A badge on a statue.
struct BadgeSlot {
  std::string type;
  int level = 1;
  bool operator==(const BadgeSlot&) const = default;
};
/// The six statues, slot 1 first; an empty slot holds nothing.
using Arrangement = std::array<std::optional<BadgeSlot>, SLOTS>;

/// A slot entry of the web back end as it counts: a record whose `type` is a badge name and
/// whose `level` is 1 to 7; anything else is an empty slot.
std::optional<BadgeSlot> ReadSlot(const rt::Value& entry);
Arrangement ReadArrangement(const rt::Value& list);
/// The JSON list of six entries, null for an empty slot.
std::string ArrangementJson(const Arrangement& slots);

struct BadgeCard {
  std::string type;
  int level = 1;
  int count = 0;
  bool isnew = false;
  bool operator==(const BadgeCard&) const = default;
};

/// The card list of one load, and what it revealed.
struct BadgeCards {
  std::vector<BadgeCard> cards;
  bool arenewbadges = false;
  int newcount = 0;
  /// The new levels of this load by name, when it had any; the caller keeps them as `werenew`.
  std::map<std::string, int> newlevels;

  /// Builds the list from the holdings `allbadges` and the new levels kept from an earlier load
  /// of the same opening (`werenew`).
  static BadgeCards Build(const rt::Value& allbadges, const std::map<std::string, int>& werenew);
  /// The index of the first card of that name and level, or -1.
  int Find(const std::string& type, int level) const;
};

/// How many of the slots hold the card's badge.
int Placed(const BadgeCard& card, const Arrangement& slots);
/// The card's badges not on a statue, one less when the hand carries this very card.
int Free(const BadgeCard& card, const Arrangement& slots, bool inhand);

/// The bonus percentages by name, seven a name, as the game parameters give them.
using BonusTable = std::map<std::string, std::vector<double>, std::less<>>;
/// The bonus percentage of a badge; a level below 1 reads as 1, a missing entry as 0.
double BonusPercent(const BonusTable& bonuses, const std::string& type, int level);

struct TaxBonus {
  int64_t percent = 0;
  int64_t bonus = 0;
};
/// The whole percent of the placed badges (the fraction dropped at each addition) and the gold
/// it adds to `base`, rounded up.
TaxBonus CalculateBadgeBonus(const Arrangement& slots, const BonusTable& bonuses, double base);

}  // namespace castle
