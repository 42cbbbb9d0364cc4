/*
 * Plays a short film whose progress is counted in timer ticks: Prepare starts the timer, Tick
 * moves the bar and closes the window at the end, and AfterClose reports through the callback
 * whether the film was watched out.
 */
#include "reward/SimulatedVideo.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace reward {

using syscode::Imitation;
using syscode::Lang;

static const syscode::WinRegistration<SimulatedVideo> SIMULATED_VIDEO(SimulatedVideo::SYMBOL);

void SimulatedVideo::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  properties_ = properties;
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, [this] { syscode::WinMgr::CloseWindow(this); }));
  if (auto film = std::dynamic_pointer_cast<rt::Clip>(ChildByName("FILM"))) film->Play();
  // Draws the bar and countdown at once instead of after the first 100 ms; this call already
  // counts as one tick.
  Tick();
  timer_ = rt::Loop::Current().Every(100, rt::Bind(this, &SimulatedVideo::Tick));
}

void SimulatedVideo::Tick() {
  played_ += 0.1;
  const double p = std::min(1.0, played_ / FILM_SECONDS);
  if (auto bar = std::dynamic_pointer_cast<rt::Container>(ChildByName("PROGRESS")))
    if (auto strip = bar->ChildByName("STRIP")) {
      strip->SetScaleX(std::max(p, 0.01));
      Imitation::UpdateAll(bar.get());
    }
  // Rounded up, so 4.9 seconds left read as 5 and the closing text waits until nothing is left.
  const int left = int(std::ceil(FILM_SECONDS - played_));
  uibase::WriteLabel(*this, "COUNTDOWN",
                     left > 0 ? Lang::Get("video_ad_seconds_left", left) : Lang::Get("video_ad_done"));
  if (p >= 1 && !watched_) {
    // Set before closing, since AfterClose passes this flag on.
    watched_ = true;
    timer_.Cancel();
    syscode::WinMgr::CloseWindow(this);
  }
}

void SimulatedVideo::AfterClose() {
  timer_.Cancel();
  if (properties_ && properties_->callbackfunc) properties_->callbackfunc(rt::Value::MakeList({watched_}));
}

}  // namespace reward
