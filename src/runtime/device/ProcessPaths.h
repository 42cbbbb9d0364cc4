// The places on disk that belong to the running program: its executable, the folder it lies in,
// and the folder of the application's own files (the `app:/` addresses).
#pragma once

#include <filesystem>

namespace rt {

class ProcessPaths {
 public:
  /// The running executable, with links resolved; empty when the system does not tell.
  static std::filesystem::path Executable();
  /// The folder of the running executable; the working folder when it cannot be found.
  static std::filesystem::path ExecutableFolder();
  /// The folder of the application's own files: the executable's folder where it holds them
  /// (`client/`), as a build folder does; otherwise, in an installed tree, the folder of
  /// architecture-independent files that the build named relative to the executable's.
  static std::filesystem::path AppFilesFolder();
};

}  // namespace rt
