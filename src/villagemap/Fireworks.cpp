/*
 * Draws fireworks into one bitmap, frame by frame. Step may start a burst of flares, then moves
 * the flares, which are not drawn themselves but drop sparks, fades and blurs the old picture, and
 * draws the moved sparks on top. flares_ and sparks_ hold the live particles, and the effect
 * removes itself in the first frame that ends without a spark. Create is the way to make one,
 * since the constructor attaches no frame listener and the effect would stand still.
 */
#include "villagemap/Fireworks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Event.h"
#include "runtime/display/Filter.h"
#include "runtime/loop/Loop.h"
#include "syscode/imitation/Imitation.h"

namespace villagemap {

const std::array<uint32_t, 16> Fireworks::COLORS = {0x68FF04, 0xEFE26D, 0xFC4E50, 0xFFFAE7, 0xFFFFFF, 0xFFC100,
                                                    0xE02222, 0xFFA200, 0xFF0000, 0x8AAAFD, 0x3473E5, 0xC157B7,
                                                    0x9B3C8A, 0xF9DC98, 0xDC9C45, 0xEE9338};

namespace {

constexpr double FLARE_DRAG = 0.05;
constexpr double SPARK_DRAG = 0.2;
constexpr double FLARE_JITTER = 0.05;
constexpr double SPARK_JITTER = 0.07;
constexpr double SPARK_START_SPEED = 0.2;

uint32_t AlphaOf(uint32_t argb) { return argb >> 24; }

}  // namespace

Fireworks::Fireworks(const std::shared_ptr<rt::DisplayObject>& target, int bursts, bool place, RandomSource random)
    : random_(std::move(random)), maxNumber_(bursts) {
  if (!random_) random_ = [] { return rt::Loop::HasCurrent() ? rt::Loop::Current().GetRandom().NextDouble() : 0.5; };
  // One short of the wait, so the first Step can already start a burst.
  count_ = waitCount_ - 1;
  bitmap_ = std::make_shared<rt::BitmapData>(DISPLAY_SIZE, DISPLAY_SIZE, true, 0);
  holder_ = rt::Make<rt::Bitmap>(bitmap_);
  // Each channel gains half the alpha and the alpha grows by 0.6: brighter, whiter sparks.
  holder_->SetFilters(
      {rt::Filter::ColorMatrixOf({1, 0, 0, 0.5, 0, 0, 1, 0, 0.5, 0, 0, 0, 1, 0.5, 0, 0, 0, 0, 1.6, 0})});
  const double s = target ? target->ScaleX() : 1;
  SetScaleX(s);
  SetScaleY(s);
  if (place && target) {
    // Centres the picture on the target's x and puts the target's y three quarters of the way
    // down, which leaves most of the room above it.
    SetX(target->X() - DISPLAY_SIZE * s / 2);
    SetY(target->Y() - DISPLAY_SIZE * s * 3 / 4);
  }
}

std::shared_ptr<Fireworks> Fireworks::Create(const std::shared_ptr<rt::DisplayObject>& target, int bursts, bool place,
                                             RandomSource random) {
  auto fx = rt::Make<Fireworks>(target, bursts, place, std::move(random));
  // The frame ticker holds its listeners by weak pointer: the handler goes on once the effect
  // is owned.
  fx->frame_ = fx->AddListener(rt::events::ENTER_FRAME, rt::Bind(fx.get(), [f = fx.get()](rt::Event&) { f->Step(); }));
  return fx;
}

Fireworks::~Fireworks() = default;

void Fireworks::Step() {
  if (destroyed_) return;
  if (holder_->Parent() != this) AddChild(holder_);
  ++count_;
  if (count_ >= waitCount_ && sparks_.numOnStage < MAX_SPARKS_AT_NEW_FIREWORK && actNumber_ < maxNumber_) StartBurst();
  // The order matters: flares drop new sparks, the old picture fades, and only then are the sparks
  // drawn. The newest dots stay sharp and the earlier ones become the trail.
  MoveFlares();
  FadeAndBlur();
  MoveSparks();
  bitmap_->MarkDirty();
  // Checked only after StartBurst and MoveFlares, because no spark exists before the first burst
  // has run through both.
  if (sparks_.numOnStage == 0) {
    destroyMe();
    return;
  }
  syscode::Imitation::FreeBitmap(*holder_);
}

void Fireworks::StartBurst() {
  ++actNumber_;
  waitCount_ = static_cast<int>(MIN_WAIT + random_() * (MAX_WAIT - MIN_WAIT));
  // The min guards against a random value of exactly 1, which would give index 16 in a table of
  // 16.
  color_ = COLORS[std::min<size_t>(static_cast<size_t>(random_() * COLORS.size()), COLORS.size() - 1)];
  count_ = 0;
  originX_ = 100 + random_() * 100 - 50;
  originY_ = 100 - random_() * 10;
  const double sizefactor = 0.1 + random_() * 0.9;
  // Lies between a quarter of MAX_FLARES and all of them. The loop compares with the fraction, so
  // 12.3 gives 13 flares.
  const double n = (0.25 + 0.75 * random_() * sizefactor) * MAX_FLARES;
  for (int i = 0; i < n; ++i) {
    const double theta = 2 * std::numbers::pi * random_();
    // Taking acos of an even spread from -1 to 1 spreads the directions evenly over a sphere; an
    // even spread of phi itself would crowd them at the poles.
    const double phi = std::acos(2 * random_() - 1);
    const double speed = 8 + sizefactor * sizefactor * 10;
    Particle3D* f = flares_.addParticle(originX_, originY_, 0, speed * std::sin(phi) * std::cos(theta),
                                        speed * std::sin(phi) * std::sin(theta), speed * std::cos(phi));
    f->airResistanceFactor = FLARE_DRAG;
    f->envelopeTime1 = 45 + 60 * random_();
    f->color = color_;
  }
}

bool Fireworks::Outside(const Particle3D& p) const {
  // The top edge is looser: a particle may rise up to TOP_MARGIN above the picture and fall back
  // into it.
  return p.pos.x > DISPLAY_SIZE || p.pos.x < 0 || p.pos.y > DISPLAY_SIZE || p.pos.y < -TOP_MARGIN;
}

void Fireworks::MoveFlares() {
  for (Particle3D* f = flares_.first; f;) {
    // Read before recycleParticle gets the chance to change the links of f.
    Particle3D* next = f->next;
    const double speed = std::sqrt(f->vel.x * f->vel.x + f->vel.y * f->vel.y + f->vel.z * f->vel.z);
    // The share of velocity lost grows with speed: a flare at speed 10 loses 0.05 * 10, half of
    // it, unless MAX_DRAG is lower. A share above 1 would turn the flight round.
    const double drag = std::min(MAX_DRAG, f->airResistanceFactor * speed);
    f->vel.x += FLARE_JITTER * (2 * random_() - 1);
    f->vel.y += FLARE_JITTER * (2 * random_() - 1) + GRAVITY;
    f->vel.z += FLARE_JITTER * (2 * random_() - 1);
    f->vel.x -= drag * f->vel.x;
    f->vel.y -= drag * f->vel.y;
    f->vel.z -= drag * f->vel.z;
    f->pos.x += f->vel.x;
    f->pos.y += f->vel.y;
    f->pos.z += f->vel.z;
    f->age += 1;
    if (f->age > f->envelopeTime1) f->dead = true;
    if (f->dead || Outside(*f)) {
      flares_.recycleParticle(f);
    } else {
      // vel is the step just made, so each spark starts at a random point between the flare's last
      // and present position. This closes the gaps in the trail of a fast flare.
      for (int k = 0; k < SPARKS_PER_FLARE; ++k) {
        const double r = random_();
        Particle3D* s =
            sparks_.addParticle(f->pos.x - r * f->vel.x, f->pos.y - r * f->vel.y, 0,
                                SPARK_START_SPEED * (2 * random_() - 1), SPARK_START_SPEED * (2 * random_() - 1), 0);
        s->envelopeTime1 = 10 + 40 * random_();
        s->envelopeTime2 = s->envelopeTime1 + 6 + 6 * random_();
        s->airResistanceFactor = SPARK_DRAG;
        s->color = f->color;
      }
    }
    f = next;
  }
}

void Fireworks::FadeAndBlur() {
  const int n = DISPLAY_SIZE;
  std::vector<std::array<double, 4>> px(static_cast<size_t>(n * n)), tmp(px.size());
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const uint32_t c = bitmap_->GetPixel32(x, y);
      const double a = AlphaOf(c) * TRAIL_FADE;
      // Premultiplied while blurring, so that empty pixels do not darken the colours.
      px[static_cast<size_t>(y * n + x)] = {a, ((c >> 16) & 255) * a / 255, ((c >> 8) & 255) * a / 255,
                                            (c & 255) * a / 255};
    }
  }
  const int half = TRAIL_BLUR / 2;
  // Averaging along rows and then columns gives a square blur with fewer reads. It needs two
  // buffers, as averaging in place would read neighbours already blurred. `taken` counts only
  // pixels inside the picture, so its edges do not darken.
  auto pass = [&](const auto& from, auto& to, bool horizontal) {
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        std::array<double, 4> sum{};
        int taken = 0;
        for (int d = -half; d <= half; ++d) {
          const int xx = horizontal ? x + d : x, yy = horizontal ? y : y + d;
          if (xx < 0 || yy < 0 || xx >= n || yy >= n) continue;
          const auto& v = from[static_cast<size_t>(yy * n + xx)];
          for (int c = 0; c < 4; ++c) sum[static_cast<size_t>(c)] += v[static_cast<size_t>(c)];
          ++taken;
        }
        for (double& v : sum) v /= std::max(taken, 1);
        to[static_cast<size_t>(y * n + x)] = sum;
      }
    }
  };
  pass(px, tmp, true);
  pass(tmp, px, false);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const auto& v = px[static_cast<size_t>(y * n + x)];
      const double a = v[0];
      // Such an alpha would be cut to 0 anyway, and clearing the pixel avoids a division by almost
      // nothing.
      if (a < 1) {
        bitmap_->SetPixel32(x, y, 0);
        continue;
      }
      // Undoes the premultiplication: a channel of 50 at alpha 100 becomes 127.
      auto ch = [a](double c) { return static_cast<uint32_t>(std::clamp(c * 255 / a, 0.0, 255.0)); };
      bitmap_->SetPixel32(x, y, (static_cast<uint32_t>(a) << 24) | (ch(v[1]) << 16) | (ch(v[2]) << 8) | ch(v[3]));
    }
  }
}

