// A sound read from an MP3 file: its length, its comment tag and, when it is to be heard, its
// samples already at the output's rate, so that playing it costs no decoding. A sound of fewer
// channels than the output (every one of the game's is mono) keeps its own: the mixer spreads
// them over the output's as it plays, so that the sound is held once, in half the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

/// The sample layout that a sound is converted to: signed 16-bit, interleaved channels.
struct PcmFormat {
  int rate = 44100;
  int channels = 2;
  size_t FrameBytes() const { return size_t(channels) * sizeof(int16_t); }
  bool operator==(const PcmFormat&) const = default;
};

/// What a sound file may be. The limits keep a damaged or hostile file from taking memory
/// without bound.
struct SoundLimits {
  size_t max_bytes = 8 << 20;
  double max_seconds = 300;
};

class Sound {
 public:
  /// Reads MP3 bytes. With a format, keeps the samples converted to its rate, in its channels or
  /// in the sound's own where it has fewer; without one (no device to play on), keeps only the
  /// length and the tags. Throws std::runtime_error naming `source` for data that is damaged,
  /// truncated, not an MP3, or beyond the limits.
  static std::shared_ptr<const Sound> Decode(std::span<const uint8_t> bytes, const std::string& source,
                                             const PcmFormat* format, const SoundLimits& limits = {});

  const std::string& Source() const { return source_; }
  /// The duration of one play-through, in milliseconds.
  double LengthMs() const { return length_ms_; }
  /// The file's comment tag (the ID3v2 comment, else the ID3v1 one); empty when it has none.
  const std::string& Comment() const { return comment_; }

  /// The samples in `Format()`; empty when `Decode` was given no format.
  std::span<const uint8_t> Samples() const { return samples_; }
  /// The rate of the format given to `Decode`, and the channels the samples are kept in.
  const PcmFormat& Format() const { return format_; }
  /// Whether an output of `output`'s format can play the samples: its rate, and its channels or
  /// one channel.
  bool PlaysOn(const PcmFormat& output) const;
  /// The samples from `offset_frames` on in `output`'s channels, a mono sound's on each of them;
  /// empty past the end or when `PlaysOn` is false.
  std::vector<uint8_t> SamplesFor(const PcmFormat& output, size_t offset_frames) const;

 private:
  Sound() = default;
  std::string source_;
  double length_ms_ = 0;
  std::string comment_;
  std::vector<uint8_t> samples_;
  PcmFormat format_;
};

}  // namespace rt
