// The tip window's answers and evaluation: who has shot while the question is open, then the
// archery scene in which the arrows fly into the target in answer order.
#include <cmath>
#include <numbers>

#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "uibase/army/SoldierMov.h"
#include "velmora/map/Map.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/QuestionHooks.h"

namespace velmora {

using syscode::Imitation;
using syscode::Sounds;

namespace {

constexpr double ARC_SEGMENT_DEGREES = 45;
// Rings with a larger radius than this are left open at the top, so that no line rises above this
// height over the centre.
constexpr double RING_CLEAR_HEIGHT = 90;
// Divided by the radius this gives the degrees of one dash and gap, so their length along the ring
// is the same for each radius: about 17.5 units, be it 20 degrees at radius 50 or 10 at radius
// 100.
constexpr double DASH_DEGREES_PER_UNIT = 1000;
constexpr double DEG = std::numbers::pi / 180;
constexpr double SOLDIER_SCALE_DIVISOR = 0.97;
constexpr double SOLDIER_SPACING = 35;
constexpr int SOLDIER_VALUE = 200;

/// An arc as quadratic curves: split into segments of at most 45 degrees, each a curve with its
/// control point on the segment's bisector at r / cos(half the segment).
void DrawArc(rt::Graphics& gr, double r, double startangle, double arcangle) {
  // An arc of 100 degrees becomes three segments of 33.3; a full circle becomes eight of 45. At
  // least one segment keeps the division below valid for an empty arc.
  const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(arcangle) / ARC_SEGMENT_DEGREES)));
  const double step = arcangle / segments;
  const double control = r / std::cos(step / 2 * DEG);
  // Screen y grows downwards, so the sine is negated: angles run anticlockwise and 90 degrees is
  // the top, which DrawRing relies on for its opening.
  gr.MoveTo(r * std::cos(startangle * DEG), -r * std::sin(startangle * DEG));
  double angle = startangle;
  for (int i = 0; i < segments; ++i) {
    const double middle = angle + step / 2;
    angle += step;
    gr.CurveTo(control * std::cos(middle * DEG), -control * std::sin(middle * DEG), r * std::cos(angle * DEG),
               -r * std::sin(angle * DEG));
  }
}

}  // namespace

// ---- While the question is open ----

void GuessQuestionMov::ProcessTipInfo() { scoring.ReadTipInfo(Game::tag_tipinfo, Game::iam, mytip); }

// The tips are read before drawing, because DrawShootInfo takes the answer order from the records
// that ProcessTipInfo refreshes.
void GuessQuestionMov::AnswerArrived() {
  ProcessTipInfo();
  DrawShootInfo();
  Sounds::PlayEffect("arrow_shoot");
}

// Brings each seated player's box in line with the tip records, so it can be called again after
// any change. A box number of 0 means that the seat has no box.
void GuessQuestionMov::DrawShootInfo() {
  for (int seat = 1; seat <= 3; ++seat) {
    const int box = playertipboxnum[static_cast<size_t>(seat)];
    if (box == 0) continue;
    const BoxClips clips = ClipsOfBox(box);
    const TipRecord& tip = scoring.playertips[static_cast<size_t>(seat)];
    // The waiting animation runs for a seat that has not shot (timeorder 0), and not while the own
    // tip is still awaited.
    const auto wait = ClipAt(clips.wait);
    if (!waitingmytip && tip.timeorder == 0)
      LoopClip(wait, LOOP_FPS);
    else
      StopClip(wait);
    if (const auto shoot = ClipAt(clips.shoot)) {
      shoot->SetVisible(tip.timeorder > 0);
      if (tip.timeorder > 0) {
        shoot->SetAlpha(1);
        // The frame is the place in the answer order: the second to shoot shows frame 2.
        shoot->GotoAndStop(tip.timeorder);
      }
    }
  }
}

void GuessQuestionMov::HideWaitAnims() {
  // Stops the clips by name and not by seat, so a clip whose box has no player is covered too.
  for (const char* name : {"WAIT_LARGE_1", "WAIT_LARGE_2", "WAIT_SMALL_1", "WAIT_SMALL_2"}) StopClip(ClipAt(name));
}

// ---- The evaluation's preparation ----

