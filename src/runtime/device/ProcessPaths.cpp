/*
 * Derives the program's folders from the link /proc/self/exe, with the working folder as the
 * fallback when that link cannot be read.
 */
#include "runtime/device/ProcessPaths.h"

#include <system_error>

namespace rt {

std::filesystem::path ProcessPaths::Executable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : path;
}

std::filesystem::path ProcessPaths::ExecutableFolder() {
  const auto executable = Executable();
  if (!executable.empty()) return executable.parent_path();
  std::error_code error;
  return std::filesystem::current_path(error);
}

std::filesystem::path ProcessPaths::AppFilesFolder() {
  const auto folder = ExecutableFolder();
#ifdef VELMORA_APP_FILES_FROM_PROGRAM
  // The subfolder that the application's own files start with.
  constexpr const char* APP_FILES_MARK = "client";
  std::error_code error;
  if (!std::filesystem::is_directory(folder / APP_FILES_MARK, error)) {
    // Normalised as text, without asking the disk: /opt/x/bin with ../share gives /opt/x/share.
    const auto installed = (folder / VELMORA_APP_FILES_FROM_PROGRAM).lexically_normal();
    if (std::filesystem::is_directory(installed / APP_FILES_MARK, error)) return installed;
  }
#endif
  // Also reached when neither place holds the mark, so the caller gets a path in every case.
  return folder;
}

}  // namespace rt