void Fireworks::MoveSparks() {
  for (Particle3D* s = sparks_.first; s;) {
    Particle3D* next = s->next;
    const double speed = std::sqrt(s->vel.x * s->vel.x + s->vel.y * s->vel.y);
    const double drag = std::min(MAX_DRAG, s->airResistanceFactor * speed);
    s->vel.x += SPARK_JITTER * (2 * random_() - 1);
    s->vel.y += SPARK_JITTER * (2 * random_() - 1) + GRAVITY;
    s->vel.x -= drag * s->vel.x;
    s->vel.y -= drag * s->vel.y;
    s->pos.x += s->vel.x;
    s->pos.y += s->vel.y;
    s->age += 1;
    double alpha = 255;
    // With envelope times 20 and 30 a spark is opaque up to age 19, has alpha 85 at 20 and 8 at
    // 29, and is dead at 30.
    if (s->age >= s->envelopeTime1) {
      if (s->age < s->envelopeTime2)
        alpha = 255 * (s->envelopeTime2 - s->age) / s->envelopeTime2;
      else
        s->dead = true;
    }
    if (s->dead || Outside(*s)) {
      sparks_.recycleParticle(s);
    } else {
      const int x = static_cast<int>(s->pos.x), y = static_cast<int>(s->pos.y);
      // Outside lets a spark above the top edge, or exactly at DISPLAY_SIZE, live on, so the pixel
      // needs its own bounds check.
      if (x >= 0 && y >= 0 && x < DISPLAY_SIZE && y < DISPLAY_SIZE) {
        const uint32_t a = static_cast<uint32_t>(alpha);
        // The stronger alpha wins, so a fading spark does not dim a brighter pixel.
        if (a > AlphaOf(bitmap_->GetPixel32(x, y))) bitmap_->SetPixel32(x, y, (a << 24) | (s->color & 0xFFFFFF));
      }
    }
    s = next;
  }
}

// The loop gets its reference before the parent lets go, as the parent may hold the last other
// one. shared_from_this needs an effect owned by a shared_ptr, as Create returns it. A second call
// does nothing.
void Fireworks::destroyMe() {
  if (destroyed_) return;
  destroyed_ = true;
  // The effect may end inside its own frame handler: it is released at the end of the turn.
  if (rt::Loop::HasCurrent()) rt::Loop::Current().DestroyLater(shared_from_this());
  frame_.Disconnect();
  if (holder_ && holder_->Parent()) holder_->Parent()->RemoveChild(holder_.get());
  if (Parent()) Parent()->RemoveChild(this);
}

}  // namespace villagemap
