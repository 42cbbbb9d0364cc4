#include "components/ComponentClasses.h"

#include "components/ButtonComponent.h"
#include "components/CharacterComponent.h"
#include "components/CommonGfx.h"
#include "components/SerialCharComponent.h"
#include "components/ThemeLoader.h"
#include "components/WindowFrame.h"
#include "runtime/module/SymbolClasses.h"

namespace components {

namespace {
template <class T>
void Register(const char* symbol) {
  rt::SymbolClasses::Register(symbol, [] { return std::make_shared<T>(); });
}
}  // namespace

void RegisterComponentClasses() {
  Register<ButtonComponent>("uibase.ButtonComponent");
  Register<CharacterComponent>("uibase.CharacterComponent");
  Register<SerialCharComponent>("uibase.SerialCharComponent");
  Register<CommonGfx>("uibase.CommonGfx");
  Register<ThemeLoader>("uibase.ThemeLoader");
  // The plain nine-slice frame of the art is "uibase.WindowFrame"; the component has a name of
  // its own.
  Register<WindowFrame>("uibase.WindowFrameComponent");
}

}  // namespace components
