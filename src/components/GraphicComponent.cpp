/*
 * Holds one graphic for a component: a subclass drops the old one, makes the next from a module's
 * class and adds it as a child, then Draw scales it from the bounds measured at creation.
 */
#include "components/GraphicComponent.h"

#include <algorithm>

#include "runtime/display/Container.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"

namespace components {

void GraphicComponent::DropGraphic() {
  if (mc) {
    if (rt::Container* parent = mc->Parent()) parent->RemoveChild(mc.get());
  }
  mc.reset();
}

void GraphicComponent::MakeGraphic(const std::string& module, const std::string& className) {
  mc = className.empty() ? nullptr : NewInstance(module, className);
  if (!mc) return;
  syscode::Util::StopAllChildrenMov(mc.get());
  origbounds = mc->LocalBounds();
}

void GraphicComponent::Draw() {
  if (!mc) return;
  // A graphic with no extent one way is fitted by the other alone.
  const double sx = origbounds.width > 0 ? Width() / origbounds.width : 0;
  const double sy = origbounds.height > 0 ? Height() / origbounds.height : 0;
  // A 200 by 100 graphic in a 100 by 100 box gets min(0.5, 1) = 0.5, so neither side overflows.
  const double s = sx > 0 && sy > 0 ? std::min(sx, sy) : std::max(sx, sy);
  if (s <= 0) return;
  mc->SetScaleX(s);
  mc->SetScaleY(s);
  mc->SetPosition(-origbounds.x * s, -origbounds.y * s);
  syscode::Imitation::FreeBitmapAll(this);
}

}  // namespace components
