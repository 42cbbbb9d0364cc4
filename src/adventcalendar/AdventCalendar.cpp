/*
 * Drives the window as a chain of server answers and timed steps. Prepare sends "show"; its answer
 * fills the static lists and draws the days, the bar and the booster slots. A click on the
 * openable day sends "open", whose answer marks that day as opened, draws again and starts
 * PlayGiftAnim. From there timers lead through GoldCheck to ShowOk, which brings up the closing
 * button. Answers and delayed steps compare mc with this first, so those that arrive for a window
 * that is no longer the current one do nothing.
 */
#include "adventcalendar/AdventCalendar.h"

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/Anim.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "uibase/dialogs/DialogText.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace adventcalendar {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr double HIGHLIGHT_SECONDS = 0.4;
// The gift lands 0.2 + 0.8 = 1.0 s after PlayGiftAnim starts, and the stock number begins to roll
// at that moment.
constexpr double FLY_DELAY = 0.2, FLY_SECONDS = 0.8, LIFT = 100, PEAK = 3;
// Seconds counted from the start of PlayGiftAnim. The bar clip runs from 1.4 to 1.4 + 0.6 = 2.0,
// which is BAR_END, and SEGMENT_AT lies halfway through, so a change to one of these times usually
// moves the others.
constexpr double BAR_START = 1.4, BAR_SECONDS = 0.6, SEGMENT_AT = 1.7, BAR_END = 2.0;
constexpr double OK_DELAY = 0.7, OK_FADE = 0.3;
/// The booster slots set up in one frame while the window waits for them.
constexpr int BOOSTERS_PER_FRAME = 3;

using uibase::WriteLabel;

// Plays a clip from frame 1 to `last` at an even speed, then calls `done`. Without a clip `done`
// runs at once, so a chain of steps goes on to its end even when the artwork lacks one of them.
void PlayClip(const std::shared_ptr<rt::Clip>& clip, int last, double seconds, double delay,
              std::function<void()> done) {
  if (!clip) {
    if (done) done();
    return;
  }
  clip->SetVisible(true);
  // The tween starts from the frame the clip stands on, so a clip that has played before must be
  // put back first.
  clip->GotoAndStop(1);
  rt::Tween::To(clip, seconds, {{"frame", last}},
                {.ease = rt::Ease::Linear,
                 .delay = delay,
                 .onUpdate = syscode::Imitation::FollowFrames(clip),
                 .onComplete = std::move(done)});
}

/// A bar segment filled, told to the mirror.
void Goto2(rt::Clip& segment) {
  segment.GotoAndStop(2);
  Imitation::GotoFrame(segment, 2);
}

}  // namespace

static const syscode::WinRegistration<AdventCalendar> ADVENT_CALENDAR(AdventCalendar::SYMBOL);

// Gives null both when there is no such child and when the child is not a container, so callers
// need one test.
std::shared_ptr<rt::Container> AdventCalendar::Part(const std::string& name) const {
  return std::dynamic_pointer_cast<rt::Container>(ChildByName(name));
}

void AdventCalendar::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  Util::StopAllChildrenMov(this);
  sequencer_ = std::make_shared<syscode::SqControl>("advent");
  if (properties) {
    // Holds the window back until WindowDataArrived is called, which happens after the last
    // booster slot or when the first answer is an error.
    properties->waitfordata = true;
    // An empty value leaves the static state as it is, "SHOW" at the program's start.
    if (const std::string s = Util::StringVal(properties->values["state"]); !s.empty()) state = s;
    advent = syscode::IntVal(properties->values["advent"]);
  }
  syscode::WinMgr::ShowLoadWait();
  Send("show");
}

void AdventCalendar::Send(const std::string& cmd) {
  // Both commands share one address and one callback; the captured cmd decides which handler reads
  // the answer, and the check of mc comes before either of them touches the window.
  syscode::JsQuery::Load(rt::Bind(this,
                                  [this, cmd](rt::Value& args) {
                                    if (mc.get() != this) return;
                                    if (cmd == "show")
                                      OnAdventStateResult(args[0]);
                                    else
                                      OnWindowOpenResult(args[0]);
                                  }),
                         rt::Value::MakeList(), std::string(QUERY_PATH) + Sys::FormatGetParamsStoc(nullptr, true),
                         rt::Value::MakeRecord({{"cmd", cmd}, {"advent", advent}}));
}

