/*
 * Checks the crypto helpers against known answers and against OpenSSL's own RSA decryption. Hash
 * and GCM results are compared in hex with fixed vectors, and the GCM vectors are also opened
 * again. RSA padding is random, so no fixed answer exists: the fixture makes a key pair, gives the
 * code under test the bare modulus, and decrypts the block with the private key. The refusal tests
 * change one input at a time, so a failure points at the check that is missing.
 */
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <set>

#include "runtime/codec/AesGcm.h"
#include "runtime/codec/Hex.h"
#include "runtime/codec/Rsa.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/codec/Sha256.h"

namespace rt {
namespace {

// Dereferences the decoded result without a test, so it is meant for well-formed literals in this
// code; an empty string gives empty bytes.
Bytes H(const char* hex) { return *Hex::Decode(hex); }

TEST(Sha256Test, StandardVectors) {
  const std::pair<std::string, const char*> vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
  };
  for (const auto& [text, digest] : vectors) EXPECT_EQ(Hex::Encode(Sha256::Hash(AsBytes(text))), digest);
}

// One case with its fields in hex. Cipher and tag are kept apart here but are joined in what Seal
// returns.
struct GcmVector {
  const char *key, *nonce, *plain, *associated, *cipher, *tag;
};

// Published test cases of the GCM definition.
const GcmVector GCM_VECTORS[] = {
    {"00000000000000000000000000000000", "000000000000000000000000", "", "", "", "58e2fccefa7e3061367f1d57a4e7455a"},
    {"00000000000000000000000000000000", "000000000000000000000000", "00000000000000000000000000000000", "",
     "0388dace60b6a392f328c2b971b2fe78", "ab6e47d42cec13bdf53a67b21257bddf"},
    {"feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
     "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657b"
     "a637b39",
     "feedfacedeadbeeffeedfacedeadbeefabaddad2",
     "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973"
     "d58e091",
     "5bc94fbc3221a5db94fae95ae7121a47"},
};

TEST(AesGcmTest, PublishedVectorsSealAndOpen) {
  for (const GcmVector& v : GCM_VECTORS) {
    Bytes sealed = AesGcm::Seal(H(v.key), H(v.nonce), H(v.plain), H(v.associated));
    // Seal puts the tag straight after the ciphertext, so for empty plaintext the output is the
    // 16-byte tag alone.
    EXPECT_EQ(Hex::Encode(sealed), std::string(v.cipher) + v.tag);
    EXPECT_EQ(AesGcm::Open(H(v.key), H(v.nonce), sealed, H(v.associated)), H(v.plain));
  }
}

TEST(AesGcmTest, AnyAlterationIsRefused) {
  const GcmVector& v = GCM_VECTORS[2];
  const Bytes key = H(v.key), nonce = H(v.nonce), associated = H(v.associated);
  const Bytes sealed = AesGcm::Seal(key, nonce, H(v.plain), associated);
  // The third vector seals 60 bytes of plaintext into 76, so the flipped bytes are 0, 38 and 75:
  // the first and a middle byte of the ciphertext, then the last byte of the tag.
  for (size_t i : {size_t{0}, sealed.size() / 2, sealed.size() - 1}) {
    Bytes damaged = sealed;
    damaged[i] ^= 1;
    EXPECT_FALSE(AesGcm::Open(key, nonce, damaged, associated)) << i;
  }
  EXPECT_FALSE(AesGcm::Open(key, nonce, sealed, {}));
  // This nonce differs from the sealing one in its last bit alone.
  EXPECT_FALSE(AesGcm::Open(key, H("cafebabefacedbaddecaf889"), sealed, associated));
  // Input shorter than a tag must be turned down by length, before a tag is split off its end.
  EXPECT_FALSE(AesGcm::Open(key, nonce, ByteView(sealed).first(AesGcm::TAG_SIZE - 1), associated));
  // A one-byte key gives an empty result on Open, whose input may come from elsewhere, but an
  // exception on Seal.
  EXPECT_FALSE(AesGcm::Open(H("00"), nonce, sealed, associated));
  EXPECT_THROW(AesGcm::Seal(H("00"), nonce, {}), std::invalid_argument);
}

TEST(SecureRandomTest, DrawsDistinctBytes) {
  std::set<Bytes> seen;
  for (int i = 0; i < 16; ++i) seen.insert(SecureRandom::Draw(32));
  // A set drops duplicates, so 16 entries mean that no two draws were equal; with 32 bytes a
  // chance repeat is out of the question in practice.
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_TRUE(SecureRandom::Draw(0).empty());
}

/// A key pair made for each test, of the size the parameter gives: 512 bits, as the game
/// server's key has, and larger.
class RsaTest : public ::testing::TestWithParam<unsigned> {
 protected:
  // Set when the fixture is constructed, before SetUp uses it to size the key.
  const unsigned BITS = GetParam();
  void SetUp() override {
    key.reset(EVP_RSA_gen(BITS));
    ASSERT_TRUE(key);
    // Must start as null: OpenSSL then allocates the number itself, and the caller has to free it.
    BIGNUM* n = nullptr;
    ASSERT_EQ(EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n), 1);
    // The modulus is written big-endian without leading zeros, 64 bytes for a 512-bit key.
    modulus.resize(BN_num_bytes(n));
    BN_bn2bin(n, modulus.data());
    BN_free(n);
  }

