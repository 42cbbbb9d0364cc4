/*
 * Helpers with which dialogs fill their layouts by child name. The three text setters share one
 * path: `Field` finds the text field, the text is set, and `Changed` drops the label's cached
 * image. A missing field is passed over silently, whereas a missing button throws.
 */
#include "uibase/dialogs/DialogText.h"

#include <stdexcept>

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

// Accepts two layouts: the child is the text field itself, or a container with the field in its
// child "FIELD". The raw pointer does not keep the field alive, so use it at once and do not store
// it.
rt::TextField* DialogText::Field(const rt::Container& parent, const std::string& child) {
  auto object = parent.ChildByName(child);
  if (auto* field = dynamic_cast<rt::TextField*>(object.get())) return field;
  auto* label = dynamic_cast<rt::Container*>(object.get());
  return label ? label->Child<rt::TextField>("FIELD").get() : nullptr;
}

void DialogText::Set(const rt::Container& parent, const std::string& child, const std::string& text) {
  if (rt::TextField* field = Field(parent, child)) {
    syscode::Util::SetText(*field, text);
    Changed(parent, child);
  }
}

void DialogText::SetHtml(const rt::Container& parent, const std::string& child, const std::string& html) {
  if (rt::TextField* field = Field(parent, child)) {
    field->SetHtmlText(html);
    Changed(parent, child);
  }
}

void DialogText::SetLang(const rt::Container& parent, const std::string& child, const std::string& id) {
  if (rt::TextField* field = Field(parent, child)) {
    syscode::Lang::Set(field->SharedAs<rt::TextField>(), id);
    Changed(parent, child);
  }
}

void DialogText::Changed(const rt::Container& parent, const std::string& child) {
  // A label drawn with an outline is one image in the mirror, which sees no change of the
  // field inside it; a window that was drawn before its texts came would keep the old text.
  if (auto label = parent.ChildByName(child)) syscode::Imitation::FreeBitmapAll(label.get());
}

void DialogText::ShowFrame(rt::Clip& clip, const rt::Value& frame) {
  // A text is passed on as a string, even one like "3"; other values go through `IntVal` and
  // select a frame by number.
  if (frame.IsText()) return syscode::Imitation::GotoFrame(clip, frame.Text());
  syscode::Imitation::GotoFrame(clip, syscode::IntVal(frame, 1));
}

std::shared_ptr<VuzoButton> DialogText::Button(const rt::Container& parent, const std::string& child) {
  auto button = parent.Child<VuzoButton>(child);
  // Throwing here names the missing child and the layout, so callers can use the result without a
  // null check.
  if (!button) throw std::runtime_error("no button " + child + " in " + parent.SymbolName());
  return button;
}

// A count of 5 gives "- 5 -".
std::string DialogText::Countdown(int64_t count) { return "- " + std::to_string(count) + " -"; }

}  // namespace uibase
