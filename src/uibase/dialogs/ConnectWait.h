// The connecting overlay: shown by the server link while an answer of the game server is late,
// hidden when communication goes on. It starts as a small spinner in the top right corner over
// an invisible shader that still takes every touch; a tap anywhere turns it into a dark screen
// with the caption "connecting_wait" until it is hidden.
#pragma once

#include <memory>

#include "runtime/module/SymbolClip.h"

namespace uibase {

class ConnectWait : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.ConnectWait";
  /// Where the small spinner stands: this far from the right edge and from the top.
  static constexpr double MINI_RIGHT = 100;
  static constexpr double MINI_TOP = 50;
  static constexpr double MINI_SCALE = 0.33;
  /// The large spinner stands this far below the caption's top.
  static constexpr double FULL_BELOW_CAPTION = 100;
  static constexpr double FULL_SCALE = 0.75;
  static constexpr double SPINNER_FPS = 30;

  /// The live overlay while it is shown, else null; the server link reads it.
  static inline std::shared_ptr<ConnectWait> mc;
  /// True while the overlay is in its small form.
  static inline bool mini = true;

  /// Shows the overlay in its small form; nothing when it is shown.
  static void Show();
  /// Takes it away; nothing when it is not shown.
  static void Hide();

  /// The layout of the present form for the present stage size.
  void Align();
  /// A tap on the shader: the full form, for as long as the overlay stays.
  void OnShaderTap();

 private:
  void SetUp();
};

}  // namespace uibase
