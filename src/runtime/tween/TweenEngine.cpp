#include "runtime/tween/TweenEngine.h"

#include <algorithm>
#include <utility>

#include "runtime/loop/Loop.h"
#include "runtime/tween/Tween.h"

namespace rt {

TweenEngine& TweenEngine::Instance() {
  static TweenEngine engine;
  return engine;
}

void TweenEngine::AttachToCurrentLoop() {
  Loop& loop = Loop::Current();
  auto life = loop.Life();
  const bool same = !loop_life_.owner_before(life) && !life.owner_before(loop_life_) && !loop_life_.expired();
  if (same) return;
  // Whatever an earlier loop left behind belongs to a run that is over.
  LetGo(std::exchange(tweens_, {}));
  LetGo(std::exchange(ended_, {}));
  loop_life_ = life;
  base_ms_ = 0;
  since_ms_ = loop.NowMs();
  paused_ = false;
  // The listener dies with the loop's frame event; so do the tweens of that loop, before the
  // objects their callbacks hold outlive the program's other services.
  std::shared_ptr<void> loop_end(nullptr, [](void*) {
    LetGo(std::exchange(Instance().tweens_, {}));
    LetGo(std::exchange(Instance().ended_, {}));
  });
  frame_ = loop.AddFrameListener([this, loop_end] { Tick(); });
}

void TweenEngine::Add(std::shared_ptr<Tween> tween) {
  AttachToCurrentLoop();
  tweens_.push_back(std::move(tween));
}

double TweenEngine::NowMs() const {
  if (paused_ || loop_life_.expired() || !Loop::HasCurrent()) return base_ms_;
  return base_ms_ + static_cast<double>(Loop::Current().NowMs() - since_ms_);
}

void TweenEngine::Pause() {
  if (paused_) return;
  base_ms_ = NowMs();
  paused_ = true;
}

void TweenEngine::Resume() {
  if (!paused_) return;
  paused_ = false;
  if (Loop::HasCurrent()) since_ms_ = Loop::Current().NowMs();
}

std::vector<std::shared_ptr<Tween>> TweenEngine::Live() const {
  std::vector<std::shared_ptr<Tween>> live;
  if (loop_life_.expired()) return live;  // left from a loop that has ended
  live.reserve(tweens_.size());
  for (const auto& t : tweens_) {
    if (t->Active()) live.push_back(t);
  }
  return live;
}

void TweenEngine::Compact() {
  if (ticking_) return;
  for (const auto& t : tweens_) {
    if (!t->Active()) ended_.push_back(t);
  }
  std::erase_if(tweens_, [](const auto& t) { return !t->Active(); });
}

void TweenEngine::LetGo(const std::vector<std::shared_ptr<Tween>>& tweens) {
  for (const auto& t : tweens) t->DropCallbacks();
}

void TweenEngine::Tick() {
  // Between frames no callback of an ended tween can be running, so they are let go here: a
  // callback that holds its own tween's handle would otherwise keep it for ever.
  LetGo(std::exchange(ended_, {}));
  if (paused_ || tweens_.empty()) return;
  const double now = NowMs();
  ticking_ = true;
  const auto snapshot = tweens_;
  Loop& loop = Loop::Current();
  // A callback that throws is reported and spoils nothing but its own tween's frame.
  for (const auto& tween : snapshot) {
    if (tween->Active()) loop.Protect([&] { tween->Advance(now); });
  }
  ticking_ = false;
  Compact();
}

}  // namespace rt
