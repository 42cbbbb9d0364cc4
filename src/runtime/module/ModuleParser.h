// Reads the files of one module (symbol files in XML and drawings) into a ModuleDef, checking
// every element and attribute as it goes. A mistake raises a ModuleError that gives the file,
// the line and the name concerned.
#pragma once

#include <map>
#include <string>

#include "runtime/module/ModuleDef.h"

namespace rt {

class ModuleParser {
 public:
  /// The most children one repetition may make, so that a typo cannot exhaust memory.
  static constexpr int MAX_REPEAT = 1000;
  /// The most frames one symbol may have.
  static constexpr int MAX_FRAMES = 10000;
  /// The most children one symbol may write (repetitions counted out), and how deep
  /// repetitions may nest.
  static constexpr int MAX_CHILDREN = 10000;
  static constexpr int MAX_REPEAT_NESTING = 4;
  /// The most child states all frames of one symbol may hold together.
  static constexpr long MAX_FRAME_STATES = 200000;

  /// `files` maps each file name of the module to its bytes; `.xml` files are symbol files,
  /// `.svg` files drawings, anything else is refused. `folder` prefixes file names in errors.
  /// The drawings' bytes move into the module: given the files to keep, the caller has them
  /// copied.
  static ModuleDef Parse(const std::string& module, std::map<std::string, std::string> files,
                         const std::string& folder);
};

}  // namespace rt