void GuessQuestionMov::FillAnswerBoxes() {
  // Fills the boxes of the players who shot, then hides each seat's box; the showbox steps reveal
  // them one after another. A seat without a tip keeps its box hidden.
  for (int seat = 1; seat <= 3; ++seat) {
    const int box = playertipboxnum[static_cast<size_t>(seat)];
    const auto tipbox = TipBox(box);
    const TipRecord& tip = scoring.playertips[static_cast<size_t>(seat)];
    if (!tipbox || box == 0) continue;
    if (tip.timeorder > 0) {
      const TipBoxText text = scoring.BoxText(seat);
      tipbox->GotoAndStop(seat);
      if (const auto field = FieldAt(tipbox, "VALUE")) field->SetText(text.value);
      if (const auto field = FieldAt(tipbox, "VALUE_TIME")) field->SetText(text.time);
      if (const auto field = FieldAt(tipbox, "VALUE_DIFF")) field->SetText(text.diff);
      for (const char* caption : {"TIME", "DIFF"})
        if (const auto clip = tipbox->ChildByName(caption)) clip->SetVisible(text.captions);
      if (const auto rank = tipbox->Child<rt::Clip>("RANK")) {
        rank->SetVisible(false);
        // The rank frame matters with three players alone, the one case in which the showranks
        // step is queued.
        if (playercount == 3) rank->GotoAndStop(tip.winorder);
      }
      // The rows first follow the answer order; the reorder step later slides the boxes to the
      // rows of the winning order.
      tipbox->SetPosition(TIPBOX_X[static_cast<size_t>(box)],
                          TIPBOX_Y[static_cast<size_t>(std::clamp(tip.timeorder, 1, 3))]);
      tipbox->SetScale(1);
      // The outlined value is drawn as a picture, which still shows an earlier question's tip.
      Imitation::FreeBitmapAll(tipbox.get());
    }
    tipbox->SetVisible(false);
  }
}

void GuessQuestionMov::DrawRing(rt::Shape& surface, const TargetRing& ring) {
  auto& gr = surface.GetGraphics();
  const double r = ring.distance;
  double start = 0, sweep = 360;
  // The asin is the angle at which the circle reaches the clear height, and fi is half the
  // opening, measured from the top. Radius 180 gives 30 degrees and fi 60, so the arc starts at
  // 150 and sweeps 240, round the bottom to 30 degrees.
  if (r > RING_CLEAR_HEIGHT) {
    const double fi = 90 - std::asin(RING_CLEAR_HEIGHT / r) / DEG;
    start = 90 + fi;
    sweep = 360 - 2 * fi;
  }
  const auto colour = [](int seat) {
    return syscode::Config::playercolorcodes[static_cast<size_t>(std::clamp(seat, 0, 3))];
  };
  // One seat gets an unbroken ring in its colour; a ring without seats takes colour 0. The early
  // return also keeps an empty seat list away from the modulo below.
  if (ring.seats.size() <= 1) {
    gr.SetLineStyle({.thickness = ring.linewidth, .color = colour(ring.seats.empty() ? 0 : ring.seats[0])});
    DrawArc(gr, r, start, sweep);
    return;
  }
  const double cycle = DASH_DEGREES_PER_UNIT / r;
  size_t next = 0;
  // Each cycle is half dash, half gap, and the seats take turns: two seats at radius 100 get
  // dashes of 5 degrees, with each colour coming back after 20. The last dash is cut at the end of
  // the sweep so that it does not run into the opening.
  for (double at = 0; at < sweep; at += cycle) {
    const double dash = std::min(cycle / 2, sweep - at);
    gr.SetLineStyle({.thickness = ring.linewidth, .color = colour(ring.seats[next])});
    next = (next + 1) % ring.seats.size();
    DrawArc(gr, r, start + at, dash);
  }
}

