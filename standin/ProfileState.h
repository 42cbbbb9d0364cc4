// What the stand-in keeps of a player's profile: the country, the soldier skins owned and the one
// in use, the newsletter, the first login, and the player's side of the friend lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace standin {

/// One entry of a player's friend list: the other user and the state toward them.
struct FriendLink {
  enum Flag { INVITED = 0, FRIEND = 1, INVITATION = 2, BLOCKED = 3 };
  int64_t id = 0;
  int flag = FRIEND;
};

struct ProfileState {
  static constexpr int SKINS = 11;
  static constexpr int FIRST_SKIN = 1;
  /// Own entries with flags 0 and 1 beyond which no invitation goes out.
  static constexpr size_t FRIEND_LIMIT = 500;

  std::string country = "fr";
  int soldier = FIRST_SKIN;
  /// Bit n - 1 stands for skin n.
  uint64_t owned = 1;
  bool newsletter = false;
  /// When the player first came, wall-clock milliseconds; 0 until then.
  int64_t first_login_ms = 0;
  /// Whether the friend list has had its first entries.
  bool friends_seeded = false;
  std::vector<FriendLink> friends;

  bool Owns(int skin) const { return skin >= 1 && skin <= 64 && (owned >> (skin - 1) & 1) != 0; }
  /// The owned skins as the client reads them: a hexadecimal number whose bit n - 1 is skin n.
  std::string OwnedText() const;
  /// The entries toward `id`, in list order.
  std::vector<FriendLink*> LinksTo(int64_t id);
  /// Removes every entry toward `id` with that flag.
  void Unlink(int64_t id, int flag);
  bool Has(int64_t id, int flag) const;
  size_t Counted() const;

  nlohmann::json ToJson() const;
  /// Reads what `ToJson` wrote; a missing or damaged field keeps its default.
  static ProfileState FromJson(const nlohmann::json& json);
};

}  // namespace standin
