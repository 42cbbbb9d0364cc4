/*
 * Gives queued calls their due times and runs those that are due from a repeating tick, which ends
 * itself and reports through `onReady` once the queue is empty.
 */
#include "lobby/MyTimer.h"

#include <cmath>

namespace lobby {

int64_t MyTimer::WallClockMs() { return rt::Loop::Current().GetClock().EpochMs(); }

void MyTimer::AddFunction(double seconds, std::function<void()> function) {
  queue_.push_back(Call{static_cast<int64_t>(std::llround(seconds * 1000)), 0, std::move(function), false});
}

void MyTimer::Start() {
  const int64_t now = WallClockMs();
  for (Call& call : queue_) {
    if (call.runs) continue;
    call.endt = now + call.time;
    call.runs = true;
  }
  timer_ = rt::Loop::Current().Every(TICK_MS, rt::Bind(this, &MyTimer::Tick));
  running_ = true;
}

void MyTimer::Stop() {
  if (!running_) return;
  timer_ = rt::Timer();
  running_ = false;
}

void MyTimer::Tick() {
  const int64_t now = WallClockMs();
  for (size_t i = 0; i < queue_.size();) {
    if (!queue_[i].runs || queue_[i].endt > now) {
      ++i;
      continue;
    }
    // The entry is erased before its function runs, so a call that appends another to the queue
    // does not upset the index.
    std::function<void()> func = std::move(queue_[i].func);
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
    if (func) func();
  }
  if (!queue_.empty()) return;
  timer_ = rt::Timer();
  running_ = false;
  if (onReady) onReady();
}

}  // namespace lobby
