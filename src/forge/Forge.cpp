/*
 * Runs the booster workshops' window: buying boosters for gold, collecting finished ones and
 * upgrading a workshop. Prepare picks the kind of window and the tab; DrawPage then draws the
 * workshop and its upgrade panel from the shared player record, and a countdown redraws the page
 * when production ends. Purchases and collections lead to BoosterAnim, which compares the stock
 * with prevhelpcnt and flies the gain to the stock field. From a purchase until its end,
 * animateReward blocks tab changes and further purchases. Answers to commands may arrive after the
 * window has gone, so their handlers compare mc with this first.
 */
#include "forge/Forge.h"

#include <cmath>
#include <cstdio>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/VillageApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/sequencer/Anim.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace forge {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// This table and the next are indexed by booster number minus one: booster 3 belongs to the
// pet_merchant and its tab unlocks at player level 9. A new booster needs an entry in both.
constexpr const char* MAKERS[] = {"blacksmith", "innkeeper", "pet_merchant", "professor", "wizard",  "general",
                                  "architect",  "pirate",    "series2",      "series3",   "series4", "series5"};
constexpr int UNLOCK_LEVELS[] = {2, 6, 9, 3, 4, 7, 8, 11, 13, 15, 17, 19};
constexpr int OFFERS = 3;
/// The help window's tab about the workshop.
constexpr int HELP_TAB = 2;
constexpr double ANIM_SECONDS = 1.5;
constexpr int ANIM_FRAMES = 90;
constexpr int ARROW_FRAMES = 40;
constexpr double UPGRADE_BOUNCE = 0.25;

using uibase::PartOf;
using uibase::WriteLabel;

void Show(const rt::Container& parent, const char* name, bool shown) {
  if (auto child = parent.ChildByName(name)) child->SetVisible(shown);
}

// Boosters count from 1 and the names from 0; a number outside the list gives an empty name.
std::string BoosterName(int booster) {
  const auto& names = Sys::HelpFieldNames();
  return booster >= 1 && size_t(booster) <= names.size() ? names[size_t(booster - 1)] : std::string();
}

// Unlike the names, this list is indexed by the booster number itself, so entry 0 is never
// returned. The result is null when the record holds no such workshop, and callers must test it.
const syscode::HelpForge* Workshop(int booster) {
  const auto& forges = Sys::mydata.helpforges;
  return booster >= 1 && size_t(booster) < forges.size() ? &forges[size_t(booster)] : nullptr;
}

std::string Labelled(const char* id) { return Lang::Get(id) + "\u00a0:"; }

}  // namespace

static const syscode::WinRegistration<Forge> FORGE(Forge::SYMBOL);
static const rt::SymbolClasses::Registration<uibase::HeaderTabs> FORGE_TABS("forge.ForgeTabs");

// Amounts and prices alternate in the market list: offer 1 reads items 0 and 1, offer 2 items 2
// and 3, offer 3 items 4 and 5.
Offer Forge::OfferOf(int booster, int k) {
  Offer offer;
  offer.id = k;
  offer.amount = Util::NumberVal(Sys::gameparams.MarketItem(booster, 2 * k - 2));
  offer.price = Util::NumberVal(Sys::gameparams.MarketItem(booster, 2 * k - 1));
  return offer;
}

// Counts from the time of the player record, with the elapsed time rounded to whole seconds; the
// result goes below zero once production is over. A missing workshop also gives 0, which looks
// like a finished one, so callers check for the workshop themselves.
double Forge::TimeLeft(int booster) {
  const syscode::HelpForge* w = Workshop(booster);
  if (!w) return 0;
  const double elapsed = std::floor(double(rt::Loop::Current().NowMs() - Sys::mydata.time) / 1000 + 0.5);
  return w->remainingtime - elapsed;
}

// Returns the whole days and the clock text of the rest: 90061 s gives "1" and "01:01:01", while
// 86700 s gives "1" and "05:00", as hours are dropped when there are none. Negative time counts as
// zero.
std::pair<std::string, std::string> Forge::SplitRemaining(double seconds) {
  const int64_t total = int64_t(std::max(seconds, 0.0));
  const int64_t days = total / 86400;
  const int64_t rest = total % 86400;
  char text[32];
  if (rest >= 3600)
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (long long)(rest / 3600), (long long)(rest % 3600 / 60),
                  (long long)(rest % 60));
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld", (long long)(rest / 60), (long long)(rest % 60));
  return {std::to_string(days), text};
}

