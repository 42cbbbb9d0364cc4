// Checks that everything a module's symbols name exists: the symbols they place or extend, the
// drawings they draw (which must parse), the text styles of their labels, the frames they ask
// for, the masks they use; and that no symbol contains itself, directly or through others.
#pragma once

#include <functional>
#include <string>

#include "runtime/module/ModuleDef.h"

namespace rt {

class ModuleChecker {
 public:
  /// Gives the module of that name, or null when it is not known.
  using Lookup = std::function<const ModuleDef*(const std::string& module)>;

  /// The most objects one instance of a symbol may hold, its nested symbols counted out.
  static constexpr long MAX_OBJECTS = 100000;

  /// Throws ModuleError with file, line and name for the first mistake. References to modules
  /// that `lookup` does not know are mistakes when `strict`, otherwise left for later. Drawings
  /// are parsed only with `drawings` (the packer does; a loader meets them when first used).
  static void Check(const ModuleDef& module, const Lookup& lookup, bool strict, bool drawings = true);

  /// The module part of a reference ("uibase" of "uibase.Button"); `home` for a bare name.
  static std::string ModuleOf(const std::string& reference, const std::string& home);
  /// The full name of a reference written in module `home`.
  static std::string Qualify(const std::string& reference, const std::string& home);
};

}  // namespace rt
