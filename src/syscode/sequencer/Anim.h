// The animations that show a gain: an item lifts off the screen, flies to the counter that it
// adds to, and the counter rolls up from the old value to the new one. Each function appends its
// steps to the sequencer the caller passes, so that the caller can wait before them and follow
// them with its own steps; given none, a function makes a sequencer of its own, starts it at
// once and keeps it until its run ends.
//
// The lifted copy and the flying object live on the display's root clip, in stage coordinates.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "syscode/sequencer/SqControl.h"

namespace rt {
class Bitmap;
class Container;
class DisplayObject;
class Stage;
class TextField;
}  // namespace rt

namespace syscode {

class Anim {
 public:
  Anim() = delete;

  static constexpr double RAISE_FACTOR = 1.25;

  /// The root clip of the display, at the stage's origin, and the stage whose bottom edge a
  /// reward without a field flies to; set by the display when it starts, cleared when it ends.
  static inline std::weak_ptr<rt::Container> rootmc;
  static inline rt::Stage* stage = nullptr;
  /// Draws an object's picture again, as the display must when its filters change; the display
  /// sets it with the root.
  static inline std::function<void(rt::DisplayObject& object)> redraw;

  /// Puts a picture of the object on the root clip and grows it about its centre, with a drop
  /// shadow, while the object is hidden. The object stays hidden; the caller shows it again.
  /// Returns the copy.
  static std::shared_ptr<rt::Bitmap> RaiseItemOff(SqControl* sqc, const std::shared_ptr<rt::DisplayObject>& object,
                                                  double factor = RAISE_FACTOR);
  /// Flies a child of the root clip to the value field (to the middle of the stage's bottom
  /// edge without one), takes it away, then rolls the field up from the old to the new value.
  static void AnimateRewardTo(SqControl* sqc, const std::shared_ptr<rt::DisplayObject>& reward,
                              const std::shared_ptr<rt::TextField>& valuefield, int32_t oldvalue, int32_t newvalue);
  /// Counts the field from the old to the new value while it swells and shrinks back. Equal
  /// values do nothing at all.
  static void ValueRollUp(SqControl* sqc, const std::shared_ptr<rt::TextField>& field, int32_t oldvalue,
                          int32_t newvalue);

 private:
  /// The sequencer given, or a new one that lives until its run ends.
  static SqControl& SequencerFor(SqControl* given, const char* name);
  static void StartIfOwn(SqControl* given, SqControl& sqc);
};

}  // namespace syscode
