// Base64 of the standard alphabet, with padding, as web answers and stored records use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"

namespace rt {

class Base64 {
 public:
  static std::string Encode(ByteView bytes);
  /// Decodes a padded or unpadded text; line breaks and blanks are skipped. Nothing when the
  /// text holds another character or ends in the middle of a byte.
  static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace rt
