/*
 * Provides the shared steps of a picture's life in a wrapper clip: clearing its place, creating it
 * and caching it.
 */
#include "uibase/army/ArmyPicture.h"

#include "runtime/display/Clip.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"

namespace uibase {

void RemovePlaceholder(rt::Clip& wrapper) {
  if (const auto placeholder = wrapper.ChildByName("PLACEHOLDER")) wrapper.RemoveChild(placeholder.get());
}

std::shared_ptr<rt::Clip> CreatePicture(rt::Clip& wrapper, const char* module, const char* symbol, double scale) {
  // The cast also gives null for an instance that is not a Clip, so callers have a single failure
  // to check.
  auto picture = std::dynamic_pointer_cast<rt::Clip>(syscode::DisplayUtilHost::Current().new_instance(module, symbol));
  if (!picture) return nullptr;
  picture->SetScaleX(scale);
  picture->SetScaleY(scale);
  picture->Stop();
  wrapper.AddChild(picture);
  return picture;
}

void CachePicture(rt::Clip& picture, bool changed, double bitmapscale) {
  picture.SetCacheAsBitmap(true);
  // An unchanged picture keeps its cached images, which saves drawing them again.
  if (changed) syscode::Imitation::FreeBitmapAll(&picture);
  syscode::Imitation::SetBitmapScale(picture, bitmapscale);
}

}  // namespace uibase
