// Keeps the live tweens and moves them on each frame event of the current loop. Its own time
// is the loop's clock less the time spent paused, so that pausing all tweens and delayed calls
// stops them where they stand.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/loop/Signal.h"

namespace rt {

class Tween;

class TweenEngine {
 public:
  static TweenEngine& Instance();

  /// Takes a new tween into the running set. The first tween under a new loop hooks the engine
  /// to that loop's frame event and drops what was left from an earlier loop.
  void Add(std::shared_ptr<Tween> tween);
  /// Milliseconds of tween time: the loop's clock while not paused.
  double NowMs() const;
  void Pause();
  void Resume();
  bool Paused() const { return paused_; }

  /// The live tweens in the order they were made; the copy may be walked while tweens change.
  std::vector<std::shared_ptr<Tween>> Live() const;
  /// Every tween held, ended ones included; do not keep the reference across a callback.
  const std::vector<std::shared_ptr<Tween>>& All() const { return tweens_; }
  /// Drops tweens that have ended; safe at any time.
  void Compact();

  /// One frame: every live tween moves to the present time, in the order they were made.
  /// Tweens made during the frame wait for the next.
  void Tick();

 private:
  TweenEngine() = default;
  void AttachToCurrentLoop();
  /// Drops the callbacks of tweens that have ended, and the engine's hold on them.
  static void LetGo(const std::vector<std::shared_ptr<Tween>>& tweens);

  std::vector<std::shared_ptr<Tween>> tweens_;
  std::vector<std::shared_ptr<Tween>> ended_;  // taken out, callbacks still to let go
  std::weak_ptr<void> loop_life_;
  ScopedConnection frame_;
  double base_ms_ = 0;    // tween time at `since_ms_`
  int64_t since_ms_ = 0;  // loop time when tween time last resumed
  bool paused_ = false;
  bool ticking_ = false;
};

}  // namespace rt
