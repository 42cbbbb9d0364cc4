/*
 * Calls to the page and debug lines pass through optional hooks, and a bridge call that throws a
 * standard exception becomes a console line and an empty value.
 */
#include "Util.h"

#include <cmath>
#include <exception>

#include "syscode/util/Util.h"

namespace avatarpicture {

rt::Value Util::ExternalCall(const std::string& function, const rt::Value& args) {
  if (!bridge) return {};
  try {
    return bridge(function, args);
  } catch (const std::exception& error) {
    DebugConsole("ExternalCall " + function + ": " + error.what());
    return {};
  }
}

void Util::DebugConsole(const std::string& line) {
  if (console) console(line);
}

double Util::NumberVal(const rt::Value& value) {
  const double number = syscode::Util::NumberVal(value);
  // NaN also becomes 0, so callers can compare the result.
  return std::isfinite(number) ? number : 0;
}

}  // namespace avatarpicture
