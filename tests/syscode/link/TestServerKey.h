// The keys of a game server made up for the tests: a default key and an RSA key pair made at
// each run, so that no private key lies in the repository.
#pragma once

#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <optional>
#include <string>

#include "runtime/codec/Hex.h"
#include "syscode/link/CommCrypt.h"

namespace syscode {

inline constexpr const char* TEST_DEFAULT_KEY = "00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210";

class TestServerKey {
 public:
  static constexpr int BITS = 512;

  TestServerKey() : key_(EVP_RSA_gen(BITS), EVP_PKEY_free) {
    BIGNUM* n = nullptr;
    if (key_ && EVP_PKEY_get_bn_param(key_.get(), OSSL_PKEY_PARAM_RSA_N, &n) == 1) {
      rt::Bytes modulus(static_cast<size_t>(BN_num_bytes(n)));
      BN_bn2bin(n, modulus.data());
      BN_free(n);
      public_text_ = "3|" + rt::Hex::Encode(modulus);
    }
  }

  /// "key id|modulus", as the client params file gives it.
  const std::string& PublicText() const { return public_text_; }

  /// The per-login key inside a `KD` value, or nothing when it does not decrypt.
  std::optional<rt::Bytes> Open(const std::string& kd_hex) const {
    const std::optional<rt::Bytes> block = rt::Hex::Decode(kd_hex);
    if (!block) return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> c(EVP_PKEY_CTX_new(key_.get(), nullptr),
                                                                  EVP_PKEY_CTX_free);
    size_t size = 0;
    if (EVP_PKEY_decrypt_init(c.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(c.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_decrypt(c.get(), nullptr, &size, block->data(), block->size()) != 1) {
      return std::nullopt;
    }
    rt::Bytes out(size);
    if (EVP_PKEY_decrypt(c.get(), out.data(), &size, block->data(), block->size()) != 1) return std::nullopt;
    out.resize(size);
    return out;
  }

 private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
  std::string public_text_;
};

/// Sets the link's keys before a test and forgets them after it.
class CommCryptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CommCrypt::Forget();
    ASSERT_TRUE(CommCrypt::SetDefaultKey(TEST_DEFAULT_KEY));
    ASSERT_TRUE(CommCrypt::SetServerKey(server_key.PublicText()));
  }
  void TearDown() override { CommCrypt::Forget(); }

  TestServerKey server_key;
};

}  // namespace syscode
