#include "components/ThemeLoader.h"

#include "runtime/display/Container.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/util/Util.h"

namespace components {

namespace {}

void ThemeLoader::Setup() {
  syscode::Util::DebugConsole("configUI");
  SetGfxModule("uibase");
  SetGfx(PLACEHOLDER);
  SetTheme("");
}

void ThemeLoader::SetGfxModule(const std::string& module) {
  gfxmodule_ = module;
  GetMCById();
}

void ThemeLoader::SetGfx(const std::string& className) {
  gfx_ = className;
  GetMCById();
}

void ThemeLoader::SetTheme(const std::string& theme) {
  theme_ = theme;
  GetMCById();
}

void ThemeLoader::GetMCById() {
  DropGraphic();
  if (!gfx_.empty() && !gfxmodule_.empty()) MakeGraphic(gfxmodule_, gfx_);
  if (!mc) MakeGraphic("uibase", PLACEHOLDER);
  if (!mc) return;
  // A loader that is not in a layout yet waits for the next parameter to show its graphic.
  if (Parent() && mc->Parent() != Parent()) {
    AddChild(mc);
    Draw();
  }
}

}  // namespace components
