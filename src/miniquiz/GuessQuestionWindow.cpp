/*
 * Takes a whole number from the on-screen keys or the keyboard, then plays the evaluation as an
 * arrow shot at a target. Both sources end in `PressKey`, which builds up `typed_`; `SendAnswer`
 * turns that into `myanswer` and passes it to the controller. `StartInput` and `StopInput` are a
 * pair that adds and removes the listeners. The evaluation needs `myanswer` and `goodanswer` in
 * place: `CalculateEvaluationAnim` derives the ring, the exact hit and the arrow's path from them
 * before the sequencer's steps are queued and started.
 */
#include "miniquiz/GuessQuestionWindow.h"

#include <cmath>
#include <numbers>

#include "miniquiz/Fields.h"
#include "miniquiz/MiniQuiz.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Loop.h"
#include "runtime/tween/Tween.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sequencer/SqTweenStep.h"
#include "syscode/sound/Sounds.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {

using syscode::Imitation;
using syscode::Sounds;
using syscode::Util;

namespace {

constexpr double GOOD_SECONDS = 0.5;
constexpr double ARROW_SECONDS = 0.1;
constexpr double VIBRATE_SECONDS = 0.05;
// Counts all passes of the shake; the tween's `repeat` counts those after the first, so 3 swings
// are given as 2.
constexpr int VIBRATE_SWINGS = 3;
constexpr double VIBRATE_SQUEEZE = 0.95;
constexpr double BOX_SECONDS = 0.3;
constexpr double TARGET_SECONDS = 0.3;
constexpr double FIRST_DELAY = 1;
constexpr double ARROW_DELAY = 1;
constexpr double BOX_DELAY = 0.3;
constexpr double RATING_DELAY = 0.7;
constexpr double MS_PER_SECOND = 1000;
constexpr const char* GOOD_SOUND = "guess_good_answer";
constexpr const char* HIT_SOUND = "arrow_hit";
// An array and not a pointer, because `PressKey` uses its `sizeof`: three letters and the
// terminator make 4, just the length of a name such as "NUM7".
constexpr char DIGIT_KEY[] = "NUM";

}  // namespace

GuessQuestionWindow::GuessQuestionWindow() { Sequencer().sqname = "miniquiz.GuessQuestionWindow"; }

std::shared_ptr<rt::Container> GuessQuestionWindow::ClockHolder() { return uibase::PartOf(*this, "INPUT"); }

// Measured from the target's centre, which lies `TARGET_RISE` above the middle of the page. Angle
// 0 points left and 90 towards smaller y: a distance of 100 gives a point 100 left of the centre
// for 0, and 100 above it for 90.
rt::Point GuessQuestionWindow::GetPolarCoords(double angle, double distance) {
  const double radians = angle * std::numbers::pi / 180;
  return {MiniQuiz::PAGE_WIDTH / 2 - distance * std::cos(radians),
          MiniQuiz::PAGE_HEIGHT / 2 - TARGET_RISE - distance * std::sin(radians)};
}

// Positive differences get their sign here, negative ones bring their own: 12 against 10 gives
// "+2", 8 against 10 gives "-2". Zero has a space in place of the sign.
std::string GuessQuestionWindow::DiffText(int64_t answered, int64_t right) {
  const int64_t diff = answered - right;
  if (diff == 0) return " 0";
  return diff > 0 ? "+" + std::to_string(diff) : std::to_string(diff);
}

std::string GuessQuestionWindow::SecondsText(int64_t milliseconds) {
  // Rounded to two decimals: 12346 ms is 12.346 s and shows as 12.35.
  return rt::Value::FormatNumber(Util::RoundDecimalPlace(static_cast<double>(milliseconds) / MS_PER_SECOND, 2));
}

void GuessQuestionWindow::Draw() {
  QuestionPage::Draw();
  // These clips belong to the evaluation, whose steps show them one by one.
  for (const char* name : {"BOX", "ARROW", "GOODANSWER", "CIRCLEMOV", "CENTER"})
    if (auto child = ChildByName(name)) child->SetVisible(false);
  typed_.clear();
  auto input = uibase::PartOf(*this, "INPUT");
  if (!input) return;
  input->SetVisible(true);
  // `StopInput` fades this part to 0 and hides it, so a page drawn again has to bring back both
  // visibility and alpha.
  input->SetAlpha(1);
  ShowTyped();
  for (const char* name : {"CURSOR", "CLOCK"})
    if (auto child = input->ChildByName(name)) child->SetVisible(false);
  if (auto buttons = uibase::PartOf(*input, "BUTTONS"))
    for (int digit = 0; digit <= 9; ++digit)
      if (auto key = uibase::PartOf(*buttons, DIGIT_KEY + std::to_string(digit)))
        WriteField(*key, "CAPTION", std::to_string(digit));
}

