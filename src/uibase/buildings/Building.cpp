/*
 * Wraps one graphics clip, `mc`, from the buildings module and keeps pointers to the parts of its
 * current frame. A class name comes in through `Setup` and a booster number through `SetupForge`;
 * both end in `CreateMC`, and `SetLevel` then picks the frame. Because each frame may hold other
 * children, `PickUpChildren` has to run after every change of clip or frame.
 */
#include "uibase/buildings/Building.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/Util.h"

namespace uibase {

const std::array<const char*, 13> Building::forge_classnames = {
    "",          "Blacksmith", "Inn",        "Petmerchant", "Scientist",  "Wizard",    "General",
    "Architect", "Pirate",     "University", "University",  "University", "University"};

namespace {
int ForgeIndex(const std::string& classname) {
  const auto& names = Building::forge_classnames;
  // Starts at 1 so that the empty name of slot 0 never matches. The first match counts: "Inn"
  // gives 2, "University" gives 9 although slots 10 to 12 hold it too, and "Castle" gives -1.
  const auto found = std::find(names.begin() + 1, names.end(), classname);
  return found == names.end() ? Building::NOT_A_FORGE : static_cast<int>(found - names.begin());
}

const rt::SymbolClasses::Registration<Building> REGISTRATION(Building::SYMBOL);
}  // namespace

std::shared_ptr<Building> Building::Create(const std::string& classname) {
  auto building = std::dynamic_pointer_cast<Building>(syscode::ClassSpace::Create(SYMBOL));
  if (!building) {
    building = rt::Make<Building>();
    building->Init();
  }
  building->Setup(classname);
  return building;
}

void Building::LoadGFX(std::function<void()> done) {
  syscode::Modules::ScheduleLoadModule(MODULE);
  syscode::Modules::LoadScheduledModules(std::move(done));
}

void Building::Init() {
  // Child 0 is the placeholder only the first time; once `Setup` has run, a second removal would
  // take the graphics clip.
  if (placeholder_removed_) return;
  placeholder_removed_ = true;
  if (NumChildren() > 0) RemoveChildAt(0);
}

void Building::Setup(const std::string& classname) {
  if (classname.empty()) return;
  if (ForgeIndex(classname) != NOT_A_FORGE) category = "forge";
  CreateMC(classname);
  type = ForgeIndex(classname);
}

// Only adds a clip: one already in place must go through `RemoveMC` first, as `SetupForge` does,
// or it stays a child that `mc` no longer points to.
void Building::CreateMC(const std::string& classname) {
  if (classname == CASTLE_CLASS) category = "castle";
  const std::string symbol = std::string(MODULE) + "." + classname;
  std::shared_ptr<rt::Clip> made;
  if (syscode::Modules::Loaded(MODULE)) made = syscode::ClassSpace::Create(symbol);
  if (!made) throw std::runtime_error("Building: no class \"" + symbol + "\" in the loaded buildings module");
  mc = std::move(made);
  AddChild(mc);
  mc->Stop();
  PickUpChildren();
}

void Building::RemoveMC() {
  if (mc && mc->Parent() == this) RemoveChild(mc.get());
  mc.reset();
  BUILDINGGRAPH.reset();
  BG.reset();
}

void Building::SetLevel(int newlevel) {
  level = newlevel;
  if (!mc) return;
  const std::string label = LEVEL_PREFIX + std::to_string(newlevel);
  // Level 7 looks for the label "l7"; a clip of 5 frames without that label shows frame 5.
  if (mc->HasLabel(label))
    mc->GotoAndStop(label);
  else
    mc->GotoAndStop(mc->TotalFrames());
  PickUpChildren();
}

void Building::SetupForge(int number, int newlevel) {
  category = "forge";
  // The same number keeps the clip and only the level changes; a clip that is no workshop has type
  // -1 and is replaced.
  if (number != type && mc) RemoveMC();
  type = number;
  if (!mc) {
    if (number < 1 || number >= static_cast<int>(forge_classnames.size()))
      throw std::out_of_range("Building: no workshop for booster " + std::to_string(number));
    CreateMC(forge_classnames[static_cast<size_t>(number)]);
  }
  SetLevel(newlevel);
}

void Building::PickUpChildren() {
  BUILDINGGRAPH = mc->ChildByName("BUILDINGGRAPH");
  BG = mc->ChildByName("BG");
  // An empty clip, not added as a child, stands in for a missing ground, so `BG` is non-null as
  // long as `mc` is set; `BUILDINGGRAPH` may be null.
  if (!BG) BG = rt::Make<rt::Clip>();
}

}  // namespace uibase
