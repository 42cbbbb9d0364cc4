// The one error that module files raise: a damaged file, or a mistake in a symbol, with the file,
// the line and the name it concerns in its text.
#pragma once

#include <stdexcept>
#include <string>

namespace rt {

class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace rt
