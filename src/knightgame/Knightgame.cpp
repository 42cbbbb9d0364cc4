/*
 * Runs the duel window as a sequence of screens entered through DrawScreens: Preparing, Title,
 * Countdown, Game, Result and back to Title. Loop timers drive the countdown, the displayed clock
 * and the rival, while the end of the left knight's ride calls EndGame. Clicks pass through
 * OnAnswer or OnSkip to PlayerMove, the rival's timer leads to PlayRivalMove; both score at once
 * in a DuelSide and let FlyPoints carry the gain to a plaque that is redrawn half a second later.
 * AfterOpen must record the rest positions before anything moves, since the animations work from
 * them.
 */
#include "knightgame/Knightgame.h"

#include <algorithm>
#include <cmath>

#include "knightgame/KnightClip.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/sound/Sounds.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/MyLoader.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace knightgame {

using rt::Tween;
using syscode::Imitation;
using syscode::Util;

namespace {

const syscode::WinRegistration<Knightgame> KNIGHTGAME(Knightgame::SYMBOL);
// The duel's own answer and skip buttons behave as every button of the game.
const rt::SymbolClasses::Registration<uibase::VuzoButton> ANSWER_BUTTON("knightgame.AnswerButton");
const rt::SymbolClasses::Registration<uibase::VuzoButton> SKIP_BUTTON("knightgame.SkipButton");

constexpr const char* ANSWERS[4] = {"ANSWER1", "ANSWER2", "ANSWER3", "ANSWER4"};
// DrawScreens hides all of these and then shows what the new screen needs, so a part left out of
// this list would stay as the last screen had it. FLYPOINTS and ENEMYFLYPOINTS belong to no
// screen; FlyPoints shows them.
constexpr const char* EVERYTHING[] = {"BTNCLOSE",   "OPENGRAPH", "ANIM",           "SBTN",       "COUNTDOWN",
                                      "GAMETIMEMC", "POINTS1",   "POINTS2",        "LEFTBAR",    "RIGHTBAR",
                                      "QATABLE",    "FLYPOINTS", "ENEMYFLYPOINTS", "GAMEENDWIN", "NOTICE"};

constexpr int64_t SECOND_MS = 1000;
constexpr double QUESTION_HALF_SECONDS = 0.1;
constexpr double QUESTION_TURN_ALPHA = 0.5;
/// The answers are taken only once the new question stands.
constexpr double ANSWER_LOCK_SECONDS = 0.2;
// Each answer starts 0.05 s after the one before. The first folds from 0.05 s and stands again at
// 0.25 s; the fourth folds from 0.2 s and stands again at 0.4 s.
constexpr double ANSWER_STAGGER_SECONDS = 0.05;
/// An answer folds to its middle line while it changes.
constexpr double ANSWER_FOLD = 22;
constexpr double FLY_SECONDS = 0.5;
constexpr double FLY_FADE_SECONDS = 0.2;
constexpr double FLY_START_ALPHA = 0.5;
constexpr double FLY_SINK = 20;
/// The rival's points rise from this far below its plaque.
constexpr double RIVAL_FLY_RISE = 300;
constexpr double BOUNCE_HEIGHT = 10;
constexpr double BOUNCE_SECONDS = 0.2;
/// Points at which a bar or a dust cloud has grown by its own size.
constexpr double GROWTH_POINTS = 100;
/// A bar stops growing where the space beside the clock ends.
constexpr double MAX_BAR_SCALE = 5;
/// Where the knights end their charge, on either side of the middle of the lists: the lances
/// then cross at the crash.
constexpr double MEET_X = 100;
constexpr double FANFARE_DELAY_SECONDS = 1.2;

constexpr const char* SOUND_TAG = "knightgame";
constexpr const char* SOUND_TICK = "knightgame_tick";
constexpr const char* SOUND_CHARGE = "knightgame_charge";
constexpr const char* SOUND_RIGHT = "knightgame_right";
constexpr const char* SOUND_WRONG = "knightgame_wrong";
constexpr const char* SOUND_CRASH = "knightgame_crash";
/// The hoofbeats, looped while the knights charge.
constexpr const char* SOUND_GALLOP = "knightgame_gallop";

/// The captions of the buttons, fixed texts of the window.
constexpr const char* CAPTION_START = "En selle\u00a0!";
constexpr const char* CAPTION_SKIP = "Passer";
constexpr const char* CAPTION_CLOSE = "Retour";
/// The texts of the result: a fixed label followed directly by its number.
constexpr const char* LABEL_ALL = "Réponses\u00a0: ";
constexpr const char* LABEL_GOOD = "Justes\u00a0: ";
constexpr const char* LABEL_BAD = "Fausses\u00a0: ";
constexpr const char* LABEL_SKIP = "Passées\u00a0: ";
constexpr const char* LABEL_POINTS = "Points\u00a0: ";

// Gives null for a missing parent or one that is no container, so lookups can be nested without a
// test in between.
std::shared_ptr<rt::DisplayObject> Nested(const std::shared_ptr<rt::DisplayObject>& parent, const char* name) {
  auto container = std::dynamic_pointer_cast<rt::Container>(parent);
  return container ? container->ChildByName(name) : nullptr;
}

uibase::Button* AsButton(const std::shared_ptr<rt::DisplayObject>& object) {
  return dynamic_cast<uibase::Button*>(object.get());
}

// Frame 1 stands for right, 2 for wrong and 3 for skipped. The skip is tested first, because a
// skipped move also has right set to false and would pass as wrong.
int FrameFor(const DuelMove& move) {
  if (move.skip) return 3;
  return move.right ? 1 : 2;
}

}  // namespace

