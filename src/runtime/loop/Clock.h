// The one source of time of the program: milliseconds since start for timing, and wall-clock
// milliseconds since the Unix epoch for dates. Tests and the driver use the virtual clock, on
// which minutes of play pass in a moment and repeat exactly.
#pragma once

#include <cstdint>

namespace rt {

class Clock {
 public:
  virtual ~Clock() = default;
  /// Milliseconds since the clock started; never goes backwards.
  virtual int64_t NowMs() const = 0;
  /// Wall-clock milliseconds since 1970-01-01 UTC.
  virtual int64_t EpochMs() const = 0;
  /// True for a clock that moves only when told to.
  virtual bool IsVirtual() const = 0;
};

/// The machine's clocks.
class RealClock final : public Clock {
 public:
  RealClock();
  int64_t NowMs() const override;
  int64_t EpochMs() const override;
  bool IsVirtual() const override { return false; }

 private:
  int64_t start_;
};

/// A clock that stands still until `Advance` moves it.
class VirtualClock final : public Clock {
 public:
  /// Starts at 0 ms, on the given wall-clock date (default 2026-06-01 12:00 UTC).
  explicit VirtualClock(int64_t epoch_at_start_ms = DEFAULT_EPOCH_MS) : epoch_(epoch_at_start_ms) {}
  int64_t NowMs() const override { return now_; }
  int64_t EpochMs() const override { return epoch_ + now_; }
  bool IsVirtual() const override { return true; }
  void Advance(int64_t ms) { now_ += ms > 0 ? ms : 0; }

  static constexpr int64_t DEFAULT_EPOCH_MS = 1780315200000;

 private:
  int64_t now_ = 0;
  int64_t epoch_;
};

}  // namespace rt
