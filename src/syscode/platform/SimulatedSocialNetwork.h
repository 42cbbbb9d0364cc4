// A social network that stands in for the device's where the setting SIMSOCIAL asks for it:
// a login grants a fresh access token, or is cancelled when the setting says "cancel"; a
// game-request dialog finishes with the recipients it was given; the friends who could be invited
// are a fixed circle of made-up people.
#pragma once

#include "runtime/loop/Callback.h"
#include "syscode/platform/SocialNetwork.h"

namespace rt {
class Loop;
}

namespace syscode {

class SimulatedSocialNetwork final : public SocialNetwork, public rt::Owner {
 public:
  /// The outcomes come on later turns of `loop`, which must outlive it.
  SimulatedSocialNetwork(rt::Loop& loop, bool cancel_logins);

  bool OffersLogin() const override { return true; }
  void Login(const std::string& appid, const std::string& permissions, Handler handler) override;
  void GameRequest(const std::string& message, const std::string& title, const std::string& recipients,
                   Handler handler) override;
  rt::Value InvitableFriends() const override;

 private:
  void Later(Handler handler, SocialEvent event);

  rt::Loop& loop_;
  bool cancel_logins_;
  int requests_ = 0;
};

}  // namespace syscode