std::shared_ptr<rt::Clip> Knightgame::Clip(const char* name) const {
  return std::dynamic_pointer_cast<rt::Clip>(Part(name));
}

std::shared_ptr<KnightClip> Knightgame::Knight(const char* name) const {
  return std::dynamic_pointer_cast<KnightClip>(Nested(Part("ANIM"), name));
}

void Knightgame::SetText(const std::shared_ptr<rt::DisplayObject>& label, const std::string& text) {
  auto field = uibase::LabelField(label);
  // An unchanged text ends here, which spares the mirror a new image.
  if (!field || field->Text() == text) return;
  Util::SetText(*field, text);
  // The mirror may hold the clip around the label as one image: that image is made anew.
  Imitation::FreeBitmapAll(label->Parent() ? static_cast<rt::DisplayObject*>(label->Parent()) : label.get());
}

void Knightgame::Show(std::initializer_list<const char*> names, bool on) {
  for (const char* name : names) {
    if (auto part = Part(name)) part->SetVisible(on);
  }
}

void Knightgame::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  syscode::Sounds::LoadSounds(SOUND_TAG);
  // Disabled before the load begins, so that questions arriving at once can enable the button
  // without being overruled.
  if (auto* start = AsButton(Part("SBTN"))) start->SetEnabled(false);
  syscode::MyLoader::LoadText(Util::StringVal(syscode::Config::bootparams["appbaseurl"]) + QUESTION_FILE,
                              rt::Bind(this, &Knightgame::OnQuestions));
  DrawScreens(Screen::Preparing);
  Show({"BOUNDS"}, false);
}

// Takes the rest positions from the drawing while nothing has moved yet. DrawScreens(Title) places
// the knights at the recorded values, so it has to come last.
void Knightgame::AfterOpen() {
  if (auto left = Knight("LEFTKNIGHT")) left_start_x_ = left->X();
  if (auto right = Knight("RIGHTKNIGHT")) right_start_x_ = right->X();
  auto table = Part("QATABLE");
  if (auto question = Nested(table, "QUESTION")) question_y_ = question->Y();
  for (int n = 0; n < 4; ++n) {
    if (auto answer = Nested(table, ANSWERS[n])) answer_y_[n] = answer->Y();
  }
  if (auto points = Part("POINTS1")) points_y_[0] = points->Y();
  if (auto points = Part("POINTS2")) points_y_[1] = points->Y();
  DrawScreens(Screen::Title);
}

