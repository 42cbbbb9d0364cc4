// The base of a C++ class that stands for a symbol: the library makes it, gives it its frames,
// and then calls Init(), so that the class finds the children of its first frame there.
#pragma once

#include "runtime/display/Clip.h"

namespace rt {

class SymbolClip : public Clip {
 public:
  /// Called once, after the children of frame 1 exist.
  virtual void Init() {}
};

}  // namespace rt
