// The component test movie's root: the clip that stands for the movie's module file. It does
// nothing but say, on the debug output, that it was made and started; the window that tries the
// components is MainWindow.
#pragma once

#include "runtime/module/SymbolClip.h"

namespace comptest {

class Comptest : public rt::SymbolClip {
 public:
  static constexpr const char* MODULE = "comptest";
  static constexpr const char* SYMBOL = "comptest.comptest";

  Comptest();
  /// Called when the module loader registers the movie.
  void Init() override;
};

}  // namespace comptest
