// Deferred work for the stand-in's handlers, which own no thread and no timer of their own: the
// program runs them on its event loop, a test on its own.
#pragma once

#include <cstdint>
#include <functional>

namespace standin {

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  /// Runs `fn` once, `delay_ms` from now, on the thread that runs the handlers.
  virtual void After(int64_t delay_ms, std::function<void()> fn) = 0;
};

}  // namespace standin
