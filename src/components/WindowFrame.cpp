/*
 * Inserts the background graphic at child index 0, beneath the other children.
 */
#include "components/WindowFrame.h"

#include "runtime/module/SymbolClasses.h"

namespace components {

void WindowFrame::Setup() {
  BG = NewInstance("uibase", GRAPHICS_CLASS);
  if (BG) AddChildAt(BG, 0);
}

}  // namespace components
