// The places on disk that belong to the running program: its executable and the folder it
// lies in, which holds the application's own files (the `app:/` addresses).
#pragma once

#include <filesystem>

namespace rt {

class ProcessPaths {
 public:
  /// The running executable, with links resolved; empty when the system does not tell.
  static std::filesystem::path Executable();
  /// The folder of the running executable; the working folder when it cannot be found.
  static std::filesystem::path ExecutableFolder();
};

}  // namespace rt
