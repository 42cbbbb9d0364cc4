/*
 * Fills, places and animates the three score boxes of the match screen, by player number 1 to 3.
 * Direct methods such as Update and UpdateBoxOrder change the clips at once, while the sqadd_
 * methods append steps to the global sequencer. The tables scores, currentx and currenty run ahead
 * of the screen: they take the final values when a step is queued, so that the next call reckons
 * from where the earlier ones will end. Init hands in the clip first, and UpdateLayout sets the
 * slots that ordering and moving read. The friend and block buttons share one open clip, one stage
 * listener and one timer.
 */
#include "velmora/hall/Standings.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sequencer/SqDelayedTweenStep.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Romanization.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/hall/HallHost.h"

namespace velmora {

using syscode::Imitation;
using syscode::Util;

namespace {

// HideMarks goes through these names and HighlightLooks picks from them, so a new mark has to be
// added here too or it would stay on.
constexpr const char* MARKS[] = {"FLAG", "ATTACK", "DEFEND"};
/// A mark loops at this many frames a second at once, and in a queued highlight.
constexpr double MARK_FPS = 60;
// A mark of 60 frames goes round in 1 second at the slower rate and in 0.4 seconds at this one.
constexpr double MARK_FPS_QUEUED = 150;
// Waited before the stage listener is added, so that it is not yet there for the tap that opens
// the buttons, and again between a click outside and the closing.
constexpr int64_t BUTTONS_DELAY_MS = 100;

// A null parent gives null, so lookups can be nested without a check at each level.
std::shared_ptr<rt::Clip> ClipOf(const std::shared_ptr<rt::Clip>& parent, const char* name) {
  return parent ? parent->Child<rt::Clip>(name) : nullptr;
}

void SetShown(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetLabel(const std::shared_ptr<rt::DisplayObject>& holder, const std::string& text) {
  if (auto field = uibase::LabelField(holder)) field->SetText(text);
}

// The fraction is rounded away before formatting: 1234.6 is formatted as 1235.
std::string ScoreText(double score) { return Util::FormatNumber(std::round(score)); }

/// The looping marks run on a tween of their frames, repeated without end.
void LoopMark(const std::shared_ptr<rt::Clip>& mark, double fps) {
  if (!mark) return;
  // An earlier loop has to end first, or two tweens would set the frame of the same mark.
  rt::Tween::KillTweensOf(mark.get());
  mark->SetVisible(true);
  // The frame count sets the length of the loop: 30 frames at 60 a second repeat every half
  // second. A mark of a single frame is just shown, without a tween.
  const int frames = std::max(1, mark->TotalFrames());
  mark->GotoAndStop(1);
  if (frames > 1)
    rt::Tween::FromTo(mark, frames / fps, {{"frame", 1}}, {{"frame", frames}},
                      {.ease = rt::Ease::Linear, .repeat = -1});
}

// Hiding alone is not enough: the loop repeats without end and would keep running on an invisible
// mark.
void HideMarks(const std::shared_ptr<rt::Clip>& box) {
  for (const char* name : MARKS)
    if (auto mark = ClipOf(box, name)) {
      rt::Tween::KillTweensOf(mark.get());
      mark->SetVisible(false);
    }
}

// Measures the BOUNDS child and not the whole box, so that marks and change labels do not count in
// the layout. The result is unscaled, which is why callers multiply by the box scale; without the
// child it is 0.
double BoundsWidth(const std::shared_ptr<rt::Clip>& box) {
  auto bounds = box ? box->ChildByName("BOUNDS") : nullptr;
  return bounds ? bounds->Width() : 0;
}
double BoundsHeight(const std::shared_ptr<rt::Clip>& box) {
  auto bounds = box ? box->ChildByName("BOUNDS") : nullptr;
  return bounds ? bounds->Height() : 0;
}

}  // namespace

StandingsModel Standings::Model() { return ModelFromGame(); }

// Numbers outside 1 to 3 give null, so current_player or defender_player can be passed in while it
// is 0.
std::shared_ptr<rt::Clip> Standings::Box(int pnum) {
  if (!mc || pnum < 1 || pnum > BOXES) return nullptr;
  return mc->Child<rt::Clip>("BOX" + std::to_string(pnum));
}

std::shared_ptr<rt::DisplayObject> Standings::StatusBar() { return mc ? mc->ChildByName("STATUS") : nullptr; }

rt::Point Standings::BoxPlace(int box) {
  if (box < 1 || box > BOXES) return {};
  return {currentx[static_cast<size_t>(box)], currenty[static_cast<size_t>(box)]};
}

// The clip is stored before Clear, which finds the boxes through it. The NOANIMS setting is
// searched for the word, so it may hold other words as well.
void Standings::Init(const std::shared_ptr<rt::Clip>& amov) {
  mc = amov;
  Clear();
  if (auto status = mc ? mc->Child<rt::Clip>("STATUS") : nullptr) status->GotoAndStop(firstframe);
  noanims = syscode::Config::noanims.find("STANDINGS") != std::string::npos;
}

// Forgets the match as well as the screen. The buttons are closed while mc is still set, since
// CloseButtons finds the boxes through it.
void Standings::Reset() {
  CloseButtons();
  mc.reset();
  boxorder = {1, 2, 3};
  boxpositionx = boxpositiony = currentx = currenty = scores = {};
  current_player = defender_player = 0;
  boxids_ = {};
  stagetimer_.Cancel();
  noanims = false;
  LetGoOfFrames();
}

// Unlike Reset, keeps the scores, order, positions and players.
void Standings::LetGoOfScreen() {
  CloseButtons();
  mc.reset();
  LetGoOfFrames();
}

void Standings::ParseFramesAside() {
  const rt::Library* library = syscode::ClassSpace::Library();
  if (!library || !syscode::Modules::Loaded(syscode::AvatarAnimMov::FRAME_MODULE)) return;
  // Each ask carries its own number. If this one is 5 and LetGoOfFrames then raises the count to
  // 6, the answer carrying 5 no longer matches and is dropped instead of refilling the emptied
  // list.
  const uint64_t asked = ++framesasked_;
  library->ParseAheadAside({syscode::AvatarAnimMov::FRAME_CLASS},
                           [asked](std::vector<std::shared_ptr<const rt::SvgDocument>> parsed) {
                             if (asked == framesasked_) framesahead_ = std::move(parsed);
                           });
}

void Standings::LetGoOfFrames() {
  ++framesasked_;
  framesahead_.clear();
}

// Stops and hides the boxes but leaves the scores and positions in the tables; SetPlayer shows a
// box again.
void Standings::Clear() {
  for (int n = 1; n <= BOXES; ++n)
    if (auto box = Box(n)) {
      Util::StopAllChildrenMov(box.get());
      rt::Tween::KillTweensOf(box.get(), rt::Tween::Scope::Subtree);
      box->SetVisible(false);
    }
}

void Standings::SetVisible(bool avisible) {
  if (mc) mc->SetVisible(avisible);
}

// All slots are reckoned from the size of box 1. With BOUNDS 100 wide and a scale of 1.5 the gap
// is 6 and the step 156, so a row has its slots at 0, 156 and 312, and the strip itself starts at
// y 24: the gap of 6 plus 18 for the crown.
void Standings::UpdateLayout() {
  const StandingsModel m = Model();
  const double gap = GAP * m.boxscale;
  if (mc) mc->SetPosition(gap, gap + CROWN_ROOM * m.boxscale);
  auto first = Box(1);
  const double w = BoundsWidth(first) * m.boxscale + gap;
  const double h = BoundsHeight(first) * m.boxscale + gap;
  for (int n = 1; n <= BOXES; ++n) {
    boxpositionx[n] = m.verticallayout ? 0 : w * (n - 1);
    boxpositiony[n] = m.verticallayout ? h * (n - 1) : 0;
    if (auto box = Box(n)) {
      box->SetPosition(boxpositionx[n], boxpositiony[n]);
      HideMarks(box);
      if (auto dark = box->ChildByName("DARK")) dark->SetAlpha(0);
    }
  }
  // The order needs the new slots, and the highlight needs the new order, since it sizes the boxes
  // and packs them one after another.
  UpdateBoxOrder();
  HiliteCurrentPlayer();
}

// Sets absolute values, so calling it again for the same frame does not shift the crown further.
// Does nothing while the avatar has no frame or no crown.
void Standings::TuckCrown(syscode::AvatarAnimMov& avatar) {
  const auto& frame = avatar.frame();
  const auto crown = frame ? frame->ChildByName("CROWN") : nullptr;
  if (!crown) return;
  crown->SetScale(CROWN_SCALE);
  crown->SetPosition(CROWN_CENTRE_SHIFT, CROWN_DROP);
  Imitation::FreeBitmapAll(frame.get());
  Imitation::UpdateAll(&avatar);
}

// Puts names, avatars and points in place without animation. The boxes are not reordered here;
// that takes UpdateBoxOrder or sqadd_ReorderBoxes.
void Standings::Update() {
  const StandingsModel m = Model();
  for (int n = 1; n <= BOXES; ++n) {
    const StandingsModel::Seat& p = m.players[n];
    SetPlayer(n, p.name, p.id, p.xplevel, p.countryid, p.actleague);
    SetScore(n, p.points);
  }
  SetVisible(true);
  UpdateChatButtons();
}

void Standings::SetPlayer(int pnum, const std::string& aname, int64_t aid, int xplevel,
                          const std::string& /*countryid*/, int actleague) {
  auto box = Box(pnum);
  if (!box) return;
  const StandingsModel m = Model();
  // The word for "me" stands in only when the player's own record has no name; other names are
  // turned into Latin letters.
  const std::string name = aid == syscode::Sys::mydata.id && aname.empty() ? syscode::Lang::Get("me")
                                                                           : syscode::Romanization::ToLatin(aname);
  // Hidden but kept in the box, as the layout still reads its size.
  SetShown(box->ChildByName("BOUNDS"), false);
  auto base = ClipOf(box, "BASE");
  if (auto holder = ClipOf(base, "NAME_HOLDER")) {
    // Frames are chosen by player number and not by place, so a box keeps its look when the order
    // changes.
    holder->GotoAndStop(pnum);
    SetLabel(holder->ChildByName("NAME"), name);
  }
  if (auto frame = ClipOf(base, "AFRAME")) frame->GotoAndStop(pnum);
  auto anim = ClipOf(box, "SCOREANIM");
  if (anim) {
    anim->GotoAndStop(1);
    auto scoremov = ClipOf(anim, "SCOREMOV");
    auto mask = anim->ChildByName("SCOREMASK");
    if (scoremov) scoremov->GotoAndStop(pnum);
    // SetPlayer runs on every Update, so the mask is set only when it is not already in place.
    if (scoremov && mask && scoremov->Mask() != mask) {
      scoremov->SetMask(mask);
      Imitation::SetMaskedMov(*mask, scoremov.get());
    }
  }
  if (auto* avatar = dynamic_cast<syscode::AvatarAnimMov*>(box->ChildByName("AVATAR").get())) {
    auto* inner = dynamic_cast<syscode::AvatarMov*>(avatar->ChildByName("AVATAR").get());
    if (inner) {
      inner->mt = m.roomtype == "M" || m.roomtype == "T";
      inner->DisableClick();
    }
    // The crown is set twice: in the callback, for a frame that is there when ShowUID reports
    // back, and at once below, for a frame that is there already.
    avatar->ShowUID(rt::Value(aid), rt::Bind(avatar, [avatar] { TuckCrown(*avatar); }));
    if (aid != 0) avatar->ShowFrame(xplevel, actleague);
    TuckCrown(*avatar);
  }
  // The buttons look the id up here when tapped, so their handlers need to carry only the player
  // number.
  boxids_[static_cast<size_t>(pnum)] = aid;
  if (auto emo = box->ChildByName("EMO")) {
    emo->SetVisible(false);
    if (auto avatar = box->ChildByName("AVATAR")) {
      // Old handlers go first: they would pile up with each Update, and a box that now shows the
      // player's own avatar or no user must not keep one.
      Imitation::RemoveEvents(avatar.get());
      if (aid > 0 && aid != syscode::Sys::mydata.id)
        Imitation::AddEventClick(*avatar, [pnum](syscode::TouchEvent&) { OpenButtons(pnum); });
    }
  }
  // Stays -1 when no entry fits, and then neither mark shows. An entry with flag 4 is passed over
  // and the search goes on.
  int flag = -1;
  for (const rt::Value& user : syscode::Friends::all.Items())
    if (syscode::Friends::SameId(user["id"], rt::Value(aid)) && Util::NumberVal(user["flag"]) != 4) {
      flag = syscode::IntVal(user["flag"]);
      break;
    }
  SetShown(box->ChildByName("FRIEND"), flag == syscode::Friends::FLAG_INVITED || flag == syscode::Friends::FLAG_FRIEND);
  SetShown(box->ChildByName("BLOCKED"), flag == syscode::Friends::FLAG_BLOCKED);
  box->SetVisible(true);
  Imitation::UpdateAll(box.get());
}

// The score is stored even when there is no box to draw it in, so the order can still be reckoned.
void Standings::SetScore(int pnum, double ascore) {
  auto box = Box(pnum);
  if (pnum >= 1 && pnum <= BOXES) scores[pnum] = ascore;
  if (!box) return;
  auto anim = ClipOf(box, "SCOREANIM");
  if (!anim) return;
  // A roll still running is brought to its end first; otherwise it would move the clip off frame 1
  // again.
  rt::Tween::KillTweensOf(anim.get(), rt::Tween::Scope::Subtree, rt::Tween::Finish::Complete);
  anim->GotoAndStop(1);
  auto scoremov = ClipOf(anim, "SCOREMOV");
  if (scoremov) {
    SetLabel(scoremov->ChildByName("SCORE1"), ScoreText(ascore));
    if (auto one = scoremov->ChildByName("SCORE1")) one->SetAlpha(1);
    SetShown(scoremov->ChildByName("SCORE2"), false);
  }
  Imitation::UpdateAll(anim.get());
}

// Reads the number from the text on the box, which can lag behind the scores table while changes
// are queued. Only digits and a leading minus are kept, so "1,250" becomes 1250. Without a field
// the result is 0.
double Standings::GetScore(int pnum) {
  auto scoremov = ClipOf(ClipOf(Box(pnum), "SCOREANIM"), "SCOREMOV");
  auto field = scoremov ? uibase::LabelField(scoremov->ChildByName("SCORE1")) : nullptr;
  if (!field) return 0;
  std::string digits;
  for (char c : field->Text())
    if ((c >= '0' && c <= '9') || (c == '-' && digits.empty())) digits += c;
  return Util::NumberVal(digits);
}

// From 1000 to 1200 the label reads +200. As the table is set to 1200 at queueing, a following
// call with 1500 rolls by 300 even if the first roll has not begun.
void Standings::sqadd_ScoreChange(int pnum, double anewscore) {
  if (pnum < 1 || pnum > BOXES) return;
  const double old = scores[pnum];
  const double change = anewscore - old;
  if (change == 0) return;
  auto& sequencer = *syscode::Sys::gsqc;
  auto step = sequencer.AddObj("SCORECHANGE");
  // The step owns this function, so a shared pointer to the step in it would keep both alive for
  // good.
  step->Start = [pnum, old, anewscore, step = std::weak_ptr<syscode::SqStep>(step)] {
    auto anim = ClipOf(Box(pnum), "SCOREANIM");
    if (anim) {
      const bool gain = anewscore > old;
      const StandingsModel m = Model();
      auto shown = ClipOf(anim, m.verticallayout ? "CHANGEMOV2" : "CHANGEMOV1");
      SetShown(ClipOf(anim, "CHANGEMOV1"), false);
      SetShown(ClipOf(anim, "CHANGEMOV2"), false);
      if (shown) {
        shown->SetVisible(true);
        shown->GotoAndStop(pnum);
        SetLabel(shown->ChildByName("CHANGE"), (gain ? "+" : "") + ScoreText(anewscore - old));
      }
      if (auto scoremov = ClipOf(anim, "SCOREMOV")) {
        // SCORE1 takes the lower and SCORE2 the higher number in both directions; a loss plays the
        // decrement frames instead. 1000 to 1200 and 1200 to 1000 thus fill the fields alike.
        SetLabel(scoremov->ChildByName("SCORE1"), ScoreText(std::min(old, anewscore)));
        SetLabel(scoremov->ChildByName("SCORE2"), ScoreText(std::max(old, anewscore)));
        SetShown(scoremov->ChildByName("SCORE2"), true);
      }
      HallHost::Effect("score_change");
      rt::Tween::FromTo(anim, ROLL_SECONDS, {{"frame", gain ? "INCREMENT_BEGIN" : "DECREMENT_BEGIN"}},
                        {{"frame", gain ? "INCREMENT_END" : "DECREMENT_END"}}, {.ease = rt::Ease::Linear});
      // Slightly longer than the roll, so the final text is written after the last frame.
      rt::Tween::DelayedCall(ROLL_DONE_SECONDS, [pnum, anewscore] { ScoreAnimFinished(pnum, anewscore); });
      Imitation::UpdateAll(anim.get());
    }
    // Called whether or not the box was found, so the sequencer is not held up. It does not wait
    // for the roll; the delay queued next sets the pace.
    if (auto s = step.lock()) s->Next();
  };
  const StandingsModel m = Model();
  // The long pause of 1 second outlasts the roll of 0.95. The short one of 0.1 lets the next step
  // begin while the numbers still roll.
  sequencer.AddDelay(m.lpnum == 3 || m.state == WAR_STATE ? LONG_PAUSE : SHORT_PAUSE);
  scores[pnum] = anewscore;
}

// Looks the box up anew, since the screen may have gone during the delay. Both fields get the
// final score, so it no longer matters which of them is seen.
void Standings::ScoreAnimFinished(int pnum, double anewscore) {
  auto anim = ClipOf(Box(pnum), "SCOREANIM");
  if (!anim) return;
  if (auto scoremov = ClipOf(anim, "SCOREMOV")) {
    SetLabel(scoremov->ChildByName("SCORE1"), ScoreText(anewscore));
    SetLabel(scoremov->ChildByName("SCORE2"), ScoreText(anewscore));
  }
  SetShown(ClipOf(anim, "CHANGEMOV1"), false);
  SetShown(ClipOf(anim, "CHANGEMOV2"), false);
  Imitation::UpdateAll(anim.get());
}

// Ties go by position along the strip: with scores 500, 800, 500 and box 3 standing before box 1,
// the result is 2, 3, 1. If the positions are equal too, the stable sort keeps the order of player
// numbers.
std::array<int, Standings::BOXES> Standings::CalculateBoxOrder(const std::array<double, BOXES + 1>& ascores) {
  const bool column = Model().verticallayout;
  std::array<int, BOXES> order{1, 2, 3};
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (ascores[a] != ascores[b]) return ascores[a] > ascores[b];
    const double pa = column ? currenty[a] : currentx[a];
    const double pb = column ? currenty[b] : currentx[b];
    return pa < pb;
  });
  return order;
}

