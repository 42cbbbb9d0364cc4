// The skin "default": the colour variables of its modules for the village, the game, the
// general interface and the notifications, and its map skin, which has none. Each module's
// root clip is a SkinRoot with its module's table; the modules load with the start-up's first
// batch when the client params file names the skin.
#pragma once

#include <vector>

#include "syscode/modules/SkinRoot.h"

namespace skins {

struct DefaultSkin {
  /// The root symbol of each of the skin's modules ("skin_village.DefaultSkin").
  static constexpr const char* ROOT = "DefaultSkin";

  static const std::vector<syscode::SkinRoot::Variable> GENERAL_UI;
  static const std::vector<syscode::SkinRoot::Variable> NOTIFICATIONS;
  static const std::vector<syscode::SkinRoot::Variable> VILLAGE;
  static const std::vector<syscode::SkinRoot::Variable> VELMORA;
};

}  // namespace skins
