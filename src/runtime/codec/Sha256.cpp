#include "runtime/codec/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace rt {

Sha256::Digest Sha256::Hash(ByteView data) {
  Digest digest{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 || size != SIZE) {
    throw std::runtime_error("SHA-256 failed");
  }
  return digest;
}

}  // namespace rt
