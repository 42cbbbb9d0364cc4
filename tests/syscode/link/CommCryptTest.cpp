/*
 * Checks the enciphering of frame bodies and the life of the per-login key. A body is an 8-byte
 * nonce followed by the enciphered text. CommCrypt holds its keys in static state, so the order of
 * calls matters: GenerateSharedKey makes a key that waits, StartEncryption puts it in force, and
 * the next GenerateSharedKey returns to the default key. Tests open the results with keys of their
 * own, so that two matching errors in BinaryEncrypt and BinaryDecrypt could not hide each other.
 */
#include "syscode/link/CommCrypt.h"

#include <gtest/gtest.h>

#include <set>

#include "TestServerKey.h"
#include "runtime/net/LittleEndian.h"
#include "syscode/link/ChaCha.h"

namespace syscode {
namespace {

using CommCryptTest = CommCryptFixture;

/// Deciphers a body with a key the test holds, as the server would.
std::string OpenWith(const rt::Bytes& key, rt::Bytes body) {
  ChaCha cipher;
  EXPECT_TRUE(cipher.KeySetup(key));
  // The whole body is passed, and the cipher takes its first 8 bytes, the nonce. The body is a
  // copy, so the caller keeps the enciphered bytes.
  EXPECT_TRUE(cipher.IvSetup(body));
  // Begins after the nonce, which travels in the clear; the same call enciphers and deciphers.
  cipher.EncryptByteArray(body, CommCrypt::NONCE_BYTES);
  return rt::AsText(rt::ByteView(body).subspan(CommCrypt::NONCE_BYTES));
}

rt::Bytes DefaultKey() { return *rt::Hex::Decode(TEST_DEFAULT_KEY); }

TEST_F(CommCryptTest, DefaultKeyRoundTripWithAFreshNoncePerFrame) {
  const std::string text = "<C CID=\"\" MN=\"0\"  />\r\n<LOGIN UID=\"12\" NAME=\"Élodie\"  />\r\n";
  std::set<rt::Bytes> nonces;
  for (int i = 0; i < 20; ++i) {
    rt::Bytes body = CommCrypt::BinaryEncrypt(text);
    ASSERT_EQ(body.size(), CommCrypt::NONCE_BYTES + text.size());
    nonces.emplace(body.begin(), body.begin() + CommCrypt::NONCE_BYTES);
    // The nonce is checked as two 4-byte words, low byte first, so bit 31 is the top bit of bytes
    // 3 and 7.
    for (size_t offset : {0u, 4u}) EXPECT_EQ(*rt::LittleEndian::Get32(body, offset) >> 31, 0u) << "bit 31 is clear";
    EXPECT_NE(rt::AsText(rt::ByteView(body).subspan(CommCrypt::NONCE_BYTES)), text);
    EXPECT_EQ(OpenWith(DefaultKey(), body), text);
    EXPECT_EQ(CommCrypt::BinaryDecrypt(body), text);
  }
  EXPECT_EQ(nonces.size(), 20u);
}

TEST_F(CommCryptTest, PerLoginKeyComesIntoForceAtTheFirstFlaggedFrameAndLastsUntilTheNextLogin) {
  const std::optional<SharedKeyOffer> offer = CommCrypt::GenerateSharedKey();
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->key_id, "3");
  // The offer is as long as the RSA modulus, at two hex digits a byte: 1024 bits would give 256
  // digits.
  EXPECT_EQ(offer->key_hex.size(), 2u * TestServerKey::BITS / 8);
  const std::optional<rt::Bytes> key = server_key.Open(offer->key_hex);
  ASSERT_TRUE(key);
  ASSERT_EQ(key->size(), CommCrypt::KEY_BYTES);

  // Pending: still the default key.
  EXPECT_FALSE(CommCrypt::Encrypted());
  EXPECT_EQ(OpenWith(DefaultKey(), CommCrypt::BinaryEncrypt("pending")), "pending");

  CommCrypt::StartEncryption();
  EXPECT_TRUE(CommCrypt::Encrypted());
  EXPECT_EQ(OpenWith(*key, CommCrypt::BinaryEncrypt("in force")), "in force");
  // The second argument asks for the default key even with a login key in force, as heartbeats
  // need.
  EXPECT_EQ(OpenWith(DefaultKey(), CommCrypt::BinaryEncrypt("heartbeat", true)), "heartbeat");
  rt::Bytes from_server = CommCrypt::BinaryEncrypt("<L R=\"0\" />");
  EXPECT_EQ(CommCrypt::BinaryDecrypt(from_server), "<L R=\"0\" />");