// Clearing playing_ makes a late EndGame or a delayed unlocking of the answers do nothing. The
// timers are cancelled whichever screen was open.
void Knightgame::AfterClose() {
  if (playing_) syscode::Sounds::StopMusic(SOUND_GALLOP);
  playing_ = false;
  countdown_timer_.Cancel();
  clock_timer_.Cancel();
  rival_timer_.Cancel();
}

void Knightgame::Hide() { syscode::WinMgr::CloseWindow(this); }

void Knightgame::OnQuestions(rt::Value& args) {
  const rt::Value& text = syscode::MyLoader::AsList(args)[0];
  auto read = text.IsText() ? DuelRules::ReadQuestions(text.Text()) : std::nullopt;
  // A failed load, unreadable text and a file with no question in it all count as missing: the
  // start button stays disabled and the title shows the notice.
  if (read && !read->empty()) {
    questions_ = std::move(*read);
    questions_state_ = Questions::Ready;
  } else {
    questions_state_ = Questions::Missing;
    Util::DebugConsole("Knightgame: no question could be read from " + std::string(QUESTION_FILE));
  }
  if (auto* start = AsButton(Part("SBTN"))) start->SetEnabled(questions_state_ == Questions::Ready);
  // A title already on screen is drawn again for the notice. If the answer comes earlier,
  // AfterOpen draws the title with the state stored here.
  if (screen_ == Screen::Title) DrawScreens(Screen::Title);
}

void Knightgame::DrawScreens(Screen screen) {
  screen_ = screen;
  for (const char* name : EVERYTHING) Show({name}, false);
  switch (screen) {
    // This case attaches the click handlers. Only Prepare asks for it, so coming back to the title
    // after a duel attaches nothing twice.
    case Screen::Preparing: {
      Show({"OPENGRAPH", "ANIM"}, true);
      uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &Knightgame::Hide));
      if (auto* start = AsButton(Part("SBTN"))) {
        start->SetCaption(CAPTION_START);
        start->AddEventClick(rt::Bind(this, &Knightgame::OnStart));
      }
      if (auto* close = AsButton(Nested(Part("GAMEENDWIN"), "CLOSEBTN"))) {
        close->SetCaption(CAPTION_CLOSE);
        // Leaving the result leads back to the title for another duel, not out of the window.
        close->AddEventClick(rt::Bind(this, [this] { DrawScreens(Screen::Title); }));
      }
      auto table = Part("QATABLE");
      for (int n = 0; n < 4; ++n) {
        if (auto* answer = AsButton(Nested(table, ANSWERS[n])))
          answer->AddEventClick(rt::Bind(this, &Knightgame::OnAnswer), rt::Value::MakeRecord({{"n", n}}));
      }
      if (auto* skip = AsButton(Nested(table, "SKIPBTN"))) {
        skip->SetCaption(CAPTION_SKIP);
        skip->AddEventClick(rt::Bind(this, &Knightgame::OnSkip));
      }
      if (auto crash = std::dynamic_pointer_cast<rt::Clip>(Nested(Part("ANIM"), "BIGBADABOOM"))) {
        // A shared_ptr captured in an action that the clip itself stores would keep the clip alive
        // for good, hence the raw pointer.
        rt::Clip* raw = crash.get();  // the action belongs to the clip itself
        crash->SetFrameAction(crash->FrameOfLabel("DONE"), [raw] { raw->GotoAndStop("IDLE"); });
      }
      break;
    }
    case Screen::Title: {
      Show({"BTNCLOSE", "OPENGRAPH", "ANIM", "SBTN"}, true);
      Show({"NOTICE"}, questions_state_ == Questions::Missing);
      // The ride is stopped before the knight is put back, or its tween would carry him off again.
      if (auto left = Knight("LEFTKNIGHT")) Tween::KillTweensOf(left.get()), left->SetX(left_start_x_), left->Stand();
      if (auto right = Knight("RIGHTKNIGHT"))
        Tween::KillTweensOf(right.get()), right->SetX(right_start_x_), right->Stand();
      if (auto crash = std::dynamic_pointer_cast<rt::Clip>(Nested(Part("ANIM"), "BIGBADABOOM")))
        crash->GotoAndStop("IDLE");
      break;
    }
    case Screen::Countdown:
      Show({"COUNTDOWN", "ANIM"}, true);
      // The first number shows at once and each tick lowers it. A count from 3 would show 3, 2 and
      // 1 for a second each, and the tick that reaches 0 starts the game.
      countdown_ = COUNTDOWN_SECONDS;
      SetText(Nested(Part("COUNTDOWN"), "FIELD"), std::to_string(countdown_));
      syscode::Sounds::PlayEffect(SOUND_TICK);
      countdown_timer_ = rt::Loop::Current().Every(SECOND_MS, rt::Bind(this, &Knightgame::OnCountdownTick));
      break;
    case Screen::Game:
      Show({"ANIM", "GAMETIMEMC", "POINTS1", "POINTS2", "QATABLE", "LEFTBAR", "RIGHTBAR"}, true);
      StartGame();
      break;
    case Screen::Result:
      Show({"GAMEENDWIN", "ANIM", "GAMETIMEMC", "POINTS1", "POINTS2"}, true);
      SetAnswersEnabled(false);
      DrawResult();
      break;
  }
  Imitation::FreeBitmapAll(this);
  Imitation::CollectChildrenAll(this);
}

