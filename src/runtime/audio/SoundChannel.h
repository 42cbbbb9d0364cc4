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
  struct Spread;
  /// The mixer's effect that writes the spread samples into the buffer of the channel's chunk.
  static void MixSpread(int mixer_channel, void* stream, int bytes, void* spread);

  AudioDevice* device_;  // null once the device has closed
  std::shared_ptr<const Sound> sound_;
  double volume_;
  std::function<void()> on_end_;
  bool playing_ = true;
  int mixer_channel_ = -1;
  uint32_t finishes_seen_ = 0;  // the mixer channel's count of finished plays when this one began
  double ends_ms_ = 0;          // when the last play should end, on the loop's clock
  Mix_Chunk* chunk_ = nullptr;
  /// For a sound that keeps fewer channels than the output: where the mixer has reached in the
  /// samples spread over the output's channels, which are written into its buffers as it mixes
  /// them rather than copied whole for the play. Touched by the mixer's thread while it plays.
  struct Spread {
    const uint8_t* samples = nullptr;  ///< the sound's own (one channel), from the start offset on
    size_t frames = 0;                 ///< of one play-through
    int channels = 0;                  ///< the output's
    size_t at = 0;                     ///< the output's samples mixed so far in this play-through
  };
  std::unique_ptr<Spread> spread_;
  Timer end_timer_;
};

}  // namespace rt
