// What every reader of avatar definition strings and avatar art shares: where the values stand
// in a definition string, how a part's name reads, which colour tints each kind of part, and how
// values are held to the counts of a sex.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "syscode/avatar/AvatarProperties.h"

namespace syscode {

class AvatarParts {
 public:
  AvatarParts() = delete;

  /// A value of a definition string: its property and the position of its two digits.
  struct StringField {
    const char* name;
    int position;
  };
  /// The twelve values in the order they are read and written.
  static const std::array<StringField, 12>& StringFields();

  /// The fields of a part's name, separated by "_": kind, colour code, an unread field, design
  /// number.
  static std::vector<std::string> NameFields(const std::string& name);
  static constexpr size_t MIN_NAME_FIELDS = 3;
  static constexpr size_t COLOR_FIELD = 1;
  static constexpr size_t NUMBER_FIELD = 3;
  /// The kind of a name's first field, in lower case.
  static std::string Kind(const std::vector<std::string>& fields);
  /// The design number of a name; 0 when it has none.
  static int DesignNumber(const std::vector<std::string>& fields);

  /// The colour at a 1-based index, held to the table.
  static uint32_t ColorAt(std::span<const uint32_t> table, int index);
  /// The colour of the `BASE` of a part of that kind, or none for parts that keep their own.
  static std::optional<uint32_t> TintOf(std::string_view kind, const AvatarProperties& p);
  /// The colour tables' lengths for a sex, as counts of the colour properties.
  static void SetColorCounts(std::map<std::string, int, std::less<>>& counts, int sex);

  /// Every counted value below 1 (or missing) becomes 1, every one above its count the count.
  static void ClampToCounts(AvatarProperties& p, const std::map<std::string, int, std::less<>>& counts);
  /// Stores a value held to 1 and then to its count; gives what was stored (0 for a name the
  /// object does not hold).
  static int SetClamped(AvatarProperties& p, std::string_view name, int value,
                        const std::map<std::string, int, std::less<>>& counts);
};

}  // namespace syscode
