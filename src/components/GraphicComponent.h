// What the two graphic components share: one graphic made from a module's class, fitted into
// the box with its bounding box's top-left corner on the box's, as large as its proportions
// allow. Without a graphic the component shows nothing.
#pragma once

#include <memory>
#include <string>

#include "components/Component.h"
#include "runtime/display/Geometry.h"

namespace components {

class GraphicComponent : public Component {
 public:
  /// The class shown when the one asked for is missing.
  static constexpr const char* PLACEHOLDER = "gfx.invalidgfx";

  /// The graphic, or null; its bounding box in its own coordinates, taken when it was made.
  std::shared_ptr<rt::DisplayObject> mc;
  rt::Rect origbounds;

  void DrawNow() { Draw(); }

 protected:
  void Draw() override;
  /// Takes the current graphic away.
  void DropGraphic();
  /// Makes the graphic of the class (null for none), stopped, and remembers its bounds.
  void MakeGraphic(const std::string& module, const std::string& className);
};

}  // namespace components
