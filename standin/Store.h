// The stand-in's one store, shared by its web and game sides: the players and what has been
// credited to them. It lives in one JSON file that every change replaces atomically, so a crash
// leaves the old store or the new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "standin/PlayerRecord.h"

namespace standin {

struct Player {
  int64_t id = 0;
  std::string name;
  std::string email;
  std::string guid;           ///< the device login of a guest account
  std::string password_salt;  ///< hexadecimal
  std::string password_hash;  ///< hexadecimal digest of the password under the salt
  PlayerRecord record;        ///< the player's game
};

class Store {
 public:
  /// Opens the store file, or starts an empty store when there is none. A damaged file (or one
  /// too large) is set aside and the store starts empty, with the line for the log in `notice`.
  /// Nothing, with the reason naming the file in `error`, when the file cannot be read or set
  /// aside.
  static std::optional<Store> Open(const std::filesystem::path& file, std::string* error,
                                   std::string* notice = nullptr);

  /// Writes the store; false (the old file kept) when the write fails.
  bool Save() const;
  /// How many writes have failed since the store was opened.
  uint64_t FailedWrites() const { return failed_writes_; }

  const std::vector<Player>& Players() const { return players_; }
  const Player* FindById(int64_t id) const;
  const Player* FindByEmail(std::string_view email) const;
  const Player* FindByGuid(std::string_view guid) const;
  /// The player to change in place; `Save` writes the change. Null for an unknown id.
  Player* Edit(int64_t id) { return FindMutable(id); }
  /// Adds a player with the next free id and saves; returns its id.
  int64_t AddPlayer(Player player);
  /// Sets the password of a player and saves.
  bool SetPassword(int64_t id, std::string_view password);
  bool CheckPassword(const Player& player, std::string_view password) const;

  /// The same in steps, for a caller that hashes on another thread: the hashing is costly by
  /// design and reads no store. A salt drawn for a new password; the digest of a password under
  /// a salt; a password set from its salt and digest, and saved; whether a password hashed under
  /// the player's salt as it stands matches.
  static std::string NewSalt();
  static std::string Digest(std::string_view password, std::string_view salt_hex);
  bool SetPasswordDigest(int64_t id, std::string salt_hex, std::string digest);
  static bool DigestMatches(const Player& player, std::string_view salt_hex, std::string_view digest);

  /// Records a store purchase as credited and saves; false when it was credited before.
  bool CreditPurchase(std::string_view purchase_id);
  bool IsCredited(std::string_view purchase_id) const { return credited_.count(std::string(purchase_id)) > 0; }

 private:
  Player* FindMutable(int64_t id);

  std::filesystem::path file_;
  std::vector<Player> players_;
  std::set<std::string> credited_;
  int64_t next_id_ = FIRST_PLAYER_ID;
  mutable uint64_t failed_writes_ = 0;

  static constexpr int64_t FIRST_PLAYER_ID = 1000001;
};

}  // namespace standin
