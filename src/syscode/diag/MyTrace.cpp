/*
 * Sends each trace line through masking, the hide check, the bounded log and then the console, in
 * that order, so hide and highlight words are matched against the masked text.
 */
#include "syscode/diag/MyTrace.h"

#include <algorithm>

#include "syscode/diag/SecretFilter.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

/// The number of characters of a UTF-8 text.
size_t CharCount(const std::string& text) {
  size_t count = 0;
  // Skips UTF-8 continuation bytes, so a two-byte character counts once.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

std::string Repeat(const char* piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace

void MyTrace::myTrace(const std::vector<std::string>& values) {
  std::string joined;
  for (size_t i = 0; i < values.size(); ++i) joined += (i ? " " : "") + values[i];
  const std::string line = SecretFilter::Text(joined);
  const bool highlighted = Holds(line, hilights);
  if (Holds(line, hides)) return;

  std::string entry = ENTRY_MARK + line;
  // Line breaks become bars, which keeps each log entry on one line; the printed line keeps its
  // breaks.
  for (char& c : entry) c = c == '\n' ? '|' : c;
  log_.push_back(std::move(entry));
  // One entry is added per call, so removing one is enough.
  if (log_.size() > TRACELOG_LINES) log_.erase(log_.begin());

  if (highlighted) {
    PrintBoxed(line);
  } else {
    DebugOutput(std::string(ENTRY_MARK) + " " + line);
  }
}

bool MyTrace::Holds(const std::string& line, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    if (line.find(word) != std::string::npos) return true;
  }
  return false;
}

void MyTrace::PrintBoxed(const std::string& line) {
  const std::string middle = "\u2502 " + line + " \u2502";
  // For "abc" the middle is 7 characters, so the borders get 5 dashes between their corners. Past
  // the cap only the borders stop growing; the text is printed whole.
  const size_t width = std::min(CharCount(middle), BOX_WIDTH_CAP);
  const size_t inner = width >= 2 ? width - 2 : 0;
  DebugOutput("\u250c" + Repeat("\u2500", inner) + "\u2510");
  DebugOutput(middle);
  DebugOutput("\u2514" + Repeat("\u2500", inner) + "\u2518");
}

void MyTrace::DebugOutput(const std::string& line) { Util::DebugConsole(SecretFilter::Text(line)); }

}  // namespace syscode
