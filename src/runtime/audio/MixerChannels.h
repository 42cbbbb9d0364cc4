// What the mixer's own thread tells the loop: for each mixer channel, how many plays have
// finished on it. The loop compares with the count it saw when a play began, so a finish is
// never taken for the wrong play, and nothing but this counter is touched off the loop.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace rt {

class MixerChannels {
 public:
  static constexpr int MAX = 64;

  /// Called by the mixer, on its own thread or inside a halt, when a channel finishes.
  static void OnFinished(int channel) {
    if (channel >= 0 && channel < MAX) counts_[size_t(channel)].fetch_add(1, std::memory_order_release);
  }
  static uint32_t Finished(int channel) { return counts_[size_t(channel)].load(std::memory_order_acquire); }
  static void Reset() {
    for (auto& count : counts_) count.store(0);
  }

 private:
  static inline std::array<std::atomic<uint32_t>, MAX> counts_{};
};

}  // namespace rt
