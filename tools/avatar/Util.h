// The picture program's few services of its host page: the script bridge through which it calls
// page functions, and its debug output.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace avatarpicture {

class Util {
 public:
  Util() = delete;

  /// Calls a page function with its arguments and gives its result; none when there is no bridge.
  using Bridge = std::function<rt::Value(const std::string& function, const rt::Value& args)>;
  /// The page's script bridge; none when the page offers none.
  static inline Bridge bridge;
  /// Where debug lines go; none drops them.
  static inline std::function<void(const std::string&)> console;

  /// Calls a page function through the bridge; none without a bridge or when the call fails.
  static rt::Value ExternalCall(const std::string& function, const rt::Value& args);
  static void DebugConsole(const std::string& line);
  /// The value as a number when it reads as one, else 0.
  static double NumberVal(const rt::Value& value);
};

}  // namespace avatarpicture
