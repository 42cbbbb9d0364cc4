// The player's friend lists for the whole client: the game's own friendships and invitations,
// kept by the web back end and changed by the friend commands; the social-network friends who
// also play, given at login; and those who could be invited. The first two are merged into the
// one list that every screen reads, and every rebuild of it is announced.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/value/Value.h"

namespace syscode {

class Friends {
 public:
  Friends() = delete;

  /// The `flag` of a friend record.
  static constexpr int FLAG_INVITED = 0;
  static constexpr int FLAG_FRIEND = 1;
  static constexpr int FLAG_INVITATION = 2;
  static constexpr int FLAG_BLOCKED = 3;
  /// Sent invitations and friends together may not exceed this.
  static constexpr int FRIEND_LIMIT = 500;
  /// How long the list waits before asking again after a transport or security error.
  static constexpr int64_t RETRY_MS = 3000;
  static constexpr const char* FRIENDS_PHP = "client_friends.php?";
  /// The social network's service of friends who could be invited, on its graph host.
  static constexpr std::string_view INVITABLE_PATH = "/me/invitable_friends?";
  static constexpr int INVITABLE_LIMIT = 1000;
  static constexpr const char* FRIENDLISTCHANGE = "FRIENDLISTCHANGE";

  using Callback = std::function<void()>;

  /// The game's own list, in the back end's order.
  static inline rt::Value internal = rt::Value::MakeList();
  /// Social-network friends who play.
  static inline rt::Value external = rt::Value::MakeList();
  /// `internal`, then the `external` entries whose id is not in it.
  static inline rt::Value all = rt::Value::MakeList();
  static inline rt::Value invitable = rt::Value::MakeList();
  /// Entries of `internal` with flag 0 or 1.
  static inline int internalFriendCount = 0;

  /// Loads the game's list, asking again after time-outs and transport errors; then `cb`.
  static void LoadInternalFriends(Callback cb = {});
  /// Invites a user or accepts a received invitation; refused at the limit.
  static void AddFriendShip(const rt::Value& userid, Callback cb = {});
  static void CancelFriendShip(const rt::Value& userid, Callback cb = {});
  static void DenyFriendShip(const rt::Value& userid, Callback cb = {});
  static void BlockUser(const rt::Value& userid, Callback cb = {});
  static void CancelBlock(const rt::Value& userid, Callback cb = {});
  /// Fills `external` from the login answer's `granted_friends`.
  static void LoadExternalFriendsAPP(const rt::Value& logindata);
  /// Fills `external` from the hosting page (browser build).
  static void LoadExternalFriendsWEB();
  /// Fills `invitable` from the social network; then `cb`.
  static void LoadInvitableFriends(Callback cb = {});
  /// The first entry of `all` with that id; null when none.
  static const rt::Value* GetUser(const rt::Value& userid);

  /// True when two ids are the same, a text of digits and the number it spells alike.
  static bool SameId(const rt::Value& a, const rt::Value& b);
  /// Empties every list (a new run).
  static void Reset();

 private:
  static void SendCommand(const std::string& cmd, const rt::Value& userid, Callback cb, bool repeat);
  static void OnAnswer(rt::Value& args, const std::string& cmd, const rt::Value& userid, const Callback& cb,
                       bool repeat);
  static void AddInternal(const rt::Value& result, const Callback& cb);
  static void FillExternal(const rt::Value& granted);
  static void BuildAll();
  static void OnInvitable(rt::Value& args, const Callback& cb);
};

}  // namespace syscode
