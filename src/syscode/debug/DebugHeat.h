// The debug overlay's heat map: a half-dark sheet over the stage with every visible clip's box,
// coloured by whether it changed since the last tick and whether it is drawn from a cached
// picture, so that redraws that should not happen stand out.
#pragma once

#include <map>
#include <memory>

#include "runtime/display/Geometry.h"

namespace rt {
class Container;
class DisplayObject;
class Shape;
}  // namespace rt

namespace syscode {

class DebugHeat {
 public:
  DebugHeat() = delete;

  /// The sheet while the heat map is on, else null.
  static inline std::shared_ptr<rt::Shape> mc;

  static bool On() { return mc != nullptr; }
  /// Switches the map on (an empty sheet on top of `root`) or off.
  static void Toggle(rt::Container& root);
  /// Draws the sheet anew over `root`'s visible clips, leaving out `skip` (the overlay).
  static void Redraw(rt::Container& root, const rt::DisplayObject* skip, double stagewidth, double stageheight);
  static void Reset();

 private:
  struct Seen {
    rt::Rect box;
    double alpha = 1;
  };
  static void Draw(rt::Shape& sheet, const rt::Container& parent, bool incached, const rt::DisplayObject* skip);
  /// One record for every clip ever drawn; kept for the run, as the clips come and go.
  static inline std::map<const rt::DisplayObject*, Seen> seen_;
};

}  // namespace syscode
