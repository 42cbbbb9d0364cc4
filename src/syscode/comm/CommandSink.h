// Where the commands of the screens go instead of the game-server session while a test has put
// a recorder there: the test reads what a window sent, with its attribute text, and answers it
// when it chooses. With none in place, `Comm::SendCommand` hands every command to the session.
#pragma once

#include <string>

#include "syscode/comm/CommCommand.h"

namespace syscode {

class CommandSink {
 public:
  virtual ~CommandSink() = default;
  /// A command as the session would have queued it, `parameters` its attribute text.
  virtual void Take(const std::string& command, const std::string& parameters, CommResult onresult) = 0;

  /// The sink in the session's place, or null while the commands go to the session.
  static CommandSink* Current() { return current_; }
  /// Puts a sink in the session's place, for a test (not owned); null gives the commands back.
  static void Put(CommandSink* sink) { current_ = sink; }

 private:
  static inline CommandSink* current_ = nullptr;
};

}  // namespace syscode