void Knightgame::OnStart() {
  // The screen test keeps a second click from starting another countdown.
  if (questions_state_ != Questions::Ready || screen_ != Screen::Title) return;
  DrawScreens(Screen::Countdown);
}

void Knightgame::OnCountdownTick() {
  if (--countdown_ > 0) {
    SetText(Nested(Part("COUNTDOWN"), "FIELD"), std::to_string(countdown_));
    syscode::Sounds::PlayEffect(SOUND_TICK);
    return;
  }
  // Without this, each later tick would find the count at or below 0 and start the game anew.
  countdown_timer_.Cancel();
  DrawScreens(Screen::Game);
}

void Knightgame::StartGame() {
  game_seconds_left_ = DuelRules::GAME_SECONDS;
  SetText(Nested(Part("GAMETIMEMC"), "FIELD"), std::to_string(game_seconds_left_));
  clock_timer_ = rt::Loop::Current().Every(SECOND_MS, rt::Bind(this, &Knightgame::OnGameClockTick));

  // Fresh sides drop the points and streaks of the last duel before DrawBars reads them.
  player_ = DuelSide();
  rival_ = DuelSide();
  DrawPoints("POINTS1", 0);
  DrawPoints("POINTS2", 0);
  DrawBars();
  playing_ = true;
  ChangeQuestion();

  if (auto left = Knight("LEFTKNIGHT")) {
    left->SetDustScale(1);
    left->Run();
    // The end of this ride ends the game; the right knight's tween carries no callback. Both rides
    // last GAME_SECONDS at an even pace, so the knights reach -100 and 100 together.
    Tween::To(left, DuelRules::GAME_SECONDS, {{"x", -MEET_X}},
              {.ease = rt::Ease::Linear, .onComplete = rt::Bind(this, &Knightgame::EndGame)});
  }
  if (auto right = Knight("RIGHTKNIGHT")) {
    right->SetDustScale(1);
    right->Run();
    Tween::To(right, DuelRules::GAME_SECONDS, {{"x", MEET_X}}, {.ease = rt::Ease::Linear});
  }
  // PlayerMove measures the time of each answer from this moment.
  game_started_ms_ = rt::Loop::Current().NowMs();
  player_moves_.clear();
  // All of the rival's moves are drawn in advance and the timer only plays the next one, so they
  // do not depend on what the player does.
  rival_moves_ = DuelRules::RivalMoves(rt::Loop::Current().GetRandom());
  rival_played_ = 0;
  rival_timer_ =
      rt::Loop::Current().Every(DuelRules::RIVAL_PACE_SECONDS * SECOND_MS, rt::Bind(this, &Knightgame::OnRivalTick));
  syscode::Sounds::PlayEffect(SOUND_CHARGE);
  syscode::Sounds::PlayMusic(SOUND_GALLOP);
}

