// What the operations of Util need of the rest of the core: the site and its direction, the
// translations, the Arabic font and the right-to-left editor of edit fields. Configuration,
// translations and the display mirroring install their answers when they start; until then the
// site is "fr", written left to right, and a translation is its own id.
#pragma once

#include <functional>
#include <string>

#include "syscode/util/RtlEditor.h"

namespace syscode {

struct UtilHost {
  std::function<std::string()> siteid = [] { return std::string("fr"); };
  /// True on the right-to-left site.
  std::function<bool()> rtl = [] { return false; };
  std::function<std::string(const std::string& id)> translate = [](const std::string& id) { return id; };
  /// The module and class that carry the Arabic bold font of shaped texts.
  static constexpr const char* ARABIC_FONT_MODULE = "fonts";
  static constexpr const char* ARABIC_FONT_CLASS = "aarabicafontbold";

  /// The font family of the Arabic bold font; "" while it is missing.
  std::string arabic_font;
  /// Not owned; null while no editor is installed.
  RtlEditor* rtl_editor = nullptr;

  /// The one host of the program, changed in place.
  static UtilHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