std::shared_ptr<rt::Container> Forge::Part(const char* name) const { return PartOf(*this, name); }

void Forge::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  properties_ = properties;
  const int boosterid = properties ? syscode::IntVal(properties->values["boosterid"], 1) : 1;
  type = boosterid >= SERIAL_OFFSET + 1 ? "serial" : "forge";
  // A booster id outside the tabs lands on the nearest one; without properties the id is 1.
  currentpage = std::clamp(boosterid - Offset(), 1, FORGE_TABS);
  animateReward = false;
  sequencer_ = std::make_shared<syscode::SqControl>("booster-collect");
  GotoAndStop("NORMAL");
  Util::StopAllChildrenMov(this);
  Show(*this, "CARDINFO", false);
  uibase::WindowButtons::SetUpClose(*this, "BTNX", rt::Bind(this, &Forge::Hide));
  uibase::WindowButtons::SetUpHelp(*this, HELP_TAB);
  for (int k = 1; k <= OFFERS; ++k) {
    if (auto buy = Child<uibase::VuzoButton>("BTNBUY" + std::to_string(k))) {
      buy->SetIcon("CHECKOUT");
      buy->AddEventClick(rt::Bind(this, &Forge::Buy, k));
    }
  }
  DrawTabs();
  DrawPage();
}

void Forge::AfterOpen() {
  if (auto tabs = Child<uibase::HeaderTabs>("TABS")) tabs->FreeTabBitmaps();
  Imitation::UpdateAll(this);
}

// Stops whatever could still draw into the closed window. The flag is reset by hand because the
// sequence's last step, which normally does it, may have been cleared before it ran.
void Forge::AfterClose() {
  countdown_.Cancel();
  redraw_later_.Cancel();
  if (sequencer_) sequencer_->Clear();
  if (flying_ && flying_->Parent()) flying_->SetVisible(false);
  animateReward = false;
  if (properties_ && properties_->callbackfunc) properties_->callbackfunc(rt::Value::MakeList());
}

void Forge::Hide() {
  countdown_.Cancel();
  if (flying_) flying_->SetVisible(false);
  syscode::WinMgr::CloseWindow(this);
}

void Forge::OnTab(int tab) {
  // A redraw now would clear the running sequence together with the step that releases the flag.
  if (animateReward) return;
  currentpage = tab;
  DrawTabs();
  DrawPage();
}

void Forge::DrawTabs() {
  auto tabs = Child<uibase::HeaderTabs>("TABS");
  if (!tabs) return;
  // Titles, icons and the click handler are set only on the first call; later calls just refresh
  // locks, notices and counts in the loop below.
  if (!tabs_built_) {
    tabs_built_ = true;
    std::vector<std::string> titles, icons;
    for (int i = 1; i <= FORGE_TABS; ++i) {
      const bool real = i <= TabCount();
      icons.push_back(real ? BoosterName(i + Offset()) : "NO_ICON");
      titles.push_back(real ? "helpname_" + uibase::AsciiLower(BoosterName(i + Offset())) : "");
    }
    tabs->Set(titles, icons, rt::Bind(this, &Forge::OnTab), currentpage);
    if (type == "serial")
      for (int i = 3; i <= FORGE_TABS; ++i)
        if (auto tab = tabs->TabClip(i)) tab->SetVisible(false);
  }
  for (int i = 1; i <= TabCount(); ++i) {
    auto tab = tabs->TabClip(i);
    if (!tab) continue;
    const int booster = i + Offset();
    // Removing the notice first lets an old one vanish after a collection; it comes back only on
    // an unlocked tab whose production is over.
    tabs->Notify(tab, false);
    if (UNLOCK_LEVELS[booster - 1] <= Sys::mydata.xplevel) {
      tabs->UnlockTab(tab);
      const syscode::HelpForge* w = Workshop(booster);
      if (w && TimeLeft(booster) <= 0) tabs->Notify(tab, true, "+" + Util::FormatNumber(w->prodcount));
    } else {
      tabs->LockTab(tab);
    }
    tabs->SetValue(tab, Util::FormatNumber(Sys::mydata.FreeHelps(booster)));
  }
}

void Forge::DrawPage() {
  // Timers and late answers can lead here, so a window that mc no longer holds draws nothing.
  if (mc.get() != this) return;
  DrawWorkshop();
  DrawUpgrade();
  Imitation::UpdateAll(this);
}

