// The window of the component test movie: three skinned push buttons and a character piece, as
// a designer would try them. A tap on a button writes its value to the debug output and shows it
// in a message window. It places itself over every screen, without the window manager.
#pragma once

#include <memory>

#include "runtime/module/SymbolClip.h"
#include "syscode/imitation/TouchEvent.h"

namespace comptest {

class MainWindow : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "comptest.MainWindow";
  static constexpr int BUTTONS = 3;

  /// The live window made by Show, or null.
  static inline std::shared_ptr<MainWindow> mc;

  /// Sets the parameters of the layout's components, as the layout does when the window is made.
  void Init() override;

  /// Makes the window, shows it on top of every screen and keeps it aligned on every resize.
  static void Show();
  /// Fills in the title and the buttons' captions and click handlers.
  void DoShow();
  /// Writes the tapped button's value and shows it in a message window.
  static void OnClick(syscode::TouchEvent& event);
};

}  // namespace comptest