void GuessQuestionWindow::StartInput() {
  // A second start would overwrite `keydown_`, and the first listener could then no longer be
  // removed.
  if (Answered() || InputRunning()) return;
  QuestionPage::StartInput();
  auto input = uibase::PartOf(*this, "INPUT");
  if (!input) return;
  if (auto buttons = uibase::PartOf(*input, "BUTTONS"))
    for (const auto& key : buttons->Children()) {
      const std::string name(key->Name());
      // Children without a name are not keys; the name is what `PressKey` tells them apart by.
      if (name.empty()) continue;
      Imitation::AddEventMouseDown(*key, rt::Bind(this, &GuessQuestionWindow::PressKey, name));
      Imitation::AddEventClick(*key, [](syscode::TouchEvent&) {});
    }
  // The pointer is kept because removing the listener takes the same one again.
  keydown_ = Imitation::AddStageEventListener(
      rt::events::KEY_DOWN,
      std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &GuessQuestionWindow::OnKeyDown)));
  if (auto cursor = input->Child<rt::Clip>("CURSOR")) {
    cursor->SetVisible(true);
    cursor->GotoAndStop(1);
    // Runs through the cursor's frames over and over until `StopInput` kills the tween; `max`
    // keeps the goal at frame 1 or above.
    rt::Tween::To(cursor, CURSOR_LOOP_SECONDS, {{"frame", std::max(1, cursor->TotalFrames())}},
                  {.ease = rt::Ease::Linear, .repeat = -1});
  }
}

void GuessQuestionWindow::StopInput() {
  // Read before the base class stops the input, as the answer may change with that call.
  const bool running = InputRunning();
  QuestionPage::StopInput();
  if (keydown_) {
    Imitation::RemoveStageEventListener(rt::events::KEY_DOWN, keydown_);
    keydown_.reset();
  }
  // The keyboard listener is removed in any case, but the fade is started only if input was
  // running, so a repeated stop does not start it again.
  if (!running) return;
  auto input = uibase::PartOf(*this, "INPUT");
  if (!input) return;
  if (auto buttons = uibase::PartOf(*input, "BUTTONS"))
    for (const auto& key : buttons->Children()) Imitation::RemoveEvents(key.get());
  if (auto cursor = input->ChildByName("CURSOR")) rt::Tween::KillTweensOf(cursor.get());
  rt::Tween::To(input, INPUT_FADE_SECONDS, {{"alpha", 0}}, {.ease = rt::Ease::Linear, .autoHide = true});
}

void GuessQuestionWindow::OnKeyDown(rt::Event& event) {
  const auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
  if (!key || !InputRunning()) return;
  const uint32_t code = key->keyCode;
  // Digit key codes equal their characters, so code 55 is '7' and becomes "NUM7". Passing on the
  // name of the on-screen key gives both sources the same checks, animation and sound.
  if (code >= '0' && code <= '9') {
    PressKey(DIGIT_KEY + std::to_string(code - '0'));
  } else if (code == static_cast<uint32_t>(rt::Key::Enter)) {
    PressKey("BTNSEND");
  } else if (code == static_cast<uint32_t>(rt::Key::Backspace)) {
    PressKey("DEL");
  }
}

void GuessQuestionWindow::PressKey(const std::string& key) {
  if (!InputRunning() || Answered()) return;
  if (key == "BTNSEND") {
    AnimateKey(key);
    Sounds::PlayEffect(KEY_SOUND);
    return SendAnswer();
  }
  if (key == "DEL") {
    // Deleting from an empty value changes nothing, though the key still moves and sounds.
    if (!typed_.empty()) typed_.pop_back();
  } else if (key.starts_with(DIGIT_KEY) && key.size() == sizeof(DIGIT_KEY)) {
    // Digits beyond `MAX_DIGITS` are dropped without a message; the key still reacts.
    if (typed_.size() < MAX_DIGITS) typed_ += key.back();
  } else {
    // Other named children of the key block end here, without animation or sound.
    return;
  }
  ShowTyped();
  AnimateKey(key);
  Sounds::PlayEffect(KEY_SOUND);
}

