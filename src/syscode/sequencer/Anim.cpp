/*
 * Builds gain animations as steps on an SqControl. Each function takes the caller's sequencer or
 * makes one through SequencerFor, appends its steps, and calls StartIfOwn last, so that a
 * sequencer made here starts with its steps in place. Positions and sizes are mostly measured when
 * the function is called, while the steps may run much later. The step closures therefore hold
 * display objects weakly and pass on to the next step when an object is gone.
 */
#include "syscode/sequencer/Anim.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr double RAISE_SECONDS = 0.2;
constexpr double SHADOW_ANGLE = 45;
constexpr double SHADOW_BLUR = 10;
constexpr double SHADOW_DISTANCE = 10;
constexpr double SHADOW_ALPHA = 1;
constexpr uint32_t SHADOW_COLOR = 0x000000;
constexpr double FLY_SECONDS = 0.6;
constexpr double FLY_SCALE = 0.5;
constexpr double FLY_BLUR = 5;
constexpr double ROLL_SECONDS = 0.5;
constexpr double ROLL_GROWTH = 0.5;  // the field swells to 1.5 times its size
constexpr double COOL_DOWN_SECONDS = 0.1;

/// The sequencers made here, kept until their runs end.
std::vector<std::unique_ptr<SqControl>>& OwnSequencers() {
  static std::vector<std::unique_ptr<SqControl>> own;
  return own;
}

std::string Formatted(double value) { return Util::FormatNumber(value); }

/// The filters of a tween change the object's picture at every step: the display draws it again.
std::function<void(double)> RedrawEachStep(const std::shared_ptr<rt::DisplayObject>& object) {
  // The weak pointer keeps this callback from prolonging the object's life. Anim::redraw is looked
  // up at each step, so a tween that outlasts the hook simply stops redrawing.
  return [weak = std::weak_ptr<rt::DisplayObject>(object)](double) {
    if (auto shown = weak.lock(); shown && Anim::redraw) Anim::redraw(*shown);
  };
}

}  // namespace

// The name is used only for a new sequencer; one that was given comes back untouched, with its own
// OnFinished.
SqControl& Anim::SequencerFor(SqControl* given, const char* name) {
  if (given) return *given;
  auto& own = OwnSequencers();
  own.push_back(std::make_unique<SqControl>(name));
  SqControl* made = own.back().get();
  made->OnFinished = [made] {
    // The run ends inside the sequencer's own call: it is let go at the end of the turn.
    auto& list = OwnSequencers();
    auto it = std::find_if(list.begin(), list.end(), [made](const auto& s) { return s.get() == made; });
    if (it == list.end()) return;
    // Ownership moves out of the list before the erase, so erasing removes an empty slot and the
    // sequencer lives on until the loop destroys it.
    std::shared_ptr<SqControl> doomed(it->release());
    list.erase(it);
    rt::Loop::Current().DestroyLater(doomed);
  };
  return *made;
}

// A caller's sequencer is left for the caller to start, as more steps may follow. This also lets
// one function here call another on the same sequencer without starting it twice.
void Anim::StartIfOwn(SqControl* given, SqControl& sqc) {
  if (!given) sqc.Start();
}

std::shared_ptr<rt::Bitmap> Anim::RaiseItemOff(SqControl* given, const std::shared_ptr<rt::DisplayObject>& object,
                                               double factor) {
  SqControl& sqc = SequencerFor(given, "RaiseItemOff.SQC");
  auto root = rootmc.lock();
  // The snapshot: the object as it stands on the stage, at its stage position.
  const rt::Rect bounds = object->GetBounds(root.get());
  // Rounding up keeps a fractional edge inside the picture (a width of 40.2 gives 41), and the
  // minimum of 1 gives an object with empty bounds a valid bitmap.
  const int w = std::max(1, int(std::ceil(bounds.width)));
  const int h = std::max(1, int(std::ceil(bounds.height)));
  auto shot = std::make_shared<rt::BitmapData>(w, h);
  // After the transform to root coordinates, the translation moves the top left corner of the
  // bounds to the bitmap's origin; without it the drawing would fall partly or wholly outside.
  shot->Draw(*object, object->TransformTo(root.get()).Then(rt::Matrix::Translation(-bounds.x, -bounds.y)));
  auto copy = rt::Make<rt::Bitmap>(shot, true);
  copy->SetX(bounds.x);
  copy->SetY(bounds.y);
  // The copy joins the root hidden, because a caller's sequencer may have other steps to run
  // first. The two SetProps steps below swap object and copy when their turn comes.
  copy->SetVisible(false);
  if (root) root->AddChild(copy);

  const double grownw = w * factor, grownh = h * factor;
  sqc.SetProps(object, {{"visible", 0}});
  sqc.SetProps(copy, {{"visible", 1}});
  rt::TweenOptions options;
  options.filters = {
      {rt::Filter::DropShadow(SHADOW_DISTANCE, SHADOW_ANGLE, SHADOW_COLOR, SHADOW_ALPHA, SHADOW_BLUR, SHADOW_BLUR)}};
  options.onUpdate = RedrawEachStep(copy);
  sqc.AddTweenTo(
      copy, RAISE_SECONDS,
      {{"x", bounds.x - (grownw - w) / 2}, {"y", bounds.y - (grownh - h) / 2}, {"width", grownw}, {"height", grownh}},
      options, "RaiseItemOff.Raise");
  StartIfOwn(given, sqc);
  return copy;
}