void Forge::DrawWorkshop() {
  // Ends what the last draw or animation left behind, such as the endless rotation below, before
  // new tweens start on the same parts.
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Descendants, rt::Tween::Finish::Complete);
  if (sequencer_) sequencer_->Clear();
  if (flying_) {
    if (auto parent = flying_->ParentPtr()) parent->RemoveChild(flying_.get());
    flying_.reset();
  }
  const int b = Booster();
  const std::string name = BoosterName(b);
  const std::string maker = MAKERS[b - 1];
  // This is the count BoosterAnim compares with: stock gained before a redraw is no longer
  // animated after it.
  prevhelpcnt = Sys::mydata.FreeHelps(b);
  if (auto chr = Part("CHAR")) {
    WriteLabel(*chr, "INFO", Lang::Get("marketwork_" + maker, Sys::mydata.name));
    if (auto npc = std::dynamic_pointer_cast<uibase::VuzoCharacters>(chr->ChildByName("NPC"))) npc->Set(name);
  }
  WriteLabel(*this, "WARPRICE", Labelled("warprice"));
  WriteLabel(*this, "INSTOCK", Labelled("in_stock"));
  WriteLabel(*this, "XFIELD", "×");
  WriteLabel(*this, "STOCK", Util::FormatNumber(prevhelpcnt));
  WriteLabel(*this, "WARGOLDS", Util::FormatNumber(Sys::gameparams.HelpPrice(b)));
  WriteLabel(*this, "WARPIECES", "1");
  for (const char* icon : {"ICON2", "ICON3"})
    if (auto set = Child<uibase::VuzoIconset>(icon)) set->Set(name);
  if (auto bought = Part("BOUGHTBOOSTERS")) {
    if (auto set = std::dynamic_pointer_cast<uibase::VuzoIconset>(bought->ChildByName("ICONSET"))) set->Set(name);
    bought->SetVisible(false);
  }
  for (int k = 1; k <= OFFERS; ++k) {
    const Offer offer = OfferOf(b, k);
    if (auto line = Part(("LINE" + std::to_string(k)).c_str())) {
      if (auto set = std::dynamic_pointer_cast<uibase::VuzoIconset>(line->ChildByName("ICONSET"))) set->Set(name);
      WriteLabel(*line, "PIECES", Util::FormatNumber(offer.amount));
      WriteLabel(*line, "GOLDS", Util::FormatNumber(offer.price));
      WriteLabel(*line, "XFIELD", "×");
      line->SetVisible(true);
    }
    Show(*this, ("BTNBUY" + std::to_string(k)).c_str(), true);
  }
  const syscode::HelpForge* w = Workshop(b);
  auto booster = std::dynamic_pointer_cast<rt::Clip>(ChildByName("BOOSTER"));
  if (!booster || !w) return;
  const double elapsed = double(rt::Loop::Current().NowMs() - Sys::mydata.time) / 1000;
  // With 10 s remaining and 9.6 s elapsed, 0.4 truncates to 0 and counts as finished. Whenever the
  // rounded TimeLeft is 0 or less this test holds too; if it did not, DrawCountdown and DrawPage
  // would keep calling each other.
  const bool finished = std::trunc(w->remainingtime - elapsed) <= 0;
  // Frame 2 is the finished state with the collect button, frame 1 the production with its
  // countdown. BoosterAnim reads the frame again to find where a gain comes from.
  booster->GotoAndStop(finished ? 2 : 1);
  WriteLabel(*booster, "PRODCNT", "×" + Util::FormatNumber(w->prodcount));
  countdown_.Cancel();
  if (finished) {
    if (auto anim = PartOf(*booster, "ANIM")) {
      if (auto set = std::dynamic_pointer_cast<uibase::VuzoIconset>(anim->ChildByName("ICONSET"))) set->Set(name);
      rt::Tween::To(anim, ANIM_SECONDS, {{"rotation", 0}}, {.repeat = -1});
    }
    if (auto collect = std::dynamic_pointer_cast<uibase::VuzoButton>(booster->ChildByName("BTNCOLLECT"))) {
      collect->SetVisible(true);
      collect->SetLang("collect");
      collect->AddEventClick(rt::Bind(this, &Forge::Collect));
    }
    if (auto chr = Part("CHAR")) WriteLabel(*chr, "INFO", Lang::Get("marketinfo_" + maker, Sys::mydata.name));
  } else {
    if (auto set = std::dynamic_pointer_cast<uibase::VuzoIconset>(booster->ChildByName("ICONSET"))) set->Set(name);
    DrawCountdown();
  }
  for (const char* h : {"COLLHIGHLIGHT", "UGHIGHLIGHT"}) Show(*this, h, false);
  Show(*this, "BTNX", true);
}

