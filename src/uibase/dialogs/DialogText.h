// The small pieces of text and frame handling that every dialog of the base UI shares.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace rt {
class Clip;
class Container;
class TextField;
}  // namespace rt

namespace uibase {

class VuzoButton;

class DialogText {
 public:
  DialogText() = delete;

  /// The text field of a label child (a clip holding FIELD), or the child itself when it is a
  /// field; null when there is neither.
  static rt::TextField* Field(const rt::Container& parent, const std::string& child);
  /// Shows a text as it is in a label child; nothing for a missing child.
  static void Set(const rt::Container& parent, const std::string& child, const std::string& text);
  /// The same as simple HTML.
  static void SetHtml(const rt::Container& parent, const std::string& child, const std::string& html);
  /// The translation of an id in a label child, now or when the translations arrive.
  static void SetLang(const rt::Container& parent, const std::string& child, const std::string& id);
  /// Moves a clip to a frame given by label (a text) or by number, through the mirror.
  static void ShowFrame(rt::Clip& clip, const rt::Value& frame);
  /// Drops the mirror's images of a label child whose text changed.
  static void Changed(const rt::Container& parent, const std::string& child);
  /// The base UI button of a layout child; throws, naming the child, when the art has none.
  static std::shared_ptr<VuzoButton> Button(const rt::Container& parent, const std::string& child);
  /// What a close button shows while it counts down: "- 3 -".
  static std::string Countdown(int64_t count);
};

}  // namespace uibase
