// A statistics panel that layouts place: two arrow buttons and a reset button beside a number
// and its caption. Its buttons and texts are the layout's; the panel adds no behaviour of its own.
#pragma once

#include "runtime/module/SymbolClip.h"

namespace uibase {

class StatInfo : public rt::SymbolClip {
 public:
  ~StatInfo() override;
};

}  // namespace uibase