void AdventCalendar::OnAdventStateResult(const rt::Value& answer) {
  syscode::WinMgr::HideLoadWait();
  if (Util::NumberVal(answer["error"]) > 0) {
    // The window is still waiting for its data here, so the wait is ended before the window is
    // closed.
    syscode::WinMgr::WindowDataArrived(this);
    Hide();
    return;
  }
  // Keeps the stock as it was before an opening; PlayGiftAnim counts up from this copy.
  prevfreehelps = Sys::mydata.freehelps;
  const rt::Value& data = answer["data"];
  // The lists are static and outlive a window, so without clearing them a second visit would
  // append its days to the old ones.
  windows.clear();
  for (const auto& day : data["windows"].Items()) windows.push_back(syscode::IntVal(day));
  goldgifts.clear();
  for (const auto& g : data["goldgifts"].Items()) goldgifts.push_back(Util::NumberVal(g));
  cons = syscode::IntVal(data["cons"]);
  Draw();
  DrawCashbars();
  DrawBoostersFrom(1);
}

// Brings the window to its resting look for the current lists. It runs after each of the two
// answers, so it first undoes what an earlier run started: tweens, visible animation clips and
// click handlers.
void AdventCalendar::Draw() {
  Util::StopAllChildrenMov(this);
  // The highlight of an openable day repeats without end, so it has to be killed here or it would
  // go on pulsing after the day is opened.
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  if (auto back = Part("BACK"))
    if (auto snow = back->ChildByName("SNOW"))
      snow->SetVisible(syscode::Config::siteid != "tr" && syscode::Config::siteid != "xa");
  if (auto ok = Child<uibase::VuzoButton>("BTN")) {
    ok->SetLang("okay");
    ok->AddEventClick(rt::Bind(this, &AdventCalendar::Hide));
    // In any state but SHOW the button stays hidden until ShowOk reveals it at the end of the gift
    // animation.
    ok->SetVisible(state == "SHOW");
    ok->SetAlpha(1);
  }
  for (const std::string name :
       {"ANIM_GOLDSHARE", "GIFT", "C_ANIM", "ANIM_GOLD_0", "ANIM_GOLD_1", "ANIM_GOLD_2", "ANIM_GOLD_3"})
    if (auto child = ChildByName(name)) child->SetVisible(false);
  // The labels' images were made, empty, when the window was built before the answer came: the
  // dialogs' writer has each label written made again.
  uibase::DialogText::Set(*this, "TXT_HAPPY", Lang::Get("happy_holydays"));
  uibase::DialogText::Set(*this, "TXT_OPEN", Lang::Get("open_gift"));
  for (size_t i = 0; i < goldgifts.size() && i < GOLD_GIFTS; ++i)
    uibase::DialogText::Set(*this, "TXT_GOLD_" + std::to_string(i), Util::FormatNumber(goldgifts[i]));
  for (size_t d = 1; d <= windows.size(); ++d) {
    auto day = std::dynamic_pointer_cast<rt::Clip>(ChildByName("W_" + std::to_string(d)));
    if (!day) continue;
    // States count from 0 and frames from 1: OPENABLE (1) shows frame 2, and OPENED_TODAY (4)
    // shows frame 5.
    day->GotoAndStop(windows[d - 1] + 1);
    Imitation::GotoFrame(*day, day->CurrentFrame());
    // Removing the handlers before adding one keeps a repeated Draw from stacking clicks, and
    // leaves a day that is no longer openable without any.
    Imitation::RemoveEvents(day.get());
    if (windows[d - 1] != OPENABLE) continue;
    // Remembered beyond this Draw: after the opening no day is OPENABLE, so the member keeps its
    // value and the gift can take off from that day.
    dailywindow_ = day;
    if (auto shape = std::dynamic_pointer_cast<rt::Clip>(day->ChildByName("SHAPE")))
      // The highlight pulses by its opacity, which the mirror follows by itself.
      rt::Tween::FromTo(shape, HIGHLIGHT_SECONDS, {{"alpha", 0.2}}, {{"alpha", 1}},
                        {.ease = rt::Ease::SineInOut, .repeat = -1, .yoyo = true});
    Imitation::AddEventClick(*day, rt::Bind(this, &AdventCalendar::OnDayClick));
  }
  Imitation::UpdateAll(this);
}

