// A firework over a clip of the village: bursts of coloured flares that throw off sparks, drawn
// with fading, blurred trails into one bitmap of 200 by 200 pixels that hangs over the target,
// the target's point in the middle of its width and three quarters down. It ends by itself at
// the end of a frame in which no spark is alive, or when its owner destroys it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/display/Sprite.h"
#include "runtime/loop/Signal.h"
#include "villagemap/Particle3D.h"

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObject;
}  // namespace rt

namespace villagemap {

class Fireworks : public rt::Sprite {
 public:
  static constexpr int DISPLAY_SIZE = 200;
  static constexpr int FIRST_WAIT = 100;
  static constexpr int MIN_WAIT = 10;
  static constexpr int MAX_WAIT = 130;
  static constexpr int MAX_SPARKS_AT_NEW_FIREWORK = 500;
  static constexpr int MAX_FLARES = 30;
  static constexpr int SPARKS_PER_FLARE = 2;
  static constexpr double GRAVITY = 0.03;
  static constexpr double MAX_DRAG = 0.6;
  static constexpr double TOP_MARGIN = 6;
  static constexpr double TRAIL_FADE = 0.87;
  static constexpr int TRAIL_BLUR = 4;
  static const std::array<uint32_t, 16> COLORS;

  /// Uniform numbers in [0, 1); the loop's random source by default.
  using RandomSource = std::function<double()>;

  /// The effect over `target` with `bursts` bursts, placed over it when `place`, running from
  /// the next frame on, one step a frame.
  static std::shared_ptr<Fireworks> Create(const std::shared_ptr<rt::DisplayObject>& target, int bursts = 3,
                                           bool place = true, RandomSource random = {});
  /// The effect, not yet running; Create makes it run.
  Fireworks(const std::shared_ptr<rt::DisplayObject>& target, int bursts, bool place, RandomSource random);
  ~Fireworks() override;

  /// One frame of the effect.
  void Step();
  /// Stops and takes the effect off the display; a second call does nothing.
  void destroyMe();

  bool Destroyed() const { return destroyed_; }
  int BurstsStarted() const { return actNumber_; }
  const Particle3DList& Flares() const { return flares_; }
  const Particle3DList& Sparks() const { return sparks_; }
  const rt::BitmapData& Picture() const { return *bitmap_; }

 private:
  void StartBurst();
  void MoveFlares();
  void MoveSparks();
  void FadeAndBlur();
  bool Outside(const Particle3D& p) const;

  RandomSource random_;
  Particle3DList flares_;
  Particle3DList sparks_;
  std::shared_ptr<rt::BitmapData> bitmap_;
  std::shared_ptr<rt::Bitmap> holder_;
  int maxNumber_ = 3;
  int actNumber_ = 0;
  int count_ = 0;
  int waitCount_ = FIRST_WAIT;
  uint32_t color_ = 0xFFFFFF;
  double originX_ = 0, originY_ = 0;
  bool destroyed_ = false;
  /// Disconnected by destroyMe, never by the destructor (see VillageMap).
  rt::Connection frame_;
};

}  // namespace villagemap
