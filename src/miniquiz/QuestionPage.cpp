/*
 * Carries a question page from its slide in to its rating. Show fills in the texts and starts a
 * tween whose end calls StartInput, which runs the clock, the tick sound and the two report
 * buttons. Answer, OnReport and Hide end that phase through StopInput. The flags inputrunning_,
 * answered_ and ratingshown_ decide which callbacks still act, so late clicks and tweens fall
 * through. Nothing here sets answered_ back, so a page object takes one answer.
 */
#include "miniquiz/QuestionPage.h"

#include <algorithm>

#include "miniquiz/CommentPanel.h"
#include "miniquiz/Fields.h"
#include "miniquiz/MiniQuiz.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sounds;
using syscode::Util;

int64_t QuestionPage::Now() { return rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0; }

QuestionPage::QuestionPage() : sqc_(std::make_unique<syscode::SqControl>("miniquiz.QuestionPage")) {}

QuestionPage::~QuestionPage() = default;

// The place is the number of questions no longer open plus one: with 10 questions and 8 still open
// it is 1 + 10 - 8, so "3 / 10". Starting from a 64-bit 1 keeps the sum from overflowing int32_t.
std::string QuestionPage::CounterText(int32_t questions, int32_t open) {
  return std::to_string(int64_t(1) + questions - open) + " / " + std::to_string(questions);
}

std::string QuestionPage::Id() const { return Util::StringVal(Question()["ID"]); }

// The clamp gives 0 if the loop's time is earlier than the start, and keeps the narrowing cast in
// range. The result has a meaning once StartInput has set the start time.
int32_t QuestionPage::Elapsed() const {
  return static_cast<int32_t>(std::clamp<int64_t>(Now() - answerstarttime_, 0, INT32_MAX));
}

std::shared_ptr<rt::Clip> QuestionPage::ClipOf(const rt::Container& parent, const char* name) const {
  return parent.Child<rt::Clip>(name);
}

void QuestionPage::Show() {
  Util::StopAllChildrenMov(this);
  SetVisible(true);
  SetActive(true);
  Draw();
  SetAlpha(0);
  SetX(-Width());
  // The input starts when the slide is done, so the delay and the slide don't count towards the
  // player's time.
  rt::Tween::To(
      SharedAs<rt::DisplayObject>(), SLIDE_SECONDS, {{"alpha", 1}, {"x", 0}, {"y", 0}},
      {.ease = rt::Ease::QuintOut, .delay = SLIDE_DELAY, .onComplete = rt::Bind(this, &QuestionPage::StartInput)});
}

void QuestionPage::Draw() {
  WriteField(*this, "TXT_COUNTER", CounterText(MiniQuiz::questioncounter, MiniQuiz::openquestioncounter));
  WriteField(*this, "QUESTION", Util::StringVal(Question()["QUESTION"]));
  if (auto report = uibase::PartOf(*this, "NON_SENSE")) WriteField(*report, "TXT", Lang::Get("no_sense"));
  if (auto report = uibase::PartOf(*this, "OFFENSIVE"))
    WriteField(*report, "TXT", Lang::Get("offensive_question_short"));
  if (auto mark = ChildByName("MARK")) mark->SetVisible(false);
  auto rating = uibase::PartOf(*this, "RATING");
  if (!rating) return;
  // The strip stays hidden until the step of AddShowRating runs. Its buttons are wired now, but
  // their handlers return while ratingshown_ is false.
  rating->SetVisible(false);
  if (auto strip = uibase::PartOf(*rating, "STRIP")) WriteField(*strip, "LABEL", Lang::Get("miniquiz_send_rating"));
  if (auto left = ClipOf(*rating, "BTN_LEFT")) {
    Imitation::GotoFrame(*left, 1);
    Imitation::AddEventClick(*left, rt::Bind(this, &QuestionPage::OnRatingLeft));
  }
  if (auto right = ClipOf(*rating, "BTN_RIGHT")) {
    Imitation::GotoFrame(*right, 2);
    Imitation::AddEventClick(*right, rt::Bind(this, &QuestionPage::OnRatingRight));
  }
}

