// Finding the text field that a layout's text child holds: a label of the art is a clip holding
// one field named `FIELD`; a child may also be a text field itself.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class DisplayObject;
class TextField;
}  // namespace rt

namespace uibase {

/// The field of a label, the object itself when it is a field, else null.
std::shared_ptr<rt::TextField> LabelField(const std::shared_ptr<rt::DisplayObject>& child);

/// Names of frames and characters are plain ASCII: these change the case of its letters only.
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

}  // namespace uibase
