/*
 * Fills the core's host records with small functions that forward to the mirroring facade. One
 * step serves the display and module helpers, the other the frame, platform, diagnostics and text
 * hosts. The functions read the facade's statics when they are called, not when they are
 * installed, so installing them needs neither a stage nor a root clip.
 */
#include "syscode/imitation/ImitationHooks.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/ImitationRtlEditor.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/UtilHost.h"

namespace syscode {

namespace {

// Falls back to the default size while there is no stage, so layout code gets a usable number at
// any time.
int StageWidth() { return Imitation::stage ? Imitation::stage->StageWidth() : DisplayUtilHost::DEFAULT_STAGE_WIDTH; }
int StageHeight() { return Imitation::stage ? Imitation::stage->StageHeight() : DisplayUtilHost::DEFAULT_STAGE_HEIGHT; }

void InstallDisplay() {
  DisplayUtilHost& display = DisplayUtilHost::Current();
  display.stage_width = StageWidth;
  display.stage_height = StageHeight;
  // The cast shares ownership with the facade's pointer, and a null root clip comes out as a null
  // container.
  display.root = [] { return std::static_pointer_cast<rt::Container>(Imitation::rootmc); };
  display.mirror_color = [](rt::DisplayObject& object, uint32_t rgb) { Imitation::SetColor(object, rgb); };
  ModulesHost& modules = ModulesHost::Current();
  modules.stage_width = [] { return double(StageWidth()); };
  modules.stage_height = [] { return double(StageHeight()); };
  modules.collect_children_all = [](rt::Container& layer) { Imitation::CollectChildrenAll(&layer); };
}

void InstallCore() {
  SysHost& sys = SysHost::Current();
  sys.update_frame = [] { Imitation::UpdateFrame(); };
  sys.collect_children = [](rt::Container& parent) { Imitation::CollectChildren(&parent); };
  // The parent's nodes are re-synced before the scale is set on the holder. The negative factor
  // asks for a fixed scale, which is kept as it is instead of being rounded up to a step of the
  // scale ladder.
  sys.bitmap_swapped = [](rt::DisplayObject& holder, rt::Container& parent) {
    Imitation::CollectChildren(&parent);
    Imitation::SetBitmapScale(holder, -1);
  };
  sys.dispatch_global_event = [](const std::string& name) { Imitation::DispatchGlobalEvent(name); };
  sys.unfreeze_events = [] { Imitation::UnFreezeAllEvents(); };
  PlatformHost& platform = PlatformHost::Current();
  platform.stop_mirroring = [] { Imitation::Stop(); };
  platform.restart_mirroring = [] { Imitation::Restart(); };
  DiagHost& diag = DiagHost::Current();
  diag.usegpu = [] { return Imitation::usegpu; };
  diag.driverinfo = [] { return Imitation::driverinfo; };
  // Static, because the host keeps a bare pointer to it after this function has returned.
  static ImitationRtlEditor editor;
  UtilHost::Current().rtl_editor = &editor;
}

}  // namespace

void ImitationHooks::Install() {
  InstallDisplay();
  InstallCore();
}

}  // namespace syscode
