// The hostile server: what the stand-in really said, recorded as it goes out, and damaged on
// demand. A message's attributes, or a web answer's JSON values, are dropped, emptied, made
// huge, negative or not a number, so that a script can feed the running client what a broken
// or malicious server would send, on any screen, and see it survive.
#pragma once

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

class Hostile {
 public:
  /// The most messages kept, and the longest one kept.
  static constexpr size_t MAX_KEPT = 400;
  static constexpr size_t MAX_MESSAGE_BYTES = 256 * 1024;
  /// How long a "huge" text is.
  static constexpr size_t HUGE_BYTES = 128 * 1024;

  explicit Hostile(uint64_t seed) : random_(seed) {}

  /// Keeps the elements of a game answer (its text after the header element), once each.
  void Record(std::string_view text);
  /// The recorded messages, oldest first.
  const std::vector<std::string>& Recorded() const { return recorded_; }

  /// One recorded message, drawn at random (half the time among the latest) and damaged; empty while nothing is
  /// recorded.
  std::string DamagedMessage();
  /// The elements with one to four of their attributes damaged.
  std::string DamageElements(std::string text);
  /// The JSON text with one to four of its values damaged, or given a value of the wrong type
  /// (a list for a number, a record for a text, true, null); a text that is no JSON comes back
  /// cut short instead.
  std::string DamageJson(std::string_view text);

  /// Answers still to be damaged on the way out: game answers and web answers.
  int answers = 0;
  int web = 0;

 private:
  enum class Damage { DROP, EMPTY, HUGE_NUMBER, HUGE_TEXT, NEGATIVE, NOT_A_NUMBER, WRONG_TYPE };

  /// A damage of an attribute; with `json`, one of a JSON value, which may also change its type.
  Damage AnyDamage(bool json = false);
  /// A value for the damage (every damage but DROP).
  std::string Value(Damage damage);
  size_t Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(random_() % bound); }

  std::mt19937_64 random_;
  std::vector<std::string> recorded_;
  std::set<size_t> seen_;
};

}  // namespace drive