// Serves both as a step of the page draw and as the timer's handler, which is why it looks up the
// workshop and the clip afresh and starts the timer only if none is active.
void Forge::DrawCountdown() {
  const int b = Booster();
  const syscode::HelpForge* w = Workshop(b);
  auto booster = Part("BOOSTER");
  if (!w || !booster) return;
  const double left = TimeLeft(b);
  // Production has ended while the page was open: the full redraw switches the clip to its
  // finished frame.
  if (left <= 0) {
    countdown_.Cancel();
    DrawPage();
    return;
  }
  // prodtime is in hours. At 2 hours the duration is 7200 s, so with 1800 s left p is 0.75 and the
  // strip is scaled to 0.75.
  const double duration = w->prodtime * 3600;
  const double p = duration > 0 ? std::min(1.0, 1 - left / duration) : 1;
  // The small addition keeps a product such as 28.9999999 from being cut to 28. More time left
  // than the duration makes the percentage negative, which the strip's scale stops at 0.
  const int percent = int(p * 100 + 0.001);
  if (auto bar = PartOf(*booster, "PERCENTBAR")) {
    if (auto strip = bar->ChildByName("STRIP")) strip->SetScaleX(std::max(0, percent) / 100.0);
    WriteLabel(*bar, "FIELD", Lang::Get("remaining_time"));
  }
  if (auto remaining = PartOf(*booster, "REMAINING_TIME")) {
    const auto [days, time] = SplitRemaining(left);
    WriteLabel(*remaining, "DAILYRESETDAY", days);
    WriteLabel(*remaining, "DAILYTIME", time);
  }
  Imitation::UpdateAll(booster.get());
  if (!countdown_.Active()) {
    countdown_ = rt::Loop::Current().Every(TICK_MS, rt::Bind(this, &Forge::DrawCountdown));
  }
}

