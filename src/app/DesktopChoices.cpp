/*
 * Reads and writes a text file of key=value lines, of which one key is known.
 */
#include "app/DesktopChoices.h"

#include <sstream>
#include <string>

#include "runtime/device/AtomicFile.h"

namespace app {

namespace {

constexpr size_t MAX_BYTES = 4096;
constexpr const char* FULLSCREEN_KEY = "fullscreen";

}  // namespace

DesktopChoices DesktopChoices::Load(const std::filesystem::path& folder) {
  DesktopChoices choices;
  const auto bytes = rt::AtomicFile::Read(folder / FILE_NAME, MAX_BYTES);
  if (!bytes) return choices;
  std::istringstream lines(std::string(bytes->begin(), bytes->end()));
  for (std::string line; std::getline(lines, line);) {
    // Lines without an equals sign and unknown keys are skipped. "fullscreen=1" gives true and any
    // other value false; if the key is repeated, its last line counts.
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (line.substr(0, equals) == FULLSCREEN_KEY) choices.fullscreen = line.substr(equals + 1) == "1";
  }
  return choices;
}

bool DesktopChoices::Save(const std::filesystem::path& folder) const {
  const std::string text = std::string(FULLSCREEN_KEY) + "=" + (fullscreen ? "1" : "0") + "\n";
  return rt::AtomicFile::Write(folder / FILE_NAME, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

}  // namespace app
