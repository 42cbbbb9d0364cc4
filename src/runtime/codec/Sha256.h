// SHA-256 digests, for checking downloaded files and deriving names.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/codec/Bytes.h"

namespace rt {

class Sha256 {
 public:
  static constexpr size_t SIZE = 32;
  using Digest = std::array<uint8_t, SIZE>;

  static Digest Hash(ByteView data);
};

}  // namespace rt
