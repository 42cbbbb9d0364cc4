// The avatar's motion: the idle loop of blinks and glances, the three reactions and their end.
// Every tween belongs to a part clip of the avatar, so stopping the tweens of the avatar clip's
// subtree stops all of it, and a rebuilt avatar's removed parts take their tweens with them.
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/avatar/AvatarParts.h"
#include "syscode/imitation/Imitation.h"

namespace syscode {

namespace {

constexpr const char* BASE_CHILD = "BASE";
/// The eye opens this long after a blink step begins, and closes in this long.
constexpr double EYE_OPEN_DELAY = 0.1;
constexpr double EYE_CLOSE_TIME = 0.1;
/// One pause in ten is this short; the others are drawn from [0, LONGEST_PAUSE).
constexpr double SHORT_PAUSE = 0.2;
constexpr double SHORT_PAUSE_CHANCE = 0.1;
constexpr double LONGEST_PAUSE = 4;
/// The glance takes a sixth of the pause and ends within these offsets of the rest position.
constexpr double GLANCE_SHARE = 1.0 / 6;
constexpr double GLANCE_LEFT = -6, GLANCE_RIGHT = 1;
constexpr double GLANCE_UP = -4, GLANCE_DOWN = 2;
/// The crying eyes' tears run through these frames in this time, over and over.
constexpr int TEAR_FRAMES = 20;
constexpr double TEAR_SECONDS = 0.8;
constexpr int TEAR_STILL_FRAME = 15;
constexpr int CRYING = 3;

/// How each reaction moves the parts: one run's offset and time, and how many runs `repeat`
/// makes (1 + factor × repeat).
struct Reaction {
  double dx, dy, seconds;
  int factor;
};
constexpr std::array<Reaction, 3> REACTIONS = {{{0, -10, 0.2, 1}, {-5, 0, 0.1, 2}, {0, -3, 0.12, 2}}};

double Draw() {
  static rt::Random fallback;
  return rt::Loop::HasCurrent() ? rt::Loop::Current().GetRandom().NextDouble() : fallback.NextDouble();
}
double DrawBetween(double low, double high) { return low + (high - low) * Draw(); }

/// Runs `fn` after `seconds`, as a tween of the object, so that stopping its tweens cancels it.
void After(const std::shared_ptr<rt::DisplayObject>& object, double seconds, std::function<void()> fn) {
  rt::Tween::To(object, 0, {{"alpha", object->Alpha()}},
                {.ease = rt::Ease::Linear, .delay = seconds, .onComplete = std::move(fn)});
}

/// Plays the clip's frames `from` to `to` linearly, telling the mirroring of every new frame.
void PlayFrames(const std::shared_ptr<rt::Clip>& clip, double seconds, int from, int to, rt::TweenOptions options) {
  options.ease = rt::Ease::Linear;
  options.onUpdate = [weak = std::weak_ptr<rt::Clip>(clip), last = from](double) mutable {
    auto shown = weak.lock();
    if (!shown || shown->CurrentFrame() == last) return;
    last = shown->CurrentFrame();
    Imitation::Update(*shown);
  };
  rt::Tween::FromTo(clip, seconds, {{"frame", from}}, {{"frame", to}}, std::move(options));
}

}  // namespace

void AvatarFactory::StopAnims(AvatarMembers& members) {
  if (members.mc) rt::Tween::KillTweensOf(members.mc.get(), rt::Tween::Scope::Subtree);
}

void AvatarFactory::StartAnim(const std::shared_ptr<AvatarMembers>& members, int anim, int repeat) {
  if (!members) return;
  StopAnims(*members);
  if (anim == 0)
    StartIdle(members);
  else if (anim >= 1 && anim <= static_cast<int>(REACTIONS.size()))
    StartReaction(members, anim, repeat);
}

void AvatarFactory::StartIdle(const std::shared_ptr<AvatarMembers>& members) {
  const int eye = members->properties ? members->properties->eye : 0;
  auto part = members->Part("eye", eye - 1);
  auto pupil = part ? part->ChildByName(BASE_CHILD) : nullptr;
  if (!pupil) return;
  members->pupilrest = {pupil->X(), pupil->Y()};
  BlinkStep(members);
}

void AvatarFactory::BlinkStep(const std::weak_ptr<AvatarMembers>& weak) {
  auto members = weak.lock();
  if (!members || !members->properties) return;
  auto eye = members->Part("eye", members->properties->eye - 1);
  auto pupil = eye ? eye->ChildByName(BASE_CHILD) : nullptr;
  if (!pupil) return;
  After(eye, EYE_OPEN_DELAY, [weak, weak_eye = std::weak_ptr<rt::Clip>(eye)] {
    auto open = weak_eye.lock();
    auto owner = weak.lock();
    if (!open || !owner || !owner->properties) return;
    Imitation::GotoFrame(*open, 1, false);
    // The open eye's pupil is placed afresh by its frame: it takes the avatar's eye colour again.
    auto shown = open->ChildByName(BASE_CHILD);
    if (!shown) return;
    shown->SetVisible(true);
    if (const auto tint = AvatarParts::TintOf("eye", *owner->properties)) Imitation::SetColor(*shown, *tint);
    Imitation::Update(*open);
  });
  const double pause = Draw() < SHORT_PAUSE_CHANCE ? SHORT_PAUSE : DrawBetween(0, LONGEST_PAUSE);
  const rt::Point rest = members->pupilrest;
  rt::Tween::To(
      pupil, pause * GLANCE_SHARE,
      {{"x", rest.x + DrawBetween(GLANCE_LEFT, GLANCE_RIGHT)}, {"y", rest.y + DrawBetween(GLANCE_UP, GLANCE_DOWN)}},
      {.ease = rt::Ease::QuadOut});
  After(pupil, pause + EYE_CLOSE_TIME, rt::Bind(pupil.get(), &rt::DisplayObject::SetVisible, false));
  PlayFrames(eye, EYE_CLOSE_TIME, 1, 2, {.delay = pause, .onComplete = [weak] { BlinkStep(weak); }});
}

void AvatarFactory::StartReaction(const std::shared_ptr<AvatarMembers>& members, int anim, int repeat) {
  if (!members->properties || !members->mc) return;
  const AvatarProperties& p = *members->properties;
  const Reaction& reaction = REACTIONS[static_cast<size_t>(anim - 1)];
  const int runs = repeat < 0 ? -1 : 1 + reaction.factor * repeat;
  for (const std::string& kind : Kinds()) {
    const int* value = p.Field(kind);
    if (!value || kind == "armor" || kind == "armorb") continue;
    const int index = IsAnimKind(kind) ? anim - 1 : kind == "hairb" ? p.hair - 1 : *value - 1;
    auto part = members->Part(kind, index);
    if (!part) continue;
    rt::Tween::To(part, reaction.seconds, {{"x", part->X() + reaction.dx}, {"y", part->Y() + reaction.dy}},
                  {.ease = rt::Ease::QuadInOut, .repeat = runs < 0 ? -1 : runs - 1, .yoyo = true});
  }
  if (anim == CRYING)
    if (auto crying = members->Part("eyeanim", CRYING - 1))
      PlayFrames(crying, TEAR_SECONDS, 1, TEAR_FRAMES, {.repeat = -1});
  if (runs > 0)
    After(members->mc, runs * reaction.seconds, [weak = std::weak_ptr<AvatarMembers>(members)] {
      if (auto alive = weak.lock()) RestoreDefaultAnim(alive);
    });
}

void AvatarFactory::PreviewAnim(const std::shared_ptr<AvatarMembers>& members, int anim) {
  if (!members) return;
  StopAnims(*members);
  if (anim != CRYING) return;
  if (auto crying = members->Part("eyeanim", CRYING - 1)) {
    crying->GotoAndStop(TEAR_STILL_FRAME);
    Imitation::Update(*crying);
  }
}

void AvatarFactory::RestoreDefaultAnim(const std::shared_ptr<AvatarMembers>& members) {
  if (!members || !members->mc || !members->properties) return;
  const AvatarProperties p = *members->properties;
  UpdateProperties(*members->mc, p, members, 0);
  StartAnim(members, 0);
}

}  // namespace syscode
