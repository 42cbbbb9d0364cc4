/*
 * Finds a page's profile window by climbing its parents until one casts to that class.
 */
#include "profile2/Profile2Page.h"

#include "profile2/Profile2.h"

namespace profile2 {

Profile2* Profile2Page::Window() const {
  for (rt::Container* parent = Parent(); parent; parent = parent->Parent())
    if (auto* window = dynamic_cast<Profile2*>(parent)) return window;
  return nullptr;
}

}  // namespace profile2
