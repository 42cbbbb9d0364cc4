// The sound output of the program: loads sounds, plays them on channels with a volume, a start
// offset and a number of plays, and sends each channel's end event through the loop. Without
// an output device everything still succeeds and the end events come at each sound's length
// on the loop's clock; the same holds on a virtual clock, so that a run repeats exactly. An
// open output wakes its thread at every buffer, silent or not, so the output rests (closes)
// once nothing has played for a few seconds and opens again at the next sound.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"

namespace rt {

struct AudioOptions {
  /// False keeps the program silent even where a device exists (tools, the driver).
  bool open_output = true;
  PcmFormat format;
  int buffer_frames = 1024;
  SoundLimits limits;
};

/// How one sound is played.
struct PlayOptions {
  /// Where the sound starts, in seconds; every further play-through starts there too.
  double start_seconds = 0;
  /// How many times the sound plays through: at least once, at most INT_MAX times.
  int64_t plays = 1;
  double volume = 1;
  /// Called on the loop once the sound has played through; never after a stop. Bind it to its
  /// owner (see Callback.h).
  std::function<void()> on_end;
};

class AudioDevice : private LoopSource {
 public:
  /// Opens the output when asked and one exists. Only one device exists at a time.
  explicit AudioDevice(Loop& loop, const AudioOptions& options = {});
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The device of the program. Calling it before a device exists is a programming error.
  static AudioDevice& Current();
  static bool HasCurrent();

  /// True when sounds are heard.
  bool HasOutput() const { return output_; }
  /// True while the output is closed for want of anything to play; the next sound opens it.
  bool Resting() const { return resting_; }
  /// True when end events follow the output itself rather than the loop's clock.
  bool EndsFollowOutput() const { return output_ && !loop_.GetClock().IsVirtual(); }

  /// Reads MP3 bytes for playing here. Throws std::runtime_error naming `source` for bad data.
  std::shared_ptr<const Sound> Load(std::span<const uint8_t> bytes, const std::string& source) const;
  /// Starts a sound. The device keeps the channel until it ends or is stopped, so the caller
  /// may drop the handle. Null only when the mixer refuses (every channel busy); `on_end` is
  /// then not called.
  std::shared_ptr<SoundChannel> Play(const std::shared_ptr<const Sound>& sound, PlayOptions options = {});
  /// Stops every channel at once; no end event comes for any of them.
  void StopAll();
  size_t PlayingCount() const { return channels_.size(); }
  /// Called at each sound started, with whether it reaches the output (false without one, or
  /// for a sound read while there was none).
  Connection OnPlay(std::function<void(const Sound&, bool audible)> fn) { return played_.Add(std::move(fn)); }

  /// The volume of all output, 0 to 1.
  double MasterVolume() const { return master_volume_; }
  void SetMasterVolume(double volume);

 private:
  friend class SoundChannel;
  void OpenOutput(const AudioOptions& options);
  bool OpenMixer();
  /// Rests the output a while after the last sound in the mixer has gone.
  void RestWhenSilent();
  /// True while any channel is playing in the mixer.
  bool InMixer() const;
  void Rest();
  void Wake();
  bool StartMixer(SoundChannel& channel, size_t offset_frames, int64_t plays);
  int FreeMixerChannel();
  void Forget(const SoundChannel& channel);
  void Finish(const std::shared_ptr<SoundChannel>& channel);
  void Poll() override;
  /// Only a sound in the mixer can end unseen; with none the device asks for no turns.
  int64_t MaxSleepMs() const override;

  Loop& loop_;
  PcmFormat format_;
  SoundLimits limits_;
  int buffer_frames_ = 0;
  bool output_ = false;
  bool resting_ = false;
  Timer rest_timer_;
  /// Closing an output waits for its thread, longer than a frame: it is done on a thread of its
  /// own, and opening again waits for it.
  std::future<void> closing_;
  int mixer_channels_ = 0;
  double master_volume_ = 1;
  std::vector<std::shared_ptr<SoundChannel>> channels_;
  Signal<const Sound&, bool> played_;
};

}  // namespace rt