void GuessQuestionWindow::AnimateKey(const std::string& name) {
  auto input = uibase::PartOf(*this, "INPUT");
  auto buttons = input ? uibase::PartOf(*input, "BUTTONS") : nullptr;
  auto key = buttons ? buttons->ChildByName(name) : nullptr;
  if (!key) return;
  // A quick second press would otherwise start from a half-shrunk key and compete with the tweens
  // of the first.
  rt::Tween::KillTweensOf(key.get());
  key->SetScale(1);
  rt::Tween::To(key, KEY_PRESS_SECONDS, {{"scaleX", 1 - KEY_SHRINK}, {"scaleY", 1 - KEY_SHRINK}},
                {.ease = rt::Ease::Linear});
  // Delayed by the length of the press, so the key starts to grow back just when it has finished
  // shrinking.
  rt::Tween::To(key, KEY_RELEASE_SECONDS, {{"scaleX", 1}, {"scaleY", 1}},
                {.ease = rt::Ease::QuadOut, .delay = KEY_PRESS_SECONDS});
}

void GuessQuestionWindow::ShowTyped() {
  if (auto input = uibase::PartOf(*this, "INPUT")) WriteField(*input, "VALUE", typed_);
}

void GuessQuestionWindow::SendAnswer() {
  // Sending without typing anything counts as an answer of 0.
  myanswer = typed_.empty() ? "0" : typed_;
  Answer();
  MiniQuiz::OnSendAnswer(MiniQuiz::WholeNumber(rt::Value(myanswer)), Id(), Elapsed());
}

std::shared_ptr<rt::DisplayObject> GuessQuestionWindow::Target() const {
  // An exact answer is marked by the centre clip; any other by the ring clip, set to the frame of
  // the chosen ring. Frames count from 1, so ring 0 is frame 1. Either may be null if the layout
  // lacks it.
  if (exact_) return ChildByName("CENTER");
  auto rings = Child<rt::Clip>("CIRCLEMOV");
  if (rings) Imitation::GotoFrame(*rings, ring_ + 1);
  return rings;
}

void GuessQuestionWindow::CalculateEvaluationAnim() {
  auto arrow = ChildByName("ARROW");
  // The arrow's own tilt in the layout sets the direction of flight, so its path agrees with the
  // way it is drawn.
  const double angle = arrow ? arrow->Rotation() : 0;
  // The ring is random and does not tell how far off the guess was; the box shows that as a
  // number. It also indexes `HIT_DISTANCES`, so it has to stay below `RINGS`.
  ring_ = Util::Random(RINGS - 1, 0);
  const int64_t answered = MiniQuiz::WholeNumber(rt::Value(myanswer));
  const int64_t right = MiniQuiz::WholeNumber(rt::Value(goodanswer));
  exact_ = answered == right;
  start_ = GetPolarCoords(angle, START_DISTANCE);
  // Start and end share one angle, so the arrow flies straight along a line through the centre and
  // stops at the ring's distance from it.
  end_ = GetPolarCoords(angle, exact_ ? EXACT_DISTANCE : HIT_DISTANCES[ring_]);
  if (auto box = Child<rt::Clip>("BOX")) {
    Imitation::GotoFrame(*box, 1);
    WriteField(*box, "VALUE", std::to_string(answered));
    WriteField(*box, "VALUE_TIME", SecondsText(Now() - answerstarttime_));
    WriteField(*box, "VALUE_DIFF", DiffText(answered, right));
  }
  // Called for its side effect: the ring clip is already on its frame before the animation starts.
  // It relies on `exact_` and `ring_` being set above.
  Target();
  if (auto good = uibase::PartOf(*this, "GOODANSWER")) WriteField(*good, "ANSWER", std::to_string(right));
  // The clips that grow in are drawn once at their final size, so their images exist before.
  PrepareImage("GOODANSWER", BOX_SCALE_X, BOX_SCALE_Y);
  PrepareImage("ARROW", ARROW_SCALE_X, ARROW_SCALE_Y);
  PrepareImage("BOX", BOX_SCALE_X, BOX_SCALE_Y);
}

void GuessQuestionWindow::PrepareImage(const char* name, double scalex, double scaley) {
  auto child = ChildByName(name);
  if (!child) return;
  child->SetScaleX(scalex);
  child->SetScaleY(scaley);
  child->SetAlpha(1);
  child->SetVisible(true);
  Imitation::UpdateAll(child.get());
  // Hidden again at once; the clip's own step makes it visible when its turn comes.
  child->SetVisible(false);
}

void GuessQuestionWindow::PlayEvaluationAnim() {
  CalculateEvaluationAnim();
  AddEvaluationSteps();
  Sequencer().Start();
}

