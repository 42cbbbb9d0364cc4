// Names under which the game registers fonts for its text styles ("aabasefontbold" for
// "Cabin Bold"), so that art and layout files name a role rather than a family.
#pragma once

#include <string>

namespace rt {

class FontRegistry {
 public:
  /// Makes `name` stand for `font`: a family installed on the system, optionally followed by a
  /// weight. Register names before the fields that use them are laid out.
  static void Register(const std::string& name, const std::string& font);
  /// The font a name stands for; a name never registered stands for itself.
  static std::string Resolve(const std::string& name);
};

}  // namespace rt
