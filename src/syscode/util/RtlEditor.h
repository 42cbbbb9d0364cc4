// The right-to-left editor of edit fields, which the display mirroring provides: it keeps the
// text that the player typed apart from the shaped text that the field shows.
#pragma once

#include <string>

namespace rt {
class TextField;
}

namespace syscode {

class RtlEditor {
 public:
  /// Right-to-left editing is on. The configuration sets it with its right-to-left flag, and the
  /// display mirroring's edit fields follow it.
  static inline bool enabled = false;

  virtual ~RtlEditor() = default;
  virtual void Setup(rt::TextField& field) = 0;
  virtual std::string GetText(rt::TextField& field) = 0;
  virtual void SetText(rt::TextField& field, const std::string& text) = 0;
};

}  // namespace syscode
