/*
 * Swaps the shown graphic by id, dropping the old one before it makes the new.
 */
#include "components/CommonGfx.h"

#include "runtime/module/SymbolClasses.h"
#include "syscode/util/Util.h"

namespace components {

namespace {
constexpr const char* MODULE = "uibase";
}  // namespace

void CommonGfx::Setup() { SetGfx(""); }

void CommonGfx::SetGfx(const std::string& id) {
  gfx_ = id;
  DropGraphic();
  mc = GetMCById(id);
  // With no placeholder either, the box stays empty though gfx() returns the new id.
  if (!mc) return;
  syscode::Util::StopAllChildrenMov(mc.get());
  // Taken before Draw, which works on the graphic's own unfitted bounds.
  origbounds = mc->LocalBounds();
  AddChild(mc);
  Draw();
}

std::shared_ptr<rt::DisplayObject> CommonGfx::GetMCById(const std::string& id) {
  std::shared_ptr<rt::DisplayObject> graphic;
  if (!id.empty()) {
    graphic = NewInstance(MODULE, "gfx." + id);
    if (!graphic) syscode::Util::DebugConsole("CommonGfx error: \"gfx." + id + " not found!");
  }
  if (!graphic) graphic = NewInstance(MODULE, PLACEHOLDER);
  return graphic;
}

}  // namespace components
