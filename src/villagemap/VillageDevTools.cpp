// Two views for the game's designers, which no screen of the game opens: the grid edit mode
// switched on and off without its button, and the select ring with its fireworks over the
// castle. Tools show them by name over the live village.
#include "runtime/loop/Callback.h"
#include "syscode/windows/SelfShownWindows.h"
#include "villagemap/VillageMap.h"

namespace villagemap {

namespace {

constexpr const char* PATH = "assets/modules/villagemap";

const syscode::SelfShownWindows::Registration GRID_EDIT("villagemap.GridEditMode", VillageMap::MODULE, PATH, [] {
  if (VillageMap::mc) VillageMap::mc->SwitchGridMode();
});

const syscode::SelfShownWindows::Registration SELECT_RING("villagemap.SelectRing", VillageMap::MODULE, PATH, [] {
  if (!VillageMap::mc) return;
  VillageMap::mc->ShowSelectRing("CASTLE", rt::Bind(VillageMap::mc.get(), &VillageMap::HideSelectRing));
});

}  // namespace

}  // namespace villagemap