void Standings::UpdateBoxOrder() { UpdateBoxOrder(CalculateBoxOrder()); }

// The list is indexed by place and holds player numbers, while currentx and currenty are indexed
// by player. With 2, 3, 1, player 2 gets the first slot.
void Standings::UpdateBoxOrder(const std::array<int, BOXES>& aneworder) {
  boxorder = aneworder;
  const bool column = Model().verticallayout;
  for (int n = 1; n <= BOXES; ++n) {
    const int b = aneworder[n - 1];
    currentx[b] = column ? 0 : boxpositionx[n];
    currenty[b] = column ? boxpositiony[n] : 0;
    if (auto box = Box(b)) box->SetPosition(currentx[b], currenty[b]);
  }
}

void Standings::sqadd_ReorderBoxes() { sqadd_ReorderBoxes(CalculateBoxOrder()); }

// All moving boxes share the three steps, so they rise, move and settle together. The steps are
// made at the first box that has to move, so an unchanged order adds nothing to the queue.
void Standings::sqadd_ReorderBoxes(const std::array<int, BOXES>& aneworder) {
  const StandingsModel m = Model();
  std::shared_ptr<syscode::SqDelayedTweenStep> rise, move, drop;
  std::string voice;
  for (int n = 1; n <= BOXES; ++n) {
    const int b = aneworder[n - 1];
    const double tx = boxpositionx[n], ty = boxpositiony[n];
    // Exact comparison works because the current positions are copies of slot values.
    if (currentx[b] == tx && currenty[b] == ty) continue;
    auto box = Box(b);
    // A step waits for its tweens: without a box to move there is nothing to wait for.
    if (!box) continue;
    if (!rise) {
      auto& sequencer = *syscode::Sys::gsqc;
      rise = sequencer.AddDelayedTweenObj("BOXRISE");
      move = sequencer.AddDelayedTweenObj("BOXMOVE");
      drop = sequencer.AddDelayedTweenObj("BOXDROP");
      rise->Prepare = [aneworder] {
        boxorder = aneworder;
        // Runs from the last place to the first, each box going on top of those before it, so the
        // leader ends uppermost and passes over the others.
        if (!mc) return;
        for (int i = BOXES - 1; i >= 0; --i)
          if (auto placed = Box(aneworder[i])) mc->SetChildIndex(placed.get(), mc->NumChildren() - 1);
      };
    }
    // A smaller x or y is nearer the leader's end, so such a box grows while it moves and one
    // falling back shrinks.
    const bool gains = tx < currentx[b] || ty < currenty[b];
    const double factor = (gains ? RISE_FACTOR : SINK_FACTOR) * m.boxscale;
    rise->AddTweenTo(box, RISE_SECONDS, {{"scaleX", factor}, {"scaleY", factor}});
    move->AddTweenTo(box, MOVE_SECONDS, {{"x", tx}, {"y", ty}});
    drop->AddTweenTo(box, RISE_SECONDS, {{"scaleX", m.boxscale}, {"scaleY", m.boxscale}});
    // Only the own box is spoken of: reaching first place and falling back have a voice, while
    // rising from third to second stays silent.
    if (b == m.iam) voice = gains ? (n == 1 ? "OnTheLead" : "") : "FallBack";
    currentx[b] = tx;
    currenty[b] = ty;
  }
  if (!voice.empty()) syscode::Sys::gsqc->PlayVoiceWaitForEnd(voice);
}

