// The portrait of one of the game's characters (the king, the booster makers, the ceremony
// master…), chosen by the character's name or by an alias such as the name of the booster the
// character makes, with a facial expression. Each frame of the clip holds one character's
// drawing as its bottom-most child, a clip with one frame per expression.
#pragma once

#include <map>
#include <string>

#include "runtime/module/SymbolClip.h"

namespace uibase {

class VuzoCharacters : public rt::SymbolClip {
 public:
  static constexpr const char* DEFAULT_EMOTION = "DEFAULT";

  /// Lower-case name or alias → frame label; each portrait holds its own copy.
  std::map<std::string, std::string> names;

  VuzoCharacters();

  /// Shows the character (any case) with the expression; a name the table lacks shows the
  /// first frame. An empty name changes nothing.
  void Set(const std::string& name, const std::string& emotion = DEFAULT_EMOTION);
};

}  // namespace uibase