void Knightgame::OnGameClockTick() {
  if (game_seconds_left_ > 0) --game_seconds_left_;
  SetText(Nested(Part("GAMETIMEMC"), "FIELD"), std::to_string(game_seconds_left_));
  // At 0 only the ticking stops; the duel itself ends with the left knight's ride.
  if (game_seconds_left_ == 0) clock_timer_.Cancel();
}

void Knightgame::SetAnswersEnabled(bool on) {
  auto table = Part("QATABLE");
  for (const char* name : ANSWERS) {
    if (auto* answer = AsButton(Nested(table, name))) answer->SetEnabled(on);
  }
  if (auto* skip = AsButton(Nested(table, "SKIPBTN"))) skip->SetEnabled(on);
}

void Knightgame::ChangeQuestion() {
  // A second click on the old question finds the buttons disabled until the delayed call below
  // enables them.
  SetAnswersEnabled(false);
  if (questions_.empty()) return;
  const DuelQuestion& q = questions_[DuelRules::PickQuestion(questions_.size(), rt::Loop::Current().GetRandom())];
  const std::string texts[4] = {q.a1, q.a2, q.a3, q.a4};
  auto table = Part("QATABLE");
  if (auto question = Nested(table, "QUESTION")) {
    // Stops a change still under way, which would otherwise put its older text over the new one.
    Tween::KillTweensOf(question.get());
    const std::string text = q.question;
    // The text is swapped half-way, after 0.1 s, when the question is at its faintest; another 0.1
    // s brings it back to full.
    Tween::To(question, QUESTION_HALF_SECONDS, {{"alpha", QUESTION_TURN_ALPHA}},
              {.ease = rt::Ease::SineOut,
               .onComplete = rt::Bind(this, [this, question, text] {
                 SetText(question, text);
                 Tween::To(question, QUESTION_HALF_SECONDS, {{"alpha", 1}}, {.ease = rt::Ease::SineOut});
               })});
  }
  for (int n = 0; n < 4; ++n) {
    answer_right_[n] = n == 0;
    auto answer = Nested(table, ANSWERS[n]);
    if (!answer) continue;
    Tween::KillTweensOf(answer.get());
    // The recorded rest height is used, not the current one. If this change cuts another short,
    // the answer may be partly folded, and measuring from there would let it drift down.
    const double y = answer_y_[n];
    const std::string text = texts[n];
    Tween::To(answer, QUESTION_HALF_SECONDS, {{"y", y + ANSWER_FOLD}, {"scaleY", 0}, {"alpha", 0}},
              {.ease = rt::Ease::SineOut,
               .delay = ANSWER_STAGGER_SECONDS * (n + 1),
               .onComplete = rt::Bind(this, [answer, y, text] {
                 // An answer that the file lacks was read as empty text; its button gets a single
                 // space as caption.
                 if (auto* button = AsButton(answer)) button->SetCaption(text.empty() ? " " : text);
                 Tween::To(answer, QUESTION_HALF_SECONDS, {{"y", y}, {"scaleY", 1}, {"alpha", 1}},
                           {.ease = rt::Ease::SineOut});
               })});
  }
  Tween::DelayedCall(ANSWER_LOCK_SECONDS, rt::Bind(this, [this] {
                       // The duel may end during the wait; the answers then stay disabled.
                       if (playing_) SetAnswersEnabled(true);
                     }));
}

