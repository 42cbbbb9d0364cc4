/*
 * Looks up the parts of a page by path, afresh on each call, and passes texts, visibility and
 * frames on to them. A path that finds nothing, or finds an object of another type, is skipped
 * quietly.
 */
#include "library/LibraryPage.h"

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"

namespace library {

// The path may name the text field itself or a container around it; for a container, its child
// called FIELD is taken.
std::shared_ptr<rt::TextField> LibraryPage::Field(std::string_view path) const {
  auto found = Find(std::string(path));
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(found)) return field;
  auto holder = std::dynamic_pointer_cast<rt::Container>(found);
  return holder ? syscode::Util::FieldOf(holder->ChildByName("FIELD")) : nullptr;
}

void LibraryPage::Write(std::string_view path, const std::string& text) const {
  if (auto field = Field(path)) syscode::Util::SetText(*field, text);
}

void LibraryPage::ShowPart(std::string_view path, bool visible) const {
  if (auto part = Find(std::string(path))) part->SetVisible(visible);
}

void LibraryPage::Frame(std::string_view path, int frame) const {
  if (auto clip = std::dynamic_pointer_cast<rt::Clip>(Find(std::string(path))))
    syscode::Imitation::GotoFrame(*clip, frame);
}

void LibraryPage::Frame(std::string_view path, const std::string& label) const {
  if (auto clip = std::dynamic_pointer_cast<rt::Clip>(Find(std::string(path))))
    syscode::Imitation::GotoFrame(*clip, label);
}

}  // namespace library