void AdventCalendar::DrawCashbars() {
  // Fills the segments C_1 to C_cons; a count above 24 stops at the last segment.
  for (int c = 1; c <= cons && c <= DAYS; ++c)
    if (auto segment = std::dynamic_pointer_cast<rt::Clip>(ChildByName("C_" + std::to_string(c)))) Goto2(*segment);
}

void AdventCalendar::DrawBoostersFrom(int first) {
  // Each slot's icon is a character's portrait made anew for its frame, some hundred objects:
  // the twelve of them were most of the frame in which the answer came. The window waits for
  // them, out of sight, a few slots a frame.
  const int last = std::min(BOOSTERS, first + BOOSTERS_PER_FRAME - 1);
  // With twelve slots and three a frame the steps are 1-3, 4-6, 7-9 and 10-12, so the window is
  // announced in the fourth step.
  DrawBoosters(first, last);
  if (last < BOOSTERS && rt::Loop::HasCurrent()) {
    rt::Loop::Current().AfterNextFrame(rt::Bind(this, [this, next = last + 1] {
      // The window can be closed between two frames; the chain then ends here.
      if (mc.get() == this) DrawBoostersFrom(next);
    }));
    return;
  }
  // Reached with slots left when no loop is running: there is no next frame to wait for, so the
  // rest is set up at once.
  if (last < BOOSTERS) DrawBoosters(last + 1, BOOSTERS);
  if (mc.get() == this) syscode::WinMgr::WindowDataArrived(this);
}

void AdventCalendar::DrawBoosters(int first, int last) {
  auto boosters = Part("GAMEBOOSTERS");
  if (!boosters) return;
  for (int i = first; i <= last; ++i) {
    auto slot = std::dynamic_pointer_cast<rt::Container>(boosters->ChildByName("BOOSTER" + std::to_string(i)));
    if (!slot) continue;
    if (auto base = std::dynamic_pointer_cast<rt::Container>(slot->ChildByName("BASE"))) {
      for (const char* part : {"ICON", "LOCK"})
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(base->ChildByName(part))) clip->GotoAndStop(i);
      const auto& uls = Sys::mydata.uls;
      // The flag of slot i is entry 8 + i of the list, so slot 1 reads entry 9 and slot 12 reads
      // entry 20. A list too short for the entry counts as locked.
      const bool unlocked = size_t(8 + i) < uls.size() && uls[size_t(8 + i)] == "1";
      if (auto lock = base->ChildByName("LOCK")) lock->SetVisible(!unlocked);
    }
    WriteLabel(*slot, "VALUE", Util::FormatNumber(Sys::mydata.FreeHelps(i)));
    if (auto holder = slot->ChildByName("BUYBTNMC")) {
      holder->SetVisible(false);
      holder->SetScale(0.8);
    }
    if (auto glow = slot->ChildByName("GLOW")) {
      // Hidden and fully transparent, ready for PlayGiftAnim to fade it in on the slot that
      // receives the gift.
      glow->SetVisible(false);
      glow->SetAlpha(0);
    }
    if (auto plus = slot->ChildByName("PLUSS")) plus->SetVisible(false);
  }
}

void AdventCalendar::OnDayClick() {
  // Taken off before the request goes out, so a second click during the wait cannot send a second
  // "open".
  if (dailywindow_) Imitation::RemoveEvents(dailywindow_.get());
  syscode::WinMgr::ShowLoadWait();
  Send("open");
}

