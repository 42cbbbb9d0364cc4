// Shows one named graphic of the base UI (a booster's picture, a lock…), fitted into the box;
// the placeholder graphic until the layout names one, and for a name the base UI lacks.
#pragma once

#include <string>

#include "components/GraphicComponent.h"

namespace components {

class CommonGfx : public GraphicComponent {
 public:
  /// The graphic's id: the class "gfx." followed by it, of the base UI.
  const std::string& gfx() const { return gfx_; }
  void SetGfx(const std::string& id);
  /// Makes the graphic for an id, or the placeholder; null when neither exists.
  std::shared_ptr<rt::DisplayObject> GetMCById(const std::string& id);

 protected:
  void Setup() override;

 private:
  std::string gfx_;
};

}  // namespace components
