/*
 * Writes the remaining time of the last shutdown tag into the panel, once at Init and again
 * whenever the host calls Draw.
 */
#include "uibase/dialogs/ShutdownWait.h"

#include <cmath>

#include "runtime/module/SymbolClasses.h"

#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "uibase/dialogs/DialogText.h"

namespace uibase {

namespace {
constexpr double MS_PER_SECOND = 1000;
}  // namespace

void ShutdownWait::Init() { Draw(); }

void ShutdownWait::Draw() {
  const rt::Value& tag = syscode::Sys::tag_shutdown;
  if (!tag.IsRecord()) return;
  // The tag counts in milliseconds and part seconds are cut off: 61500 gives 61, while 1999 gives
  // 1, which is below MIN_SECONDS and shows as 0.
  double seconds = std::floor(syscode::Util::NumberVal(tag["REMAINING"]) / MS_PER_SECOND);
  if (seconds < MIN_SECONDS) seconds = 0;
  DialogText::Set(*this, "REMAINING", syscode::Util::FormatRemaining(seconds));
  DialogText::SetLang(*this, "HEADER", "maintenance_header");
  DialogText::SetLang(*this, "FOOTER", "maintenance_footer");
  syscode::Imitation::FreeBitmapAll(this);
  syscode::Imitation::UpdateAll(this);
}

}  // namespace uibase
