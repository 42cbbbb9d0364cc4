// A command waiting in the session's queue: its element name, its ready attribute text, and
// the callback that its answer runs, tied to an owner when one was given.
#pragma once

#include <functional>
#include <string>

namespace pugi {
class xml_node;
}

namespace syscode {

/// Receives the header's result code `R` (0 success) and the parsed answer (the wrapping root,
/// its header tag first). A callback that should die with its owner is bound to it
/// (`rt::Bind(this, &Bank::OnAnswer)`).
using CommResult = std::function<void(int result, const pugi::xml_node& answer)>;

struct CommCommand {
  std::string command;
  /// The attribute text, as the attribute writer made it.
  std::string parameters;
  CommResult onresult;

  /// The request body: "<" name, one blank, the attributes, one blank, "/>".
  std::string Body() const { return "<" + command + " " + parameters + " />"; }
};

}  // namespace syscode
