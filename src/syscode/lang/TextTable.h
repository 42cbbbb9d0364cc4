// Reads the answer of a text table file (the translations, the help texts): a flat JSON object
// of id to text. Shared by the classes that load one, so that both name the file alike when it
// is missing or damaged.
#pragma once

#include <optional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class TextTable {
 public:
  TextTable() = delete;

  /// The table of a loader's answer (a text, or null when the load failed); nothing for a
  /// missing, unparsable or non-object file, with the reason, naming `address`, in `error`.
  static std::optional<rt::Value> Read(const rt::Value& answer, const std::string& address, std::string& error);
};

}  // namespace syscode
