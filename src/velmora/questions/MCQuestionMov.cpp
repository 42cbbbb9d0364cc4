/*
 * Runs one multiple-choice question from entry to result, on top of the window base it extends.
 * Show fills the window from the question tag and opens input if an answer is already pending; a
 * press or the end of the clock then both go through SendAnswer, which closes input before it
 * sends. The `input` flag is the gate: presses, clock ends and booster effects on the buttons look
 * at it first. Showing and evaluation are queued as steps on the shared sequencer, while Hide acts
 * at once. The answers drawn come from the own last answer until a result record exists, then from
 * that record.
 */
#include "velmora/questions/MCQuestionMov.h"

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/guessquestion/BoosterButton.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/QuestionHiding.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "velmora/questions/AnswerMarks.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/QuestionHooks.h"
#include "velmora/questions/QuestionText.h"

namespace velmora {

using syscode::Imitation;
using syscode::Sounds;
using syscode::Util;

namespace {

const rt::SymbolClasses::Registration<MCQuestionMov> MCQ_WINDOW("velmora.MCQuestionMov");

// Both the box set-up and HideWaitAnims stop the clips by walking this list, so a wait clip that
// is not named here would go on looping.
constexpr const char* WAITS[] = {"WAIT_LARGE_1", "WAIT_LARGE_2", "WAIT_SMALL_1", "WAIT_SMALL_2"};

}  // namespace

void MCQuestionMov::Init() {
  QuestionWindow::Init();
  CLOCK = ClipAt("CLOCK");
  PASSIVE = ClipAt("PASSIVE");
  LEFTFLAGMOV = ClipAt("LEFTFLAGMOV");
  // The resting places are taken here, before a press can move a button. ResetAnswers and the
  // release tween both return to them. Index 0 stays unused, as answers count from 1.
  for (int i = 1; i <= ANSWERS; ++i)
    if (const auto button = AnswerButton(i)) ansbtnpos[static_cast<size_t>(i)] = {button->X(), button->Y()};
  mc = std::static_pointer_cast<MCQuestionMov>(SharedAs<rt::DisplayObject>());
}

std::shared_ptr<rt::Clip> MCQuestionMov::AnswerButton(int answer) const {
  return Child<rt::Clip>("ANSWER_" + std::to_string(answer));
}

// A war state without an attacked area does not count, and SetUpBoxes then falls through to its
// single-box layout.
bool MCQuestionMov::War() const { return Game::state == static_cast<int>(MatchState::War) && Game::attackedarea != 0; }

// Looks at the state alone, not at the attacked area: in war, whoever is neither attacker nor
// defender is watching.
bool MCQuestionMov::Observer() const {
  return Game::state == static_cast<int>(MatchState::War) && Game::iam != Game::offender && Game::iam != Game::defender;
}

// ---- Showing ----

void MCQuestionMov::sqadd_ShowQuestion() {
  // Makes the next SetUpBoxes play the entrance of the boxes. Show clears it at its end, so a
  // repeated Show lays the boxes out without motion.
  first = true;
  // Read while queuing, so both steps agree on how this window comes in. The step tests the tip
  // window's pointer again, since it runs later.
  const bool tipshown = GuessQuestionMov::mc && GuessQuestionMov::mc->Visible();
  auto& sqc = *syscode::Sys::gsqc;
  // Show leaves the window visible, so it is hidden again until the next step brings it in. If an
  // ANSWER is pending, its clock already starts here.
  sqc.AddCallBack3("MCQuestion.show.prepare", this, [this] {
    Show();
    SetVisible(false);
  });
  const auto step = sqc.AddObj("MCQuestion.show");
  step->Start = rt::Bind(this, [this, tipshown] {
    if (tipshown && GuessQuestionMov::mc) {
      GuessQuestionMov::mc->Hide();
      Sounds::PlayEffect("question_out");
    }
    // The other kind's window, hidden, lets go of its images while this one holds its own: the
    // two windows' images are never held side by side.
    GuessQuestionMov::Dispose();
    RunShowTweens(BACK_PULSE, !tipshown);
    // The turn passes to the player at once: the pending ANSWER reaches the match while the
    // window is still coming in. Nothing may be queued behind this step.
    auto& gsqc = *syscode::Sys::gsqc;
    gsqc.Stop();
    gsqc.Clear();
  });
}

// Order matters here: what the last question left is cleared first, and input is opened only after
// boxes, boosters and buttons are in place.
void MCQuestionMov::Show() {
  BeginShow();
  // Left true, this flag would make StartInput return at its first line, and the new question
  // would get no clock and no listeners.
  input = false;
  Game::mylastanswer = 0;
  const rt::Value& tag = syscode::Sys::tag_question;
  if (QUESTION) {
    syscode::QuestionHiding::SetQuestionText(*QUESTION, "mcq");
    PlaceQuestion(QUESTION_CENTRE_Y);
  }
  ShowTheme(tag, true);
  OfferRating(Observer());
  SetUpBoxes();
  StopClock();
  if (CLOCK) CLOCK->SetVisible(false);
  if (EXPLOSION) {
    EXPLOSION->GotoAndStop(1);
    EXPLOSION->SetVisible(false);
  }
  ReadBoosterPrices(tag, "HALF", "ANSWERS");
  syscode::BoosterButton::Setup(HELP1, "SELHALF", boosterprice[1]);
  syscode::BoosterButton::Setup(HELP2, "SELANSW", boosterprice[2]);
  // Hidden before StartInput can run below. The other way round, boosters offered by its cycle
  // would vanish again.
  HideBoosterButtons();
  SetVisible(true);
  ResetAnswers();
  if (PASSIVE) PASSIVE->SetVisible(Observer());
  // Only in war do the two duellists open input from here, and only for an ANSWER not yet
  // processed. Everyone else, and every other state, starts with the wait animations.
  const bool duel = Game::iam == Game::offender || Game::iam == Game::defender;
  const bool war = Game::state == static_cast<int>(MatchState::War);
  if (war && duel) {
    HideWaitAnims();
    const rt::Value& cmd = syscode::Sys::tag_cmd;
    if (Util::StringVal(cmd["CMD"]) == "ANSWER" && !Game::commandprocessed) {
      // Must come before StartInput, whose clock takes its length from this value.
      Game::clocktimeout = QuestionHooks::ClockSeconds(cmd);
      StartInput();
    }
  } else {
    ShowWaitAnims();
  }
  AlignFunc();
  ShowWRQReport(this, true);
  if (Game::warobserver) {
    Sounds::StopMusic("passive_player");
    Sounds::PlayMusic("passive_player");
  }
  first = false;
  if (!Observer()) Sounds::PlayVoice("voice_answer_it");
}

// Hides all optional boxes and flags, then shows those the state needs. War puts the attacker left
// and the defender right, whichever of them is local. Spreading puts the local player left and the
// two opponents in the small boxes on the right. Any other state shows the local player alone.
void MCQuestionMov::SetUpBoxes() {
  for (const char* name : {"AREAMARKER", "BIG_AREAMARKER", "LARGE_PBOX_2", "SMALL_PBOX_1", "SMALL_PBOX_2"})
    if (const auto clip = ClipAt(name)) clip->SetVisible(false);
  const auto right = RIGHTFLAGS;
  const auto rightflag = [&right](const char* name) { return right ? right->Child<rt::Clip>(name) : nullptr; };
  for (const char* name : {"LARGE_FLAG", "SMALL_FLAG_1", "SMALL_FLAG_2"})
    if (const auto flag = rightflag(name)) flag->SetVisible(false);
  for (const char* name : WAITS) StopClip(ClipAt(name));
  const bool spreading = Game::state == static_cast<int>(MatchState::Spreading);
  if (War()) {
    SetPlayerBox(ClipAt("LARGE_PBOX_1"), Game::offender, true);
    ShowFlag(LEFTFLAGMOV, Game::offender);
    SetPlayerBox(ClipAt("LARGE_PBOX_2"), Game::defender, true);
    ShowFlag(rightflag("LARGE_FLAG"), Game::defender);
    // Both markers are filled from the same area record and left hidden. The small one appears now
    // if the castle attack is to be shown, the big one waits for ShowTowers.
    for (const auto& marker : {AREAMARKER, BIG_AREAMARKER}) {
      if (!marker) continue;
      const MatchArea& area = QuestionHooks::Attacked();
      QuestionHooks::SetupMarker(*marker, area.owner, area.value, area.towers);
      if (const auto fortress = marker->ChildByName("FORTRESS")) fortress->SetVisible(area.fortress);
      if (marker->TotalFrames() >= MARKER_FRAME) marker->GotoAndStop(MARKER_FRAME);
      marker->SetVisible(false);
    }
    if (AREAMARKER) AREAMARKER->SetVisible(Game::showcastleattack);
  } else if (spreading) {
    SetPlayerBox(ClipAt("LARGE_PBOX_1"), Game::iam, false);
    ShowFlag(LEFTFLAGMOV, Game::iam);
    SetPlayerBox(ClipAt("SMALL_PBOX_1"), Game::myopp1, false);
    ShowFlag(rightflag("SMALL_FLAG_1"), Game::myopp1);
    SetPlayerBox(ClipAt("SMALL_PBOX_2"), Game::myopp2, false);
    ShowFlag(rightflag("SMALL_FLAG_2"), Game::myopp2);
  } else {
    SetPlayerBox(ClipAt("LARGE_PBOX_1"), Game::iam, true);
    ShowFlag(LEFTFLAGMOV, Game::iam);
  }
  // The entrances are staggered from left to right, and the last number of each Burst is 0.4 above
  // that of its box: 0.5 and 0.9, 0.8 and 1.2, 1.1 and 1.5.
  if (!first) return;
  EnterBox(ClipAt("LARGE_PBOX_1"), -400, -BOX_X, 0.5);
  Burst(ClipAt("ANIM1"), 0.9);
  if (War()) {
    EnterBox(ClipAt("LARGE_PBOX_2"), 400, BOX_X, 0.8);
    Burst(ClipAt("ANIM2"), 1.2);
  } else if (spreading) {
    EnterBox(ClipAt("SMALL_PBOX_1"), 400, BOX_X, 0.8);
    Burst(ClipAt("S_ANIM2"), 1.2);
    EnterBox(ClipAt("SMALL_PBOX_2"), 400, BOX_X, 1.1);
    Burst(ClipAt("S_ANIM3"), 1.5);
  }
}

// Undoes what presses, the half booster and the evaluation did to the buttons. It has to run
// before StartInput, because it also removes the listeners that StartInput adds.
void MCQuestionMov::ResetAnswers() {
  const rt::Value& tag = syscode::Sys::tag_question;
  for (int i = 1; i <= ANSWERS; ++i) {
    const auto button = AnswerButton(i);
    if (!button) continue;
    // Killed before the position is set below, or a press still running would move the button away
    // again.
    rt::Tween::KillTweensOf(button.get());
    Imitation::RemoveEvents(button.get());
    if (const auto winner = button->Child<rt::Clip>("WINNER")) {
      rt::Tween::KillTweensOf(winner.get());
      winner->GotoAndStop(1);
      winner->SetVisible(false);
    }
    const auto& [x, y] = ansbtnpos[static_cast<size_t>(i)];
    button->SetPosition(x, y);
    button->SetScale(1);
    button->SetVisible(true);
    if (const auto face = button->Child<rt::Clip>("BTN")) face->GotoAndStop(AnswerMarks::PLAIN_FRAME);
    if (const auto text = FieldAt(button, "TXT")) text->SetText(Util::StringVal(tag["OP" + std::to_string(i)]));
  }
  hidden_.clear();
}

// ---- Input ----

void MCQuestionMov::StartInput() {
  // A second call while input is open would restart the clock and wipe the answer a booster has
  // stored.
  if (input) return;
  input = true;
  Game::mylastanswer = 0;
  timeoutanswer = 0;
  HideWaitAnims();
  StartClock();
  // Each button carries its own number as a parameter, so one handler serves them all and reads
  // the number back from the event.
  for (int i = 1; i <= ANSWERS; ++i)
    if (const auto button = AnswerButton(i))
      Imitation::AddEventMouseDown(*button, rt::Bind(this, &MCQuestionMov::OnAnswerDown),
                                   rt::Value::MakeRecord({{"answer", i}}));
  if (!Sounds::IsPlaying("answer_tiktak")) Sounds::PlayEffect("answer_tiktak");
  StartBoosterCycle("HALF", "ANSWERS");
}

// The shrinking strip is itself the timer: its tween lasts the whole answer time, and its
// completion reports the end of the clock.
void MCQuestionMov::StartClock() {
  if (!CLOCK) return;
  CLOCK->SetVisible(true);
  const double seconds = std::max(0.0, static_cast<double>(Game::clocktimeout));
  // Copied now, so that the completion handler can compare the question it was started for with
  // the one then showing.
  const int forquestion = question;
  if (const auto strip = CLOCK->ChildByName("STRIP")) {
    strip->SetScaleY(1);
    rt::Tween::To(
        strip, seconds, {{"scaleY", 0}},
        {.ease = rt::Ease::Linear, .onComplete = rt::Bind(this, [this, forquestion] { OnClockEnd(forquestion); })});
  }
  if (const auto alert = CLOCK->Child<rt::Clip>("ALERT")) {
    alert->GotoAndStop(1);
    // The alert starts ALERT_SECONDS before the end, or at once when the whole time is shorter
    // than that. It repeats without end until StopClock kills it.
    rt::Tween::To(alert, ALERT_LOOP_SECONDS, {{"frame", std::max(1, alert->TotalFrames())}},
                  {.ease = rt::Ease::Linear, .delay = std::max(0.0, seconds - ALERT_SECONDS), .repeat = -1});
  }
}

// Killing the strip's tween also drops its completion, so a clock stopped by an answer does not
// report an end. Visibility is left to the callers.
void MCQuestionMov::StopClock() {
  if (!CLOCK) return;
  if (const auto strip = CLOCK->ChildByName("STRIP")) rt::Tween::KillTweensOf(strip.get());
  if (const auto alert = CLOCK->Child<rt::Clip>("ALERT")) {
    rt::Tween::KillTweensOf(alert.get());
    alert->GotoAndStop(1);
  }
}

void MCQuestionMov::OnClockEnd(int forquestion) {
  // A clock of an earlier question never answers this one.
  if (forquestion != question || !input) return;
  // Zero means that nothing was pressed; SendAnswer puts a booster's answer in its place if there
  // is one.
  SendAnswer(0);
}

// Closes input without sending anything. The evaluation and Hide call it whether or not input is
// open, so each step has to bear being repeated.
void MCQuestionMov::StopInput() {
  StopClock();
  if (CLOCK) CLOCK->SetVisible(false);
  if (Sounds::IsPlaying("answer_tiktak")) Sounds::StopEffect("answer_tiktak");
  for (int i = 1; i <= ANSWERS; ++i)
    if (const auto button = AnswerButton(i)) Imitation::RemoveEvents(button.get());
  HideBoosterButtons();
  input = false;
}

void MCQuestionMov::OnAnswerDown(syscode::TouchEvent& event) {
  if (!input) return;
  const int answer = syscode::IntVal(event.params["answer"]);
  const auto button = AnswerButton(answer);
  // Sent before the press is animated, so the answer does not wait for the tweens. Closing input
  // removes the listeners but leaves the button free to move.
  SendAnswer(answer);
  Sounds::PlayEffect("click");
  if (!button) return;
  const auto& [x, y] = ansbtnpos[static_cast<size_t>(answer)];
  // Scaling works from the button's origin, so x and y are shifted to keep its centre still. With
  // x 100, centre 160 and a scale of 0.9, the target is 160 - 60 * 0.9 = 106.
  const rt::Rect box = button->GetBounds(this);
  const double cx = box.x + box.width / 2, cy = box.y + box.height / 2;
  rt::Tween::KillTweensOf(button.get());
  rt::Tween::To(button, PRESS_SECONDS,
                {{"scaleX", PRESS_SCALE},
                 {"scaleY", PRESS_SCALE},
                 {"x", cx - (cx - x) * PRESS_SCALE},
                 {"y", cy - (cy - y) * PRESS_SCALE}},
                {.ease = rt::Ease::Linear});
  // Delayed by the length of the press, so it takes over where the press ends and brings the
  // button back to its stored place.
  rt::Tween::To(button, RELEASE_SECONDS, {{"scaleX", 1}, {"scaleY", 1}, {"x", x}, {"y", y}},
                {.ease = rt::Ease::QuadOut, .delay = PRESS_SECONDS});
}

void MCQuestionMov::SendAnswer(int pressed) {
  // One command per answer: a second press, a late clock or the evaluation find input closed.
  if (!input) return;
  StopInput();
  // Order of choice: a valid press, then the answer stored by a booster, then 0. If the poll
  // stored 3 and the clock runs out, 3 is sent and the voice stays silent.
  int answer = pressed >= 1 && pressed <= ANSWERS ? pressed : 0;
  if (answer == 0) answer = timeoutanswer;
  if (answer == 0) Sounds::PlayVoice("voice_too_slow");
  // Set before DrawAnswers, which reads the own choice from here while there is no result.
  Game::mylastanswer = answer;
  DrawAnswers();
  ShowWaitAnims();
  // A 0 is sent as well, so a clock that runs out still gives the match its command.
  syscode::Comm::SendCommand("ANSWER", rt::XmlAttributes{{"ANSWER", answer}});
}

// ---- Boosters ----

void MCQuestionMov::ApplyBooster(const std::string& id, const std::string& result) {
  // The stored answer only matters if the clock runs out, and a later booster replaces it. Buttons
  // are hidden only while input is open: once an answer is sent, DrawAnswers has shown them all
  // again, and a late result must not take them away.
  if (id == "HALF") {
    const std::vector<int> pair = AnswerMarks::HiddenPair(result);
    if (pair.empty()) return;
    hidden_ = pair;
    for (int answer : pair)
      if (const auto button = AnswerButton(answer); button && input) button->SetVisible(false);
    timeoutanswer = AnswerMarks::AnswerAfterHalf(Util::Random(ANSWERS, 1), pair);
    Sounds::PlayEffect("selhalf_using");
    Sounds::PlayEffect("help_clicked");
  } else if (id == "ANSWERS") {
    const std::array<double, 4> shares = AnswerMarks::Percentages(result);
    const int best = AnswerMarks::AnswerAfterPoll(shares);
    if (best == 0) return;
    timeoutanswer = best;
    // Bars are drawn relative to the best answer. With shares of 50.4 for the best and 25.9 for
    // another, the bars scale to 50 / 50 = 1 and 25 / 50 = 0.5, while the texts use the shares as
    // they came.
    const double largest = std::floor(shares[static_cast<size_t>(best - 1)]);
    if (HELPOVERLAY && input) {
      HELPOVERLAY->SetVisible(true);
      for (int i = 1; i <= ANSWERS; ++i) {
        const auto indicator = HELPOVERLAY->Child<rt::Container>("INDICATOR" + std::to_string(i));
        if (!indicator) continue;
        const double share = shares[static_cast<size_t>(i - 1)];
        if (const auto percent = FieldAt(indicator, "PERCENT")) percent->SetText(Util::NumberToText(share) + "%");
        if (const auto bar = indicator->ChildByName("BAR")) bar->SetScaleX(std::floor(share) / largest);
      }
    }
    Sounds::PlayEffect("selansw_using");
    Sounds::PlayEffect("help_clicked");
  }
}

// ---- Marks and waiting ----

int MCQuestionMov::AnswerOf(int seat, bool fromresult) const {
  if (fromresult) {
    const double answer = Util::NumberVal(Game::tag_answerresult["PLAYER" + std::to_string(seat)], 0);
    return answer >= 1 && answer <= ANSWERS ? static_cast<int>(answer) : 0;
  }
  return seat == Game::iam ? Game::mylastanswer : 0;
}

// Serves two moments: right after sending it marks only the own choice, and in the evaluation it
// marks every seat's.
void MCQuestionMov::DrawAnswers() {
  const bool fromresult = Game::tag_answerresult.IsRecord();
  std::array<int, 4> answers{};
  for (int seat = 1; seat <= 3; ++seat) answers[static_cast<size_t>(seat)] = AnswerOf(seat, fromresult);
  for (int i = 1; i <= ANSWERS; ++i) {
    const auto button = AnswerButton(i);
    if (!button) continue;
    const int frame = AnswerMarks::FrameFor(AnswerMarks::ChoosersOf(answers, i));
    // Frame 0 leaves the face as it is.
    if (const auto face = button->Child<rt::Clip>("BTN"); face && frame != 0) {
      face->GotoAndStop(frame);
      Imitation::FreeBitmap(*face);
    }
    // Brings back the buttons that the half booster hid, as another player may have chosen one of
    // them.
    button->SetVisible(true);
  }
}

// Loops the clips of the players still being waited for. With local seat 2 defending against seat
// 1, the left clip loops and the right one stops. The null entry only fills the array for a duel.
void MCQuestionMov::ShowWaitAnims() {
  std::array<std::pair<const char*, int>, 3> pairs{};
  if (Game::state == static_cast<int>(MatchState::Spreading))
    pairs = {{{"WAIT_LARGE_1", Game::iam}, {"WAIT_SMALL_1", Game::myopp1}, {"WAIT_SMALL_2", Game::myopp2}}};
  else
    pairs = {{{"WAIT_LARGE_1", Game::offender}, {"WAIT_LARGE_2", Game::defender}, {nullptr, 0}}};
  for (const auto& [name, seat] : pairs) {
    if (!name) continue;
    const auto clip = ClipAt(name);
    if (seat == Game::iam || !Game::ValidSeat(seat))
      StopClip(clip);
    else
      LoopClip(clip, LOOP_FPS);
  }
}

void MCQuestionMov::HideWaitAnims() {
  for (const char* name : WAITS) StopClip(ClipAt(name));
}

// ---- Evaluation ----

void MCQuestionMov::sqadd_Evaluation() {
  // The right answer and the winner's flag are worked out while queuing and handed to the steps,
  // so showing and finishing act on the same button and flag. A flag is picked only in war, when
  // exactly one duellist was right.
  const double goodvalue = Util::NumberVal(Game::tag_answerresult["GOOD"], 0);
  const int good = goodvalue >= 1 && goodvalue <= ANSWERS ? static_cast<int>(goodvalue) : 0;
  std::shared_ptr<rt::Clip> winnerflag;
  if (Game::state == static_cast<int>(MatchState::War) && Game::offender != Game::defender && good != 0) {
    const bool offender = AnswerOf(Game::offender, true) == good;
    const bool defender = AnswerOf(Game::defender, true) == good;
    if (offender && !defender) winnerflag = LEFTFLAGMOV;
    if (defender && !offender && RIGHTFLAGS) winnerflag = RIGHTFLAGS->Child<rt::Clip>("LARGE_FLAG");
  }
  auto& sqc = *syscode::Sys::gsqc;
  // Input may still be open when the result comes. It is closed here without sending, before the
  // marks are drawn.
  sqc.AddCallBack3("MCQuestion.evaluation.prepare", this, [this] {
    StopInput();
    HideWaitAnims();
    DrawAnswers();
  });
  sqc.AddDelay(EVALUATION_PAUSE_SECONDS);
  sqc.AddCallBack3("GOODSOUND", this, &MCQuestionMov::PlayResultSound, good);
  sqc.AddCallBack3("MCQuestion.evaluation.showgood", this, &MCQuestionMov::ShowGood, good, winnerflag);
  sqc.AddDelay(EVALUATION_SHOW_SECONDS);
  sqc.AddCallBack3("MCQuestion.evaluation.finish", this, &MCQuestionMov::FinishEvaluation, good, winnerflag);
}

void MCQuestionMov::PlayResultSound(int good) {
  if (Game::warobserver) return;
  const int mine = AnswerOf(Game::iam, true);
  // With seat 1 attacking and seat 2 local, the opponent is seat 1. If both were right the draw
  // sounds; if only seat 2 was, the win does. A good of 0 always gives the losing sound.
  const int opponent = Game::iam == Game::offender                        ? Game::defender
                       : Game::state == static_cast<int>(MatchState::War) ? Game::offender
                                                                          : 0;
  if (good != 0 && mine == good)
    Sounds::PlayEffect(opponent != 0 && AnswerOf(opponent, true) == good ? "fanfare_draw" : "fanfare_win");
  else
    Sounds::PlayEffect("fanfare_lose");
}

void MCQuestionMov::ShowGood(int good, const std::shared_ptr<rt::Clip>& winnerflag) {
  if (const auto button = AnswerButton(good)) {
    if (const auto winner = button->Child<rt::Clip>("WINNER")) {
      winner->SetVisible(true);
      // Turns a duration into a frame rate: 21 frames are 20 steps, spread over
      // WINNER_LOOP_SECONDS. The lower bound of 1 keeps a one-frame clip from getting a rate of 0.
      LoopClip(winner, std::max(1, winner->TotalFrames() - 1) / WINNER_LOOP_SECONDS);
    }
  }
  if (winnerflag)
    rt::Tween::To(winnerflag, WINNER_LOOP_SECONDS, {{"scaleX", FLAG_PULSE_SCALE}, {"scaleY", FLAG_PULSE_SCALE}},
                  {.ease = rt::Ease::Linear, .repeat = -1, .yoyo = true});
}

// Ends the two endless loops that ShowGood began, so it needs the same arguments. The winner clip
// stays visible on its first frame until ResetAnswers hides it.
void MCQuestionMov::FinishEvaluation(int good, const std::shared_ptr<rt::Clip>& winnerflag) {
  if (const auto button = AnswerButton(good)) {
    if (const auto winner = button->Child<rt::Clip>("WINNER")) {
      rt::Tween::KillTweensOf(winner.get());
      winner->GotoAndStop(1);
    }
  }
  if (winnerflag) {
    rt::Tween::KillTweensOf(winnerflag.get());
    // A killed pulse stops at whatever size it had reached, so the scale is put back by hand.
    winnerflag->SetScale(1);
  }
}

// ---- Towers, hiding, placing ----

void MCQuestionMov::ShowTowers() {
  if (BIG_AREAMARKER) BIG_AREAMARKER->SetVisible(true);
  for (const auto& clip : {AREAMARKER, CLOCK, PASSIVE, HELPOVERLAY})
    if (clip) clip->SetVisible(false);
  for (int i = 1; i <= ANSWERS; ++i)
    if (const auto button = AnswerButton(i)) button->SetVisible(false);
  HideBoosterButtons();
}

void MCQuestionMov::sqadd_HideQuestion() {
  // Runs at the call itself, not as a queued step, so the wait clips stop before the hiding
  // begins.
  HideWaitAnims();
  AppendHideSteps("MCQuestion hide", HIDE_SHADE_SECONDS, false);
}

void MCQuestionMov::Hide() {
  // Comes first so that no clock, ticking sound or listener outlives the visible window. No answer
  // is sent for a question hidden this way.
  StopInput();
  HideWindow();
}

void MCQuestionMov::AlignFunc() { QuestionWindow::AlignFunc(); }

void MCQuestionMov::Dispose() {
  if (mc) mc->DisposeWindow();
}

}  // namespace velmora
