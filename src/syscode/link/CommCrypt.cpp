/*
 * Enciphers and deciphers frame bodies with one of two keys held in a single static state that
 * every method shares. The default key must be set before any text is enciphered or deciphered
 * without a login key. GenerateSharedKey leaves a new key pending, and StartEncryption puts it
 * into force, after which calls without defkey use it. Reset drops both login keys and so sends
 * traffic back to the default key.
 */
#include "syscode/link/CommCrypt.h"

#include <array>
#include <stdexcept>

#include "runtime/codec/Hex.h"
#include "runtime/codec/Rsa.h"
#include "runtime/codec/SecureRandom.h"
#include "syscode/link/ChaCha.h"

namespace syscode {

namespace {

using Key = std::array<uint8_t, CommCrypt::KEY_BYTES>;

constexpr uint32_t NONCE_WORD_LIMIT = 0x7FFFFFFF;  // each nonce word lies in [0, 2^31 - 2]
constexpr uint8_t KEY_EDGE_MIN = 1;
constexpr uint8_t KEY_EDGE_MAX = 254;
constexpr char KEY_ID_SEPARATOR = '|';

struct ServerKey {
  std::string id;
  rt::Bytes modulus;
};

struct CryptState {
  // Shared by both directions. Apply sets key and nonce anew for each body, so no cipher position
  // carries over from one message to the next.
  ChaCha cipher;
  std::optional<Key> default_key;
  std::optional<Key> pending;
  std::optional<Key> in_force;
  std::optional<ServerKey> server;
  CommCrypt::BodyFilter filter;
};

CryptState& S() {
  static CryptState state;
  return state;
}

uint32_t SecureWord() {
  const rt::Bytes bytes = rt::SecureRandom::Draw(4);
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

/// A uniform number in [0, NONCE_WORD_LIMIT), so that bit 31 is always clear.
uint32_t NonceWord() {
  for (;;) {
    // The mask leaves 0 to 2^31 - 1, equally likely; only the top value is drawn again, so a
    // repeat is rare and no number is favoured.
    const uint32_t word = SecureWord() & NONCE_WORD_LIMIT;
    if (word < NONCE_WORD_LIMIT) return word;
  }
}

uint8_t EdgeByte() {
  for (;;) {
    const uint8_t b = rt::SecureRandom::Draw(1)[0];
    if (b >= KEY_EDGE_MIN && b <= KEY_EDGE_MAX) return b;
  }
}

const Key& ChooseKey(bool defkey) {
  CryptState& s = S();
  // The returned reference points into the static state, so it must be used before a call that
  // resets or replaces that key.
  if (!defkey && s.in_force) return *s.in_force;
  if (!s.default_key) throw std::logic_error("the link has no default key: the client params file must set KEYS");
  return *s.default_key;
}

// One routine serves both directions, as a stream cipher undoes itself when applied twice with the
// same key and nonce. The nonce is read from the front of the body, so it must be in place
// beforehand, and the work starts after it at offset 8.
void Apply(rt::Bytes& body, const Key& key) {
  ChaCha& cipher = S().cipher;
  cipher.KeySetup(key);
  cipher.IvSetup(body);
  cipher.EncryptByteArray(body, CommCrypt::NONCE_BYTES);
}

}  // namespace

bool CommCrypt::SetDefaultKey(std::string_view hex) {
  const std::optional<rt::Bytes> bytes = rt::Hex::Decode(hex);
  if (!bytes || bytes->size() != KEY_BYTES) return false;
  Key key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  S().default_key = key;
  return true;
}

bool CommCrypt::SetServerKey(std::string_view text) {
  const size_t bar = text.find(KEY_ID_SEPARATOR);
  // A bar at position 0 would mean an empty key id. For example "7|c0ff" gives the id "7" and the
  // two modulus bytes C0 FF.
  if (bar == std::string_view::npos || bar == 0) return false;
  std::optional<rt::Bytes> modulus = rt::Hex::Decode(text.substr(bar + 1));
  if (!modulus || modulus->empty()) return false;
  S().server = ServerKey{std::string(text.substr(0, bar)), std::move(*modulus)};
  return true;
}

bool CommCrypt::HasDefaultKey() { return S().default_key.has_value(); }

void CommCrypt::SetBodyFilter(BodyFilter filter) { S().filter = std::move(filter); }

rt::Bytes CommCrypt::BinaryEncrypt(std::string_view text, bool defkey) {
  const Key& key = ChooseKey(defkey);
  rt::Bytes body;
  body.reserve(NONCE_BYTES + text.size());
  for (int i = 0; i < 2; ++i) {
    const uint32_t word = NonceWord();
    // Low byte first: the word 0x01020304 is written as 04 03 02 01.
    for (int b = 0; b < 4; ++b) body.push_back(static_cast<uint8_t>(word >> (8 * b)));
  }
  const rt::ByteView utf8 = rt::AsBytes(text);
  body.insert(body.end(), utf8.begin(), utf8.end());
  Apply(body, key);
  return body;
}

std::string CommCrypt::BinaryDecrypt(rt::Bytes& body, bool defkey) {
  if (body.size() < NONCE_BYTES) return "";
  Apply(body, ChooseKey(defkey));
  if (S().filter) S().filter(body);
  // The filter may have shortened the body, and taking a subspan from beyond its end would be
  // undefined, so the length is tested again.
  if (body.size() < NONCE_BYTES) return "";
  return rt::AsText(rt::ByteView(body).subspan(NONCE_BYTES));
}

std::optional<SharedKeyOffer> CommCrypt::GenerateSharedKey() {
  // This comes before the server key is looked at, so even a call that returns nothing has ended
  // the use of an earlier login key.
  Reset();
  CryptState& s = S();
  if (!s.server) return std::nullopt;
  Key key;
  rt::SecureRandom::Fill(key);
  // Neither end of the key may be zero; a zero there is replaced by a byte from 1 to 254.
  if (key.front() == 0) key.front() = EdgeByte();
  if (key.back() == 0) key.back() = EdgeByte();
  const std::optional<rt::Bytes> sealed = rt::Rsa::EncryptPkcs1(s.server->modulus, rt::Rsa::DEFAULT_EXPONENT, key);
  if (!sealed) return std::nullopt;
  // Stored only once the sealing has worked, and not yet in force: BinaryEncrypt keeps to the
  // default key until StartEncryption is called.
  s.pending = key;
  return SharedKeyOffer{s.server->id, rt::Hex::Encode(*sealed)};
}

void CommCrypt::StartEncryption() {
  CryptState& s = S();
  if (!s.in_force && s.pending) s.in_force = s.pending;
}

void CommCrypt::Reset() {
  CryptState& s = S();
  s.pending.reset();
  s.in_force.reset();
  s.cipher = ChaCha();
}

bool CommCrypt::Encrypted() { return S().in_force.has_value(); }

void CommCrypt::Forget() {
  Reset();
  CryptState& s = S();
  s.default_key.reset();
  s.server.reset();
  s.filter = nullptr;
}

}  // namespace syscode
