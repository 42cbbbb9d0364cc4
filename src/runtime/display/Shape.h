// A leaf that shows a vector drawing made in code.
#pragma once

#include "runtime/display/DisplayObject.h"
#include "runtime/display/WithGraphics.h"

namespace rt {

class Shape : public WithGraphics<DisplayObject> {};

}  // namespace rt
