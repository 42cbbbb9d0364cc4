// The maintenance panel: held by the waiting hall's start window in place of its start menu
// while the server has announced a shutdown, it shows the time left before the maintenance.
#pragma once

#include "runtime/module/SymbolClip.h"

namespace uibase {

class ShutdownWait : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.ShutdownWait";
  /// Less time than this is shown as none.
  static constexpr double MIN_SECONDS = 2;

  void Init() override;
  /// Shows the time left by the last shutdown tag; without one the texts stay as they were. The
  /// host window calls it once a second.
  void Draw();
};

}  // namespace uibase
