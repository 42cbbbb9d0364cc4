/*
 * Checks the ChaCha cipher: its keystream for known inputs, the layout of its state words, the
 * lengths it refuses and the byte ranges it touches. A cipher needs KeySetup, then IvSetup, then
 * the enciphering calls. Enciphering moves the block counter on and IvSetup puts it back to 0, so
 * a test calls IvSetup again before it compares with an earlier stream.
 */
#include "syscode/link/ChaCha.h"

#include <gtest/gtest.h>

#include "runtime/codec/Hex.h"

namespace syscode {
namespace {

// The cipher XORs its keystream into the text, so enciphering zeros returns the keystream itself.
// The call uses up blocks like any other.
rt::Bytes KeyStream(ChaCha& cipher, size_t n) { return cipher.Encrypt(rt::Bytes(n, 0)); }

TEST(ChaChaTest, ReproducesThePublishedVectorsOfThe64BitNonceForm) {
  // The first block for an all-zero key and an all-zero nonce.
  struct Case {
    int rounds;
    size_t key_bytes;
    // Hex of the 64-byte block, 128 digits; the adjacent literals join into one string.
    const char* block;
  };
  const Case cases[] = {
      {20, 32,
       "76b8e0ada0f13d90405d6ae55386bd28bdd219b8a08ded1aa836efcc8b770dc7da41597c5157488d7724e03fb8d84a376a43b8f41518a11"
       "cc3"
       "87b669b2ee6586"},
      {8, 32,
       "3e00ef2f895f40d67f5bb8e81f09a5a12c840ec3ce9a7f3b181be188ef711a1e984ce172b9216f419f445367456d5619314a42a3da86b00"
       "138"
       "7bfdb80e0cfe42"},
      {20, 16,
       "89670952608364fd00b2f90936f031c8e756e15dba04b8493d00429259b20f46cc04f111246b6c2ce066be3bfb32d9aa0fddfbc12123d4b"
       "9e4"
       "4f34dca05a103f"},
      {8, 16,
       "e28a5fa4a67f8c5defed3e6fb7303486aa8427d31419a729572d777953491120b64ab8e72b8deb85cd6aea7cb6089a101824beeb08814a4"
       "28a"
       "ab1fa2c816081b"},
  };
  for (const Case& c : cases) {
    ChaCha cipher(c.rounds);
    ASSERT_TRUE(cipher.KeySetup(rt::Bytes(c.key_bytes, 0)));
    ASSERT_TRUE(cipher.IvSetup(rt::Bytes(8, 0)));
    EXPECT_EQ(rt::Hex::Encode(KeyStream(cipher, 64)), c.block) << c.rounds << " rounds, " << c.key_bytes << "-byte key";
  }
}

TEST(ChaChaTest, LaysOutKeyCounterAndNonceWords) {
  rt::Bytes key(16);
  for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i + 1);
  rt::Bytes doubled = key;
  doubled.insert(doubled.end(), key.begin(), key.end());
  ChaCha short_key, long_key;
  ASSERT_TRUE(short_key.KeySetup(key));
  ASSERT_TRUE(long_key.KeySetup(doubled));
  // Words 4 to 11 hold the key. A 16-byte key fills them twice over, so it matches a 32-byte key
  // made of two copies of it.
  for (size_t i = 4; i < 12; ++i) EXPECT_EQ(short_key.State()[i], long_key.State()[i]) << "word " << i;
  // Words are read low byte first: key bytes 1, 2, 3, 4 give 0x04030201.
  EXPECT_EQ(short_key.State()[4], 0x04030201u);
  // This constant word depends on the key length, so the two ciphers differ although their key
  // words agree.
  EXPECT_EQ(short_key.State()[1], 0x3120646eu);
  EXPECT_EQ(long_key.State()[1], 0x3320646eu);

