/*
 * Builds per-user paths from the environment and creates folders on request; ForApplication only
 * composes paths, so Ensure must run before files are written there.
 */
#include "runtime/device/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace rt {

namespace {

// Takes HOME if absolute, then the password database's entry for the real user id, then /tmp.
std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// A base folder from the environment; relative paths are invalid there and are ignored.
std::filesystem::path BaseFolder(const char* variable, const char* fallback_below_home) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return HomeFolder() / fallback_below_home;
}

}  // namespace

UserFolders UserFolders::ForApplication(std::string_view name) {
  return {BaseFolder("XDG_CONFIG_HOME", ".config") / name, BaseFolder("XDG_DATA_HOME", ".local/share") / name,
          BaseFolder("XDG_CACHE_HOME", ".cache") / name};
}

bool UserFolders::Ensure(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  // Parents come first because mkdir makes one level only. The comparison with the folder itself
  // ends the recursion at the root, which is its own parent.
  if (folder.has_parent_path() && folder.parent_path() != folder && !Ensure(folder.parent_path())) return false;
  if (mkdir(folder.c_str(), S_IRWXU) == 0) return true;
  return std::filesystem::is_directory(folder, error);  // made meanwhile by someone else
}

}  // namespace rt
