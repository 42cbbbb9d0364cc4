// Puts the standard window background behind a layout: the base UI's `WindowFrameGraphics`,
// shown at the size it has in the art, below everything else of the component.
#pragma once

#include <memory>

#include "components/Component.h"

namespace components {

class WindowFrame : public Component {
 public:
  static constexpr const char* GRAPHICS_CLASS = "WindowFrameGraphics";

  std::shared_ptr<rt::DisplayObject> BG;

 protected:
  void Setup() override;
};

}  // namespace components