void Forge::DrawUpgrade() {
  const int b = Booster();
  const syscode::HelpForge* w = Workshop(b);
  auto panel = Part("UPGRADEPANEL");
  Show(*this, "TUTUPGRARR2", false);
  if (!w) {
    if (panel) panel->SetVisible(false);
    Show(*this, "ARROW", false);
    return;
  }
  const std::string maker = MAKERS[b - 1];
  // Replaces the line DrawWorkshop has just given the character, so the upgrade part must be drawn
  // second.
  if (w->nextlevel > 0 && w->upgradeprice == 0)
    if (auto chr = Part("CHAR")) WriteLabel(*chr, "INFO", Lang::Get("upgradeinfo_blacksmith_free", Sys::mydata.name));
  // Level 3 with a next level of 4 shows the upgrade panel; a next level that is not higher means
  // there is nothing left to upgrade, and the king's page is shown.
  const bool further = w->nextlevel > w->level;
  if (panel) panel->SetVisible(further);
  if (further && panel) {
    GotoAndStop("UPGRADE");
    auto inner = PartOf(*panel, "PANEL");
    if (inner) {
      if (auto house = std::dynamic_pointer_cast<uibase::Building>(inner->ChildByName("HOUSE")))
        house->SetupForge(b, int(w->nextlevel));
      WriteLabel(*inner, "LEVEL", Lang::Get("level_n", w->nextlevel));
      WriteLabel(*inner, "PRODUCTION",
                 Util::FormatNumber(w->nextlevelpc) + " / " + Util::FormatNumber(w->nextlevelpt) + "\u00a0" +
                     Lang::Get("a_hour"));
      const bool free = w->upgradeprice == 0;
      WriteLabel(*inner, "UPGRADEPRICE", free ? Lang::Get("free") : Util::FormatNumber(w->upgradeprice));
      // Below the required player level the panel still shows what the next level brings, but
      // without price or button. A free upgrade shows its word without the gold icon.
      const bool allowed = Sys::mydata.xplevel >= UPGRADE_LEVEL;
      Show(*inner, "UPGRADEPRICE", allowed);
      Show(*inner, "GOLDICON", allowed && !free);
      if (auto button = std::dynamic_pointer_cast<uibase::VuzoButton>(inner->ChildByName("BTNUPGRADE"))) {
        button->SetLang("upgrade_it");
        button->SetVisible(allowed);
        button->AddEventClick(rt::Bind(this, &Forge::Upgrade));
      }
    }
    // The tutorial's arrow points at the upgrade only until the player first taps it, as Upgrade
    // sets the flag.
    if (Sys::mydata.action == "GIFT:SELHALF_UP" && !tutorialUpgradeReady)
      if (auto arrow = std::dynamic_pointer_cast<rt::Clip>(ChildByName("TUTUPGRARR2"))) {
        arrow->SetVisible(true);
        // Plays the arrow's 40 frames at 60 per second, about 0.67 s a pass, without end; linear
        // easing keeps the frames evenly spaced.
        rt::Tween::To(arrow, ARROW_FRAMES / 60.0, {{"frame", ARROW_FRAMES}},
                      {.ease = rt::Ease::Linear, .repeat = -1, .onUpdate = syscode::Imitation::FollowFrames(arrow)});
      }
  } else {
    GotoAndStop("KING");
    if (auto chr = Part("CHAR")) WriteLabel(*chr, "INFO", Lang::Get("marketinfo_" + maker, Sys::mydata.name));
    WriteLabel(*this, "KINGINFO", Lang::Get("king_upgrades_ready", Lang::Get("char_" + maker)));
  }
  Show(*this, "KINGINFO", !further);
  Show(*this, "ARROW", further);
  if (auto current = Part("CURRENTPANEL")) {
    if (auto house = std::dynamic_pointer_cast<uibase::Building>(current->ChildByName("HOUSE")))
      house->SetupForge(b, int(w->level));
    WriteLabel(*current, "CURRENTLEVEL", Lang::Get("current_level"));
    WriteLabel(*current, "LEVEL", Lang::Get("level_n", w->level));
    WriteLabel(
        *current, "PRODUCTION",
        Util::FormatNumber(w->prodcount) + " / " + Util::FormatNumber(w->prodtime) + "\u00a0" + Lang::Get("a_hour"));
  }
  DrawTabs();
}

void Forge::Buy(int k) {
  if (animateReward) return;
  // Set before the command goes out, so that a second tap cannot buy again while the answer is
  // pending. Each way out of a purchase has to clear it, or tabs and buy buttons would stay
  // blocked.
  animateReward = true;
  const int b = Booster();
  const Offer offer = OfferOf(b, k);
  if (syscode::Ruza::Enabled() && syscode::Ruza::mydata) {
    // The emulated purchase is paid like a real one, and gold too short for it opens the shop.
    const bool bought =
        syscode::Ruza::BuyHelps(b, int64_t(offer.amount), int64_t(offer.price), syscode::Comm::listening);
    OnBuyResult(bought ? 0 : syscode::RESULT_NOT_ENOUGH_GOLD);
    return;
  }
  const rt::XmlAttributes attributes{{"HELP", BoosterName(b)},
                                     {"INDEX", k},
                                     {"PRICE", rt::Value::FormatNumber(std::round(offer.price))},
                                     {"AMOUNT", rt::Value::FormatNumber(std::round(offer.amount))}};
  // A window gone with the answer still on its way has cleared the flag as it closed.
  syscode::Comm::SendCommand("BUYHELP", attributes, rt::Bind(this, [this](int result) {
                               if (mc.get() == this)
                                 OnBuyResult(result);
                               else
                                 animateReward = false;
                             }));
}

void Forge::OnBuyResult(int result) {
  // On success the flag stays set, as BoosterAnim clears it when the animation is over; a failure
  // clears it at once.
  if (result == 0) {
    BoosterAnim();
    return;
  }
  animateReward = false;
  if (result == syscode::RESULT_NOT_ENOUGH_GOLD) OpenBank();
}

void Forge::OpenBank() {
  auto p = std::make_shared<syscode::WinProperties>();
  p->values = rt::Value::MakeRecord({{"funnelid", "Forge"}});
  syscode::WinMgr::OpenWindow("bank.Bank", p);
}