  // Nine bytes are accepted and the first eight used: 1 to 4 in word 14, 5 to 8 in word 15.
  // CommCryptTest relies on this when it passes a whole body as the nonce.
  ASSERT_TRUE(long_key.IvSetup(rt::Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(long_key.State()[12], 0u);
  EXPECT_EQ(long_key.State()[14], 0x04030201u);
  EXPECT_EQ(long_key.State()[15], 0x08070605u);
}

TEST(ChaChaTest, RefusesKeysAndNoncesOfOtherLengths) {
  ChaCha cipher;
  ASSERT_TRUE(cipher.KeySetup(rt::Bytes(32, 7)));
  // A copy of the state, to show that refused calls leave the working key in place.
  const auto before = cipher.State();
  // The neighbours of the two accepted lengths, 16 and 32, besides none and twice the longest.
  for (size_t length : {0u, 15u, 17u, 31u, 33u, 64u}) EXPECT_FALSE(cipher.KeySetup(rt::Bytes(length, 1))) << length;
  EXPECT_FALSE(cipher.IvSetup(rt::Bytes(7, 1)));
  EXPECT_EQ(cipher.State(), before);
  // A bad round count throws, while a bad length returns false.
  EXPECT_THROW(ChaCha(7), std::invalid_argument);
}

TEST(ChaChaTest, StepsOneBlockPer64BytesAndRestartsAtEachIvSetup) {
  ChaCha cipher;
  ASSERT_TRUE(cipher.KeySetup(rt::Bytes(32, 0x5a)));
  const rt::Bytes iv(8, 3);
  ASSERT_TRUE(cipher.IvSetup(iv));
  const rt::Bytes stream = KeyStream(cipher, 128);

  // A 100-byte text from offset 8: bytes 0-63 take block 0, bytes 64-99 block 1.
  rt::Bytes buffer(108, 0);
  ASSERT_TRUE(cipher.IvSetup(iv));
  cipher.EncryptByteArray(buffer, 8);
  EXPECT_EQ(rt::Bytes(buffer.begin(), buffer.begin() + 8), rt::Bytes(8, 0));
  // The stream begins at its first byte wherever the offset lies: buffer byte 8 takes stream byte
  // 0.
  EXPECT_EQ(rt::Bytes(buffer.begin() + 8, buffer.end()), rt::Bytes(stream.begin(), stream.begin() + 100));
  // A partly used block counts as a whole one: 100 bytes take 64 from block 0 and 36 from block 1,
  // so the counter stands at 2.
  EXPECT_EQ(cipher.State()[12], 2u);

  ASSERT_TRUE(cipher.IvSetup(iv));
  EXPECT_EQ(KeyStream(cipher, 10), rt::Bytes(stream.begin(), stream.begin() + 10));
  ASSERT_TRUE(cipher.IvSetup(iv));
  // With an offset and a length, Encrypt returns just the enciphered range, 8 bytes here, not the
  // whole input.
  EXPECT_EQ(cipher.Encrypt(rt::Bytes(20, 0), 5, 8), rt::Bytes(stream.begin(), stream.begin() + 8));
}

TEST(ChaChaTest, EnciphersOnlyTheRangeAskedForAndDecipheringUndoesIt) {
  ChaCha cipher;
  ASSERT_TRUE(cipher.KeySetup(rt::Bytes(32, 9)));
  const rt::Bytes plain = rt::ToBytes("<C CID=\"\" MN=\"0\"  />\r\nune phrase en clair");
  rt::Bytes buffer = plain;
  ASSERT_TRUE(cipher.IvSetup(rt::Bytes(8, 1)));
  // Offset 4 and length 10 change bytes 4 to 13.
  cipher.EncryptByteArray(buffer, 4, 10);
  EXPECT_EQ(rt::Bytes(buffer.begin(), buffer.begin() + 4), rt::Bytes(plain.begin(), plain.begin() + 4));
  EXPECT_EQ(rt::Bytes(buffer.begin() + 14, buffer.end()), rt::Bytes(plain.begin() + 14, plain.end()));
  EXPECT_NE(buffer, plain);
  // Deciphering is the same XOR, so it needs the same nonce and a counter back at 0; without this
  // call the next block would scramble the text further.
  ASSERT_TRUE(cipher.IvSetup(rt::Bytes(8, 1)));
  cipher.EncryptByteArray(buffer, 4, 10);
  EXPECT_EQ(buffer, plain);

  // Offsets and lengths past the end touch nothing beyond it.
  cipher.EncryptByteArray(buffer, buffer.size());
  cipher.EncryptByteArray(buffer, buffer.size() + 5, 3);
  EXPECT_EQ(buffer, plain);
  EXPECT_TRUE(cipher.Encrypt(plain, plain.size() + 1).empty());
  // The length is cut to what is left: 50 asked for, 2 given.
  EXPECT_EQ(cipher.Encrypt(plain, plain.size() - 2, 50).size(), 2u);
}

}  // namespace
}  // namespace syscode