void GuessQuestionMov::DrawTarget() {
  // The inverse of playertipboxnum, from box to seat, indexed from 1 like the boxes.
  std::array<int, 4> boxseat{};
  for (int box = 1; box <= 3; ++box) boxseat[static_cast<size_t>(box)] = SeatOfBox(box);
  scoring.PlanTarget(playertipboxnum, boxseat, arrowparams, playercount, Game::iam, bull, rings);
  if (CENTER) {
    CENTER->GotoAndStop(bull.frame);
    // Seat 0 hides the part, any other seat picks the frame of that number. The lookup comes after
    // CENTER has gone to its frame, and a part that is not found there is passed over.
    const auto part = [this](const char* name, int seat) {
      const auto clip = CENTER->Child<rt::Clip>(name);
      if (!clip) return;
      clip->SetVisible(seat != 0);
      if (seat != 0) clip->GotoAndStop(seat);
    };
    if (bull.frame == 4) {
      part("LEFT", bull.left);
      part("RIGHT", bull.right);
    }
    if (bull.frame == 5) {
      part("LEFT", bull.left);
      part("TOP", bull.top);
      part("BOTTOM", bull.bottom);
    }
  }
  if (CIRCLEMOV) {
    // The rings of the previous question go first, or the new ones would be drawn over them.
    CIRCLEMOV->RemoveChildren();
    auto surface = rt::Make<rt::Shape>();
    for (const TargetRing& ring : rings) DrawRing(*surface, ring);
    CIRCLEMOV->AddChild(surface);
    Imitation::Combine(*CIRCLEMOV, true);
  }
  Preload(CIRCLEMOV);
  Preload(CENTER);
}

void GuessQuestionMov::PrepareSoldiers() {
  // Cleared before the state test, so that outside the free-area state no soldier of an earlier
  // question is left for AppendEvaluationSteps to show.
  soldiers_.clear();
  if (Game::state != static_cast<int>(MatchState::FreeAreas)) return;
  const int count = TipScoring::SoldierCount(Game::rules, Map::areanum, Game::gameround);
  const double scale = ScaleX() / SOLDIER_SCALE_DIVISOR;
  for (int n = 1; n <= count; ++n) {
    // The first two soldiers belong to the winner, a further one to the second player.
    const int seat = n <= 2 ? scoring.winner : scoring.second;
    const int box = Game::ValidSeat(seat) ? playertipboxnum[static_cast<size_t>(seat)] : 0;
    const auto soldier = QuestionHooks::FreeAreaSoldier(n);
    if (!soldier || box == 0) continue;
    QuestionHooks::SetupMarker(*soldier, seat, SOLDIER_VALUE, 0);
    soldier->SetScale(scale);
    soldier->SetAlpha(1);
    // Box 1 puts its soldiers left of the window, the other boxes right of it. The offsets are in
    // the window's own units and so are multiplied by its scale.
    double x = box == 1 ? X() - 280 * ScaleX() : X() + 275 * ScaleX();
    // A pair stands side by side with the extra one nearer the window: on the left the second
    // soldier moves right, on the right the first moves left. At a window scale of 0.97 the shift
    // is exactly 35.
    if (box == 1 && n == 2) x += SOLDIER_SPACING * scale;
    if (box != 1 && n == 1 && count > 1 && seat == scoring.winner) x -= SOLDIER_SPACING * scale;
    // Indexed by box; entry 0 is a filler, as box 0 was skipped above.
    const double rows[] = {0, -70, -65, 25};
    soldier->SetPosition(x, Y() + rows[box] * ScaleY());
    Preload(soldier);
    soldiers_.push_back(soldier);
  }
}