void Knightgame::OnAnswer(syscode::TouchEvent& event) {
  const int64_t n = syscode::IntVal<int64_t>(event.params["n"]);
  // A click that comes after the end is dropped. The number was attached to the button in
  // DrawScreens and is checked because it indexes answer_right_.
  if (!playing_ || n < 0 || n >= 4) return;
  // The event carries stage coordinates, while FlyPoints places its label in the window's own.
  const rt::Point at = GlobalToLocal({event.stageX, event.stageY});
  PlayerMove({.right = answer_right_[n]}, at.x, at.y);
}

void Knightgame::OnSkip(syscode::TouchEvent& event) {
  if (!playing_) return;
  const rt::Point at = GlobalToLocal({event.stageX, event.stageY});
  PlayerMove({.skip = true}, at.x, at.y);
}

void Knightgame::PlayerMove(const DuelMove& played, double x, double y) {
  DuelMove move = played;
  // An answer 7400 ms after the start gets the time 7.4; DrawTimeLine places its mark by this.
  move.time = static_cast<double>(rt::Loop::Current().NowMs() - game_started_ms_) / SECOND_MS;
  player_moves_.push_back(move);
  const int earned = player_.Play(move);
  if (!move.skip) syscode::Sounds::PlayEffect(move.right ? SOUND_RIGHT : SOUND_WRONG);
  FlyPoints("FLYPOINTS", FrameFor(move), earned, x, y, "POINTS1");
  // The points are read when the label arrives, not at the click, so two quick answers both end on
  // the newest total. The dust grows with them: 50 points give a scale of 1.5.
  Tween::DelayedCall(FLY_SECONDS, rt::Bind(this, [this] {
                       DrawPoints("POINTS1", player_.Points());
                       if (auto left = Knight("LEFTKNIGHT")) left->SetDustScale(1 + player_.Points() / GROWTH_POINTS);
                       DrawBars();
                     }));
  ChangeQuestion();
}

void Knightgame::OnRivalTick() {
  // Playing a move raises rival_played_, so the test below cancels the timer right after the last
  // one.
  if (rival_played_ < rival_moves_.size()) PlayRivalMove(rival_played_);
  if (rival_played_ >= rival_moves_.size()) rival_timer_.Cancel();
}

void Knightgame::PlayRivalMove(size_t index) {
  // The index moves on here and not in the callers; the loop in EndGame needs this to finish.
  rival_played_ = index + 1;
  const DuelMove& move = rival_moves_[index];
  const int earned = rival_.Play(move);
  auto plaque = Part("POINTS2");
  if (plaque) {
    FlyPoints("ENEMYFLYPOINTS", FrameFor(move), earned, plaque->X() + plaque->Width() / 2,
              points_y_[1] + RIVAL_FLY_RISE, "POINTS2");
  }
  Tween::DelayedCall(FLY_SECONDS, rt::Bind(this, [this] {
                       DrawPoints("POINTS2", rival_.Points());
                       if (auto right = Knight("RIGHTKNIGHT")) right->SetDustScale(1 + rival_.Points() / GROWTH_POINTS);
                       DrawBars();
                     }));
}

void Knightgame::FlyPoints(const char* name, int frame, int earned, double from_x, double from_y,
                           const char* plaque_name) {
  auto label = Clip(name);
  auto plaque = Part(plaque_name);
  if (!label || !plaque) return;
  // Each side has a single label, so a new gain takes it over from a flight still under way.
  Tween::KillTweensOf(label.get());
  Imitation::GotoFrame(*label, frame);
  SetText(Nested(label, "FIELD"), earned > 0 ? "+" + std::to_string(earned) : "0");
  const double half_w = label->Width() / 2;
  const double half_h = label->Height() / 2;
  // The name is compared as a std::string, since == between two char pointers compares addresses.
  // The recorded height is used because the plaque may be in mid-bounce.
  const double plaque_y = plaque_name == std::string("POINTS1") ? points_y_[0] : points_y_[1];
  label->SetX(from_x - half_w);
  label->SetY(from_y - half_h);
  label->SetAlpha(FLY_START_ALPHA);
  label->SetVisible(true);
  const double to_x = plaque->X() + plaque->Width() / 2 - half_w;
  // The label's y is its top edge. A plaque at 10 with height 40 and a label 20 high give 10 + 40
  // + 10 = 60, which leaves half a label of space below the plaque.
  const double to_y = plaque_y + plaque->Height() + half_h;
  Tween::To(label, FLY_SECONDS, {{"x", to_x}, {"y", to_y}, {"alpha", 1}},
            {.ease = rt::Ease::SineOut,
             .onComplete = rt::Bind(this, [label, to_y] {
               Tween::To(label, FLY_FADE_SECONDS, {{"y", to_y + FLY_SINK}, {"alpha", 0}}, {.autoHide = true});
             })});
}