// With an attacker and a defender two boxes grow, so all factors are divided by 1.05: about 1.048,
// 1.048 and 0.886, adding up to 2.98. With one player on turn they are 1.1, 0.93 and 0.93, adding
// up to 2.96. The strip thus keeps nearly the same length.
std::array<Standings::Look, Standings::BOXES + 1> Standings::HighlightLooks(const StandingsModel& m) {
  std::array<Look, BOXES + 1> looks{};
  // The default looks have factor 1, no dimming and no mark, so applying them takes the highlight
  // off.
  if (current_player == 0 || m.state >= OVER_STATE) return looks;
  const double divisor = current_player != 0 && defender_player != 0 ? BOTH_DIVISOR : 1;
  for (int n = 1; n <= BOXES; ++n) {
    Look& look = looks[n];
    // Tested before the defender, so a player who is both gets the look of the one on turn.
    if (n == current_player) {
      look = {CURRENT_FACTOR, 0, m.offender != 0 ? "ATTACK" : "FLAG"};
    } else if (n == defender_player) {
      look = {CURRENT_FACTOR, 0, "DEFEND"};
    } else {
      look = {OTHER_FACTOR, DARK_ALPHA, nullptr};
    }
    look.factor /= divisor;
  }
  return looks;
}

// Packs the boxes by their scaled sizes: a box 100 wide at factor 1.1 and scale 1 puts the next at
// 114. These places are not written to currentx and currenty, which stay on the slots for the
// reordering.
void Standings::HiliteCurrentPlayer() {
  if (noanims) return;
  const StandingsModel m = Model();
  const auto looks = HighlightLooks(m);
  double x = 0, y = 0;
  for (int b : boxorder) {
    auto box = Box(b);
    if (!box) continue;
    HideMarks(box);
    const Look& look = looks[b];
    box->SetScale(look.factor * m.boxscale);
    box->SetPosition(x, y);
    if (auto dark = box->ChildByName("DARK")) dark->SetAlpha(look.dark);
    if (look.mark) LoopMark(ClipOf(box, look.mark), MARK_FPS);
    const double step = GAP * m.boxscale;
    if (m.verticallayout)
      y += BoundsHeight(box) * look.factor * m.boxscale + step;
    else
      x += BoundsWidth(box) * look.factor * m.boxscale + step;
  }
  if (mc) {
    // The defender is raised first and the player on turn after, so the latter lies on top where
    // enlarged boxes overlap.
    if (auto defender = Box(defender_player)) mc->SetChildIndex(defender.get(), mc->NumChildren() - 1);
    if (auto current = Box(current_player)) mc->SetChildIndex(current.get(), mc->NumChildren() - 1);
  }
}

