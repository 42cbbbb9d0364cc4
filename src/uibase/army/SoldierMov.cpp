/*
 * Shows a soldier by using the skin number as the picture's frame and the colour as the frame of a
 * nested clip. The picture is made on the first Setup that finds its module.
 */
#include "uibase/army/SoldierMov.h"

#include "runtime/display/Container.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/util/Util.h"
#include "uibase/army/ArmyPicture.h"

namespace uibase {

namespace {
const rt::SymbolClasses::Registration<SoldierMov> SOLDIERMOV("uibase.SoldierMov");
}

void SoldierMov::Init() { RemovePlaceholder(*this); }

void SoldierMov::Setup(int newskin, int colour) {
  // Compared as shown, so that the same soldier asked for again costs no redraw.
  const int shown = newskin >= 1 && newskin <= skincount ? newskin : 1;
  bool changed = shown != skin || colour != color;
  skin = newskin;
  color = colour;
  if (!mc) {
    // A new picture has nothing cached to free.
    changed = false;
    mc = CreatePicture(*this, MODULE, CLASS, PICTURE_SCALE);
    if (!mc) {
      syscode::Util::DebugConsole(NOT_LOADED);
      return;
    }
  }
  // The number of skins is known only from the picture, so the range check has to follow.
  skincount = mc->TotalFrames();
  if (skin < 1 || skin > skincount) skin = 1;
  mc->GotoAndStop(skin);
  if (const auto colours = mc->Child<rt::Clip>("COLOR")) colours->GotoAndStop(color);
  CachePicture(*mc, changed, BITMAP_SCALE);
}

}  // namespace uibase
