/*
 * Runs a program through the shell and collects its output line by line; a line over 255
 * characters arrives in pieces.
 */
#include "ProgramLines.h"

#include <cstdio>

namespace bench {

std::optional<std::vector<std::string>> ProgramLines(const std::filesystem::path& program, const std::string& options) {
  const std::string command = "'" + program.string() + "' " + options;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::vector<std::string> lines;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back(text);
  }
  // A non-zero exit status discards even the lines already read.
  if (pclose(pipe) != 0) return std::nullopt;
  return lines;
}

}  // namespace bench
