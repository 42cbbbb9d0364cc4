// Shows one of the characters of the booster series, fitted into the component's box, as the
// character component does for the game's other characters.
#pragma once

#include "components/CharacterComponent.h"

namespace components {

class SerialCharComponent : public CharacterComponent {
 public:
  SerialCharComponent();
};

}  // namespace components
