// The authored frames of a clip: which children stand on each frame, where, and how they look,
// the frame labels, and the code to run on a frame.
//
// A child is identified by its placement: one that stands on two frames in a row keeps its
// identity; one that leaves and returns is made anew.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"

namespace rt {

class DisplayObject;

struct Placement {
  std::string name;    ///< "" for an unnamed child
  std::string symbol;  ///< the full name of the symbol it places; "" for a drawing or a text
  std::function<std::shared_ptr<DisplayObject>()> make;
};

/// How a placement stands on one frame.
struct PlacedState {
  int placement = 0;  ///< index into Timeline::placements
  Matrix matrix;
  double alpha = 1;
  bool visible = true;
  ColorTransform color;
  std::vector<Filter> filters;
  /// A clip child shown at a fixed frame of its own (0: leave it alone).
  int child_frame = 0;
  bool operator==(const PlacedState&) const = default;
};

struct FrameDef {
  std::vector<PlacedState> items;  ///< bottom to top
};

struct Timeline {
  std::vector<Placement> placements;
  std::vector<FrameDef> frames;                     ///< frame 1 is frames[0]
  std::vector<std::pair<std::string, int>> labels;  ///< label, frame number from 1

  int FrameOfLabel(const std::string& label) const;
};

}  // namespace rt
