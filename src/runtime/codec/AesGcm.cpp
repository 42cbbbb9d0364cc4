/*
 * Seals and opens messages through OpenSSL's EVP interface. Both directions share one setup step
 * and one update step and differ in how they treat the tag: sealing reads it out after the final
 * step, opening hands it in before, so that the final step can verify it. Sealing reports failure
 * by throwing, opening by an empty result.
 */
#include "runtime/codec/AesGcm.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace rt {

namespace {

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// The key's length alone selects the cipher; null for any other length makes `Start` fail.
const EVP_CIPHER* CipherFor(size_t key_size) {
  switch (key_size) {
    case 16: return EVP_aes_128_gcm();
    case 24: return EVP_aes_192_gcm();
    case 32: return EVP_aes_256_gcm();
    default: return nullptr;
  }
}

/// Sets up a context for one direction; null when the key or nonce cannot be used.
Context Start(ByteView key, ByteView nonce, bool encrypt) {
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (!cipher || nonce.empty() || nonce.size() > INT_MAX) return nullptr;
  Context c(EVP_CIPHER_CTX_new());
  const int enc = encrypt ? 1 : 0;
  // The order matters: the cipher is chosen first, then the nonce length, and only then are key
  // and nonce given, because OpenSSL reads as many nonce bytes as the length set by that time.
  if (!c || EVP_CipherInit_ex(c.get(), cipher, nullptr, nullptr, nullptr, enc) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) != 1 ||
      EVP_CipherInit_ex(c.get(), nullptr, nullptr, key.data(), nonce.data(), enc) != 1) {
    return nullptr;
  }
  return c;
}

// OpenSSL takes lengths as int, so longer input is refused rather than narrowed. A null `out`
// feeds the input in as associated data, which is authenticated but produces no output.
bool Update(EVP_CIPHER_CTX* c, uint8_t* out, ByteView in) {
  if (in.size() > INT_MAX) return false;
  int written = 0;
  return EVP_CipherUpdate(c, out, &written, in.data(), static_cast<int>(in.size())) == 1;
}

}  // namespace

Bytes AesGcm::Seal(ByteView key, ByteView nonce, ByteView plain, ByteView associated) {
  Context c = Start(key, nonce, true);
  if (!c) throw std::invalid_argument("AES-GCM needs a key of 16, 24 or 32 bytes and a nonce");
  Bytes out(plain.size() + TAG_SIZE);
  int written = 0;
  // Associated data must go in before the text. A plain text of 20 bytes gives 36: ciphertext in 0
  // to 19, tag in 20 to 35. In GCM the final step writes no bytes of its own.
  if ((!associated.empty() && !Update(c.get(), nullptr, associated)) || !Update(c.get(), out.data(), plain) ||
      EVP_CipherFinal_ex(c.get(), out.data() + plain.size(), &written) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, TAG_SIZE, out.data() + plain.size()) != 1) {
    throw std::runtime_error("AES-GCM sealing failed");
  }
  return out;
}

std::optional<Bytes> AesGcm::Open(ByteView key, ByteView nonce, ByteView sealed, ByteView associated) {
  if (sealed.size() < TAG_SIZE) return std::nullopt;
  Context c = Start(key, nonce, false);
  if (!c) return std::nullopt;
  const size_t size = sealed.size() - TAG_SIZE;
  Bytes out(size);
  // A copy, because the control call takes a pointer to mutable data.
  Bytes tag(sealed.begin() + static_cast<std::ptrdiff_t>(size), sealed.end());
  int written = 0;
  if ((!associated.empty() && !Update(c.get(), nullptr, associated)) ||
      !Update(c.get(), out.data(), sealed.first(size)) ||
      EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, TAG_SIZE, tag.data()) != 1 ||
      EVP_CipherFinal_ex(c.get(), out.data() + size, &written) != 1) {
    // A tag mismatch shows up only in the final step, when `out` is already decrypted; returning
    // nothing here keeps that unverified text from the caller. An unusable key gives the same
    // empty result as altered data.
    return std::nullopt;
  }
  return out;
}

}  // namespace rt
