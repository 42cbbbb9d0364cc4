/*
 * Turns a castle's level, colour and tower count into frames of nested clips. Setup limits the
 * values, creates the picture when it is first available, then moves the frames, stops the
 * children, adjusts the ground and refreshes the cache, in that order.
 */
#include "uibase/army/CastleMov.h"

#include <algorithm>

#include "runtime/display/Container.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/util/Util.h"
#include "uibase/army/ArmyPicture.h"

namespace uibase {

namespace {
const rt::SymbolClasses::Registration<CastleMov> CASTLEMOV("uibase.CastleMov");
constexpr const char* FLAGS[] = {"FLAG1", "FLAG2", "FLAG3"};
}  // namespace

// Index 5 gives frame level 6, since the table skips some levels; index 10 is past its end and
// gives 0.
int CastleMov::CastleLevel(int index) {
  if (index < 0 || index >= static_cast<int>(activecastlelevels.size())) return 0;
  return activecastlelevels[static_cast<size_t>(index)];
}

int CastleMov::CastleFrame(int castlelevel) { return castlelevel == 0 ? LEVEL0_FRAME : castlelevel; }

void CastleMov::Init() { RemovePlaceholder(*this); }

void CastleMov::Setup(int index, int colour, int standing) {
  const int newlevel = CastleLevel(index);
  const int newcolor = std::clamp(colour, MIN_COLOR, MAX_COLOR);
  const int newtowers = std::clamp(standing, 0, MAX_TOWERS);
  // Compared as shown, so that the same castle asked for again costs no redraw.
  bool changed = newlevel != level || newcolor != color || newtowers != towers;
  if (!mc) {
    // A picture made just now has no older cached images to free.
    changed = false;
    mc = CreatePicture(*this, MODULE, CLASS, 1);
    if (!mc) {
      syscode::Util::DebugConsole(NOT_LOADED);
      return;
    }
  }
  // Stored only once there is a picture, so a call that fails leaves the previous values in place.
  level = newlevel;
  color = newcolor;
  towers = newtowers;
  ShowFrames(CastleFrame(level));
  // After the frames have moved, so that what a new frame brings stands still too.
  syscode::Util::StopAllChildrenMov(mc.get());
  ShowGround();
  CachePicture(*mc, changed, BITMAP_SCALE);
}

void CastleMov::ShowFrames(int frame) {
  if (mc->CurrentFrame() != frame) mc->GotoAndStop(frame);
  const auto castle = mc->Child<rt::Clip>("CASTLE");
  if (!castle) return;
  // The frames run from all towers to none: 3 towers give frame 1, 0 towers give frame 4.
  const int towerframe = MAX_TOWERS + 1 - towers;
  if (castle->CurrentFrame() != towerframe) castle->GotoAndStop(towerframe);
  // The flags are looked up after the castle has moved to its tower frame, and one missing there
  // is skipped.
  for (const char* name : FLAGS)
    if (const auto flag = castle->Child<rt::Clip>(name)) flag->GotoAndStop(color);
}

void CastleMov::ShowGround() {
  const auto parent = Parent();
  if (!parent) return;
  const auto ground = parent->Child<rt::Clip>("GROUND");
  if (!ground) return;
  ground->GotoAndStop(level == 0 ? LEVEL0_GROUND_FRAME : level);
  ground->SetVisible(true);
}

}  // namespace uibase