void AdventCalendar::OnWindowOpenResult(const rt::Value& answer) {
  syscode::WinMgr::HideLoadWait();
  if (Util::NumberVal(answer["error"]) > 0) {
    Hide();
    return;
  }
  const rt::Value& data = answer["data"];
  cons = syscode::IntVal(data["cons"]);
  gold = syscode::IntVal<int64_t>(data["gold"]);
  gift = Util::StringVal(data["gift"]);
  // The day states are not read from this answer, so the opened day is changed here. It must
  // happen before Draw, which would otherwise make the day pulse and accept clicks again.
  for (int& day : windows)
    if (day == OPENABLE) day = OPENED_TODAY;
  if (mc.get() != this) return;
  Draw();
  DrawCashbars();
  PlayGiftAnim();
}

// Starts several tracks at once, each with its own delay: the flying gift, the slot's glow and
// number, and the bar. The closing step hangs on a timer of its own, so it follows even if the
// flight is skipped.
void AdventCalendar::PlayGiftAnim() {
  const std::string name = uibase::AsciiUpper(gift);
  const auto& names = Sys::HelpFieldNames();
  // Turned into a count from 1 to match the names BOOSTER1 and up; a gift that is not in the list
  // gets the list's size plus 1.
  const int i = int(std::find(names.begin(), names.end(), name) - names.begin()) + 1;
  auto boosters = Part("GAMEBOOSTERS");
  auto flyer = Part("GIFT");
  if (i <= BOOSTERS && boosters && flyer && dailywindow_) {
    auto slot = std::dynamic_pointer_cast<rt::Container>(boosters->ChildByName("BOOSTER" + std::to_string(i)));
    if (slot) {
      if (auto icon = std::dynamic_pointer_cast<rt::Clip>(flyer->ChildByName("ICON"))) icon->GotoAndStop(name);
      const double s = ScaleX();
      flyer->SetScale(1);
      flyer->SetX(dailywindow_->X());
      flyer->SetY(dailywindow_->Y());
      flyer->SetVisible(true);
      // The slot's place is relative to its container, while the flyer moves in the window's
      // coordinates. With the container at 100, scaled by 0.5, and the slot at 60, the target is
      // 100 + 60 * 0.5 = 130.
      const double tx = boosters->X() + slot->X() * boosters->ScaleX();
      const double ty = boosters->Y() + slot->Y() * boosters->ScaleY();
      // The path's first point lies 100 above the day, so the gift rises before it heads for the
      // slot, growing on the way; it is hidden on arrival.
      rt::Tween::To(
          flyer, FLY_SECONDS, {{"x", tx}, {"y", ty}},
          {.ease = rt::Ease::SineInOut,
           .delay = FLY_DELAY,
           .bezier = {{{"x", flyer->X()}, {"y", flyer->Y() - LIFT}}, {{"x", tx}, {"y", ty}, {"scale", PEAK * s}}},
           .onComplete = rt::Bind(flyer.get(), &rt::DisplayObject::SetVisible, false)});
      if (auto glow = slot->ChildByName("GLOW")) {
        glow->SetVisible(true);
        rt::Tween::FromTo(glow, 1, {{"alpha", 0}}, {{"alpha", 1}}, {.delay = 0.4});
      }
      // Counts from the copy taken before the opening, so the number rises by one, say from 5 to
      // 6, whatever the live stock holds by now. A copy without this entry counts from 0.
      const int before = i < int(prevfreehelps.size()) ? syscode::IntVal(prevfreehelps[size_t(i)]) : 0;
      if (auto field = uibase::LabelField(slot->ChildByName("VALUE"))) {
        sequencer_->Clear();
        sequencer_->AddDelay(FLY_DELAY + FLY_SECONDS);
        syscode::Anim::ValueRollUp(sequencer_.get(), field, before, before + 1);
        sequencer_->Start();
      }
    }
  }
  auto bar = std::dynamic_pointer_cast<rt::Clip>(ChildByName("C_ANIM"));
  // Moves the bar clip level with the segment of the current run; with a count outside 1 to 24 it
  // stays where it was.
  if (cons >= 1 && cons <= DAYS && bar)
    if (auto segment = ChildByName("C_" + std::to_string(cons))) bar->SetY(segment->Y());
  if (bar) {
    bar->SetVisible(true);
    bar->GotoAndStop(1);
    rt::Tween::To(bar, BAR_SECONDS, {{"frame", 9}},
                  {.ease = rt::Ease::Linear, .delay = BAR_START, .onUpdate = syscode::Imitation::FollowFrames(bar)});
  }
  rt::Tween::DelayedCall(
      SEGMENT_AT, rt::Bind(this, [this] {
        if (mc.get() != this || cons < 1 || cons > DAYS) return;
        if (auto segment = std::dynamic_pointer_cast<rt::Clip>(ChildByName("C_" + std::to_string(cons))))
          Goto2(*segment);
      }));
  // Carries on to the gold whether or not the gift or the bar could be shown.
  rt::Tween::DelayedCall(BAR_END, rt::Bind(this, [this] {
                           if (mc.get() != this) return;
                           if (auto b = ChildByName("C_ANIM")) b->SetVisible(false);
                           GoldCheck();
                         }));
}

