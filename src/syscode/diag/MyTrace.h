// The handling of trace lines: each is printed to the debug output, boxed when it holds a
// highlight word, and kept in the trace log of the last ten lines that every error report
// carries. A line holding a hidden text is dropped altogether. Secrets are masked before a line
// is printed or kept, whoever traced it.
#pragma once

#include <string>
#include <vector>

namespace syscode {

class MyTrace {
 public:
  MyTrace() = delete;

  /// How many lines the trace log keeps.
  static constexpr size_t TRACELOG_LINES = 10;
  /// The widest a highlight box is drawn, in characters.
  static constexpr size_t BOX_WIDTH_CAP = 151;
  /// Begins every entry of the trace log.
  static constexpr const char* ENTRY_MARK = "\u2022";

  /// Joins the values with blanks into one line and handles it.
  static void myTrace(const std::vector<std::string>& values);

  /// The last lines traced, oldest first.
  static const std::vector<std::string>& tracelog() { return log_; }
  /// A line that holds one of these (case-sensitive) is printed boxed.
  static inline std::vector<std::string> hilights = {"!", "FriendlyGame", "error", "OpenWindow"};
  /// A line that holds one of these is neither printed nor kept.
  static inline std::vector<std::string> hides = {"global error logger ready", "content is made for a newer runtime"};

  /// Writes a line, secrets masked, to the debug output only (the debug console of Util); it
  /// never enters the trace log.
  static void DebugOutput(const std::string& line);

  /// Empties the trace log, as at the start of a run.
  static void Reset() { log_.clear(); }

 private:
  static bool Holds(const std::string& line, const std::vector<std::string>& words);
  static void PrintBoxed(const std::string& line);

  static inline std::vector<std::string> log_;
};

}  // namespace syscode