void Knightgame::DrawPoints(const char* name, int points) {
  auto plaque = Part(name);
  if (!plaque) return;
  SetText(Nested(plaque, "FIELD"), std::to_string(points));
  const double y = name == std::string("POINTS1") ? points_y_[0] : points_y_[1];
  // A gain that arrives during a bounce stops it and starts again from the rest height; starting
  // from the current height would let the plaque creep upwards.
  Tween::KillTweensOf(plaque.get());
  plaque->SetY(y);
  Tween::To(plaque, BOUNCE_SECONDS, {{"y", y - BOUNCE_HEIGHT}},
            {.ease = rt::Ease::SineOut, .onComplete = rt::Bind(this, [plaque, y] {
                                          Tween::To(plaque, BOUNCE_SECONDS, {{"y", y}}, {.ease = rt::Ease::SineIn});
                                        })});
}

void Knightgame::DrawBars() {
  const Leader leader = DuelRules::Lead(player_.Points(), rival_.Points());
  const std::pair<const char*, int> bars[] = {{"LEFTBAR", player_.Points()}, {"RIGHTBAR", rival_.Points()}};
  for (const auto& [name, points] : bars) {
    auto bar = Clip(name);
    if (!bar) continue;
    // 50 points stretch a bar to 1.5 times its width; from 400 points on it stays at
    // MAX_BAR_SCALE.
    bar->SetScaleX(std::min(1 + points / GROWTH_POINTS, MAX_BAR_SCALE));
    const bool leads = (leader == Leader::Left && name == std::string("LEFTBAR")) ||
                       (leader == Leader::Right && name == std::string("RIGHTBAR"));
    // Frame 2 marks the leader; with equal points both bars show frame 1.
    Imitation::GotoFrame(*bar, leads ? 2 : 1);
  }
}

void Knightgame::EndGame() {
  // Lets the crash and the result come only once for a duel, and not at all after the window has
  // closed.
  if (!playing_) return;
  playing_ = false;
  SetAnswersEnabled(false);
  clock_timer_.Cancel();
  // The rival's tenth move is due at 30 s, exactly the length of the ride. If the tween finishes
  // first, the timer is cancelled before that move, and the loop below plays it.
  rival_timer_.Cancel();
  syscode::Sounds::StopMusic(SOUND_GALLOP);
  // The rival's move that falls due with the end still counts.
  while (rival_played_ < rival_moves_.size() && rival_moves_[rival_played_].time <= DuelRules::GAME_SECONDS)
    PlayRivalMove(rival_played_);
  game_seconds_left_ = 0;
  SetText(Nested(Part("GAMETIMEMC"), "FIELD"), "0");

  if (auto crash = std::dynamic_pointer_cast<rt::Clip>(Nested(Part("ANIM"), "BIGBADABOOM")))
    crash->GotoAndPlay("BURST");
  syscode::Sounds::PlayEffect(SOUND_CRASH);
  auto left = Knight("LEFTKNIGHT");
  auto right = Knight("RIGHTKNIGHT");
  if (left) left->Stand();
  if (right) right->Stand();
  const Leader winner = Winner();
  // Both knights leave the gallop first, then whoever has not won is thrown: a win on the left
  // throws the right knight, and equal points throw both.
  if (right && winner != Leader::Right) right->Boom();
  if (left && winner != Leader::Left) left->Boom();
  // Comes after the rival's last move has been played, because DrawResult reads rival_played_ and
  // both totals.
  DrawScreens(Screen::Result);
  const char* fanfare = winner == Leader::Left    ? "knightgame_win"
                        : winner == Leader::Right ? "knightgame_lose"
                                                  : "knightgame_draw";
  Tween::DelayedCall(FANFARE_DELAY_SECONDS, rt::Bind(this, [this, fanfare] {
                       // The player may be back at the title before the 1.2 s are over; the
                       // fanfare is then left out.
                       if (screen_ == Screen::Result) syscode::Sounds::PlayEffect(fanfare);
                     }));
}

