#include "runtime/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <future>
#include <stdexcept>

#include "runtime/audio/MixerChannels.h"

namespace rt {

namespace {

constexpr int INITIAL_MIXER_CHANNELS = 16;
/// How often the loop looks for sounds that the mixer has finished, while any plays there.
constexpr int64_t MIXING_SLEEP_MS = 10;
constexpr int64_t IDLE_SLEEP_MS = 1000;
/// How long the output stays open with nothing in the mixer.
constexpr int64_t REST_AFTER_MS = 5000;
AudioDevice* current = nullptr;

// Callers pass on numbers read from files; one that is not a number counts as `fallback`.
double Finite(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

AudioDevice::AudioDevice(Loop& loop, const AudioOptions& options)
    : loop_(loop), format_(options.format), limits_(options.limits) {
  if (current) throw std::logic_error("a second audio device was opened while one exists");
  current = this;
  if (options.open_output) OpenOutput(options);
  if (EndsFollowOutput()) loop_.AddSource(this);
}

AudioDevice::~AudioDevice() {
  loop_.RemoveSource(this);
  const auto held = channels_;
  StopAll();
  rest_timer_.Cancel();
  for (const auto& channel : held) channel->device_ = nullptr;
  if (closing_.valid()) closing_.get();
  if (output_) {
    if (!resting_) {
      Mix_ChannelFinished(nullptr);
      Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  current = nullptr;
}

AudioDevice& AudioDevice::Current() {
  if (!current) throw std::logic_error("no audio device exists");
  return *current;
}

bool AudioDevice::HasCurrent() { return current != nullptr; }

void AudioDevice::OpenOutput(const AudioOptions& options) {
  // No device is no error: the program then plays silently, and says so once.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "no sound output (%s): playing silently\n", SDL_GetError());
    return;
  }
  buffer_frames_ = options.buffer_frames;
  if (!OpenMixer()) {
    std::fprintf(stderr, "no sound output (%s): playing silently\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  output_ = true;
  RestWhenSilent();
}

bool AudioDevice::OpenMixer() {
  if (Mix_OpenAudioDevice(format_.rate, AUDIO_S16SYS, format_.channels, buffer_frames_, nullptr, 0) != 0) return false;
  mixer_channels_ = Mix_AllocateChannels(INITIAL_MIXER_CHANNELS);
  MixerChannels::Reset();
  Mix_ChannelFinished(MixerChannels::OnFinished);
  return true;
}

bool AudioDevice::InMixer() const {
  return std::any_of(channels_.begin(), channels_.end(), [](const auto& c) { return c->mixer_channel_ >= 0; });
}

void AudioDevice::RestWhenSilent() {
  if (!output_ || resting_) return;
  if (InMixer()) {
    rest_timer_.Cancel();
    return;
  }
  if (!rest_timer_.Active()) rest_timer_ = loop_.After(REST_AFTER_MS, [this] { Rest(); });
}

void AudioDevice::Rest() {
  if (resting_ || InMixer()) return;
  Mix_ChannelFinished(nullptr);
  closing_ = std::async(std::launch::async, [] { Mix_CloseAudio(); });
  mixer_channels_ = 0;
  resting_ = true;
}

void AudioDevice::Wake() {
  if (!resting_) return;
  if (closing_.valid()) closing_.get();
  if (!OpenMixer()) return;  // the sound plays silently; the next one tries again
  resting_ = false;
}

std::shared_ptr<const Sound> AudioDevice::Load(std::span<const uint8_t> bytes, const std::string& source) const {
  return Sound::Decode(bytes, source, output_ ? &format_ : nullptr, limits_);
}

std::shared_ptr<SoundChannel> AudioDevice::Play(const std::shared_ptr<const Sound>& sound, PlayOptions options) {
  if (!sound) throw std::invalid_argument("AudioDevice::Play needs a sound");
  const double start_ms = std::clamp(Finite(options.start_seconds, 0) * 1000, 0.0, sound->LengthMs());
  const int64_t plays = std::clamp<int64_t>(options.plays, 1, INT_MAX);  // the mixer counts in int
  std::shared_ptr<SoundChannel> channel(
      new SoundChannel(*this, sound, Finite(options.volume, 0), std::move(options.on_end)));
  const size_t frames = sound->Samples().size() / sound->Format().FrameBytes();
  const size_t offset = std::min(frames, static_cast<size_t>(std::llround(start_ms * sound->Format().rate / 1000)));
  // A sound read while there was no output (or for another rate) plays silently.
  bool audible = output_ && sound->PlaysOn(format_) && offset < frames;
  if (audible) Wake();
  audible = audible && !resting_;
  if (audible && !StartMixer(*channel, offset, plays)) return nullptr;
  const double remaining_ms = (sound->LengthMs() - start_ms) * double(plays);
  channel->ends_ms_ = double(loop_.NowMs()) + remaining_ms;
  if (!audible || !EndsFollowOutput()) {
    channel->end_timer_ =
        loop_.After(static_cast<int64_t>(std::ceil(remaining_ms)), Bind(channel.get(), &SoundChannel::OnEnd));
  }
  channels_.push_back(channel);
  RestWhenSilent();
  played_.Emit(*sound, audible);
  return channel;
}

bool AudioDevice::StartMixer(SoundChannel& channel, size_t offset_frames, int64_t plays) {
  const int mixer = FreeMixerChannel();
  if (mixer < 0) return false;
  const Sound& sound = *channel.sound_;
  std::span<const uint8_t> samples = sound.Samples().subspan(offset_frames * sound.Format().FrameBytes());
  if (samples.size() > UINT32_MAX) samples = samples.first(UINT32_MAX / 4 * 4);
  int64_t loops = plays - 1;
  if (!(sound.Format() == format_)) {
    // A sound of fewer channels (one) is spread over the output's as the mixer takes it in. The
    // chunk holds the sound's own samples and plays once for each of the output's channels, as
    // long as the spread play; the effect writes the spread samples over what it reads.
    channel.spread_ = std::make_unique<SoundChannel::Spread>(SoundChannel::Spread{
        .samples = samples.data(), .frames = samples.size() / sizeof(int16_t), .channels = format_.channels});
    loops = std::min<int64_t>(plays * format_.channels - 1, INT_MAX);
    if (Mix_RegisterEffect(mixer, &SoundChannel::MixSpread, nullptr, channel.spread_.get()) == 0) {
      channel.spread_.reset();
      return false;
    }
  }
  const auto refused = [&] {
    Mix_UnregisterAllEffects(mixer);
    channel.spread_.reset();
    return false;
  };
  // The chunk only points at the samples, which the channel keeps alive through its sound.
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(samples.data()), Uint32(samples.size()));
  if (!chunk) return refused();
  channel.finishes_seen_ = MixerChannels::Finished(mixer);
  if (Mix_PlayChannel(mixer, chunk, static_cast<int>(loops)) < 0) {
    Mix_FreeChunk(chunk);
    return refused();
  }
  channel.chunk_ = chunk;
  channel.mixer_channel_ = mixer;
  channel.ApplyVolume();
  return true;
}

int AudioDevice::FreeMixerChannel() {
  for (int i = 0; i < mixer_channels_; ++i) {
    if (!Mix_Playing(i)) {
      const bool ours =
          std::any_of(channels_.begin(), channels_.end(), [i](const auto& c) { return c->mixer_channel_ == i; });
      if (!ours) return i;
    }
  }
  if (mixer_channels_ >= MixerChannels::MAX) return -1;
  const int first_new = mixer_channels_;
  mixer_channels_ = Mix_AllocateChannels(std::min(mixer_channels_ * 2, MixerChannels::MAX));
  return first_new < mixer_channels_ ? first_new : -1;
}

void AudioDevice::StopAll() {
  for (const auto& channel : std::vector(channels_)) channel->Stop();
  if (output_ && !resting_) Mix_HaltChannel(-1);
}

void AudioDevice::SetMasterVolume(double volume) {
  master_volume_ = std::clamp(Finite(volume, 0), 0.0, 1.0);
  for (const auto& channel : channels_) channel->ApplyVolume();
}

void AudioDevice::Forget(const SoundChannel& channel) {
  std::erase_if(channels_, [&](const auto& c) { return c.get() == &channel; });
  RestWhenSilent();
}

void AudioDevice::Finish(const std::shared_ptr<SoundChannel>& channel) {
  auto on_end = std::move(channel->on_end_);
  channel->playing_ = false;
  channel->end_timer_.Cancel();
  channel->ReleaseMixer();
  Forget(*channel);
  if (on_end) loop_.Protect(on_end);
}

int64_t AudioDevice::MaxSleepMs() const {
  // The mixer tells of an end only when asked, so the loop looks often once a sound is near its
  // end; a long loop of music, far from it, needs no looking meanwhile.
  double sleep_ms = double(IDLE_SLEEP_MS);
  const double now = double(loop_.NowMs());
  for (const auto& channel : channels_) {
    if (channel->mixer_channel_ >= 0) sleep_ms = std::min(sleep_ms, channel->ends_ms_ - now);
  }
  return std::max(MIXING_SLEEP_MS, static_cast<int64_t>(sleep_ms));
}

void AudioDevice::Poll() {
  for (const auto& channel : std::vector(channels_)) {
    const int mixer = channel->mixer_channel_;
    if (mixer >= 0 && channel->playing_ && MixerChannels::Finished(mixer) != channel->finishes_seen_) {
      Finish(channel);
    }
  }
}

}  // namespace rt
