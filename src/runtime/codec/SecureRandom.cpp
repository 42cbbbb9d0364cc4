#include "runtime/codec/SecureRandom.h"

#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace rt {

Bytes SecureRandom::Draw(size_t count) {
  Bytes out(count);
  Fill(out);
  return out;
}

void SecureRandom::Fill(std::span<uint8_t> out) {
  while (!out.empty()) {
    const size_t part = std::min<size_t>(out.size(), INT_MAX);
    if (RAND_bytes(out.data(), static_cast<int>(part)) != 1) {
      throw std::runtime_error("the cryptographic random generator failed");
    }
    out = out.subspan(part);
  }
}

}  // namespace rt
