#include "runtime/codec/Rsa.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <memory>

namespace rt {

namespace {

/// Below this a modulus offers no protection at all; the servers use 512 bits and more.
constexpr size_t MIN_MODULUS_BYTES = 64;
/// PKCS#1 v1.5 padding takes at least this many bytes of the block.
constexpr size_t PADDING_BYTES = 11;

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using BigNum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;

std::optional<Bytes> Fail(std::string* error, const std::string& reason) {
  ERR_clear_error();
  if (error) *error = reason;
  return std::nullopt;
}

Key MakePublicKey(ByteView modulus, uint32_t exponent) {
  BigNum n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
  BigNum e(BN_new());
  if (!n || !e || !BN_set_word(e.get(), exponent)) return nullptr;
  ParamBuilder builder(OSSL_PARAM_BLD_new());
  if (!builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
      !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get())) {
    return nullptr;
  }
  Params params(OSSL_PARAM_BLD_to_param(builder.get()));
  KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* key = nullptr;
  if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0 ||
      EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0) {
    return nullptr;
  }
  return Key(key);
}

}  // namespace

std::optional<Bytes> Rsa::EncryptPkcs1(ByteView modulus, uint32_t exponent, ByteView data, std::string* error) {
  while (!modulus.empty() && modulus.front() == 0) modulus = modulus.subspan(1);
  if (modulus.size() < MIN_MODULUS_BYTES) return Fail(error, "the RSA modulus is too short");
  if (exponent < 3 || exponent % 2 == 0) return Fail(error, "the RSA exponent is not usable");
  if (data.size() + PADDING_BYTES > modulus.size()) return Fail(error, "too much data for one RSA block");
  Key key = MakePublicKey(modulus, exponent);
  if (!key) return Fail(error, "the RSA key could not be made");
  KeyContext context(EVP_PKEY_CTX_new(key.get(), nullptr));
  if (!context || EVP_PKEY_encrypt_init(context.get()) <= 0 ||
      EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) <= 0) {
    return Fail(error, "RSA encryption could not start");
  }
  size_t size = 0;
  if (EVP_PKEY_encrypt(context.get(), nullptr, &size, data.data(), data.size()) <= 0) {
    return Fail(error, "RSA encryption failed");
  }
  Bytes out(size);
  if (EVP_PKEY_encrypt(context.get(), out.data(), &size, data.data(), data.size()) <= 0) {
    return Fail(error, "RSA encryption failed");
  }
  out.resize(size);
  return out;
}

std::optional<Bytes> Rsa::SignSha256(ByteView private_key_der, ByteView data, std::string* error) {
  const unsigned char* cursor = private_key_der.data();
  Key key(d2i_AutoPrivateKey(nullptr, &cursor, static_cast<long>(private_key_der.size())));
  if (!key || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) return Fail(error, "the RSA private key is unusable");
  std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
  size_t length = 0;
  if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(context.get(), nullptr, &length, data.data(), data.size()) != 1) {
    return Fail(error, "the data cannot be signed");
  }
  Bytes signature(length);
  if (EVP_DigestSign(context.get(), signature.data(), &length, data.data(), data.size()) != 1) {
    return Fail(error, "the data cannot be signed");
  }
  signature.resize(length);
  return signature;
}

}  // namespace rt
