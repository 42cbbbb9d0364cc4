// The cryptographic random generator, for keys and nonces. Everything else in the program
// draws from the loop's seedable random source instead, so that runs repeat.
#pragma once

#include <cstddef>

#include "runtime/codec/Bytes.h"

namespace rt {

class SecureRandom {
 public:
  /// `count` unpredictable bytes. Throws when the system's generator fails, rather than ever
  /// handing out weak bytes.
  static Bytes Draw(size_t count);
  static void Fill(std::span<uint8_t> out);
};

}  // namespace rt
