// What the caches of other users and of countries need of the rest of the core: the game-server
// command, the login-token query text of web queries, and the boot record's builds. The server
// link and the start-up install their answers; until then a game-server command fails at once
// (so users go on to the web back end) and web queries carry no login token.
#pragma once

#include <functional>
#include <string>

#include "runtime/codec/XmlAttributes.h"

namespace syscode {

struct ExtdataHost {
  /// Receives the command's result code (0 success) and the answer element as XML text.
  using CommandDone = std::function<void(int result, const std::string& answer)>;
  /// Result code of a command that could not be sent.
  static constexpr int RESULT_NOT_SENT = -1;

  /// Sends a command with its attributes on the command channel. `done` comes once, unless the
  /// connection stops first.
  std::function<void(const std::string& command, const rt::XmlAttributes& attributes, CommandDone done)> send_command =
      [](const std::string&, const rt::XmlAttributes&, const CommandDone& done) {
        done(RESULT_NOT_SENT, std::string());
      };
  /// The query text that every web query appends to its path: the login token and a random
  /// number, percent-encoded, without the leading "?".
  std::function<std::string()> stoc_query = [] { return std::string(); };

  /// The one host of the program, changed in place.
  static ExtdataHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
