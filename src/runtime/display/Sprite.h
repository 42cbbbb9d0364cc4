// A container with a vector drawing of its own, drawn below its children.
#pragma once

#include "runtime/display/Container.h"
#include "runtime/display/WithGraphics.h"

namespace rt {

class Sprite : public WithGraphics<Container> {
 public:
  /// Routes pointer input for the whole subtree to this object.
  bool ButtonMode() const { return button_mode_; }
  void SetButtonMode(bool on) { button_mode_ = on; }

 private:
  bool button_mode_ = false;
};

}  // namespace rt