// Ends the input, computes the whole result, then sets up and preloads the pictures before
// queueing the scene. The order matters: the drawing reads the scoring's results, and the queued
// steps are built from what the preparation leaves behind.
void GuessQuestionMov::sqadd_Evaluate() {
  waitingmytip = false;
  StopInput();
  ProcessTipInfo();
  scoring.ReadTipResult(Game::tag_tipresult);
  scoring.CalculateArrows(playertipboxnum, arrowparams);
  scoring.SeparateEqualTimes();
  DrawShootInfo();
  const auto watching = ClipAt("WATCHING");
  if (watching) watching->SetVisible(false);
  // In the war the window goes before a tip question comes again (the duel's multiple-choice
  // question lets it go): the keypad and the watchers' board, which the evaluation never shows,
  // give up their images before the evaluation's own are made.
  if (Game::state == static_cast<int>(MatchState::War) || Game::state == static_cast<int>(MatchState::WarTieBreak))
    for (const auto& part : {INPUT, watching})
      if (part && !part->Visible()) Imitation::FreeBitmapAll(part.get());
  DrawTarget();
  FillAnswerBoxes();
  // Must follow DrawShootInfo: with waitingmytip now false, that call starts the waiting loop of a
  // seat that did not shoot.
  HideWaitAnims();
  // The ranked boxes take the place of the report control.
  if (REPORT && REPORT->Visible())
    rt::Tween::To(REPORT, REPORT_FADE_SECONDS, {{"alpha", 0}}, {.ease = rt::Ease::Linear, .autoHide = true});
  for (int seat = 1; seat <= 3; ++seat) {
    const int box = playertipboxnum[static_cast<size_t>(seat)];
    // Preloaded after FillAnswerBoxes, so that the pictures are made with the new texts in them.
    if (const auto tipbox = TipBox(box); tipbox && scoring.playertips[static_cast<size_t>(seat)].timeorder > 0)
      Preload(tipbox);
  }
  if (GOODANSWER) {
    if (const auto answer = FieldAt(GOODANSWER, "ANSWER")) answer->SetText(syscode::Util::FormatNumber(scoring.good));
    GOODANSWER->SetScale(1);
    GOODANSWER->SetAlpha(1);
    Preload(GOODANSWER);
  }
  for (int box = 1; box <= 3; ++box)
    if (const auto arrow = Arrow(box)) {
      arrow->SetScale(ARROW_SCALE);
      Preload(arrow);
    }
  // Comes before the steps are appended, because one step is queued for each entry of soldiers_.
  PrepareSoldiers();
  AppendEvaluationSteps();
}

// ---- The evaluation's steps ----

void GuessQuestionMov::Loose(int box) {
  const auto archer = Archer(box);
  if (!archer || !archer->Visible()) return;
  const double rest = archer->ScaleX();
  // The archer's fade-in may still be running; it is stopped, and full alpha set by hand, so that
  // the shot does not leave a half-faded archer.
  rt::Tween::KillTweensOf(archer.get());
  archer->SetAlpha(1);
  rt::Tween::To(archer, 0.06, {{"scaleX", rest * ARCHER_RECOIL}}, {.ease = rt::Ease::QuadOut});
  // The delay equals the length of the recoil, so the two tweens of scaleX follow each other and
  // do not overlap.
  rt::Tween::To(archer, 0.2, {{"scaleX", rest}}, {.ease = rt::Ease::BackOut, .delay = 0.06});
}

