// The desktop's clipboard, through SDL, for text fields to copy to and paste from.
#pragma once

#include <string>

#include "runtime/text/Clipboard.h"

namespace rt {

class InputClipboard final : public Clipboard {
 public:
  /// The text on the desktop's clipboard, or "" when it holds none.
  std::string Get() override;
  void Set(const std::string& utf8) override;
};

}  // namespace rt
