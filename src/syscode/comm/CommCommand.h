// A command waiting in the session's queue: its element name, its ready attribute text, and
// the callback that its answer runs, tied to an owner when one was given.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/value/Value.h"

namespace pugi {
class xml_node;
}

namespace syscode {

/// Receives the header's result code `R` (0 success), the parsed answer (the wrapping root, its
/// header tag first) and the extra argument given with the command (absent when none was).
using CommResult = std::function<void(int result, const pugi::xml_node& answer, const rt::Value& args)>;

struct CommCommand {
  std::string command;
  /// The attribute text, every outside value already escaped by the caller.
  std::string parameters;
  CommResult onresult;
  /// The owner of `onresult`: once it is gone the callback no longer runs.
  std::optional<std::weak_ptr<void>> obj;
  rt::Value args;

  /// The request body: "<" name, one blank, the attributes, one blank, "/>".
  std::string Body() const { return "<" + command + " " + parameters + " />"; }
};

}  // namespace syscode
