// Finding the text field that a layout's text child holds: a label of the art is a clip holding
// one field named `FIELD`; a child may also be a text field itself, or a holder named after its
// place whose `FIELD` is such a label.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class Clip;
class Container;
class DisplayObject;
class TextField;
}  // namespace rt

namespace uibase {

/// The field of a label, the object itself when it is a field, else null.
std::shared_ptr<rt::TextField> LabelField(const std::shared_ptr<rt::DisplayObject>& child);
/// The field of `parent`'s child `name`: a label or field, or a holder of a label named FIELD.
std::shared_ptr<rt::TextField> LabelIn(const rt::Container& parent, std::string_view name);
/// Writes the text of `parent`'s text child `name` (see `LabelIn`); nothing when there is none.
void WriteLabel(const rt::Container& parent, std::string_view name, const std::string& text);
/// `parent`'s child `name` as a container; null when it is missing or none.
std::shared_ptr<rt::Container> PartOf(const rt::Container& parent, std::string_view name);
/// `parent`'s child `name` as a clip; null when it is missing or none.
std::shared_ptr<rt::Clip> ClipIn(const rt::Container& parent, std::string_view name);
/// Shows or hides `parent`'s child `name`; nothing when there is none.
void ShowChild(const rt::Container& parent, std::string_view name, bool shown);

/// Names of frames and characters are plain ASCII: these change the case of its letters only.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

}  // namespace uibase
