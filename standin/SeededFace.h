// A drawn face for a player whom the stand-in makes up or seeds (the clans' scripted members,
// the accounts it creates with a name): an avatar definition whose sex, parts and colours are
// varied by the player's id, the same id always giving the same face. The values stay within
// the smallest counts of the avatar's parts, so every one names a part that exists.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace standin {

class SeededFace {
 public:
  SeededFace() = delete;

  static constexpr int PARTS = 7;
  static constexpr int COLOURS = 5;
  /// Each part and colour is one of the first CHOICES of its kind.
  static constexpr uint64_t CHOICES = 5;

  static std::string Of(int64_t id) {
    uint64_t bits = Mix(static_cast<uint64_t>(id));
    auto next = [&bits] {
      const auto value = static_cast<unsigned>(1 + bits % CHOICES);
      bits /= CHOICES;
      return value;
    };
    std::string face = std::to_string(1 + bits % 2) + ".";
    bits /= 2;
    char digits[3];
    for (int i = 0; i < PARTS + COLOURS; ++i) {
      if (i == PARTS) face += '.';
      std::snprintf(digits, sizeof digits, "%02X", next());
      face += digits;
    }
    return face;
  }

 private:
  /// Spreads neighbouring ids over unrelated faces.
  static uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
  }
};

}  // namespace standin