void AdventCalendar::GoldCheck() {
  if (gold <= 0) {
    ShowOk();
    return;
  }
  // The amount won is matched by its value, and its place in the list picks the clip. With gifts
  // of 10, 20, 50 and 100, a win of 50 gives k = 2 and plays ANIM_GOLD_2. An amount that matches
  // none goes straight to the button.
  const auto it = std::find(goldgifts.begin(), goldgifts.end(), double(gold));
  const int k = it == goldgifts.end() ? -1 : int(it - goldgifts.begin());
  auto jump = k >= 0 && k < GOLD_GIFTS
                  ? std::dynamic_pointer_cast<rt::Clip>(ChildByName("ANIM_GOLD_" + std::to_string(k)))
                  : nullptr;
  if (!jump) {
    ShowOk();
    return;
  }
  // Later gifts jump for longer: 0.4 s for the first and 0.4 + 0.1 * 3 = 0.7 s for the fourth. The
  // chest follows from the completion callback, and ShowOk from the chest's.
  PlayClip(jump, 15, 0.4 + 0.1 * k, 0.1, rt::Bind(this, [this] {
             if (mc.get() != this) return;
             for (int j = 0; j < GOLD_GIFTS; ++j)
               if (auto a = ChildByName("ANIM_GOLD_" + std::to_string(j))) a->SetVisible(false);
             PlayClip(std::dynamic_pointer_cast<rt::Clip>(ChildByName("ANIM_CHEST")), 10, 0.5, 0.1,
                      rt::Bind(this, [this] {
                        if (mc.get() == this) ShowOk();
                      }));
           }));
}

void AdventCalendar::ShowOk() {
  for (const std::string name :
       {"GIFT", "C_ANIM", "ANIM_GOLDSHARE", "ANIM_CHEST", "ANIM_GOLD_0", "ANIM_GOLD_1", "ANIM_GOLD_2", "ANIM_GOLD_3"})
    if (auto child = ChildByName(name)) child->SetVisible(false);
  auto ok = ChildByName("BTN");
  if (!ok) return;
  ok->SetVisible(true);
  // Transparent during the 0.7 s delay, then faded in over 0.3 s, so it stands in full after one
  // second.
  ok->SetAlpha(0);
  rt::Tween::To(ok, OK_FADE, {{"alpha", 1}}, {.delay = OK_DELAY});
}

void AdventCalendar::Hide() {
  // Clips, tweens and sequenced steps are stopped before the window is closed, so that none of
  // them goes on working on a closed window. The sequencer is null until Prepare has run.
  Util::StopAllChildrenMov(this);
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  if (sequencer_) sequencer_->Clear();
  syscode::WinMgr::CloseWindow(this);
}

}  // namespace adventcalendar
