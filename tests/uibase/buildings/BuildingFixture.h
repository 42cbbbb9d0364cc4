// The widget fixture with the buildings module loaded as the game loads it, the class space
// that makes its symbols, and a clean player record.
#pragma once

#include "../widgets/WidgetFixture.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"

namespace uibase {

class BuildingFixture : public WidgetFixture {
 protected:
  BuildingFixture() {
    library.LoadFile(ModuleFile("buildings"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::Reset();
    syscode::Modules::SetModuleData("buildings", "assets/gfx/buildings");
    syscode::Modules::SetModuleSwf("buildings", library.CreateRoot("buildings"));
    ResetPlayer();
  }
  ~BuildingFixture() override {
    ResetPlayer();
    syscode::Modules::Reset();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  static void ResetPlayer() {
    syscode::Sys::mydata = syscode::MyData{};
    syscode::Sys::rlresetremaining = 0;
    syscode::Sys::rlresettimeref = 0;
  }
};

}  // namespace uibase