void GuessQuestionWindow::AddEvaluationSteps() {
  auto& sqc = Sequencer();
  // The steps find their clips when they start: a page that has gone by then has none.
  const std::weak_ptr<GuessQuestionWindow> self = SharedAs<GuessQuestionWindow>();
  // Holds the page weakly, so queued steps do not keep it alive. The name is kept as a bare
  // pointer and must be a literal or something else that outlives the steps.
  auto find = [self](const char* name) {
    return [self, name]() -> std::shared_ptr<rt::DisplayObject> {
      auto page = self.lock();
      return page ? page->ChildByName(name) : nullptr;
    };
  };
  using Step = std::shared_ptr<syscode::SqTweenStep>;
  using Object = std::shared_ptr<rt::DisplayObject>;
  // The delays and tweens queued ahead of the rating add up to 4.35 s: 1 + 0.5 + 1 + 0.1 + 3 ×
  // 0.05 + 0.3 + 0.3 + 0.3 + 0.7.
  sqc.AddObj("miniquiz.GuessQuestionWindow.evaluation.prepare");
  sqc.AddDelay(FIRST_DELAY);
  sqc.AddTweenOn("miniquiz.GuessEvaluate.showgood", find("GOODANSWER"), [](const Step& step, const Object& good) {
    good->SetVisible(true);
    step->AddTweenFromTo(good, GOOD_SECONDS, {{"scaleX", 0}, {"scaleY", 0}},
                         {{"scaleX", BOX_SCALE_X}, {"scaleY", BOX_SCALE_Y}}, {.ease = rt::Ease::BounceOut});
    Sounds::PlayEffect(GOOD_SOUND);
  });
  sqc.AddDelay(ARROW_DELAY);
  // Copied into the step, which therefore needs nothing from the page when it starts later.
  const rt::Point from = start_, to = end_;
  sqc.AddTweenOn("miniquiz.GuessEvaluate.arrow", find("ARROW"), [from, to](const Step& step, const Object& arrow) {
    // The mark stays hidden during the flight and appears in the next step, together with the
    // sound of the hit.
    if (auto container = std::dynamic_pointer_cast<rt::Container>(arrow))
      if (auto mark = container->ChildByName("MARK")) mark->SetVisible(false);
    arrow->SetScaleX(ARROW_SCALE_X);
    arrow->SetScaleY(ARROW_SCALE_Y);
    arrow->SetVisible(true);
    step->AddTweenFromTo(arrow, ARROW_SECONDS, {{"x", from.x}, {"y", from.y}}, {{"x", to.x}, {"y", to.y}},
                         {.ease = rt::Ease::Linear});
  });
  sqc.AddTweenOn("miniquiz.GuessEvaluate.arrowvibrate", find("ARROW"), [](const Step& step, const Object& arrow) {
    if (auto container = std::dynamic_pointer_cast<rt::Container>(arrow))
      if (auto mark = container->ChildByName("MARK")) mark->SetVisible(true);
    step->AddTweenFromTo(arrow, VIBRATE_SECONDS, {{"scaleX", ARROW_SCALE_X}},
                         {{"scaleX", VIBRATE_SQUEEZE * ARROW_SCALE_Y}},
                         {.ease = rt::Ease::Linear, .repeat = VIBRATE_SWINGS - 1, .yoyo = true});
    Sounds::PlayEffect(HIT_SOUND);
  });
  sqc.AddTweenOn("miniquiz.GuessEvaluate.showbox", find("BOX"), [](const Step& step, const Object& box) {
    box->SetVisible(true);
    step->AddTweenFromTo(box, BOX_SECONDS, {{"scaleX", 0}, {"scaleY", 0}},
                         {{"scaleX", BOX_SCALE_X}, {"scaleY", BOX_SCALE_Y}}, {.ease = rt::Ease::BounceOut});
  });
  sqc.AddDelay(BOX_DELAY);
  sqc.AddTweenOn(
      "miniquiz.GuessEvaluate.showcircles",
      [self]() -> std::shared_ptr<rt::DisplayObject> {
        auto page = self.lock();
        // `Target` chooses between two clips, so this step asks the page for it and cannot use
        // `find` with a fixed name.
        return page ? page->Target() : nullptr;
      },
      [](const Step& step, const Object& target) {
        target->SetVisible(true);
        step->AddTweenFromTo(target, TARGET_SECONDS, {{"alpha", 0}}, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
      });
  sqc.AddDelay(RATING_DELAY);
  AddShowRating("miniquiz.GuessEvaluate.showrating");
}

}  // namespace miniquiz
