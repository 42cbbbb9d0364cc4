// What the program keeps of its place on the desktop from one start to the next: whether the
// player last had it on the full screen. A small file of its own in the user's settings folder,
// apart from the game's records.
#pragma once

#include <filesystem>

namespace app {

class DesktopChoices {
 public:
  static constexpr const char* FILE_NAME = "desktop.conf";

  /// Reads the file in `folder`; a missing or damaged one gives the defaults.
  static DesktopChoices Load(const std::filesystem::path& folder);
  /// Writes the file in `folder`; false when it cannot be written (the choice is then lost).
  bool Save(const std::filesystem::path& folder) const;

  bool fullscreen = false;
};

}  // namespace app
