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

}  // namespace rt
