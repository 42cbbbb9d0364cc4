/*
 * Resolves a path from the window anew on every call and acts on what it finds, so nothing is
 * cached. The window is held by reference and must outlive this object.
 */
#include "uibase/widgets/WindowParts.h"

#include "runtime/display/Clip.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

void WindowParts::SetText(const std::string& path, const std::string& text) const {
  if (auto field = LabelField(window_.Find(path))) syscode::Util::SetText(*field, text);
}

void WindowParts::Show(const std::string& path, bool visible) const {
  if (auto child = window_.Find(path)) child->SetVisible(visible);
}

void WindowParts::Frame(const std::string& path, const syscode::FrameRef& frame) const {
  if (auto clip = std::dynamic_pointer_cast<rt::Clip>(window_.Find(path))) syscode::Imitation::GotoFrame(*clip, frame);
}

}  // namespace uibase
