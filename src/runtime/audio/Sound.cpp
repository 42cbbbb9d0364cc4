/*
 * Turns MP3 bytes into a finished sound in one pass: each decoded block is counted against the
 * length limit and, when a format is given, pushed through an SDL audio stream into the sample
 * buffer. Without a format the same decoding still runs, so damage is found and the length is
 * exact, but no samples are kept. Playback later asks whether an output fits those samples and can
 * have them copied from a given frame on, with mono repeated on each channel.
 */
#include "runtime/audio/Sound.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "runtime/audio/Mp3Decoder.h"

namespace rt {

namespace {

// Converts blocks of decoded samples into the device's format as they come.
class Converter {
 public:
  Converter(const Mp3Decoder& decoder, const PcmFormat& to, const std::string& source)
      : stream_(SDL_NewAudioStream(AUDIO_S16SYS, Uint8(decoder.Channels()), decoder.Rate(), AUDIO_S16SYS,
                                   Uint8(to.channels), to.rate)),
        from_rate_(decoder.Rate()),
        from_channels_(decoder.Channels()),
        to_(to),
        source_(source) {
    // A throw here skips the destructor, which is harmless as there is no stream to free.
    if (!stream_) throw std::runtime_error(source + ": cannot convert its samples: " + SDL_GetError());
  }
  ~Converter() { SDL_FreeAudioStream(stream_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Counts the frames that went in, because `Finish` derives the final length from them. A block
  // of 2304 samples in stereo is 1152 frames.
  void Put(std::span<const int16_t> block, std::vector<uint8_t>& out) {
    if (SDL_AudioStreamPut(stream_, block.data(), int(block.size_bytes())) != 0) Failed();
    in_frames_ += block.size() / size_t(from_channels_);
    Drain(out);
  }
  void Finish(std::vector<uint8_t>& out) {
    // The resampler keeps back the last few samples even when flushed: push silence through
    // behind the sound, then cut the output to the sound's own length.
    const std::vector<int16_t> silence(size_t(from_rate_ / PADDING_PER_SECOND) * size_t(from_channels_), 0);
    if (SDL_AudioStreamPut(stream_, silence.data(), int(silence.size() * sizeof(int16_t))) != 0) Failed();
    if (SDL_AudioStreamFlush(stream_) != 0) Failed();
    Drain(out);
    // Adding 0.5 rounds to the nearest frame: 1000 frames at 48000 Hz become 918.75 at 44100 Hz,
    // kept as 919. The silence is not in `in_frames_`, so the cut removes it.
    const auto frames = static_cast<size_t>(double(in_frames_) * to_.rate / from_rate_ + 0.5);
    out.resize(std::min(out.size(), frames * to_.FrameBytes()));
  }

 private:
  // Appends whatever the stream has ready. The buffer first grows by the amount announced and then
  // shrinks to what was really delivered; a delivery of nothing ends the loop, which could
  // otherwise repeat without progress.
  void Drain(std::vector<uint8_t>& out) {
    for (int available; (available = SDL_AudioStreamAvailable(stream_)) > 0;) {
      const size_t at = out.size();
      out.resize(at + size_t(available));
      const int got = SDL_AudioStreamGet(stream_, out.data() + at, available);
      if (got < 0) Failed();
      out.resize(at + size_t(got));
      if (got == 0) break;
    }
  }
  [[noreturn]] void Failed() const {
    throw std::runtime_error(source_ + ": cannot convert its samples: " + SDL_GetError());
  }

  static constexpr int PADDING_PER_SECOND = 10;  // a tenth of a second of silence

  SDL_AudioStream* stream_;
  int from_rate_;
  int from_channels_;
  PcmFormat to_;
  size_t in_frames_ = 0;
  std::string source_;
};

}  // namespace

std::shared_ptr<const Sound> Sound::Decode(std::span<const uint8_t> bytes, const std::string& source,
                                           const PcmFormat* format, const SoundLimits& limits) {
  // Checked before the decoder is created, so an oversized file costs no decoding. A file of
  // exactly the limit passes.
  if (bytes.size() > limits.max_bytes) {
    throw std::runtime_error(source + ": the sound file is too large (" + std::to_string(bytes.size()) +
                             " bytes, at most " + std::to_string(limits.max_bytes) + ")");
  }
  Mp3Decoder decoder(bytes, source);
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<Sound> sound(new Sound());
  sound->source_ = source;
  std::unique_ptr<Converter> converter;
  if (format) {
    // The smaller channel count wins: a mono sound stays mono for a stereo output, while a stereo
    // sound is mixed down for a mono one.
    sound->format_ = {format->rate, std::min(format->channels, decoder.Channels())};
    converter = std::make_unique<Converter>(decoder, sound->format_, source);
  }
  const auto max_frames = static_cast<uint64_t>(limits.max_seconds * decoder.Rate());
  uint64_t frames = 0;
  for (auto block = decoder.Next(); !block.empty(); block = decoder.Next()) {
    frames += block.size() / size_t(decoder.Channels());
    // Tested before the block is converted, so the stored samples stay bounded however long the
    // stream runs. At 44100 Hz, 300 seconds allow 13230000 frames.
    if (frames > max_frames) {
      throw std::runtime_error(source + ": the sound is longer than " + std::to_string(int(limits.max_seconds)) +
                               " seconds");
    }
    if (converter) converter->Put(block, sound->samples_);
  }
  if (converter) {
    converter->Finish(sound->samples_);
    // The samples grew by doubling as they came; the sound is kept for the whole run.
    sound->samples_.shrink_to_fit();
  }
  // Taken from the decoded frames at the decoder's own rate, so the length is the same with and
  // without a format.
  sound->length_ms_ = 1000.0 * double(frames) / decoder.Rate();
  sound->comment_ = decoder.Comment();
  return sound;
}

// The rate must match exactly, since nothing is resampled after `Decode`. A sound without samples
// plays on no output.
bool Sound::PlaysOn(const PcmFormat& output) const {
  return !samples_.empty() && format_.rate == output.rate &&
         (format_.channels == output.channels || format_.channels == 1);
}

std::vector<uint8_t> Sound::SamplesFor(const PcmFormat& output, size_t offset_frames) const {
  const size_t frames = samples_.size() / format_.FrameBytes();
  if (!PlaysOn(output) || offset_frames >= frames) return {};
  const auto from = Samples().subspan(offset_frames * format_.FrameBytes());
  if (format_.channels == output.channels) return {from.begin(), from.end()};
  // A mono sound is heard the same on every channel of the output.
  std::vector<uint8_t> out((frames - offset_frames) * output.FrameBytes());
  uint8_t* to = out.data();
  for (size_t at = 0; at < from.size(); at += sizeof(int16_t)) {
    for (int channel = 0; channel < output.channels; ++channel, to += sizeof(int16_t))
      std::memcpy(to, from.data() + at, sizeof(int16_t));
  }
  return out;
}

}  // namespace rt
