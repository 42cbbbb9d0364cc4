/*
 * Keeps players and credited purchases in memory and rewrites the whole JSON file on each save.
 * `Open` loads that file or replaces a damaged one with an empty store; adding a player, setting a
 * password and crediting a purchase save by themselves, while changes through `Edit` wait for
 * `Save`. There is no lock, so callers must keep access to one thread at a time; only the static
 * salt and digest helpers stand apart from the store's state.
 */
#include "standin/Store.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/device/AtomicFile.h"
#include "standin/DamagedFile.h"

namespace standin {

namespace {

constexpr size_t MAX_STORE_BYTES = 16 * 1024 * 1024;
// Stored as hexadecimal, so 16 bytes of salt take 32 characters and a 32-byte hash takes 64.
constexpr size_t SALT_BYTES = 16;
constexpr size_t HASH_BYTES = 32;
// The count is not stored with the hash, so changing it makes existing passwords stop matching.
constexpr int PASSWORD_ROUNDS = 20000;

nlohmann::json ToJson(const Player& p) {
  return {{"id", p.id},
          {"name", p.name},
          {"email", p.email},
          {"guid", p.guid},
          {"password_salt", p.password_salt},
          {"password_hash", p.password_hash},
          {"record", p.record.ToJson()}};
}

// Reads what `ToJson` writes, so the keys must agree. Only "id" is required; a missing one throws,
// and `Open` then treats the whole file as damaged.
Player PlayerOf(const nlohmann::json& j) {
  Player p;
  p.id = j.at("id").get<int64_t>();
  p.name = j.value("name", "");
  p.email = j.value("email", "");
  p.guid = j.value("guid", "");
  p.password_salt = j.value("password_salt", "");
  p.password_hash = j.value("password_hash", "");
  if (const auto record = j.find("record"); record != j.end()) p.record = PlayerRecord::FromJson(*record);
  return p;
}

}  // namespace

std::optional<Store> Store::Open(const std::filesystem::path& file, std::string* error, std::string* notice) {
  Store store;
  store.file_ = file;
  rt::AtomicFile::ClearStaleTemporaries(file);  // left by a run that was killed while it wrote
  std::string damage;
  if (auto bytes = rt::AtomicFile::Read(file, MAX_STORE_BYTES)) {
    try {
      const auto json = nlohmann::json::parse(bytes->begin(), bytes->end());
      for (const auto& p : json.at("players")) store.players_.push_back(PlayerOf(p));
      for (const auto& c : json.value("credited", nlohmann::json::array()))
        store.credited_.insert(c.get<std::string>());
      // Files without "next_id" start from the first id and are corrected below.
      store.next_id_ = json.value("next_id", FIRST_PLAYER_ID);
    } catch (const nlohmann::json::exception& e) {
      damage = e.what();
    }
  } else if (DamagedFile::TooLarge(file, MAX_STORE_BYTES)) {
    damage = "larger than 16 MiB";
  } else if (std::filesystem::exists(file)) {
    if (error) *error = file.string() + ": cannot read the store (missing access)";
    return std::nullopt;
  }
  if (!damage.empty()) {
    const std::optional<std::string> line = DamagedFile::SetAside(file, "store", damage);
    if (!line) {
      if (error) *error = file.string() + ": damaged store that cannot be set aside: " + damage;
      return std::nullopt;
    }
    if (notice) *notice = *line;
    // A new object, because `store` may already hold players read before the damage was met.
    Store fresh;
    fresh.file_ = file;
    return fresh;
  }
  // Prevents reuse of an id when the stored counter lags: with players 1000001 and 1000007 and a
  // counter of 1000003, the next id becomes 1000008.
  for (const auto& p : store.players_) store.next_id_ = std::max(store.next_id_, p.id + 1);
  return store;
}

bool Store::Save() const {
  nlohmann::json players = nlohmann::json::array();
  for (const auto& p : players_) players.push_back(ToJson(p));
  const nlohmann::json json = {{"next_id", next_id_}, {"players", players}, {"credited", credited_}};
  if (rt::AtomicFile::Write(file_, rt::AsBytes(json.dump(1)))) return true;
  // Counted because several callers ignore the result; the member is mutable since saving is
  // const.
  ++failed_writes_;
  return false;
}

// The pointer leads into the vector, so adding a player can invalidate it. Do not keep it across
// `AddPlayer`.
const Player* Store::FindById(int64_t id) const {
  for (const auto& p : players_)
    if (p.id == id) return &p;
  return nullptr;
}

Player* Store::FindMutable(int64_t id) { return const_cast<Player*>(FindById(id)); }

const Player* Store::FindByEmail(std::string_view email) const {
  // Players without an email store an empty one, so an empty search must match nobody.
  for (const auto& p : players_)
    if (!email.empty() && p.email == email) return &p;
  return nullptr;
}

const Player* Store::FindByGuid(std::string_view guid) const {
  for (const auto& p : players_)
    if (!guid.empty() && p.guid == guid) return &p;
  return nullptr;
}

// Any id already in `player` is overwritten. If the write fails, the player stays in memory and
// goes out with the next successful save.
int64_t Store::AddPlayer(Player player) {
  player.id = next_id_++;
  players_.push_back(std::move(player));
  Save();
  return players_.back().id;
}

bool Store::SetPassword(int64_t id, std::string_view password) {
  std::string salt = NewSalt();
  std::string digest = Digest(password, salt);
  return SetPasswordDigest(id, std::move(salt), std::move(digest));
}

bool Store::CheckPassword(const Player& player, std::string_view password) const {
  // An empty hash means that no password is set, and then none is accepted.
  if (player.password_hash.empty()) return false;
  return DigestMatches(player, player.password_salt, Digest(password, player.password_salt));
}

std::string Store::NewSalt() { return rt::Hex::Encode(rt::SecureRandom::Draw(SALT_BYTES)); }

// Derives the hash with PBKDF2 over HMAC-SHA-256; the same password and salt give the same digest,
// which is what makes comparison possible.
std::string Store::Digest(std::string_view password, std::string_view salt_hex) {
  const auto salt = rt::Hex::Decode(salt_hex).value_or(rt::Bytes{});
  rt::Bytes hash(HASH_BYTES);
  PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), PASSWORD_ROUNDS, EVP_sha256(),
                    int(hash.size()), hash.data());
  return rt::Hex::Encode(hash);
}

// False for an unknown id or a failed write; in the second case the new password already holds in
// memory.
bool Store::SetPasswordDigest(int64_t id, std::string salt_hex, std::string digest) {
  Player* p = FindMutable(id);
  if (!p) return false;
  p->password_salt = std::move(salt_hex);
  p->password_hash = std::move(digest);
  return Save();
}

bool Store::DigestMatches(const Player& player, std::string_view salt_hex, std::string_view digest) {
  // A password changed since the digest was made has another salt, and the old one is refused.
  return !player.password_hash.empty() && player.password_salt == salt_hex && player.password_hash == digest;
}

// The insertion is also the duplicate test: the first call for an id saves and returns true, a
// second returns false and writes nothing.
bool Store::CreditPurchase(std::string_view purchase_id) {
  if (!credited_.insert(std::string(purchase_id)).second) return false;
  Save();
  return true;
}

}  // namespace standin
