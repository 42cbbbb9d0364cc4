// What a successful login answer of the web back end brings: the login fields and the
// game-server endpoints that the configuration takes over before the game server is
// connected, and the server's message that is shown once the login goes on.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/Value.h"

namespace uibase {

/// A message of the server shown after the login, as the login message window takes it.
struct LoginMessage {
  static constexpr int TYPE_ERROR = 1;
  static constexpr int TYPE_WARNING = 2;

  std::string title;
  std::string message;
  std::string image_url;
  std::string button_text;
  std::string button_url;
  bool close_button = false;
  int close_countdown = 0;
  int type = TYPE_WARNING;
};

class LoginAnswer {
 public:
  LoginAnswer() = delete;

  /// The login fields, the endpoints and the server's system configuration of the answer's
  /// `data` into the configuration. Required fields are taken as they come.
  static void ApplyToConfig(const rt::Value& data);
  /// The server's message: the `error` record's when it has a message, else the `warning`
  /// record's; nothing when neither has one.
  static std::optional<LoginMessage> MessageOf(const rt::Value& data);
};

}  // namespace uibase
