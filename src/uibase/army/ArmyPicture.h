// What the castle and the soldier share: a wrapper clip drops the stand-in its layout placed,
// makes its picture from a graphics module once that module is loaded, and keeps the picture
// cached as one sharp bitmap that is drawn again only when it really changed.
#pragma once

#include <memory>

namespace rt {
class Clip;
}

namespace uibase {

/// Removes the child `PLACEHOLDER` that the layout put in the wrapper, if there is one.
void RemovePlaceholder(rt::Clip& wrapper);
/// A stopped instance of the module's class at the scale, added to the wrapper; null (and
/// nothing added) while the module is not loaded or lacks the class.
std::shared_ptr<rt::Clip> CreatePicture(rt::Clip& wrapper, const char* module, const char* symbol, double scale);
/// Marks the picture to be cached as one bitmap rasterised at `bitmapscale` times its shown
/// scale, and frees its cached images in the mirror when `changed`.
void CachePicture(rt::Clip& picture, bool changed, double bitmapscale);

}  // namespace uibase
