// The player panels of the start window: level and experience, boosters and gold, energy, the
// last ten places and the weekly countdown.
#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/api/ResultApi.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/hall/StartWindowMov.h"

namespace velmora {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr int32_t SECONDS_A_DAY = 86400;
constexpr int32_t SECONDS_AN_HOUR = 3600;
constexpr int32_t SECONDS_A_MINUTE = 60;
/// The boosters' pictures: the base UI's, with the five series added.
const rt::SymbolClasses::Registration<uibase::VuzoIconset> BOOSTER_ICON("velmora.HallBoosterIcon");
/// A last-place entry's place is its low two bits.
constexpr int PLACE_BITS = 3;

int64_t NowMs() { return syscode::SysHost::Current().NowMs(); }

/// The experience that the result window recorded for the last match, taken once; 0 while the
/// result module is not loaded.
double TakeResultGain() {
  syscode::ResultApi* result = syscode::ResultApi::Get();
  return result ? result->TakeLastXpChange() : 0;
}

// Halves round up: 1499 ms give 1 second and 1500 ms give 2. A reference in the future gives a
// negative count, so callers that need a floor at zero apply it themselves.
int64_t RoundedSecondsSince(int64_t reference_ms) {
  return static_cast<int64_t>(std::floor(static_cast<double>(NowMs() - reference_ms) / 1000.0 + 0.5));
}

// A holder for which LabelField finds no field is left alone, which lets the drawing code name
// labels that a panel may lack.
void SetLabel(const std::shared_ptr<rt::DisplayObject>& holder, const std::string& text) {
  if (auto field = uibase::LabelField(holder)) field->SetText(text);
}

void SetShown(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

// A null parent gives null, so nested lookups such as the STRIP inside XPBAR need one check at the
// end instead of one per step.
std::shared_ptr<rt::Clip> ClipIn(const std::shared_ptr<rt::Clip>& parent, const std::string& name) {
  return parent ? parent->Child<rt::Clip>(name) : nullptr;
}

std::string TwoDigits(int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// The values are handed over only when they are a record; the default argument leaves the
// properties as they were constructed.
void OpenWindow(const char* name, rt::Value values = rt::Value()) {
  auto properties = std::make_shared<syscode::WinProperties>();
  if (values.IsRecord()) properties->values = std::move(values);
  syscode::WinMgr::OpenWindow(name, properties);
}

}  // namespace

// Gives the filled part of the experience bar as it stood before the gain. With a level from 1000
// to 1500 points, 1200 points and a gain of 50, p is 0.4, g is 0.1 and the bar stands at 0.3. A
// level without a positive span gives 0, which also keeps the divisions below from dividing by
// zero.
double StartWindowMov::ExperienceShare(double gain) {
  const syscode::MyData& d = Sys::mydata;
  const double span = d.xptonextlevel - d.xpactmin;
  if (span <= 0) return 0;
  const double p = std::clamp((d.xppoints - d.xpactmin) / span, 0.0, 1.0);
  double g = gain / span;
  // A gain larger than the progress inside this level reaches back past its lower bound, so it
  // can't be shown as a step here. In the same level a gain of 250 gives g = 0.5 against p = 0.4,
  // and the bar goes straight to 0.4.
  if (g > p) g = 0;
  return p - g;
}

void StartWindowMov::SetUpPanelTaps() {
  if (auto bg = ClipIn(Part("USERDATA"), "UNAMEBG"))
    Imitation::AddEventClick(*bg, [](syscode::TouchEvent&) { OpenWindow("profile2.Profile2"); });
  // The level is tested when the taps are set up, not when the player taps: below level 1 no
  // handler is attached at all.
  if (auto bg = ClipIn(Part("ENERGY_DATA"), "ENERGYBG"); bg && Sys::mydata.xplevel >= 1)
    Imitation::AddEventClick(*bg, [](syscode::TouchEvent&) {
      OpenWindow("energy.Energy", rt::Value::MakeRecord({{"page", "BUY"}}));
    });
}

void StartWindowMov::DrawMyData() {
  // Taken before anything is drawn and handed down to the bar. It is used up here even if the
  // panel or its strip turns out to be missing.
  const double gain = TakeResultGain();
  DrawBoosters();
  const syscode::MyData& d = Sys::mydata;
  if (auto panel = Part("USERDATA")) {
    for (const char* label : {"LVL1C", "LVL2C"})
      if (auto field = uibase::LabelField(panel->ChildByName(label))) syscode::Lang::Set(field, "lvl");
    SetLabel(panel->ChildByName("LVLFIELD"), Util::FormatNumber(d.xplevel));
    SetLabel(panel->ChildByName("NEXTLVLFIELD"), Util::FormatNumber(d.xplevel + 1));
    // The USERNAME field carries experience, not a name. Both numbers count from the start of the
    // level: 1200 points in a level from 1000 to 1500 read 200 / 500.
    SetLabel(panel->ChildByName("USERNAME"), Util::FormatNumber(d.xppoints - d.xpactmin) + " / " +
                                                 Util::FormatNumber(d.xptonextlevel - d.xpactmin) + " " +
                                                 syscode::Lang::Get("xp"));
    if (auto strip = ClipIn(ClipIn(panel, "XPBAR"), "STRIP")) DrawExperienceBar(strip, gain);
    Imitation::UpdateAll(panel.get());
  }
  DrawEnergy();
  DrawLastPlaces();
}

void StartWindowMov::DrawExperienceBar(const std::shared_ptr<rt::Clip>& strip, double gain) {
  // The first drawing after a match holds its gain back, and the next one shows it.
  strip->SetScaleX(ExperienceShare(gain));
}

void StartWindowMov::DrawBoosters() {
  // Boosters are numbered from 1, and DrawBooster relies on that for its indexes.
  for (int i = 1; i <= BOOSTERS; ++i) DrawBooster(i);
  auto inventory = Part("INVENTORY");
  if (!inventory) return;
  SetLabel(inventory->ChildByName("GOLD"), Util::FormatNumber(Sys::mydata.gold));
  if (auto click = inventory->ChildByName("GOLDCLICK"); click && Sys::mydata.xplevel >= 1)
    Imitation::AddEventClick(*click, [](syscode::TouchEvent&) { OpenWindow("bank.Bank"); });
  Imitation::UpdateAll(inventory.get());
}

// The number i indexes several lists differently: the names start at 0 and use i - 1, the unlock
// flags use i + UNLOCK_OFFSET, and the stock and forge lists use i itself. Each access is checked
// against the list's size, so a short or empty record still draws.
void StartWindowMov::DrawBooster(int i) {
  auto slot = ClipIn(Part("INVENTORY"), "BOOSTER" + std::to_string(i));
  if (!slot) return;
  const syscode::MyData& d = Sys::mydata;
  const std::vector<std::string>& names = Sys::HelpFieldNames();
  const std::string name = i - 1 < static_cast<int>(names.size()) ? names[i - 1] : "";
  const size_t flag = static_cast<size_t>(i + UNLOCK_OFFSET);
  // A flag beyond the end of the list counts as locked, so the slot shows the LOCK picture and
  // gets no forge tap.
  const bool unlocked = flag < d.uls.size() && d.uls[flag] == "1";
  if (auto* icon = dynamic_cast<uibase::VuzoIconset*>(slot->ChildByName("ICONSET").get()))
    icon->Set(unlocked ? name : "LOCK");
  // The slot is drawn again on the same clip. Without this, taps from earlier drawings would stay,
  // and a booster that has become locked would still open the forge.
  Imitation::RemoveEvents(slot.get());
  if (unlocked && i <= FORGE_BOOSTERS)
    Imitation::AddEventClick(*slot, [i](syscode::TouchEvent&) {
      OpenWindow("forge.Forge", rt::Value::MakeRecord({{"funnelid", ""}, {"boosterid", i}}));
    });
  // A booster without a stock entry shows 0.
  const std::string stock = static_cast<size_t>(i) < d.freehelps.size() ? d.freehelps[i] : "0";
  SetLabel(ClipIn(slot, "VALUEMC") ? ClipIn(slot, "VALUEMC")->ChildByName("VALUE") : nullptr, stock);
  auto notify = ClipIn(slot, "NOTIFY");
  bool finished = false;
  double count = 0;
  if (i <= FORGE_BOOSTERS && unlocked) {
    // With the emulator enabled the forge record isn't consulted: an unlocked forge booster shows
    // as finished with a count of 1.
    if (syscode::Config::EmulatorEnabled()) {
      finished = true;
      count = 1;
    } else if (static_cast<size_t>(i) < d.helpforges.size() && d.helpforges[i].id != 0) {
      // The remaining time was true at d.time, so the seconds passed since then are taken off.
      // With 90 remaining, 60 seconds later 30 are left and the mark stays hidden; from 90 seconds
      // on it shows.
      const double elapsed = static_cast<double>(RoundedSecondsSince(d.time));
      finished = d.helpforges[i].remainingtime - elapsed <= 0;
      count = d.helpforges[i].prodcount;
    }
  }
  SetShown(notify, finished);
  if (finished && notify) SetLabel(notify->ChildByName("NOTIFYANIM"), "+" + Util::FormatNumber(count));
}

void StartWindowMov::DrawEnergy() {
  const syscode::MyData& d = Sys::mydata;
  auto energy = ClipIn(Part("ENERGY_DATA"), "ENERGY");
  if (energy) {
    // Energy may exceed its maximum: 12 of 10 fills the bar to 1.0, while the text below still
    // reads 12 / 10. A maximum of 0 gives an empty bar instead of a division by zero.
    const double share = d.energymax > 0 ? std::min(1.0, d.energy / d.energymax) : 0;
    if (auto strip = ClipIn(ClipIn(energy, "BAR"), "STRIP")) strip->SetScaleX(std::max(0.0, share));
    SetLabel(energy->ChildByName("PERCENT"), Util::FormatNumber(d.energy) + " / " + Util::FormatNumber(d.energymax));
  }
  // DrawEnergy runs on every redraw, so the timer is started only when none is active; otherwise
  // the ticks would pile up. The direct call after it fills in the time without waiting for the
  // first tick.
  if (!lifeupdatetimer_.Active())
    lifeupdatetimer_ = rt::Loop::Current().Every(PANEL_TICK_MS, rt::Bind(this, &StartWindowMov::UpdateNextLifeTime));
  UpdateNextLifeTime();
}

void StartWindowMov::UpdateNextLifeTime() {
  const syscode::MyData& d = Sys::mydata;
  // The wait is known as of d.time: 300 seconds then, read 40 seconds later, leave 260. At zero or
  // below the field stays at 00:00 until the record changes.
  const double n = d.energynextupdate - static_cast<double>(RoundedSecondsSince(d.time));
  if (auto energy = ClipIn(Part("ENERGY_DATA"), "ENERGY")) {
    SetLabel(energy->ChildByName("TIME"), n > 0 ? Util::FormatRemaining(n) : "00:00");
    Imitation::UpdateAll(energy.get());
  }
  // Shares this tick and runs even when the energy panel is missing.
  UpdateShutdownWait();
}

void StartWindowMov::DrawLastPlaces() {
  auto panel = Part("LASTPLACES");
  if (!panel) return;
  if (auto field = uibase::LabelField(panel->ChildByName("WON"))) syscode::Lang::Set(field, "serial_win");
  if (auto field = uibase::LabelField(panel->ChildByName("NOLOSS"))) syscode::Lang::Set(field, "serial_noloss");
  // A reference, not a copy: the padding and cutting below change the player's record. An empty
  // list is left empty, and its slots are drawn with place 0.
  std::vector<int>& places = Sys::mydata.lastplaces;
  const bool empty = places.empty();
  if (!empty) {
    // Brought to ten entries on the record itself: the result window copies it later.
    while (places.size() < LAST_PLACES) places.insert(places.begin(), 0);
    // A list longer than LAST_PLACES keeps its first entries. From here a list that isn't empty
    // has exactly the length that the slot loop indexes.
    places.resize(LAST_PLACES);
  }
  // The runs are counted from slot 0 and, once broken, don't start again. For places 0, 0, 1, 1,
  // 2, 3, 1 slot 2 starts both runs, slot 3 continues both, slot 4 continues the no-loss run
  // alone, slot 5 ends it, and the win in slot 6 is unmarked. Place 0 neither breaks nor starts a
  // run.
  bool winrun = true, nolossrun = true, anywin = false, anynoloss = false;
  for (int i = 0; i < LAST_PLACES; ++i) {
    auto slot = ClipIn(panel, "S" + std::to_string(i));
    if (!slot) continue;
    const int place = empty ? 0 : (places[i] & PLACE_BITS);
    bool win = false, noloss = false, winstart = false, nolossstart = false;
    if (place > 0) {
      winrun = winrun && place == 1;
      nolossrun = nolossrun && place <= 2;
      win = winrun;
      noloss = nolossrun;
      winstart = win && !anywin;
      nolossstart = noloss && !anynoloss;
      anywin = anywin || win;
      anynoloss = anynoloss || noloss;
    }
    // The start flag and the continuing flag of a run exclude each other, so a slot shows at most
    // one of the two pictures per run.
    DrawLastPlace(*slot, i, place, winstart, win && !winstart, nolossstart, noloss && !nolossstart);
  }
  Imitation::UpdateAll(panel.get());
}

void StartWindowMov::DrawLastPlace(rt::Clip& slot, int index, int place, bool winstart, bool win, bool nolossstart,
                                   bool noloss) {
  if (place > 0)
    slot.GotoAndStop("PLACE" + std::to_string(place));
  else
    slot.GotoAndStop(1);
  // The numbers count down: slot 0 shows LAST_PLACES and the last slot shows 1.
  SetLabel(slot.ChildByName("NUM"), std::to_string(LAST_PLACES - index));
  SetShown(slot.ChildByName("COIN"), place > 0);
  SetShown(slot.ChildByName("STARTWONMC"), winstart);
  SetShown(slot.ChildByName("WON"), win);
  SetShown(slot.ChildByName("STARTNOLOSSMC"), nolossstart);
  SetShown(slot.ChildByName("NOLOSS"), noloss);
}

void StartWindowMov::WeeklyTimerStart() {
  auto panel = Part("VUZO_DAILY_RESET_ONE");
  const int league = syscode::ToInt<int>(Sys::mydata.league);
  if (league == 0 || !panel) return WeeklyTimerStop();
  if (auto* crown = dynamic_cast<uibase::VuzoIconset*>(panel->ChildByName("CROWN").get()))
    crown->Set("CROWN" + std::to_string(league));
  panel->SetVisible(true);
  // Has the last word on visibility: it hides the panel again while no positive remaining time is
  // known.
  UpdateRLResetTime();
}

void StartWindowMov::WeeklyTimerStop() {
  if (rlresettimer_.Active()) {
    rlresettimer_.Cancel();
    // Keeps UpdateRLResetTime from starting the timer again after a stop. WeeklyTimerDestroy
    // clears the flag; until then a new start draws the time once without ticking.
    rlresettimer_halted_ = true;
  }
  SetShown(Part("VUZO_DAILY_RESET_ONE"), false);
}

void StartWindowMov::WeeklyTimerDestroy() {
  rlresettimer_.Cancel();
  rlresettimer_halted_ = false;
}

void StartWindowMov::TakeWeeklyReset() {
  // The countdown counts from the moment the server's value arrived, not from now.
  rlresetremaining = static_cast<int32_t>(Sys::rlresetremaining);
  rlresettimeref = Sys::rlresettimeref;
  // Remembers which answer was taken, so that UpdateRLResetTime copies the value again only when
  // the reference time has changed.
  rlreset_taken_ = Sys::rlresettimeref;
}

void StartWindowMov::UpdateRLResetTime() {
  if (!rlresettimer_.Active() && !rlresettimer_halted_)
    rlresettimer_ = rt::Loop::Current().Every(PANEL_TICK_MS, rt::Bind(this, &StartWindowMov::UpdateRLResetTime));
  // The answer may come after the window opened, or a newer one since: the latest counts.
  if (Sys::rlresettimeref != rlreset_taken_) TakeWeeklyReset();
  auto panel = Part("VUZO_DAILY_RESET_ONE");
  if (!panel) return;
  // Until the server has told the time to the reset, there is no countdown to show.
  panel->SetVisible(rlresetremaining > 0);
  // The test is on the value received, not on what is left of it, so a countdown that has run out
  // stays visible at 0:00:00.
  if (rlresetremaining <= 0) return;
  // Counted from when the server's value arrived, and never below zero.
  const int64_t r = std::max<int64_t>(0, rlresetremaining - RoundedSecondsSince(rlresettimeref));
  // With 200000 seconds received and 1000 passed, r is 199000: 2 days and a rest of 26200 seconds,
  // shown as 7:16:40. The hours have no leading zero.
  const auto days = static_cast<int32_t>(r / SECONDS_A_DAY);
  const auto rest = static_cast<int32_t>(r % SECONDS_A_DAY);
  SetLabel(panel->ChildByName("DAILYTIME"), std::to_string(rest / SECONDS_AN_HOUR) + ":" +
                                                TwoDigits(rest % SECONDS_AN_HOUR / SECONDS_A_MINUTE) + ":" +
                                                TwoDigits(rest % SECONDS_A_MINUTE));
  SetLabel(panel->ChildByName("DAILYRESETDAY"), std::to_string(days));
  Imitation::UpdateAll(panel.get());
}

}  // namespace velmora
