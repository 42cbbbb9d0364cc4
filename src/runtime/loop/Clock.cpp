/*
 * Measures elapsed time on the steady clock and dates on the system clock, which can jump when
 * reset.
 */
#include "runtime/loop/Clock.h"

#include <chrono>

namespace rt {

namespace {
int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The reading at construction becomes zero for `NowMs`.
RealClock::RealClock() : start_(SteadyMs()) {}

int64_t RealClock::NowMs() const { return SteadyMs() - start_; }

int64_t RealClock::EpochMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rt
