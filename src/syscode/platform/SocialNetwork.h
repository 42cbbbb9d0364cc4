// The device's social network as the platform layer sees it: a login with permissions and the
// game-request dialog. Each outcome arrives as one event on a later turn of the loop.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

/// What the social network reports at the end of a login or a dialog.
enum class SocialOutcome {
  LoggedIn,
  LoggedOut,
  LoginCancelled,
  LoginFailed,
  DialogCancelled,
  DialogFailed,
  DialogFinished
};

/// One outcome: the access token after a login, the dialog's result record after a finished
/// dialog, the service's error text after a failure.
struct SocialEvent {
  SocialOutcome outcome = SocialOutcome::LoginFailed;
  std::string access_token;
  rt::Value result;
  std::string error;
};

class SocialNetwork {
 public:
  using Handler = std::function<void(const SocialEvent&)>;

  virtual ~SocialNetwork() = default;

  /// False when the device offers the service but not its login.
  virtual bool OffersLogin() const = 0;
  /// Starts a login for the application with the permissions (comma-separated).
  virtual void Login(const std::string& appid, const std::string& permissions, Handler handler) = 0;
  /// Opens the game-request dialog; `recipients` are ids joined by commas.
  virtual void GameRequest(const std::string& message, const std::string& title, const std::string& recipients,
                           Handler handler) = 0;
  /// The friends who could be invited, when the service knows them itself (records of
  /// `invite_token`, `name`, `avatar`); null leaves them to the network's web service.
  virtual rt::Value InvitableFriends() const { return nullptr; }
};

}  // namespace syscode
