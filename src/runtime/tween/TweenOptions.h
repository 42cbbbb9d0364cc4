// The records that say what a tween animates and how, written so that a call reads as a line:
//
//   Tween::To(panel, 0.3, {{"alpha", 0}, {"y", 40}},
//             {.ease = Ease::BackOut, .delay = 0.1, .onComplete = Bind(this, &Shop::Closed)});
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/display/Filter.h"
#include "runtime/tween/Ease.h"

namespace rt {

/// One animated property of a display object, by the name that DisplayObject::SetProperty
/// takes ("x", "alpha", "scale", Clip's "frame" ...). A clip's frame may also be given by its
/// label: {"frame", "OPEN"}.
struct TweenProp {
  template <class N>
  requires std::is_arithmetic_v<N> TweenProp(std::string n, N v) : name(std::move(n)), value(static_cast<double>(v)) {}
  TweenProp(std::string n, std::string frame_label) : name(std::move(n)), label(std::move(frame_label)) {}
  TweenProp(std::string n, const char* frame_label) : name(std::move(n)), label(frame_label) {}

  std::string name;
  double value = 0;
  std::string label;  ///< when set, the value is the frame of this label, found when the tween starts
};

using TweenProps = std::vector<TweenProp>;

/// A filter whose fields are tweened to those of `to`. An object without a filter of that kind
/// gets one, starting with no blur and no opacity (a blur starts unblurred).
struct FilterTween {
  Filter to;
  bool remove = false;  ///< take the filter off the object when the tween ends
};

/// How a tween runs. Every field has a default; callbacks should be owner-bound (rt::Bind), since
/// a tween may end long after whoever started it has gone.
struct TweenOptions {
  Ease ease = Ease::QuadOut;
  double delay = 0;        ///< seconds before the tween starts; start values are taken then
  int repeat = 0;          ///< further runs after the first; -1 repeats for ever
  bool yoyo = false;       ///< every other run goes backwards
  double repeatDelay = 0;  ///< seconds of pause before each further run
  /// Moves the properties in steps of this size from their start values (0: smoothly): a small
  /// slow motion then changes the picture only when it has moved far enough to be seen, not by
  /// a fraction of a pixel at every frame. The end values are reached exactly.
  double step = 0;
  /// Makes the object invisible whenever the tween leaves its alpha at 0, and visible otherwise.
  bool autoHide = false;
  /// No kill or completion by object (`Tween::KillTweensOf`) reaches the tween: only its handle
  /// stops it, or the end of its object. For a move that one part of the program makes of an
  /// object that another part's code also tweens and stops, such as a window's opening and
  /// closing, which the window's own code must not cut short.
  bool handleOnly = false;
  std::vector<FilterTween> filters;
  /// The path bends towards these points (each a set of property values) on its way to the end
  /// values: the points pull the curve without being reached.
  std::vector<TweenProps> bezier;
  /// The path passes through these points on its way to the end values. A property that only
  /// the points name goes out along the path and back to where it was.
  std::vector<TweenProps> bezierThrough;

  std::function<void()> onStart;  ///< when the delay has run out and the values start to move
  /// After each update, with the eased progress of the current run (0 to 1).
  std::function<void(double)> onUpdate;
  std::function<void()> onRepeat;    ///< each time a further run begins
  std::function<void()> onComplete;  ///< once, when the last run ends (or on Complete)
};

}  // namespace rt
