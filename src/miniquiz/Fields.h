// Writing the texts of the mini quiz's layouts: a label, or a holder of one, by its name.
#pragma once

#include <string>

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {

/// Writes `text` into `parent`'s text child `name` (right-to-left aware); nothing without one.
inline void WriteField(const rt::Container& parent, const std::string& name, const std::string& text) {
  if (auto field = uibase::LabelIn(parent, name)) syscode::Util::SetText(*field, text);
}

}  // namespace miniquiz
