// What the driver looks at on the screen: children by name path, the texts shown, and the
// translation ids shown without wording.
//
// A name path is names joined by "/": each name is looked for below the object the previous
// one found (below the root for the first), nearest first and, among equals, the one drawn on
// top first, so that "PANEL_INPUT/BTN_GUEST" finds the guest button of the panel in front
// without spelling out the layers between. A visible match wins over a hidden one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {
class Container;
class DisplayObject;
}  // namespace rt

namespace drive {

class Checks {
 public:
  /// The object at the name path below `root`, or null.
  static std::shared_ptr<rt::DisplayObject> Find(const rt::Container& root, std::string_view path);
  /// Every object below `root` whose name matches `name` (a single name, `*` at its end allowed)
  /// and that is shown, top of the drawing first.
  static std::vector<std::shared_ptr<rt::DisplayObject>> FindShown(const rt::Container& root, std::string_view name);
  /// Where a tap on the object lands, in stage pixels: the middle of its part on the screen;
  /// nothing, with the reason, when it is hidden or off the screen. A hit area shown at opacity 0
  /// counts as shown.
  static std::optional<rt::Point> TapPoint(const rt::Container& root, const rt::DisplayObject& object,
                                           const rt::Rect& screen, std::string* error);
  /// The texts of every visible text field below `root`, in drawing order, as shown: a
  /// password field's masked.
  static std::vector<std::string> Texts(const rt::Container& root);
  /// True when a shown text holds `text`.
  static bool Shows(const rt::Container& root, std::string_view text);
  /// The first translation id shown without wording, as the core shows it: ("id").
  static std::optional<std::string> RawId(const rt::Container& root);
  /// True when the object and every holder up to `root` are visible and not fully transparent.
  static bool Shown(const rt::DisplayObject& object, const rt::Container& root);
};

}  // namespace drive
