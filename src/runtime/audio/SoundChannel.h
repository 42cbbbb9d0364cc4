// One playing instance of a sound: its volume, its stop, and the end event that comes through
// the loop when it has played through. The device holds each channel while it plays; a
// caller's handle may outlive both the playback and the device, and then does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/audio/Sound.h"
#include "runtime/loop/Loop.h"

struct Mix_Chunk;

namespace rt {

class AudioDevice;

class SoundChannel : public std::enable_shared_from_this<SoundChannel> {
 public:
  ~SoundChannel();
  SoundChannel(const SoundChannel&) = delete;
  SoundChannel& operator=(const SoundChannel&) = delete;

  /// Stops the playback; its end event does not come. Stopping twice does nothing.
  void Stop();
  /// True from the start until it has played through or was stopped.
  bool Playing() const { return playing_; }
  /// The channel's own volume, 0 to 1; what is heard is this times the device's master volume.
  double Volume() const { return volume_; }
  void SetVolume(double volume);
  const std::shared_ptr<const Sound>& GetSound() const { return sound_; }
  /// The mixer channel it plays on; -1 without output and once it has ended.
  int MixerChannel() const { return mixer_channel_; }

 private:
  friend class AudioDevice;
  SoundChannel(AudioDevice& device, std::shared_ptr<const Sound> sound, double volume, std::function<void()> on_end);
  void ApplyVolume();
  void ReleaseMixer();
  void OnEnd();

  AudioDevice* device_;  // null once the device has closed
  std::shared_ptr<const Sound> sound_;
  double volume_;
  std::function<void()> on_end_;
  bool playing_ = true;
  int mixer_channel_ = -1;
  uint32_t finishes_seen_ = 0;  // the mixer channel's count of finished plays when this one began
  double ends_ms_ = 0;          // when the last play should end, on the loop's clock
  Mix_Chunk* chunk_ = nullptr;
  /// The samples spread over the output's channels, for a sound that keeps fewer; the chunk plays them.
  std::vector<uint8_t> spread_;
  Timer end_timer_;
};

}  // namespace rt
