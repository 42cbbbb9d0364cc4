// A small queue of delayed calls driven by one repeating tick of 50 ms. Calls are added unarmed,
// `Start` arms them against the wall clock, and `running` tells whether anything is still
// pending; the lobby's flood block is one. Calls are tied to their owners by `rt::Bind`, so a
// call whose owner has gone does nothing when it falls due.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"

namespace lobby {

class MyTimer : public rt::Owner {
 public:
  static constexpr int64_t TICK_MS = 50;

  /// Called without arguments each time the queue has emptied.
  std::function<void()> onReady;

  /// True from `Start` until the queue has emptied or `Stop`.
  bool running() const { return running_; }
  /// The calls still queued, armed or not.
  size_t Pending() const { return queue_.size(); }

  /// Appends an unarmed call, due `seconds` after the next `Start`.
  void AddFunction(double seconds, std::function<void()> function);
  /// The same for a call on an owner, which `rt::Bind` ties to it.
  template <class Owner, class Method>
  void AddMethod(double seconds, Owner* instance, Method method) {
    AddFunction(seconds, rt::Bind(instance, method));
  }
  /// Arms every unarmed call from now on; calls armed earlier keep their due times.
  void Start();
  /// Stops the tick; the queue stays, and a later `Start` resumes it.
  void Stop();

 private:
  struct Call {
    int64_t time = 0;  ///< the delay in milliseconds
    int64_t endt = 0;  ///< wall-clock milliseconds when due; 0 until armed
    std::function<void()> func;
    bool runs = false;
  };

  void Tick();
  static int64_t WallClockMs();

  std::deque<Call> queue_;
  rt::Timer timer_;
  bool running_ = false;
};

}  // namespace lobby
