// Writing to the named parts of a window by their path ("TROPHIES.XP", "S3.TXT"), as the
// windows that fill many small parts from a record do: a label's text, a part shown or hidden,
// a clip's frame announced to the mirror. A part that the window's layout lacks is passed over.
#pragma once

#include <string>

#include "syscode/imitation/Imitation.h"

namespace rt {
class Container;
}

namespace uibase {

class WindowParts {
 public:
  explicit WindowParts(const rt::Container& window) : window_(window) {}

  /// The text of the label (a clip holding `FIELD`) at the path.
  void SetText(const std::string& path, const std::string& text) const;
  void Show(const std::string& path, bool visible) const;
  /// Stops the clip at the path on the frame, as the mirror is told.
  void Frame(const std::string& path, const syscode::FrameRef& frame) const;

 private:
  const rt::Container& window_;
};

}  // namespace uibase
