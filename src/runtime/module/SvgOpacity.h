// Writes a drawing's see-through parts so that the vector library can paint them straight.
//
// A part with a whole-element `opacity` is painted on a picture of its own, as large as what it
// may cover, and then laid down at that opacity: for a large window frame or a backdrop that
// costs more than the rest of the drawing. A shape that paints only its fill, or only its
// stroke, looks the same with that opacity folded into its `fill-opacity` or `stroke-opacity`;
// a group's opacity passes down to a single child, or to shapes that lie apart from one another.
// Anything else keeps its opacity, and a drawing that styles by sheet or class is left whole.
#pragma once

#include <string>
#include <string_view>

namespace rt {

class SvgOpacity {
 public:
  /// The drawing with every such opacity folded into its paint; the source itself, byte for
  /// byte, when there is none or it is not well-formed.
  static std::string Fold(std::string_view svg);
};

}  // namespace rt
