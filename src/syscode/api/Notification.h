// One item of the slide-in notification bar: something pending that the player may act on.
// The bar replaces an item of the same name and runs the callback when the player taps it.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace syscode {

struct Notification {
  /// The bar's priority when none is given; items of ALERT_PRIORITY or less show an alert mark.
  static constexpr double DEFAULT_PRIORITY = 100;
  static constexpr double ALERT_PRIORITY = 50;

  std::string name;
  std::optional<double> priority;
  /// The icon or character picture shown on the item, as `icontype` says.
  std::string icon;
  std::string icontype;
  /// The small badge: its icon, its colour as "0x" and six hexadecimal digits, and whether it blinks.
  std::string smallicon;
  std::string smallicon_color;
  bool smallicon_blink = false;
  /// The translated text.
  std::string text;
  /// Background variant 1 or 2; 0 for the items that have none.
  int bg = 0;
  std::function<void()> callback;
};

}  // namespace syscode
