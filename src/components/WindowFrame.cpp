#include "components/WindowFrame.h"

#include "runtime/module/SymbolClasses.h"

namespace components {

namespace {
// The plain nine-slice frame of the art is "uibase.WindowFrame"; the component is placed under
// a name of its own.
const rt::SymbolClasses::Registration<WindowFrame> CLASS("uibase.WindowFrameComponent");
}  // namespace

void WindowFrame::Setup() {
  BG = NewInstance("uibase", GRAPHICS_CLASS);
  if (BG) AddChildAt(BG, 0);
}

}  // namespace components