// The looks are reckoned when queueing and copied into the step, so a later change of
// current_player does not alter a highlight already queued. Without boxes no step is added, as it
// would have no tweens to wait for.
void Standings::sqadd_HiliteCurrentPlayer() {
  if (noanims || !Box(1)) return;
  const StandingsModel m = Model();
  const auto looks = HighlightLooks(m);
  auto step = syscode::Sys::gsqc->AddDelayedTweenObj("sqadd_HiliteCurrentPlayer");
  double x = 0, y = 0;
  // Holds the boxes back for 0.3 seconds, so with the 0.4 seconds of the tween they settle 0.7
  // seconds after it is started.
  const rt::TweenOptions after{.delay = HILITE_DELAY};
  for (int b : boxorder) {
    auto box = Box(b);
    if (!box) continue;
    const Look& look = looks[b];
    const double scale = look.factor * m.boxscale;
    step->AddTweenTo(box, HILITE_SECONDS, {{"scaleX", scale}, {"scaleY", scale}, {"x", x}, {"y", y}}, after);
    if (auto dark = box->ChildByName("DARK")) step->AddTweenTo(dark, HILITE_SECONDS, {{"alpha", look.dark}}, after);
    const double gap = GAP * m.boxscale;
    if (m.verticallayout)
      y += BoundsHeight(box) * scale + gap;
    else
      x += BoundsWidth(box) * scale + gap;
  }
  step->Prepare = [looks] {
    for (int b = 1; b <= BOXES; ++b) {
      auto box = Box(b);
      HideMarks(box);
      if (looks[b].mark) LoopMark(ClipOf(box, looks[b].mark), MARK_FPS_QUEUED);
    }
  };
}