void Forge::Collect() {
  // Hiding the button prevents a second tap and also tells BoosterAnim that the gain was
  // collected, not bought.
  if (auto booster = Part("BOOSTER")) Show(*booster, "BTNCOLLECT", false);
  syscode::Comm::SendCommand("COLLECTHELP", rt::XmlAttributes{{"HELP", BoosterName(Booster())}},
                             rt::Bind(this, [this](int result) {
                               if (mc.get() == this && result == 0) BoosterAnim();
                             }));
}

void Forge::BoosterAnim() {
  const int b = Booster();
  const double fresh = Sys::mydata.FreeHelps(b);
  // Without a change in stock there is nothing to fly, so the page is just drawn again.
  if (fresh == prevhelpcnt) {
    DrawTabs();
    DrawPage();
    animateReward = false;
    return;
  }
  auto booster = std::dynamic_pointer_cast<rt::Clip>(ChildByName("BOOSTER"));
  std::shared_ptr<rt::DisplayObject> source;
  // Finished frame and hidden button together mean a collection, so the icon of the finished
  // production flies. A purchase made while boosters still wait to be collected finds the button
  // visible and takes the other branch.
  if (booster && booster->CurrentFrame() == 2 && booster->ChildByName("BTNCOLLECT") &&
      !booster->ChildByName("BTNCOLLECT")->Visible()) {
    if (auto anim = PartOf(*booster, "ANIM")) source = anim->ChildByName("ICONSET");
  } else if (auto bought = Part("BOUGHTBOOSTERS")) {
    // A stock going from 5 to 15 is labelled "x10".
    WriteLabel(*bought, "CNT", "x" + Util::FormatNumber(fresh - prevhelpcnt));
    bought->SetVisible(true);
    source = bought;
  }
  auto stock = uibase::LabelField(ChildByName("STOCK"));
  if (!source) {
    DrawPage();
    animateReward = false;
    return;
  }
  flying_ = syscode::Anim::RaiseItemOff(nullptr, source);
  if (auto bought = Part("BOUGHTBOOSTERS")) bought->SetVisible(false);
  source->SetVisible(true);
  // The old count is kept for the animation before prevhelpcnt moves on: for 5 to 15 the stock
  // field counts from 5.
  const int32_t from = int32_t(prevhelpcnt);
  prevhelpcnt = fresh;
  sequencer_->Clear();
  sequencer_->AddDelay(0.001);
  syscode::Anim::AnimateRewardTo(sequencer_.get(), flying_, stock, from, int32_t(fresh));
  // Runs as the last step. The flying item is let go before the redraw, so DrawWorkshop finds none
  // to remove, and the flag is cleared even if mc holds another window by then.
  sequencer_->AddCallBack2(rt::Bind(this, [this] {
    if (mc.get() == this) {
      flying_.reset();
      DrawTabs();
      DrawPage();
    }
    animateReward = false;
  }));
  sequencer_->Start();
}

void Forge::Upgrade() {
  // The button goes before the command is sent, so one tap sends one upgrade.
  if (auto panel = Part("UPGRADEPANEL"))
    if (auto inner = PartOf(*panel, "PANEL")) Show(*inner, "BTNUPGRADE", false);
  Show(*this, "TUTUPGRARR2", false);
  tutorialUpgradeReady = true;
  syscode::Comm::SendCommand("UPGRADEFORGE", rt::XmlAttributes{{"HELP", BoosterName(Booster())}},
                             rt::Bind(this, [this](int result) {
                               if (mc.get() == this) OnUpgradeResult(result);
                             }));
}

void Forge::OnUpgradeResult(int result) {
  // The redraw brings back the button that Upgrade has hidden, so the player can try again after a
  // visit to the bank.
  if (result == syscode::RESULT_NOT_ENOUGH_GOLD) {
    OpenBank();
    DrawPage();
    return;
  }
  if (result != 0) return;
  syscode::VillageApi::RedrawVillage();
  Show(*this, "ARROW", false);
  if (auto panel = ChildByName("UPGRADEPANEL"))
    rt::Tween::To(panel, UPGRADE_BOUNCE, {{"scale", 1.08}}, {.ease = rt::Ease::SineInOut, .repeat = 3, .yoyo = true});
  // The redraw is delayed because DrawWorkshop completes the tweens of all descendants and would
  // cut the panel's bounce short. The window may close in the meantime, hence the test of mc.
  redraw_later_ = rt::Loop::Current().After(UPGRADE_REDRAW_MS, rt::Bind(this, [this] {
                                              if (mc.get() == this) DrawPage();
                                            }));
}

}  // namespace forge
