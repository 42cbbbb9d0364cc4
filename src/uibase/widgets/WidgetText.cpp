/*
 * Looks up named children of a display container and hands them back as the type a widget needs,
 * or acts on them at once. The lookups answer null for a missing or differently typed child, and
 * the writers test for that, so a layout without the part is simply left alone. The case changers
 * stand apart from this and work on plain strings.
 */
#include "uibase/widgets/WidgetText.h"

#include <algorithm>
#include <cctype>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "syscode/util/Util.h"

namespace uibase {

std::shared_ptr<rt::TextField> LabelField(const std::shared_ptr<rt::DisplayObject>& child) {
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  const auto label = std::dynamic_pointer_cast<rt::Container>(child);
  return label ? label->Child<rt::TextField>("FIELD") : nullptr;
}

std::shared_ptr<rt::TextField> LabelIn(const rt::Container& parent, std::string_view name) {
  auto child = parent.ChildByName(name);
  // The child is first read as a field or label. Failing that, its own child FIELD is read the
  // same way, so a field may lie up to two levels below the named child.
  if (auto field = LabelField(child)) return field;
  const auto holder = std::dynamic_pointer_cast<rt::Container>(child);
  return holder ? LabelField(holder->ChildByName("FIELD")) : nullptr;
}

void ShowChild(const rt::Container& parent, std::string_view name, bool shown) {
  if (auto child = parent.ChildByName(name)) child->SetVisible(shown);
}

void WriteLabel(const rt::Container& parent, std::string_view name, const std::string& text) {
  if (auto field = LabelIn(parent, name)) syscode::Util::SetText(*field, text);
}

std::shared_ptr<rt::Container> PartOf(const rt::Container& parent, std::string_view name) {
  return std::dynamic_pointer_cast<rt::Container>(parent.ChildByName(name));
}

std::shared_ptr<rt::Clip> ClipIn(const rt::Container& parent, std::string_view name) {
  return std::dynamic_pointer_cast<rt::Clip>(parent.ChildByName(name));
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  // The parameter is unsigned because toupper is undefined for negative values; bytes from 0x80
  // up, such as the parts of a UTF-8 letter, pass unchanged.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return c < 0x80 ? std::toupper(c) : c; });
  return out;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return c < 0x80 ? std::tolower(c) : c; });
  return out;
}

}  // namespace uibase
