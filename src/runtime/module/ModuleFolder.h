// A module as the artist keeps it: a folder art/<module>/ of symbol files and drawings. The
// packer and the art viewer read it; the game reads packed module files only.
#pragma once

#include <map>
#include <string>

#include "runtime/module/ModuleDef.h"

namespace rt {

class ModuleFolder {
 public:
  /// The files of the folder by name. Throws ModuleError for sub-folders and oversized files.
  static std::map<std::string, std::string> Files(const std::string& folder);
  /// Reads and parses the folder; the module is named after it. Throws ModuleError naming the
  /// folder or the file at fault.
  static ModuleDef Read(const std::string& folder);
  /// Reads a folder or, for a path ending in the module extension, a packed module file.
  static ModuleDef ReadAny(const std::string& path);
};

}  // namespace rt