// Brings the boxes back to the slots, which were reckoned for factor 1 and so fit once the scales
// are restored. It does not look at noanims.
void Standings::sqadd_RestorePlayers() {
  if (!Box(1)) return;
  const StandingsModel m = Model();
  auto step = syscode::Sys::gsqc->AddDelayedTweenObj("sqadd_RestorePlayers");
  step->Prepare = [] {
    for (int b = 1; b <= BOXES; ++b) HideMarks(Box(b));
  };
  for (int n = 1; n <= BOXES; ++n) {
    auto box = Box(boxorder[n - 1]);
    if (!box) continue;
    step->AddTweenTo(box, RESTORE_SECONDS,
                     {{"scaleX", m.boxscale}, {"scaleY", m.boxscale}, {"x", boxpositionx[n]}, {"y", boxpositiony[n]}});
    if (auto dark = box->ChildByName("DARK")) step->AddTweenTo(dark, RESTORE_SECONDS, {{"alpha", 0}});
  }
}

// Includes the place a box has reached in a running tween, unlike BoxPlace, which reads the table.
rt::Point Standings::BoxPosition(int pnum) {
  auto box = Box(pnum);
  if (!box) return {};
  return box->LocalToGlobal({0, 0});
}

// The outer avatar clip holds an inner one of the same name, which is the one cleared and shown
// again with the animation. False is returned when it is not found.
bool Standings::ShowEmotion(int pnum, int anim_id) {
  auto avatar = ClipOf(ClipOf(Box(pnum), "AVATAR"), "AVATAR");
  auto* inner = dynamic_cast<syscode::AvatarMov*>(avatar.get());
  if (!inner || pnum < 1 || pnum > BOXES) return false;
  inner->Clear();
  inner->ShowUID(rt::Value(Model().players[pnum].id), {}, anim_id);
  return inner->isinternal;
}