  // Undoes EncryptPkcs1 with the private half of the key, going through OpenSSL directly so that
  // an error in the code under test cannot cancel itself out.
  Bytes Decrypt(const Bytes& block) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> c(EVP_PKEY_CTX_new(key.get(), nullptr),
                                                                  EVP_PKEY_CTX_free);
    EXPECT_EQ(EVP_PKEY_decrypt_init(c.get()), 1);
    EXPECT_EQ(EVP_PKEY_CTX_set_rsa_padding(c.get(), RSA_PKCS1_PADDING), 1);
    size_t size = 0;
    // With no output buffer this call reports just an upper bound for the size. The second call
    // writes the data and sets the true length, so the buffer is cut afterwards: for a 512-bit key
    // and a 32-byte secret, from the bound down to 32.
    EXPECT_EQ(EVP_PKEY_decrypt(c.get(), nullptr, &size, block.data(), block.size()), 1);
    Bytes out(size);
    EXPECT_EQ(EVP_PKEY_decrypt(c.get(), out.data(), &size, block.data(), block.size()), 1);
    out.resize(size);
    return out;
  }

  // The deleter is part of the pointer's type, so it has to be given here even while the pointer
  // is null; SetUp fills it with reset.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
  Bytes modulus;
};

TEST_P(RsaTest, EncryptedBlockDecryptsWithThePrivateKey) {
  const Bytes secret = SecureRandom::Draw(32);
  auto block = Rsa::EncryptPkcs1(modulus, Rsa::DEFAULT_EXPONENT, secret);
  ASSERT_TRUE(block);
  // A block is as long as the modulus whatever the secret's length: 64 bytes for 512 bits, 128 for
  // 1024.
  EXPECT_EQ(block->size(), BITS / 8);
  EXPECT_EQ(Decrypt(*block), secret);
  // Padding is random: the same secret never gives the same block twice.
  EXPECT_NE(*Rsa::EncryptPkcs1(modulus, Rsa::DEFAULT_EXPONENT, secret), *block);
}

TEST_P(RsaTest, UnusableKeysAndOverlongDataAreRefused) {
  std::string error;
  // A 16-byte modulus is 128 bits, far below both key sizes used here.
  EXPECT_FALSE(Rsa::EncryptPkcs1(Bytes(16, 0xff), Rsa::DEFAULT_EXPONENT, Bytes(4), &error));
  EXPECT_NE(error.find("modulus"), std::string::npos);
  // An RSA exponent must be odd, so 4 cannot belong to a working key.
  EXPECT_FALSE(Rsa::EncryptPkcs1(modulus, 4, Bytes(4), &error));
  // PKCS #1 v1.5 padding takes at least 11 bytes. With a 64-byte modulus 54 bytes of data are one
  // too many, and the 53 tried below just fit.
  EXPECT_FALSE(Rsa::EncryptPkcs1(modulus, Rsa::DEFAULT_EXPONENT, Bytes(BITS / 8 - 10), &error));
  EXPECT_NE(error.find("too much"), std::string::npos);
  EXPECT_TRUE(Rsa::EncryptPkcs1(modulus, Rsa::DEFAULT_EXPONENT, Bytes(BITS / 8 - 11)));
}

// Runs both RSA tests at each size, which ties the expected lengths to BITS and not to one fixed
// key.
INSTANTIATE_TEST_SUITE_P(KeySizes, RsaTest, ::testing::Values(512u, 1024u));

}  // namespace
}  // namespace rt