void Anim::AnimateRewardTo(SqControl* given, const std::shared_ptr<rt::DisplayObject>& reward,
                           const std::shared_ptr<rt::TextField>& valuefield, int32_t oldvalue, int32_t newvalue) {
  SqControl& sqc = SequencerFor(given, "AnimateReward.SQC");
  auto root = rootmc.lock();
  rt::Point target;
  if (valuefield) {
    // Where the counter's drawing begins, which need not be its origin.
    const rt::Rect box = valuefield->LocalBounds();
    target = valuefield->LocalToGlobal({0, 0});
    // The offset is in the field's own units, so it is scaled before it is added: a box starting
    // at 4 in a field scaled by 0.5 moves the target by 2.
    target.x += box.x * valuefield->ScaleX();
    target.y += box.y * valuefield->ScaleY();
  } else if (rt::Stage* shown = stage ? stage : root ? root->GetStage() : nullptr) {
    target = {shown->StageWidth() / 2.0, double(shown->StageHeight())};
  }
  std::weak_ptr<rt::DisplayObject> weak = reward;
  auto fly = sqc.AddTweenObj("AnimateReward.Fly");
  // The closure holds its own step by raw pointer, so that the step does not own itself. The
  // target was fixed when the function was called, but the reward's scale is read when the flight
  // starts, so a reward raised to 1.25 by then lands at 0.625.
  fly->Start = [raw = fly.get(), weak, target] {
    auto object = weak.lock();
    if (!object) return raw->Next();
    // This is the shadow of RaiseItemOff with its alpha at 0 instead of SHADOW_ALPHA; the other
    // values match.
    rt::Filter shadow =
        rt::Filter::DropShadow(SHADOW_DISTANCE, SHADOW_ANGLE, SHADOW_COLOR, 0, SHADOW_BLUR, SHADOW_BLUR);
    rt::TweenOptions options{.ease = rt::Ease::QuadIn};
    options.filters = {{shadow, true}, {rt::Filter::Blur(FLY_BLUR, FLY_BLUR), true}};
    options.onUpdate = RedrawEachStep(object);
    raw->AddTweenTo(object, FLY_SECONDS,
                    {{"x", target.x},
                     {"y", target.y},
                     {"scaleX", object->ScaleX() * FLY_SCALE},
                     {"scaleY", object->ScaleY() * FLY_SCALE}},
                    options);
  };
  auto cleanup = sqc.AddObj("AnimateReward.Cleanup");
  cleanup->Start = [raw = cleanup.get(), weak] {
    if (auto object = weak.lock()) {
      object->SetVisible(false);
      if (auto* parent = object->Parent()) parent->RemoveChild(object.get());
    }
    // Called whether or not the reward still exists, as the roll-up waits behind this step.
    raw->Next();
  };
  // Passes `&sqc` rather than `given`: with null the roll-up would make a sequencer of its own and
  // run during the flight instead of after it.
  if (valuefield) ValueRollUp(&sqc, valuefield, oldvalue, newvalue);
  StartIfOwn(given, sqc);
}

void Anim::ValueRollUp(SqControl* given, const std::shared_ptr<rt::TextField>& field, int32_t oldvalue,
                       int32_t newvalue) {
  // The difference of two int32 values may not fit in one: from -2000000000 to 2000000000 it is
  // 4000000000.
  const int64_t diff = int64_t(newvalue) - int64_t(oldvalue);
  if (diff == 0) {
    Util::DebugConsole("ValueRollUp: diff=0");
    // Returning before SequencerFor avoids making a sequencer that would have no steps.
    return;
  }
  SqControl& sqc = SequencerFor(given, "ValueRollUp.SQC");
  const double sx = field->ScaleX(), sy = field->ScaleY(), w = field->Width(), h = field->Height();
  const double x = field->X(), y = field->Y();
  // The old value shows at once, even if a caller's sequencer still has steps to run before the
  // count.
  field->SetText(Formatted(oldvalue));

  std::weak_ptr<rt::TextField> weak = field;
  rt::TweenOptions grow{.ease = rt::Ease::CubicOut, .onUpdate = [weak, oldvalue, diff](double progress) {
                          // Adding 0.5 before the floor rounds to the nearest whole number: from
                          // 100 to 150 at progress 0.25 the value is 112.5 and the field shows
                          // 113.
                          if (auto f = weak.lock()) f->SetText(Formatted(std::floor(oldvalue + progress * diff + 0.5)));
                        }};
  sqc.AddTweenTo(field, ROLL_SECONDS,
                 {{"scaleX", sx * (1 + ROLL_GROWTH)},
                  {"scaleY", sy * (1 + ROLL_GROWTH)},
                  {"x", x - w * ROLL_GROWTH / 2},
                  {"y", y - h * ROLL_GROWTH / 2}},
                 grow, "ValueRollUp");

  auto cool = sqc.AddTweenObj("ValueRollUp-cooldown");
  cool->Start = [raw = cool.get(), weak, newvalue, sx, sy, x, y] {
    auto f = weak.lock();
    if (!f) return raw->Next();
    // Sets the exact final value, so the end of the count does not depend on the last progress
    // step.
    f->SetText(Formatted(newvalue));
    // Puts back the scale and position measured at the start exactly, so that repeated roll-ups
    // leave no drift from the tween's last step.
    rt::TweenOptions back{.onComplete = [weak, sx, sy, x, y] {
      if (auto done = weak.lock()) {
        done->SetScaleX(sx), done->SetScaleY(sy);
        done->SetX(x), done->SetY(y);
      }
    }};
    raw->AddTweenTo(f, COOL_DOWN_SECONDS, {{"scaleX", sx}, {"scaleY", sy}, {"x", x}, {"y", y}}, back);
  };
  StartIfOwn(given, sqc);
}

}  // namespace syscode
