#include "runtime/audio/SoundChannel.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/audio/AudioDevice.h"

namespace rt {

SoundChannel::SoundChannel(AudioDevice& device, std::shared_ptr<const Sound> sound, double volume,
                           std::function<void()> on_end)
    : device_(&device), sound_(std::move(sound)), volume_(std::clamp(volume, 0.0, 1.0)), on_end_(std::move(on_end)) {}

SoundChannel::~SoundChannel() { ReleaseMixer(); }

void SoundChannel::Stop() {
  if (!playing_) return;
  playing_ = false;
  on_end_ = nullptr;
  end_timer_.Cancel();
  ReleaseMixer();
  if (device_) device_->Forget(*this);  // may destroy this channel when the caller holds no handle
}

void SoundChannel::SetVolume(double volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0, 1.0) : 0;
  ApplyVolume();
}

void SoundChannel::ApplyVolume() {
  if (mixer_channel_ < 0 || !device_) return;
  Mix_Volume(mixer_channel_, static_cast<int>(std::lround(MIX_MAX_VOLUME * volume_ * device_->MasterVolume())));
}

void SoundChannel::ReleaseMixer() {
  if (mixer_channel_ >= 0) Mix_HaltChannel(mixer_channel_);
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
  mixer_channel_ = -1;
  spread_.reset();  // the halt has taken its effect off the mixer
}

void SoundChannel::MixSpread(int, void* stream, int bytes, void* spread) {
  // The buffer holds the chunk's bytes, the sound's own samples read as the output's: each
  // output sample takes the sound's sample of its frame instead, as a copy spread over the
  // channels would have held at that place.
  auto& s = *static_cast<Spread*>(spread);
  auto* out = static_cast<uint8_t*>(stream);
  const size_t per_play = s.frames * size_t(s.channels);
  const size_t count = size_t(std::max(bytes, 0)) / sizeof(int16_t);
  for (size_t i = 0; i < count; ++i, out += sizeof(int16_t)) {
    std::memcpy(out, s.samples + s.at / size_t(s.channels) * sizeof(int16_t), sizeof(int16_t));
    if (++s.at == per_play) s.at = 0;
  }
}

void SoundChannel::OnEnd() {
  if (playing_ && device_) device_->Finish(shared_from_this());
}

}  // namespace rt
