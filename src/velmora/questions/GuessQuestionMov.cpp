/*
 * Runs the window in which players answer a question by typing a number. A queued step calls Show,
 * which gives the seats their boxes, dresses the window and, if a TIP command is waiting for the
 * local player, opens the input. Number pad, keyboard, booster replies and the clock then all work
 * on the same text field and end in SendTip, which sends one command and lets the sequencer go on.
 * The flag waitingmytip guards that path: it is raised in StartInput and lowered before anything
 * is sent or hidden, so late events find nothing to do. The seat-to-box table playertipboxnum must
 * be filled before players, flags, archers or the input are set up, since they all read it.
 */
#include "velmora/questions/GuessQuestionMov.h"

#include <string>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/guessquestion/BoosterButton.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/platform/Platform.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/QuestionHiding.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/army/SoldierMov.h"
#include "velmora/questions/MCQuestionMov.h"
#include "velmora/questions/QuestionHooks.h"
#include "velmora/questions/QuestionText.h"

namespace velmora {

using syscode::Imitation;
using syscode::Sounds;
using syscode::Util;

namespace {

// Ties the class to its symbol name, so the string has to match the name used on the module's
// side.
const rt::SymbolClasses::Registration<GuessQuestionMov> TIP_WINDOW("velmora.GuessQuestionMov");

// Number of buttons, BTN1 to BTN4, that ApplyBooster fills on the help overlay.
constexpr int RANGE_VALUES = 4;

}  // namespace

// Looks up the named clips once and keeps them. Each lookup may come back null, which is why later
// code tests a clip before using it.
void GuessQuestionMov::Init() {
  QuestionWindow::Init();
  INPUT = ClipAt("INPUT");
  MYANSWERBOX = ClipAt("MYANSWERBOX");
  GOODANSWER = ClipAt("GOODANSWER");
  CENTER = ClipAt("CENTER");
  CIRCLEMOV = ClipAt("CIRCLEMOV");
  if (const auto buttons = Input("BUTTONS")) {
    for (int digit = 0; digit <= 9; ++digit)
      if (const auto key = buttons->Child<rt::Container>("NUM" + std::to_string(digit)))
        if (const auto caption = FieldAt(key, "CAPTION")) caption->SetText(std::to_string(digit));
  }
  if (INPUT) {
    if (const auto value = FieldAt(INPUT, "VALUE"))
      Util::SwapTextcolor(*value, "guessQuestionWinInputValueColor", SKIN_MODULE);
  }
  // The angle each arrow has at this moment becomes its path's direction, and the start point is
  // worked out from it at radius ARROW_START. Box numbers index the array directly, so slot 0 is
  // not filled here. A missing arrow counts as angle 0.
  for (int box = 1; box <= 3; ++box) {
    ArrowPath& arrow = arrowparams[static_cast<size_t>(box)];
    const auto clip = Arrow(box);
    arrow.angle = clip ? clip->Rotation() : 0;
    std::tie(arrow.startx, arrow.starty) = TipScoring::PolarCoords(arrow.angle, TipScoring::ARROW_START);
  }
  // Dispose is called without an instance and reaches the window through this pointer.
  mc = std::static_pointer_cast<GuessQuestionMov>(SharedAs<rt::DisplayObject>());
}

std::shared_ptr<rt::Clip> GuessQuestionMov::Input(const char* name) const {
  return INPUT ? INPUT->Child<rt::Clip>(name) : nullptr;
}

// Turns the key names used by PressKey into clips. The digit matters for "number" only, so callers
// pass 0 with "del" and "send"; an unknown name gives null.
std::shared_ptr<rt::Clip> GuessQuestionMov::KeyButton(const std::string& key, int digit) const {
  const auto buttons = Input("BUTTONS");
  if (!buttons) return nullptr;
  if (key == "number") return buttons->Child<rt::Clip>("NUM" + std::to_string(digit));
  if (key == "del") return buttons->Child<rt::Clip>("DEL");
  if (key == "send") return buttons->Child<rt::Clip>("BTNSEND");
  return nullptr;
}

std::shared_ptr<rt::Clip> GuessQuestionMov::TipBox(int box) const {
  return ClipAt(("BOX_" + std::to_string(box)).c_str());
}

std::shared_ptr<uibase::SoldierMov> GuessQuestionMov::Archer(int box) const {
  return Child<uibase::SoldierMov>("ARCHER_" + std::to_string(box));
}

// Reads the box table through SeatOfBox, so AssignBoxes must have run. Running tweens are killed
// first, as one left from an earlier question could go on changing an archer that has just been
// hidden. An archer whose box has no seat stays hidden and is not set up.
void GuessQuestionMov::SetUpArchers() {
  for (int box = 1; box <= 3; ++box) {
    const auto archer = Archer(box);
    if (!archer) continue;
    rt::Tween::KillTweensOf(archer.get());
    archer->SetVisible(false);
    const int seat = SeatOfBox(box);
    if (seat != 0) archer->Setup(ARCHER_SKIN, seat);
  }
}

std::shared_ptr<rt::Clip> GuessQuestionMov::Arrow(int box) const {
  return ClipAt(("ARROW_" + std::to_string(box)).c_str());
}

// Maps a box number to the clip names drawn for it. Box 3 depends on playercount: with three
// players it is the second small box on the right, otherwise the large one. A war's defender, in
// box 3, therefore gets LARGE_PBOX_2 and LARGE_FLAG. Any other number gives null names, which
// callers must test.
GuessQuestionMov::BoxClips GuessQuestionMov::ClipsOfBox(int box) const {
  switch (box) {
    case 1: return {"LARGE_PBOX_1", "LEFTFLAG", "WAIT_LARGE_1", "SHOOT_LARGE_1"};
    case 2: return {"SMALL_PBOX_1", "SMALL_FLAG_1", "WAIT_SMALL_1", "SHOOT_SMALL_1"};
    case 3:
      return playercount == 3 ? BoxClips{"SMALL_PBOX_2", "SMALL_FLAG_2", "WAIT_SMALL_2", "SHOOT_SMALL_2"}
                              : BoxClips{"LARGE_PBOX_2", "LARGE_FLAG", "WAIT_LARGE_2", "SHOOT_LARGE_2"};
    default: return {nullptr, nullptr, nullptr, nullptr};
  }
}

// An invalid seat, or one without a box, ends up as box 0, whose flag name is null. The flag of
// box 1 sits directly in the window, while the others are children of RIGHTFLAGS.
std::shared_ptr<rt::Clip> GuessQuestionMov::FlagOfSeat(int seat) const {
  const int box = Game::ValidSeat(seat) ? playertipboxnum[static_cast<size_t>(seat)] : 0;
  const char* name = ClipsOfBox(box).flag;
  if (!name) return nullptr;
  if (box == 1) return ClipAt(name);
  return RIGHTFLAGS ? RIGHTFLAGS->Child<rt::Clip>(name) : nullptr;
}

// The reverse of playertipboxnum, with 0 meaning nobody. Box 0 has to be ruled out, because seats
// without a box hold 0 and would match it.
int GuessQuestionMov::SeatOfBox(int box) const {
  for (int seat = 1; seat <= 3; ++seat)
    if (playertipboxnum[static_cast<size_t>(seat)] == box && box != 0) return seat;
  return 0;
}

// ---- Showing ----

void GuessQuestionMov::sqadd_ShowQuestion() {
  // Read when the steps are queued, not when they run, so the later step knows what was on screen
  // at the time of the call. That step tests the pointer again, as the other window may have gone
  // by then.
  const bool mcqshown = MCQuestionMov::mc && MCQuestionMov::mc->Visible();
  auto& sqc = *syscode::Sys::gsqc;
  sqc.AddCallBack3("GuessQuestion.show.prepare", this, [this] {
    Show();
    // Show ends up making the window visible. It is hidden again here so that the display update
    // happens out of sight, before the show tweens bring the window in.
    SetVisible(false);
    Imitation::UpdateToDisplay(this, true);
  });
  const auto step = sqc.AddObj("GuessQuestion.show");
  step->Start = rt::Bind(this, [this, mcqshown] {
    if (mcqshown && MCQuestionMov::mc) {
      Sounds::PlayEffect("question_out");
      MCQuestionMov::mc->SetVisible(false);
    }
    // As the multiple-choice window does: the hidden one lets go of its images.
    MCQuestionMov::Dispose();
    RunShowTweens(BACK_PULSE, !mcqshown);
    auto& gsqc = *syscode::Sys::gsqc;
    // The sequence halts here while the question is open. SendTip starts the sequencer again if it
    // is not running.
    gsqc.Stop();
    gsqc.Clear();
  });
}

// Fills playertipboxnum, indexed by seat, with the box of each player in this question; 0 means
// the seat takes no part. It also sets playercount, which decides between the small and the large
// boxes on the right.
void GuessQuestionMov::AssignBoxes() {
  playertipboxnum = {};
  const int state = Game::state;
  if (state == static_cast<int>(MatchState::FreeAreas)) {
    playercount = 3;
    playertipboxnum[static_cast<size_t>(Game::iam)] = 1;
    if (Game::ValidSeat(Game::myopp1)) playertipboxnum[static_cast<size_t>(Game::myopp1)] = 2;
    if (Game::ValidSeat(Game::myopp2)) playertipboxnum[static_cast<size_t>(Game::myopp2)] = 3;
  } else if (state == static_cast<int>(MatchState::War)) {
    // The attacker takes the left box and the defender box 3, leaving box 2 empty. If both seats
    // are the same, only box 1 is given out.
    playercount = 2;
    if (Game::ValidSeat(Game::offender)) playertipboxnum[static_cast<size_t>(Game::offender)] = 1;
    if (Game::ValidSeat(Game::defender) && Game::defender != Game::offender)
      playertipboxnum[static_cast<size_t>(Game::defender)] = 3;
  } else if (state == static_cast<int>(MatchState::WarTieBreak)) {
    // Bit seat - 1 is set for each seat that shares its points with another. With 300, 500 and 300
    // points, seats 1 and 3 match, so the mask is binary 101, which is 5.
    equalmask = 0;
    for (int a = 1; a <= 3; ++a)
      for (int b = 1; b <= 3; ++b)
        if (a != b && QuestionHooks::Seat(a).points == QuestionHooks::Seat(b).points) equalmask |= 1u << (a - 1);
    std::vector<int> tied;
    // The local player goes first in the list when tied, so they get the left box; the rest follow
    // in seat order. With seats 1 and 3 tied and the local player in seat 3, the list is 3, 1 and
    // the boxes are 1, 3: seat 3 is on the left, seat 1 on the right. If the local player is not
    // tied, seat 1 gets the left box.
    const int iam = Game::iam;
    if (Game::ValidSeat(iam) && (equalmask & (1u << (iam - 1)))) tied.push_back(iam);
    for (int seat = 1; seat <= 3; ++seat)
      if ((equalmask & (1u << (seat - 1))) && seat != iam) tied.push_back(seat);
    playercount = tied.size() == 3 ? 3 : 2;
    const std::array<int, 3> boxes = playercount == 3 ? std::array<int, 3>{1, 2, 3} : std::array<int, 3>{1, 3, 0};
    for (size_t i = 0; i < tied.size() && i < 3; ++i) playertipboxnum[static_cast<size_t>(tied[i])] = boxes[i];
  } else {
    // The match moved on before the question's turn came (a late or repeated message): it
    // shows nobody's box rather than stop the match with an error.
    playercount = 0;
    syscode::Util::DebugConsole(std::string(UNHANDLED_STATE) + " " + std::to_string(state));
  }
  // Seats count from 1, so slot 0 must stay empty. The free-areas branch writes through Game::iam
  // without a test, and a value of 0 there would land in this slot.
  playertipboxnum[0] = 0;
}

// Resets the window for a new question. The order matters: boxes are assigned before the players
// are drawn, prices are read before the booster buttons take them, and waitingmytip is cleared
// before StartInput may raise it.
void GuessQuestionMov::Show() {
  BeginShow();
  QuestionHooks::UpdateChatButtons();
  const rt::Value& tag = syscode::Sys::tag_tipquestion;
  if (QUESTION) {
    syscode::QuestionHiding::SetQuestionText(*QUESTION, "tip");
    PlaceQuestion(QUESTION_CENTRE_Y);
  }
  AssignBoxes();
  mytipboxnum = Game::ValidSeat(Game::iam) ? playertipboxnum[static_cast<size_t>(Game::iam)] : 0;
  SetUpPlayers();
  ShowTheme(tag, false);
  // In a war, only a player who is neither attacking nor defending is offered the rating.
  OfferRating(Game::state == static_cast<int>(MatchState::War) && Game::iam != Game::offender &&
              Game::iam != Game::defender);
  for (const auto& clip : {GOODANSWER, CENTER, CIRCLEMOV, HELPOVERLAY})
    if (clip) clip->SetVisible(false);
  if (EXPLOSION) {
    EXPLOSION->GotoAndStop(1);
    EXPLOSION->SetVisible(false);
  }
  ProcessTipInfo();
  waitingmytip = false;
  mytip = -1;
  DrawShootInfo();
  ReadBoosterPrices(tag, "AVERAGE", "RANGE");
  syscode::BoosterButton::Setup(HELP1, "TIPAVER", boosterprice[1]);
  syscode::BoosterButton::Setup(HELP2, "TIPRANG", boosterprice[2]);
  SetVisible(true);
  if (INPUT) {
    ShowTyped("");
    Preload(INPUT);
  }
  AlignFunc();
  const rt::Value& cmd = syscode::Sys::tag_cmd;
  // Input opens only for an unhandled TIP command and a player who has a box. The clock time has
  // to be stored first, because StartInput starts the clock from it.
  if (Util::StringVal(cmd["CMD"]) == "TIP" && !Game::commandprocessed && mytipboxnum != 0) {
    Game::clocktimeout = QuestionHooks::ClockSeconds(cmd);
    StartInput();
  }
  // StartInput raises the flag only when it really opens the input, so this covers watchers as
  // well as players whose command has not come yet.
  if (!waitingmytip) {
    if (HELP1) HELP1->SetVisible(false);
    if (HELP2) HELP2->SetVisible(false);
  }
  // A player without a tip to give watches the others aim.
  if (const auto watching = ClipAt("WATCHING")) watching->SetVisible(mytipboxnum == 0);
  ShowWRQReport(this, true);
  if (Game::warobserver) {
    Sounds::StopMusic("passive_player");
    Sounds::PlayMusic("passive_player");
  } else {
    Sounds::PlayVoice("voice_guess_fast");
  }
}

// Hides the parts of every layout first, then brings in those for the current playercount, so that
// nothing of a previous two or three player question stays behind. Expects playertipboxnum and
// playercount to be set.
void GuessQuestionMov::SetUpPlayers() {
  for (const auto& clip : {BIG_AREAMARKER, AREAMARKER, MYANSWERBOX})
    if (clip) clip->SetVisible(false);
  for (const char* name : {"LARGE_PBOX_2", "SMALL_PBOX_1", "SMALL_PBOX_2"})
    if (const auto clip = ClipAt(name)) clip->SetVisible(false);
  if (RIGHTFLAGS)
    for (const char* name : {"LARGE_FLAG", "SMALL_FLAG_1", "SMALL_FLAG_2"})
      if (const auto flag = RIGHTFLAGS->Child<rt::Clip>(name)) flag->SetVisible(false);
  for (const char* name : {"WAIT_LARGE_1", "WAIT_LARGE_2", "WAIT_SMALL_1", "WAIT_SMALL_2"}) StopClip(ClipAt(name));
  for (const char* name : {"SHOOT_LARGE_1", "SHOOT_LARGE_2", "SHOOT_SMALL_1", "SHOOT_SMALL_2"})
    if (const auto clip = ClipAt(name)) clip->SetVisible(false);
  EnterBox(ClipAt("LARGE_PBOX_1"), -400, -BOX_X, 0.5);
  Burst(ClipAt("ANIM1"), 0.9);
  if (playercount == 3) {
    EnterBox(ClipAt("SMALL_PBOX_1"), 400, BOX_X, 0.8);
    Burst(ClipAt("S_ANIM2"), 1.2);
    EnterBox(ClipAt("SMALL_PBOX_2"), 400, BOX_X, 1.1);
    Burst(ClipAt("S_ANIM3"), 1.5);
  } else {
    EnterBox(ClipAt("LARGE_PBOX_2"), 400, BOX_X, 0.8);
    Burst(ClipAt("ANIM2"), 1.2);
  }
  // Both markers are filled with the attacked area, but at most the small one is shown now, and
  // only for a castle attack. The big one waits for ShowTowers.
  if (Game::state == static_cast<int>(MatchState::War)) {
    const MatchArea& area = QuestionHooks::Attacked();
    for (const auto& marker : {AREAMARKER, BIG_AREAMARKER}) {
      if (!marker) continue;
      QuestionHooks::SetupMarker(*marker, area.owner, area.value, area.towers);
      if (const auto fortress = marker->ChildByName("FORTRESS")) fortress->SetVisible(area.fortress);
      if (marker->TotalFrames() >= MARKER_FRAME) marker->GotoAndStop(MARKER_FRAME);
      marker->SetVisible(false);
    }
    if (AREAMARKER) AREAMARKER->SetVisible(Game::showcastleattack);
  }
  if (const auto box1 = ClipAt("LARGE_PBOX_1")) box1->SetVisible(true);
  for (int seat = 1; seat <= 3; ++seat) {
    const int box = playertipboxnum[static_cast<size_t>(seat)];
    if (box == 0) continue;
    // The last argument is true for the boxes drawn large: the left one, and the right one when
    // two play.
    SetPlayerBox(ClipAt(ClipsOfBox(box).pbox), seat, box == 1 || playercount == 2);
    ShowFlag(FlagOfSeat(seat), seat);
    if (const auto tipbox = TipBox(box)) {
      // The seat number doubles as the frame number, here and in the arrow's SHAPE, so each seat
      // has its own look.
      tipbox->GotoAndStop(seat);
      for (const char* text : {"VALUE", "VALUE_TIME", "VALUE_DIFF"})
        if (const auto field = FieldAt(tipbox, text)) field->SetText("");
      for (const char* part : {"RANK", "TIME", "DIFF"})
        if (const auto clip = tipbox->ChildByName(part)) clip->SetVisible(false);
    }
    if (const auto arrow = Arrow(box)) {
      if (const auto shape = arrow->Child<rt::Clip>("SHAPE")) shape->GotoAndStop(seat);
      if (const auto mark = arrow->ChildByName("MARK")) mark->SetVisible(false);
    }
  }
  // Tip boxes and arrows have been prepared above for their seats but start hidden.
  for (int box = 1; box <= 3; ++box) {
    if (const auto tipbox = TipBox(box)) tipbox->SetVisible(false);
    if (const auto arrow = Arrow(box)) arrow->SetVisible(false);
  }
  SetUpArchers();
}

// ---- Input ----

void GuessQuestionMov::StartInput() {
  // A repeated call while the input is open does nothing, so handlers are not added twice and the
  // clock does not start over.
  if (!INPUT || INPUT->Visible()) return;
  waitingmytip = true;
  DrawShootInfo();
  for (int box = 1; box <= 3; ++box)
    if (const auto tipbox = TipBox(box)) tipbox->SetVisible(false);
  rt::Tween::KillTweensOf(INPUT.get());
  INPUT->SetVisible(true);
  INPUT->SetAlpha(1);
  ShowTyped("");
  if (const auto cursor = Input("CURSOR")) cursor->SetVisible(true);
  mytip = -1;
  // -1 means that no range reply has come. An answer kept from an earlier question could otherwise
  // be sent when the clock runs out.
  timeoutanswer = -1;
  for (int digit = 0; digit <= 9; ++digit)
    if (const auto key = KeyButton("number", digit)) {
      // Keys act on mouse down, which leaves the click handler with nothing to do.
      Imitation::AddEventMouseDown(*key, rt::Bind(this, &GuessQuestionMov::OnButtonDown),
                                   rt::Value::MakeRecord({{"key", "number"}, {"digit", digit}}));
      Imitation::AddEventClick(*key, [](syscode::TouchEvent&) {});
    }
  for (const char* key : {"del", "send"})
    if (const auto button = KeyButton(key, 0)) {
      // No digit is put in the record, since PressKey uses it for number keys only.
      Imitation::AddEventMouseDown(*button, rt::Bind(this, &GuessQuestionMov::OnButtonDown),
                                   rt::Value::MakeRecord({{"key", key}}));
      Imitation::AddEventClick(*button, [](syscode::TouchEvent&) {});
    }
  keydown_ = Imitation::ListenStage(rt::events::KEY_DOWN, rt::Bind(this, &GuessQuestionMov::OnKeyDown));
  if (!Sounds::IsPlaying("answer_tiktak")) Sounds::PlayEffect("answer_tiktak");
  syscode::Platform::VibrateDevice();
  StartClock();
  StartBoosterCycle("AVERAGE", "RANGE");
}

// The strip's shrinking tween is itself the timer: its end calls OnClockEnd. The question number
// is captured at the start so that the callback can tell whether it still belongs to the question
// on screen.
void GuessQuestionMov::StartClock() {
  const auto clock = Input("CLOCK");
  const int forquestion = question;
  const double seconds = std::max(0.0, static_cast<double>(Game::clocktimeout));
  if (clock) {
    if (const auto strip = clock->ChildByName("STRIP")) {
      strip->SetScaleY(1);
      rt::Tween::To(
          strip, seconds, {{"scaleY", 0}},
          {.ease = rt::Ease::Linear, .onComplete = rt::Bind(this, [this, forquestion] { OnClockEnd(forquestion); })});
    }
    if (const auto alert = clock->Child<rt::Clip>("ALERT")) {
      alert->GotoAndStop(1);
      // The alert loops through its frames for the last ALERT_SECONDS. When the whole clock is
      // shorter than that, the delay is held at 0 and it begins at once. It repeats without end
      // until StopClock kills it.
      rt::Tween::To(alert, 1, {{"frame", std::max(1, alert->TotalFrames())}},
                    {.ease = rt::Ease::Linear, .delay = std::max(0.0, seconds - ALERT_SECONDS), .repeat = -1});
    }
  }
  if (const auto cursor = Input("CURSOR"); cursor && cursor->TotalFrames() > 1)
    rt::Tween::To(cursor, CURSOR_LOOP_SECONDS, {{"frame", cursor->TotalFrames()}},
                  {.ease = rt::Ease::Linear, .repeat = -1});
}

void GuessQuestionMov::StopClock() {
  const auto clock = Input("CLOCK");
  if (!clock) return;
  if (const auto strip = clock->ChildByName("STRIP")) rt::Tween::KillTweensOf(strip.get());
  if (const auto alert = clock->Child<rt::Clip>("ALERT")) {
    rt::Tween::KillTweensOf(alert.get());
    alert->GotoAndStop(1);
  }
  if (const auto cursor = Input("CURSOR")) rt::Tween::KillTweensOf(cursor.get());
}

// Ignores a clock that belongs to another question, or one that ends after the tip has gone out.
void GuessQuestionMov::OnClockEnd(int forquestion) {
  if (forquestion != question || !waitingmytip) return;
  SendTip();
}

// Takes down what StartInput set up: sound, clock, keyboard listener and button handlers. It
// leaves waitingmytip alone, so callers lower the flag themselves beforehand.
void GuessQuestionMov::StopInput() {
  if (Sounds::IsPlaying("answer_tiktak")) Sounds::StopEffect("answer_tiktak");
  StopClock();
  keydown_.Disconnect();
  if (INPUT) Imitation::DeleteEventGroup(*INPUT);
  HideBoosterButtons();
}

void GuessQuestionMov::OnKeyDown(rt::Event& event) {
  const auto* key = dynamic_cast<rt::KeyboardEvent*>(&event);
  if (!key || !waitingmytip) return;
  int digit = 0;
  switch (TipEntry::OfCharCode(static_cast<int>(key->keyCode), digit)) {
    case TipEntry::Key::Digit: PressKey("number", digit); break;
    case TipEntry::Key::Delete: PressKey("del", 0); break;
    case TipEntry::Key::Send: PressKey("send", 0); break;
    case TipEntry::Key::None: break;
  }
}

void GuessQuestionMov::OnButtonDown(syscode::TouchEvent& event) {
  PressKey(Util::StringVal(event.params["key"]), syscode::IntVal(event.params["digit"]));
}

// The one path for pad and keyboard. The entry is loaded from the visible field each time, because
// a booster may have written a number there since the last key; appending to stale text would lose
// it. When Append or Delete reports no change, the field stays as it is.
void GuessQuestionMov::PressKey(const std::string& key, int digit) {
  if (!waitingmytip) return;
  AnimateKey(KeyButton(key, digit));
  Sounds::PlayEffect("click");
  entry.Set(Typed());
  if (key == "number") {
    if (entry.Append(digit)) ShowTyped(entry.Text());
  } else if (key == "del") {
    if (entry.Delete()) ShowTyped(entry.Text());
  } else if (key == "send") {
    SendTip(true);
  }
}

void GuessQuestionMov::AnimateKey(const std::shared_ptr<rt::Clip>& key) {
  if (!key) return;
  // On quick repeated presses the earlier shrink and grow tweens would still be running, so they
  // are killed and the scale put back to 1. The grow tween is delayed by exactly the length of the
  // shrink tween.
  rt::Tween::KillTweensOf(key.get());
  key->SetScale(1);
  rt::Tween::To(key, KEY_PRESS_SECONDS, {{"scaleX", KEY_PRESS_SCALE}, {"scaleY", KEY_PRESS_SCALE}},
                {.ease = rt::Ease::Linear});
  rt::Tween::To(key, KEY_RELEASE_SECONDS, {{"scaleX", 1}, {"scaleY", 1}},
                {.ease = rt::Ease::QuadOut, .delay = KEY_PRESS_SECONDS});
}

std::string GuessQuestionMov::Typed() const {
  const auto value = INPUT ? FieldAt(INPUT, "VALUE") : nullptr;
  return value ? value->Text() : std::string();
}

void GuessQuestionMov::ShowTyped(const std::string& text) {
  if (const auto value = INPUT ? FieldAt(INPUT, "VALUE") : nullptr) value->SetText(text);
}

// Settles the final number, sends it and closes the input. A typed value normally wins. With an
// empty field, the first value on the range overlay is used if it is showing, otherwise 0: after a
// reply of "120,150,180,200" and no typing, 120 is sent. On a timeout, a typed 0 gives way to
// timeoutanswer if there is one.
void GuessQuestionMov::SendTip(bool ahuman, bool too_slow) {
  // One command per tip: the clock, a key and a booster reply that come after it find none awaited.
  if (!waitingmytip) return;
  waitingmytip = false;
  if (const auto box1 = ClipAt("LARGE_PBOX_1")) box1->SetVisible(true);
  const bool timeout = !ahuman && too_slow;
  if (timeout) Sounds::PlayVoice("voice_too_slow");
  // The overlay's state and first label are read before StopInput takes the input down.
  const bool rangeshown = HELPOVERLAY && HELPOVERLAY->Visible();
  std::string firstrange;
  if (rangeshown)
    if (const auto btn = HELPOVERLAY->Child<rt::Container>("BTN1"))
      if (const auto label = FieldAt(btn, "LABEL")) firstrange = label->Text();
  StopInput();
  std::string tip = TipEntry::TipText(Typed());
  // The clock's end replaces a typed zero by the range booster's answer.
  if (timeout && timeoutanswer >= 0 && !tip.empty() && TipEntry::TipNumber(tip) == 0)
    tip = std::to_string(timeoutanswer);
  if (tip.empty()) {
    const std::string offered = TipEntry::TipText(firstrange);
    tip = rangeshown && !offered.empty() ? offered : "0";
  }
  syscode::Comm::SendCommand("TIP",
                             ahuman ? rt::XmlAttributes{{"TIP", tip}, {"HUMAN", 1}} : rt::XmlAttributes{{"TIP", tip}});
  // Must be set before FlyMyTip, which prints it in the flying box.
  mytip = TipEntry::TipNumber(tip);
  Game::mylastguess = static_cast<int>(mytip);
  FlyMyTip();
  if (INPUT)
    rt::Tween::To(
        INPUT, INPUT_FADE_SECONDS, {{"alpha", 0}},
        {.ease = rt::Ease::Linear, .onComplete = rt::Bind(INPUT.get(), &rt::DisplayObject::SetVisible, false)});
  DrawShootInfo();
  auto& sqc = *syscode::Sys::gsqc;
  if (!sqc.running) sqc.Start();
}

// Sends the local player's answer box from the top centre to their side: from (0, -90) to x -310
// for box 1 or x 310 for the others, at y 178. It becomes visible only when the tween starts.
// Players without a box have nothing to fly.
void GuessQuestionMov::FlyMyTip() {
  if (!MYANSWERBOX || mytipboxnum == 0) return;
  const int seat = Game::iam;
  MYANSWERBOX->GotoAndStop(seat);
  if (const auto value = FieldAt(MYANSWERBOX, "VALUE")) value->SetText(std::to_string(mytip));
  for (const char* text : {"VALUE_TIME", "VALUE_DIFF"})
    if (const auto field = FieldAt(MYANSWERBOX, text)) field->SetText("");
  for (const char* part : {"TIME", "DIFF", "RANK"})
    if (const auto clip = MYANSWERBOX->ChildByName(part)) clip->SetVisible(false);
  rt::Tween::KillTweensOf(MYANSWERBOX.get());
  MYANSWERBOX->SetPosition(0, -90);
  MYANSWERBOX->SetScale(MYTIP_SCALE);
  MYANSWERBOX->SetAlpha(1);
  // The box's images still show the tip of an earlier question: they are made again.
  Imitation::FreeBitmapAll(MYANSWERBOX.get());
  Preload(MYANSWERBOX);
  const double x = mytipboxnum == 1 ? -310 : 310;
  rt::Tween::To(MYANSWERBOX, 0.5, {{"x", x}, {"y", 178}},
                {.ease = rt::Ease::CubicOut,
                 .delay = 0.001,
                 .onStart = rt::Bind(MYANSWERBOX.get(), &rt::DisplayObject::SetVisible, true)});
}

// ---- Booster replies ----

void GuessQuestionMov::ApplyBooster(const std::string& id, const std::string& result) {
  // A reply that comes after the tip was sent shows nothing and sends nothing.
  if (!waitingmytip) return;
  // The average is only written into the field; the player can still change it and has to send it.
  // A reply without a leading whole number, or with a negative one, is ignored.
  if (id == "AVERAGE") {
    const auto whole = QuestionText::LeadingWhole(result);
    if (!whole || *whole < 0) return;
    ShowTyped(TipEntry::TipText(std::to_string(*whole)));
    Sounds::PlayEffect("tipaver_using");
    Sounds::PlayEffect("help_clicked");
  } else if (id == "RANGE") {
    if (!HELPOVERLAY) return;
    const std::vector<std::string> values = QuestionText::Split(result, ',');
    HELPOVERLAY->SetVisible(true);
    // Makes room for the overlay; SendTip shows the box again.
    if (const auto box1 = ClipAt("LARGE_PBOX_1")) box1->SetVisible(false);
    std::vector<int64_t> offered;
    for (int i = 1; i <= RANGE_VALUES; ++i) {
      const auto button = HELPOVERLAY->Child<rt::Clip>("BTN" + std::to_string(i));
      if (!button) continue;
      // A reply with fewer values than buttons leaves the remaining ones blank: "10,20" labels
      // BTN1 and BTN2 and gives BTN3 and BTN4 an empty text.
      const std::string text = static_cast<size_t>(i) <= values.size() ? values[static_cast<size_t>(i - 1)] : "";
      if (const auto label = FieldAt(button, "LABEL")) label->SetText(text);
      button->SetVisible(true);
      Imitation::AddEventClick(*button, rt::Bind(this, &GuessQuestionMov::OnRangeHelpClicked),
                               rt::Value::MakeRecord({{"text", text}}));
      // Only values that parse and are not negative may become the timeout answer, so a blank
      // button is never picked.
      if (const auto whole = QuestionText::LeadingWhole(text); whole && *whole >= 0) offered.push_back(*whole);
    }
    // Draws one of the offered values at random, with indexes 0 to 3 when there are four. With
    // none, timeoutanswer keeps its value and the list is not indexed.
    if (!offered.empty())
      timeoutanswer = offered[static_cast<size_t>(Util::Random(static_cast<int32_t>(offered.size()) - 1, 0))];
    Sounds::PlayEffect("tiprang_using");
    Sounds::PlayEffect("help_clicked");
  }
}

// The chosen value goes through the text field because SendTip reads its answer from there. A
// button without a usable number clears the field, and SendTip then falls back as it does for an
// empty entry.
void GuessQuestionMov::OnRangeHelpClicked(syscode::TouchEvent& event) {
  if (!waitingmytip) return;
  const auto whole = QuestionText::LeadingWhole(Util::StringVal(event.params["text"]));
  ShowTyped(whole && *whole >= 0 ? TipEntry::TipText(std::to_string(*whole)) : "");
  SendTip(true, false);
}

// ---- Hiding and placing ----

void GuessQuestionMov::sqadd_HideQuestion() { AppendHideSteps("GuessQuestion.hide", HIDE_SHADE_SECONDS, true); }

// The flag goes down first, so a booster reply or clock end arriving during the hiding sends
// nothing.
void GuessQuestionMov::Hide() {
  waitingmytip = false;
  StopInput();
  HideWindow();
}

// Clears the question's own parts away and leaves the big area marker, which SetUpPlayers filled
// for a war. Player boxes and flags are not touched here.
void GuessQuestionMov::ShowTowers() {
  if (BIG_AREAMARKER) BIG_AREAMARKER->SetVisible(true);
  if (const auto watching = ClipAt("WATCHING")) watching->SetVisible(false);
  for (const auto& clip : {AREAMARKER, MYANSWERBOX, GOODANSWER, CENTER, CIRCLEMOV, INPUT, HELPOVERLAY})
    if (clip) clip->SetVisible(false);
  for (const char* name : {"WAIT_LARGE_1", "WAIT_LARGE_2", "WAIT_SMALL_1", "WAIT_SMALL_2"}) StopClip(ClipAt(name));
  for (const char* name : {"SHOOT_LARGE_1", "SHOOT_LARGE_2", "SHOOT_SMALL_1", "SHOOT_SMALL_2"})
    if (const auto clip = ClipAt(name)) clip->SetVisible(false);
  for (int box = 1; box <= 3; ++box) {
    if (const auto tipbox = TipBox(box)) tipbox->SetVisible(false);
    if (const auto arrow = Arrow(box)) arrow->SetVisible(false);
  }
  for (int box = 1; box <= 3; ++box)
    if (const auto archer = Archer(box)) archer->SetVisible(false);
  HideBoosterButtons();
  OfferRating(false);
}

void GuessQuestionMov::AlignFunc() { QuestionWindow::AlignFunc(); }

// Does nothing when no window has been created, so it can be called at any time.
void GuessQuestionMov::Dispose() {
  if (mc) mc->DisposeWindow();
}

}  // namespace velmora