  CommCrypt::StartEncryption();  // a second flagged frame keeps the key
  EXPECT_EQ(OpenWith(*key, CommCrypt::BinaryEncrypt("same")), "same");

  // Making a new offer takes the old key out of force at once, so the login that carries the offer
  // goes under the default key.
  const std::optional<SharedKeyOffer> next = CommCrypt::GenerateSharedKey();
  ASSERT_TRUE(next);
  EXPECT_FALSE(CommCrypt::Encrypted());
  EXPECT_NE(server_key.Open(next->key_hex), key);
  EXPECT_EQ(OpenWith(DefaultKey(), CommCrypt::BinaryEncrypt("login")), "login");
}

TEST_F(CommCryptTest, PerLoginKeysNeverStartOrEndWithZero) {
  // Each key has two end bytes to check, so 40 keys give 80 chances for a zero to show.
  for (int i = 0; i < 40; ++i) {
    const std::optional<SharedKeyOffer> offer = CommCrypt::GenerateSharedKey();
    ASSERT_TRUE(offer);
    const std::optional<rt::Bytes> key = server_key.Open(offer->key_hex);
    ASSERT_TRUE(key);
    EXPECT_NE(key->front(), 0);
    EXPECT_NE(key->back(), 0);
  }
}

TEST_F(CommCryptTest, ShortBodiesGiveTheEmptyText) {
  // Seven bytes cannot hold a nonce, so the body is left as it was; eight are a nonce with no
  // text. Both give the empty string, and a caller cannot tell them apart by it.
  rt::Bytes seven(7, 1), eight = CommCrypt::BinaryEncrypt("");
  EXPECT_EQ(CommCrypt::BinaryDecrypt(seven), "");
  EXPECT_EQ(seven, rt::Bytes(7, 1));
  EXPECT_EQ(eight.size(), 8u);
  EXPECT_EQ(CommCrypt::BinaryDecrypt(eight), "");
}

TEST_F(CommCryptTest, TheBodyFilterSeesTheDecipheredBodyAndMayShortenIt) {
  CommCrypt::SetBodyFilter([](rt::Bytes& body) {
    const std::string text = rt::AsText(body);
    // Text and body have the same length, so a position found in one is valid in the other.
    const size_t at = text.find("secret");
    if (at != std::string::npos) body.erase(body.begin() + static_cast<std::ptrdiff_t>(at), body.begin() + at + 6);
  });
  rt::Bytes body = CommCrypt::BinaryEncrypt("<Q T=\"secret\" />");
  EXPECT_EQ(CommCrypt::BinaryDecrypt(body), "<Q T=\"\" />");
  // The filter gets the nonce too: 3 bytes are fewer than the 8 of the nonce, so the result is
  // empty and not the first three letters.
  CommCrypt::SetBodyFilter([](rt::Bytes& b) { b.resize(3); });
  body = CommCrypt::BinaryEncrypt("anything");
  EXPECT_EQ(CommCrypt::BinaryDecrypt(body), "");
}

TEST_F(CommCryptTest, KeysComeOnlyFromWellFormedSettings) {
  // In turn: nothing, too short, the right length with letters that are not hex, and 63 digits,
  // one short of a 32-byte key.
  for (const char* bad : {"", "0011", "zz112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210",
                          "00112233445566778899aabbccddeeff0123456789abcdeffedcba987654321"}) {
    EXPECT_FALSE(CommCrypt::SetDefaultKey(bad)) << bad;
  }
  // A refused setting leaves the earlier key in use.
  EXPECT_EQ(OpenWith(DefaultKey(), CommCrypt::BinaryEncrypt("kept")), "kept");
  // The form is an id, a bar and a hex modulus; each of these lacks a part or has a bad digit.
  for (const char* bad : {"", "3", "3|", "|abcd", "3|xyz"}) EXPECT_FALSE(CommCrypt::SetServerKey(bad)) << bad;
  EXPECT_TRUE(CommCrypt::GenerateSharedKey());

  // A modulus that is no RSA key gives no offer; a run without a default key sends nothing.
  ASSERT_TRUE(CommCrypt::SetServerKey("3|ff"));
  EXPECT_FALSE(CommCrypt::GenerateSharedKey());
  CommCrypt::Forget();
  EXPECT_FALSE(CommCrypt::HasDefaultKey());
  // Without a default key it throws instead of returning the text unenciphered.
  EXPECT_THROW(CommCrypt::BinaryEncrypt("x"), std::logic_error);
  EXPECT_FALSE(CommCrypt::GenerateSharedKey());
}

}  // namespace
}  // namespace syscode