// ---- Friend and block buttons ----

std::shared_ptr<std::function<void(rt::Event&)>>& Standings::StageListener() {
  // A single holder, so the function taken off the stage is the very one that was added.
  static std::shared_ptr<std::function<void(rt::Event&)>> listener;
  return listener;
}

// One set of buttons at a time: a tap on another avatar does nothing while one is open. The id is
// checked again, as the box may have been refilled since its handler was added.
void Standings::OpenButtons(int pnum) {
  if (buttons) return;
  auto box = Box(pnum);
  if (!box || !box->ChildByName("EMO")) return;
  const int64_t id = boxids_[static_cast<size_t>(pnum)];
  if (id <= 0 || id == syscode::Sys::mydata.id) return;
  box->GotoAndStop(FRAME_BUTTONS);
  if (mc) mc->SetChildIndex(box.get(), mc->NumChildren() - 1);
  IngameChat::Hide();
  auto clip = box->Child<rt::Clip>("BUTTONS");
  if (!clip) return;
  rt::Tween::KillTweensOf(clip.get(), rt::Tween::Scope::Descendants);
  buttons = clip;
  const rt::Value* user = syscode::Friends::GetUser(rt::Value(id));
  const int flag = user ? syscode::IntVal((*user)["flag"]) : -1;
  const bool friends = flag == syscode::Friends::FLAG_INVITED || flag == syscode::Friends::FLAG_FRIEND;
  // The frame has to agree with the buttons wired below: frames 2 and 3 go with one cancel button
  // each, frame 1 with the pair for befriending and blocking.
  clip->GotoAndStop(friends ? 2 : flag == syscode::Friends::FLAG_BLOCKED ? 3 : 1);
  // A button not found on the frame is skipped. A null caption clears the text, leaving room for
  // the icon set below.
  auto wire = [&](const char* name, const char* caption) {
    auto* button = dynamic_cast<uibase::VuzoButton*>(clip->ChildByName(name).get());
    if (!button) return;
    if (caption)
      button->SetLang(caption);
    else
      button->SetCaption("");
    button->AddEventClick([pnum, which = std::string(name)](syscode::TouchEvent&) { OnButton(pnum, which); });
  };
  if (friends) {
    wire("BTNCANCELF", "cancel_friendship");
  } else if (flag == syscode::Friends::FLAG_BLOCKED) {
    wire("BTNCANCELB", "cancel_block");
  } else {
    wire("BTNFRIEND", nullptr);
    wire("BTNBLOCK", nullptr);
    for (auto [name, icon] : {std::pair{"BTNFRIEND", "INVITE_WHITE"}, {"BTNBLOCK", "LOCK_WHITE"}})
      if (auto* button = dynamic_cast<uibase::VuzoButton*>(clip->ChildByName(name).get())) button->SetIcon(icon);
  }
  Imitation::UpdateAll(box.get());
  auto& listener = StageListener();
  listener = std::make_shared<std::function<void(rt::Event&)>>(&Standings::OnStageClick);
  // The buttons may have closed again during the wait, in which case no listener is added.
  stagetimer_ = rt::Loop::Current().After(BUTTONS_DELAY_MS, [] {
    if (buttons && StageListener()) Imitation::AddStageEventListener(rt::events::CLICK, StageListener());
  });
}