void Knightgame::DrawResult() {
  // The panel still holds the marks of the last duel, which would otherwise mix with the new ones.
  for (const auto& mark : marks_) {
    if (auto* parent = mark->Parent()) parent->RemoveChild(mark.get());
  }
  marks_.clear();
  const Leader winner = Winner();
  SetText(Nested(Part("GAMEENDWIN"), "VERDICT"), winner == Leader::Left ? "Victoire\u00a0! Ton rival mord la poussière."
                                                 : winner == Leader::Right
                                                     ? "Défaite… Ton rival t’a désarçonné."
                                                     : "Égalité\u00a0: vous tombez tous les deux\u00a0!");
  DrawTimeLine("BAR", player_moves_, "", player_.Points());
  // Moves drawn in advance but not played are kept off the rival's line and out of its counts.
  const std::vector<DuelMove> played(rival_moves_.begin(), rival_moves_.begin() + static_cast<long>(rival_played_));
  DrawTimeLine("EBAR", played, "E", rival_.Points());
  Imitation::CollectChildrenAll(this);
}

void Knightgame::DrawTimeLine(const char* bar_name, const std::vector<DuelMove>& moves, const char* prefix,
                              int points) {
  auto panel = std::dynamic_pointer_cast<rt::Container>(Part("GAMEENDWIN"));
  auto bar = panel ? panel->ChildByName(bar_name) : nullptr;
  if (!bar) return;
  int good = 0, bad = 0, skipped = 0;
  for (const DuelMove& move : moves) {
    const char* symbol = move.skip ? "knightgame.Sigskip" : move.right ? "knightgame.Siggreen" : "knightgame.Sigred";
    (move.skip ? skipped : move.right ? good : bad)++;
    // The move has been counted by now, so a mark that cannot be created changes no total.
    auto mark = syscode::ClassSpace::Create(symbol);
    if (!mark) continue;
    // The clamp keeps an answer timed slightly past the end on the bar. With a bar at 50 and 300
    // wide a second takes 10, so a move at 12 s is marked at 170.
    const double time = std::clamp(move.time, 0.0, static_cast<double>(DuelRules::GAME_SECONDS));
    mark->SetX(bar->X() + bar->Width() / DuelRules::GAME_SECONDS * time);
    mark->SetY(bar->Y() + bar->Height() / 2);
    panel->AddChild(mark);
    marks_.push_back(mark);
  }
  // The prefix chooses the set of fields: "E" leads to EALLFIELD and the like, an empty one to
  // ALLFIELD.
  const std::string p = prefix;
  SetText(panel->ChildByName(p + "ALLFIELD"), LABEL_ALL + std::to_string(moves.size()));
  SetText(panel->ChildByName(p + "GOODFIELD"), LABEL_GOOD + std::to_string(good));
  SetText(panel->ChildByName(p + "BADFIELD"), LABEL_BAD + std::to_string(bad));
  SetText(panel->ChildByName(p + "SKIPFIELD"), LABEL_SKIP + std::to_string(skipped));
  SetText(panel->ChildByName(p + "POINTSFIELD"), LABEL_POINTS + std::to_string(points));
}

}  // namespace knightgame
