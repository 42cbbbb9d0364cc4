// The core's tracing entry points and its error reports. A report goes to the web back end for
// every uncaught error, for the window manager's warnings and for every stop of the game-server
// communication, carrying the trace log and a snapshot of the client's state, at most one a
// second. Nothing secret is ever traced or reported: secrets are masked on the way in.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/value/Value.h"

namespace rt {
class Loop;
}

namespace syscode {

class DBG {
 public:
  DBG() = delete;

  /// The client version number, shown as 11.03.10.
  static constexpr int VERSION = 110310;
  /// The runtime's version text: a platform word and major, minor, build and internal numbers.
  static constexpr const char* RUNTIME_VERSION_TEXT = "LNX 11,8,0,0";
  /// The oldest runtime whose uncaught errors can be listened to.
  static constexpr double MIN_LOGGER_RUNTIME = 11.5;
  /// Reports closer together than this are dropped.
  static constexpr int64_t FLOOD_INTERVAL_MS = 1000;
  /// How much of a report's text its own trace line keeps, so that a run of reports, each
  /// carrying the trace log with the one before, stays the same size.
  static constexpr size_t TRACED_REPORT_CHARS = 600;

  /// Traces `info` as one line, and `value` as a second line when it is neither absent nor null:
  /// a text as it is, anything else formatted as a dump.
  static void Trace(const std::string& info, const rt::Value& value = {});
  /// Traces any values joined by blanks as one line.
  template <class... T>
  static void trace(const T&... values) {
    Line({TraceText(values)...});
  }

  /// Reports the uncaught errors that reach the loop (the runtime's own handling goes on).
  static void AddErrorLogger(rt::Loop& loop);
  /// An uncaught error: sent as an "errorlog" report unless its message is empty. The runtime
  /// gives no stack trace of a C++ exception, so it is null.
  static void OnErrorLogger(const std::string& message, const rt::Value& stacktrace = nullptr);
  static void SendWarning(const std::string& message);
  static void SendCustomLog(const std::string& message, const std::string& info, const std::string& kind);

  /// The runtime's version number, major.minor, from a version text; 0 when it cannot be read.
  static double GetVersion(const std::string& version_text = RUNTIME_VERSION_TEXT);
  static rt::Value CollectClientState();
  /// The report object as it would be sent now.
  static rt::Value MakeReport(const std::string& message, const rt::Value& stacktrace, const std::string& kind,
                              int64_t time);

  /// The last report's time back to 0, as at the start of a run.
  static void Reset() { lastreport_ = 0; }

 private:
  static void SendErrorLog(const std::string& message, const rt::Value& stacktrace, const std::string& kind);
  static void Line(const std::vector<std::string>& values);
  static std::string TextOf(const rt::Value& value);
  template <class T>
  static std::string TraceText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::is_integral_v<T>) {
      return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
      return TextOf(rt::Value(static_cast<double>(value)));
    } else {
      return TextOf(rt::Value(value));
    }
  }

  static inline int64_t lastreport_ = 0;
};

}  // namespace syscode
