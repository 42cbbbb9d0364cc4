/*
 * Shows the time left until the weekly reset and keeps it current with a repeating callback. The
 * owner sets rlresetremaining and rlresettimeref and then calls Start, which draws at once and
 * begins the ticks. Each tick works the time out afresh from the clock instead of counting down,
 * so late ticks cause no drift. The clip's name decides which fields and icons are filled.
 */
#include "uibase/missions/VuzoWeeklyTimer.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
constexpr int32_t SECONDS_A_DAY = 86400;
constexpr int32_t SECONDS_AN_HOUR = 3600;
constexpr int32_t SECONDS_A_MINUTE = 60;

std::string TwoDigits(int32_t value) {
  std::string text = std::to_string(value);
  return text.size() == 1 ? "0" + text : text;
}

std::string HoursText(const VuzoWeeklyTimer::Parts& parts) {
  return std::to_string(parts.hours) + ":" + TwoDigits(parts.minutes) + ":" + TwoDigits(parts.seconds);
}

const rt::SymbolClasses::Registration<VuzoWeeklyTimer> BIG("uibase.VuzoWeeklyTimer");
const rt::SymbolClasses::Registration<VuzoWeeklyTimer> SMALL("uibase.VuzoWeeklyTimerSmall");
}  // namespace

VuzoWeeklyTimer::Parts VuzoWeeklyTimer::Split(int32_t remaining) {
  // The quotients are floored and the remainders keep the dividend's sign.
  Parts parts;
  // 93784 seconds split into 1 day, 2 hours, 3 minutes and 4 seconds.
  parts.days = static_cast<int32_t>(std::floor(remaining / static_cast<double>(SECONDS_A_DAY)));
  remaining %= SECONDS_A_DAY;
  parts.hours = static_cast<int32_t>(std::floor(remaining / static_cast<double>(SECONDS_AN_HOUR)));
  remaining %= SECONDS_AN_HOUR;
  parts.minutes = static_cast<int32_t>(std::floor(remaining / static_cast<double>(SECONDS_A_MINUTE)));
  parts.seconds = remaining % SECONDS_A_MINUTE;
  return parts;
}

int32_t VuzoWeeklyTimer::ElapsedSeconds(int64_t now_ms, int64_t ref_ms) {
  // Rounds to the nearest second: 1499 ms count as 1 and 1500 ms as 2.
  return static_cast<int32_t>(std::floor(static_cast<double>(now_ms - ref_ms) / 1000.0 + 0.5));
}

// Hidden until Start, so the art's own texts do not show before there is a time.
void VuzoWeeklyTimer::Init() { SetVisible(false); }

void VuzoWeeklyTimer::Start() { UpdateRLResetTime(); }

void VuzoWeeklyTimer::Destroy() {
  // The ticks are stopped before the clip leaves its parent, so none draws into a detached clip.
  rlresettimer_.Cancel();
  if (Container* parent = Parent()) parent->RemoveChild(this);
}

bool VuzoWeeklyTimer::HasLayout(const std::string& keyword) const {
  const std::string& name = Name();
  // The search starts at the second character, so a keyword that opens the name does not count:
  // "TIMER_SMALL" has the layout SMALL, "SMALL_TIMER" has not.
  const size_t at = name.find(keyword, 1);
  return at != std::string::npos;
}

void VuzoWeeklyTimer::SetField(const char* child, const std::string& text, bool rtl) {
  const auto field = LabelField(ChildByName(child));
  if (!field) return;
  if (rtl)
    syscode::Util::SetText(*field, text);
  else
    field->SetText(text);
}

void VuzoWeeklyTimer::SetIcon(const char* child, const char* label) {
  if (const auto icon = Child<rt::Clip>(child)) icon->GotoAndStop(label);
}

void VuzoWeeklyTimer::UpdateRLResetTime() {
  // Each tick calls this method again, so without the test every tick would add another timer.
  // Calling Start while it runs only redraws, with the values set by then.
  if (!rlresettimer_.Active()) {
    rlresettimer_ = rt::Loop::Current().Every(TICK_MS, rt::Bind(this, &VuzoWeeklyTimer::UpdateRLResetTime));
  }
  SetVisible(true);
  const int32_t elapsed = ElapsedSeconds(syscode::SysHost::Current().NowMs(), rlresettimeref);
  // Once the moment has passed the countdown stays at zero until its owner gives a new one.
  const auto remaining = static_cast<int32_t>(static_cast<uint32_t>(rlresetremaining) - static_cast<uint32_t>(elapsed));
  // With 100 seconds given and 103 elapsed the difference is -3, which is drawn as zero; Split
  // would floor it to -1 day.
  const Parts parts = Split(std::max(remaining, 0));
  if (HasLayout("ONE") || HasLayout("BIG")) {
    if (HasLayout("BIG")) SetField("DAILYRESET", syscode::Lang::Get(TITLE_ID), true);
    SetField("DAILYTIME", HoursText(parts), true);
    SetField("DAILYRESETDAY", std::to_string(parts.days), true);
  }
  if (HasLayout("SMALL")) DrawSmall(parts);
}

// Shows the two largest units that matter, with icons to match: days and hours, below a day hours
// and minutes, below an hour minutes and seconds. The leading number is not padded, except for
// minutes: 5 hours 7 minutes read "5" and "07".
void VuzoWeeklyTimer::DrawSmall(const Parts& parts) {
  if (parts.days > 0) {
    SetField("LABEL1", std::to_string(parts.days), false);
    SetField("LABEL2", std::to_string(parts.hours), false);
    SetIcon("ICON1", "SUN");
    SetIcon("ICON2", "TIME");
  } else if (parts.hours > 0) {
    SetField("LABEL1", std::to_string(parts.hours), false);
    SetField("LABEL2", TwoDigits(parts.minutes), false);
    SetIcon("ICON1", "TIME");
    SetIcon("ICON2", "MINUTE");
  } else {
    SetField("LABEL1", TwoDigits(parts.minutes), false);
    SetField("LABEL2", TwoDigits(parts.seconds), false);
    SetIcon("ICON1", "MINUTE");
    SetIcon("ICON2", "SECOND");
  }
}

}  // namespace uibase