// This just queues the steps; a Start body runs when the sequence reaches its step. The conditions
// outside the bodies are therefore tested now, those inside at play time.
void GuessQuestionMov::AppendEvaluationSteps() {
  auto& sqc = *syscode::Sys::gsqc;
  const auto self = this;
  sqc.AddDelay(0.6);
  if (GOODANSWER) {
    const auto good = sqc.AddTweenObj("GuessEvaluate.showgood");
    // The step is captured as a raw pointer, here and below: the step holds this callback, so a
    // shared pointer to itself would keep it alive for good.
    good->Start = rt::Bind(self, [this, good = good.get()] {
      GOODANSWER->SetVisible(true);
      // The archers of the players who shot step up as the right value shows.
      for (int box = 1; box <= 3; ++box) {
        const auto archer = Archer(box);
        // A box without a seat has no archer to bring in.
        if (!archer || SeatOfBox(box) == 0) continue;
        archer->SetVisible(true);
        rt::Tween::FromTo(archer, ARCHER_FADE_SECONDS, {{"alpha", 0}}, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
      }
      // Its picture is made at full size before it grows in from nothing.
      GOODANSWER->SetScale(1);
      Imitation::Prepare(*GOODANSWER);
      good->AddTweenFromTo(GOODANSWER, 0.5, {{"scaleX", 0}, {"scaleY", 0}}, {{"scaleX", 1}, {"scaleY", 1}},
                           {.ease = rt::Ease::BounceOut});
      Sounds::PlayEffect("guess_good_answer");
    });
  }
  // Each player who has a box gets a group of steps in answer order: the shot mark fades, the
  // arrow flies, it quivers, and the answer box appears. The index k serves to tell the steps'
  // names apart.
  for (size_t k = 0; k < scoring.tiptimeorder.size(); ++k) {
    const int seat = scoring.tiptimeorder[k];
    const int box = playertipboxnum[static_cast<size_t>(seat)];
    if (box == 0) continue;
    const std::string n = std::to_string(k);
    const auto shoot = ClipAt(ClipsOfBox(box).shoot);
    const auto arrow = Arrow(box);
    const auto tipbox = TipBox(box);
    if (shoot) {
      const auto step = sqc.AddTweenObj("GuessEvaluate.hideshoot." + n);
      step->Start = rt::Bind(self, [step = step.get(), shoot] {
        step->AddTweenFromTo(shoot, 0.03, {{"alpha", 1}}, {{"alpha", 0}},
                             {.ease = rt::Ease::Linear, .onComplete = [shoot] { shoot->SetVisible(false); }});
      });
    }
    if (arrow) {
      // Copied into the callback, so the flight keeps the path computed for this question. The
      // paths are indexed by box, not by seat.
      const ArrowPath path = arrowparams[static_cast<size_t>(box)];
      const auto fly = sqc.AddTweenObj("GuessEvaluate.arrow." + n);
      fly->Start = rt::Bind(self, [this, fly = fly.get(), arrow, path, box] {
        Loose(box);
        arrow->SetVisible(true);
        fly->AddTweenFromTo(arrow, 0.1, {{"x", path.startx}, {"y", path.starty}}, {{"x", path.endx}, {"y", path.endy}},
                            {.ease = rt::Ease::Linear});
      });
      const auto vibrate = sqc.AddTweenObj("GuessEvaluate.arrowvibrate." + n);
      vibrate->Start = rt::Bind(self, [vibrate = vibrate.get(), arrow] {
        // The mark belongs to the hit, so it waits for this step and does not show during the
        // flight.
        if (const auto mark = arrow->ChildByName("MARK")) mark->SetVisible(true);
        vibrate->AddTweenFromTo(arrow, 0.05, {{"scaleX", ARROW_SCALE}}, {{"scaleX", ARROW_SCALE * 0.95}},
                                {.ease = rt::Ease::Linear, .repeat = 2, .yoyo = true});
        Sounds::PlayEffect("arrow_hit");
      });
    }
    if (tipbox && scoring.playertips[static_cast<size_t>(seat)].timeorder > 0) {
      const auto show = sqc.AddTweenObj("GuessEvaluate.showbox." + n);
      // The player's own box grows out of the place and size of MYANSWERBOX if that is still
      // showing; any other box bounces in from nothing.
      const bool mine = seat == Game::iam && MYANSWERBOX;
      show->Start = rt::Bind(self, [this, show = show.get(), tipbox, mine] {
        tipbox->SetVisible(true);
        if (mine && MYANSWERBOX->Visible()) {
          // The place that FillAnswerBoxes chose is read before the tween is made, since the tween
          // starts the box from MYANSWERBOX instead.
          const double x = tipbox->X(), y = tipbox->Y();
          show->AddTweenFromTo(tipbox, 0.3,
                               {{"x", MYANSWERBOX->X()},
                                {"y", MYANSWERBOX->Y()},
                                {"scaleX", MYANSWERBOX->ScaleX()},
                                {"scaleY", MYANSWERBOX->ScaleY()}},
                               {{"x", x}, {"y", y}, {"scaleX", 1}, {"scaleY", 1}}, {.ease = rt::Ease::CubicOut});
          MYANSWERBOX->SetVisible(false);
        } else {
          // Full size first, so that the picture is not prepared at the scale of 0 from which the
          // tween starts.
          tipbox->SetScale(1);
          Imitation::Prepare(*tipbox);
          show->AddTweenFromTo(tipbox, 0.3, {{"scaleX", 0}, {"scaleY", 0}}, {{"scaleX", 1}, {"scaleY", 1}},
                               {.ease = rt::Ease::BounceOut});
        }
      });
    }
  }
  const auto circles = sqc.AddTweenObj("GuessEvaluate.showcircles.2");
  circles->Start = rt::Bind(self, [this, circles = circles.get()] {
    for (const auto& clip : {CENTER, CIRCLEMOV}) {
      if (!clip) continue;
      clip->SetVisible(true);
      circles->AddTweenFromTo(clip, 0.3, {{"alpha", 0}}, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
    }
    // With both clips absent there is no tween whose end could finish the step, so it moves the
    // sequence on itself. The ranks step does the same.
    if (circles->tweens.empty()) circles->Next();
  });
  if (playercount == 3) {
    const auto ranks = sqc.AddTweenObj("GuessEvaluate.showranks");
    ranks->Start = rt::Bind(self, [this, ranks = ranks.get()] {
      for (int box = 1; box <= 3; ++box) {
        const auto tipbox = TipBox(box);
        // A hidden box belongs to a seat without a tip, whose rank was not filled in.
        const auto rank = tipbox && tipbox->Visible() ? tipbox->ChildByName("RANK") : nullptr;
        if (!rank) continue;
        rank->SetVisible(true);
        ranks->AddTweenFromTo(rank, 0.2, {{"alpha", 0}}, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
      }
      if (ranks->tweens.empty()) ranks->Next();
    });
  }
  sqc.AddCallBack3("GuessEvaluate.flashwinner", self, [this] {
    const int winner = scoring.winner;
    // Remembered so that the finalization stops the pulses on the same seat that got them; they
    // repeat without end until then.
    winner_pulse_seat_ = winner;
    const int box = Game::ValidSeat(winner) ? playertipboxnum[static_cast<size_t>(winner)] : 0;
    if (const auto tipbox = TipBox(box); tipbox && box != 0)
      rt::Tween::To(tipbox, 0.2, {{"scaleX", 1.1}, {"scaleY", 1.1}},
                    {.ease = rt::Ease::CubicOut, .repeat = -1, .yoyo = true});
    if (const auto flag = FlagOfSeat(winner))
      rt::Tween::To(flag, 0.5, {{"scaleX", 1.1}, {"scaleY", 1.1}},
                    {.ease = rt::Ease::Linear, .repeat = -1, .yoyo = true});
    Sounds::PlayEffect(
        TipScoring::Fanfare(Game::state, Game::iam, scoring.winner, scoring.second, Game::offender, Game::defender));
  });
  // Slides the boxes from answer order to winning order. The callback does not wait for its
  // tweens; the delay of one second queued after it matches their length. Only y is moved, so the
  // winner's pulse in scale goes on meanwhile.
  sqc.AddCallBack3("GuessEvaluate.reorder", self, [this] {
    for (int seat = 1; seat <= 3; ++seat) {
      const int box = playertipboxnum[static_cast<size_t>(seat)];
      const auto tipbox = TipBox(box);
      if (!tipbox || box == 0) continue;
      const int rank = std::clamp(scoring.playertips[static_cast<size_t>(seat)].winorder, 1, 3);
      rt::Tween::To(tipbox, 1, {{"y", TIPBOX_Y[static_cast<size_t>(rank)]}}, {.ease = rt::Ease::QuadOut});
    }
  });
  sqc.AddDelay(1);
  for (size_t i = 0; i < soldiers_.size(); ++i) {
    const auto soldier = soldiers_[i];
    const auto step = sqc.AddTweenObj("GuessEvaluate.showsoldiers");
    step->Start = rt::Bind(self, [step = step.get(), soldier] {
      // Read when the step starts, this is the scale from PrepareSoldiers; the soldier drops in
      // from twice that size while it fades in.
      const double scale = soldier->ScaleX();
      soldier->SetVisible(true);
      step->AddTweenFromTo(soldier, 0.25, {{"scaleX", scale * 2}, {"scaleY", scale * 2}, {"alpha", 0}},
                           {{"scaleX", scale}, {"scaleY", scale}, {"alpha", 1}});
    });
    // A short pause after the winner's two soldiers sets them apart from the second player's.
    if (i == 1) sqc.AddDelay(0.1);
  }
  sqc.AddDelay(1);
  sqc.AddCallBack3("GuessEvaluate.finalization", self, [this] {
    // The same validity test as at the start of the pulse: an invalid winner gives box 0, which
    // got no pulse.
    const int box = Game::ValidSeat(winner_pulse_seat_) ? playertipboxnum[static_cast<size_t>(winner_pulse_seat_)] : 0;
    if (const auto tipbox = TipBox(box)) rt::Tween::KillTweensOf(tipbox.get());
    if (const auto flag = FlagOfSeat(winner_pulse_seat_)) rt::Tween::KillTweensOf(flag.get());
  });
}

}  // namespace velmora