void QuestionPage::StartInput() {
  if (answered_ || inputrunning_) return;
  inputrunning_ = true;
  answerstarttime_ = Now();
  if (auto holder = ClockHolder())
    if (auto clock = uibase::PartOf(*holder, "CLOCK")) {
      clock->SetVisible(true);
      if (auto strip = clock->ChildByName("STRIP")) {
        // This tween is the clock itself: draining the strip from full height over CLOCKTIMEOUT
        // ends in TimeIsUp.
        strip->SetScaleY(1);
        rt::Tween::To(strip, MiniQuiz::CLOCKTIMEOUT, {{"scaleY", 0}},
                      {.ease = rt::Ease::Linear, .onComplete = rt::Bind(this, &QuestionPage::TimeIsUp)});
      }
      if (auto alert = ClipOf(*clock, "ALERT")) {
        alert->GotoAndStop(1);
        // With the 15-second clock the delay is 15 - 5 = 10 seconds. The repeat of -1 goes on past
        // the time-up mark until StopClock kills the tween.
        rt::Tween::To(alert, ALERT_LOOP_SECONDS, {{"frame", std::max(1, alert->TotalFrames())}},
                      {.ease = rt::Ease::Linear, .delay = MiniQuiz::CLOCKTIMEOUT - ALERT_SECONDS, .repeat = -1});
      }
    }
  if (auto question = ChildByName("QUESTION")) question->SetVisible(true);
  const std::pair<const char*, int> reports[] = {{"NON_SENSE", MiniQuiz::MARK_NONSENSE},
                                                 {"OFFENSIVE", MiniQuiz::MARK_OFFENSIVE}};
  for (const auto& [name, mark] : reports)
    if (auto report = uibase::PartOf(*this, name)) {
      report->SetVisible(true);
      report->SetAlpha(1);
      if (auto hit = report->ChildByName("BTN"))
        Imitation::AddEventClick(*hit, rt::Bind(this, &QuestionPage::OnReport, mark));
    }
  Sounds::PlayEffect(TICK_SOUND);
}

void QuestionPage::StopClock() {
  auto holder = ClockHolder();
  auto clock = holder ? uibase::PartOf(*holder, "CLOCK") : nullptr;
  if (!clock) return;
  if (auto strip = clock->ChildByName("STRIP")) rt::Tween::KillTweensOf(strip.get());
  if (auto alert = ClipOf(*clock, "ALERT")) {
    rt::Tween::KillTweensOf(alert.get());
    Imitation::GotoFrame(*alert, 1);
  }
  clock->SetVisible(false);
}

void QuestionPage::StopInput() {
  if (!inputrunning_) return;
  // Clearing the flag first makes a second call return at once, as when Hide follows Answer.
  inputrunning_ = false;
  StopClock();
  if (auto mark = ChildByName("MARK")) {
    rt::Tween::KillTweensOf(mark.get());
    mark->SetVisible(false);
  }
  Sounds::StopEffect(TICK_SOUND);
  for (const char* name : {"NON_SENSE", "OFFENSIVE"})
    if (auto report = uibase::PartOf(*this, name)) {
      // The click handler goes at once, not after the fade, so a report that is fading out can't
      // be pressed.
      if (auto hit = report->ChildByName("BTN")) Imitation::RemoveEvents(hit.get());
      rt::Tween::To(report, REPORT_FADE_SECONDS, {{"alpha", 0}}, {.ease = rt::Ease::Linear, .autoHide = true});
    }
}

void QuestionPage::TimeIsUp() {
  if (!inputrunning_) return;
  if (auto mark = ChildByName("MARK")) {
    mark->SetVisible(true);
    rt::Tween::FromTo(mark, MARK_SECONDS, {{"scaleX", 0}, {"scaleY", 0}}, {{"scaleX", 1}, {"scaleY", 1}},
                      {.ease = rt::Ease::ExpoIn});
  }
  Sounds::StopEffect(TICK_SOUND);
}

void QuestionPage::Answer() {
  // Set before StopInput, which is virtual, so an override already finds Answered() true.
  answered_ = true;
  StopInput();
}

void QuestionPage::OnReport(int mark) {
  if (!inputrunning_ || answered_) return;
  answered_ = true;
  const std::string id = Id();
  Hide();
  MiniQuiz::OnSendRating(id, MiniQuiz::RATING_UNWANTED, mark, "");
}

void QuestionPage::AddShowRating(const std::string& animid) {
  auto step = Sequencer().AddObj(animid);
  // The step is captured weakly because it holds this callback itself: a shared pointer would make
  // a cycle that keeps the step alive. Next is called without waiting for the fade, and clicks
  // count from then on.
  step->Start = rt::Bind(this, [this, weak = std::weak_ptr<syscode::SqStep>(step)] {
    if (auto rating = ChildByName("RATING")) {
      rating->SetVisible(true);
      rt::Tween::FromTo(rating, RATING_FADE_SECONDS, {{"alpha", 0}}, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
    }
    ratingshown_ = true;
    if (auto self = weak.lock()) self->Next();
  });
}

void QuestionPage::OnRatingLeft() {
  if (!ratingshown_) return;
  ratingshown_ = false;
  Imitation::DeleteEventGroup(*this);
  MiniQuiz::OnSendRating(Id(), MiniQuiz::RATING_UNWANTED, MiniQuiz::MARK_NONE, "");
}

void QuestionPage::OnRatingRight() {
  if (!ratingshown_) return;
  ratingshown_ = false;
  Imitation::DeleteEventGroup(*this);
  // The question reaches the panel through this static field, so it is set before the panel is
  // shown. No rating is sent from here.
  CommentPanel::questionid = Id();
  MiniQuiz::ShowCommentPanel();
}

void QuestionPage::Hide() {
  // Goes first: a slide in that is still running would otherwise complete later and call
  // StartInput on a hidden page.
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  Imitation::DeleteEventGroup(*this);
  StopInput();
  sqc_->Clear();
  ratingshown_ = false;
  SetVisible(false);
  SetActive(false);
}

}  // namespace miniquiz
