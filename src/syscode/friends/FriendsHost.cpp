/*
 * Builds the one host on first use; Reset assigns fresh defaults into that same object, so
 * references to it stay valid.
 */
#include "syscode/friends/FriendsHost.h"

namespace syscode {

FriendsHost& FriendsHost::Current() {
  static FriendsHost host;
  return host;
}

void FriendsHost::Reset() { Current() = FriendsHost(); }

}  // namespace syscode
