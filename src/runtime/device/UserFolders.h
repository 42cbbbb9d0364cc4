// Where the game keeps its files for the user who runs it: settings, data and cache folders
// under the desktop's base folders, named after the game.
#pragma once

#include <filesystem>
#include <string_view>

namespace rt {

struct UserFolders {
  std::filesystem::path config;
  std::filesystem::path data;
  std::filesystem::path cache;

  /// The folders of application `name` under XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME,
  /// or, where those are unset or not absolute, under ~/.config, ~/.local/share and ~/.cache.
  /// Nothing is created.
  static UserFolders ForApplication(std::string_view name = "velmora");

  /// Creates `folder` with its missing parents, private to the user (mode 0700); true when it
  /// exists afterwards.
  static bool Ensure(const std::filesystem::path& folder);
};

}  // namespace rt