// The box returns to its normal frame before the request goes out, so the redraw handed along
// finds the buttons already closed and only has to refresh the marks.
void Standings::OnButton(int pnum, const std::string& which) {
  if (auto& listener = StageListener()) Imitation::RemoveStageEventListener(rt::events::CLICK, listener);
  if (auto box = Box(pnum)) box->GotoAndStop(FRAME_NORMAL);
  buttons.reset();
  const rt::Value id(boxids_[static_cast<size_t>(pnum)]);
  auto redraw = [] { Update(); };
  if (which == "BTNFRIEND") syscode::Friends::AddFriendShip(id, redraw);
  if (which == "BTNBLOCK") syscode::Friends::BlockUser(id, redraw);
  if (which == "BTNCANCELF") syscode::Friends::CancelFriendShip(id, redraw);
  if (which == "BTNCANCELB") syscode::Friends::CancelBlock(id, redraw);
}

// With no buttons open it takes itself off and lets the click through. A click inside the buttons
// is left to them; one outside, or one whose place cannot be told, closes them.
void Standings::OnStageClick(rt::Event& event) {
  if (!buttons) {
    if (auto& listener = StageListener()) Imitation::RemoveStageEventListener(rt::events::CLICK, listener);
    return;
  }
  auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
  if (mouse && Imitation::rootmc) {
    const rt::Rect box = buttons->GetBounds(Imitation::rootmc.get());
    if (box.Contains(mouse->stageX, mouse->stageY)) return;  // left to the buttons
  }
  if (auto& listener = StageListener()) Imitation::RemoveStageEventListener(rt::events::CLICK, listener);
  // Keeps the closing click from the stage listeners after this one.
  event.StopImmediatePropagation();
  stagetimer_ = rt::Loop::Current().After(BUTTONS_DELAY_MS, [] { CloseButtons(); });
}

// The open box is known by its frame, so its number need not be stored. A stage listener still
// attached takes itself off at the next click.
void Standings::CloseButtons() {
  if (!buttons) return;
  for (int n = 1; n <= BOXES; ++n)
    if (auto box = Box(n); box && box->CurrentFrame() == FRAME_BUTTONS) box->GotoAndStop(FRAME_NORMAL);
  buttons.reset();
}

}  // namespace velmora
