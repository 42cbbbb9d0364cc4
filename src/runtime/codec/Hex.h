// Hexadecimal text of bytes: two lower-case digits a byte, as keys and digests are written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"

namespace rt {

class Hex {
 public:
  static std::string Encode(ByteView bytes);
  /// Reads upper- or lower-case digits; nothing for an odd length or another character.
  static std::optional<Bytes> Decode(std::string_view text);
  /// The value of one hexadecimal digit of either case, or -1 for another character.
  static int DigitValue(char c);
};

}  // namespace rt
