// The first tab of the older settings window: the soldier skins of the store's catalogue, browsed
// with the arrows, bought for gold, with the countdown of an offer; the skin shown when the window
// closes becomes the one in use when the player owns it.
#include <pugixml.hpp>

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "settings/Settings.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/WinClasses.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/army/SoldierMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace settings {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;
using uibase::SoldierSkin;
using uibase::SoldierSkins;

namespace {

// Registering the symbol at static initialisation lets clips named "settings.GoldButton" be made
// as VuzoButton, which the cast in `DrawPriceTag` relies on.
const rt::SymbolClasses::Registration<uibase::VuzoButton> GOLD_BUTTON("settings.GoldButton");

constexpr const char* BANK = "bank.Bank";
// The no-break space keeps the colon on the same line as the word before it.
constexpr const char* NBSP_COLON = "\u00a0:";
/// The stand's frames: owned, for sale, offered for a time, coming later.
enum StandFrame { STAND_PLAIN = 1, STAND_PRICED = 2, STAND_OFFER = 3, STAND_LATER = 4 };
/// The colour soldiers follow the large one one after another, and jump when the skin changes.
constexpr double FOLLOW_S = 0.15;
// Each half of the jump takes this long: 20 up in 0.1 s, then 20 down in 0.1 s.
constexpr double JUMP_S = 0.1;
constexpr double JUMP_HEIGHT = 20;

// Without a loop the clock stands at 0, so the time since the catalogue is 0 too.
int64_t NowMs() { return rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0; }

}  // namespace

void Settings::RequestCatalogue() {
  syscode::Comm::SendCommand("GETSTOREITEMS ", rt::XmlAttributes{}, rt::Bind(this, &Settings::OnStoreItemsCallback));
  // The fallback is armed only before the first catalogue, and a second request does not restart a
  // wait already running. Later requests need none, since the window already has a catalogue to
  // show.
  if (!initialized_ && rt::Loop::HasCurrent() && !store_wait_.Active())
    store_wait_ = rt::Loop::Current().After(STORE_WAIT_MS, rt::Bind(this, [this] {
                                              if (!initialized_) ApplyCatalogue("");
                                            }));
}

void Settings::OnStoreItemsCallback(int /*result*/, const pugi::xml_node& answer) {
  // An answer that arrives after another window took over `mc`, or after it was cleared, is
  // dropped.
  if (mc.get() != this) return;
  ApplyCatalogue(SoldierSkins::StoreText(answer));
}

// Takes both the store's answer and the fallback's empty text. The reference time has to be set
// before the redraw, because the price tag counts the offer's remaining seconds from it.
void Settings::ApplyCatalogue(const std::string& text) {
  store_wait_.Cancel();
  soldiers_ = SoldierSkins::Build(text, Sys::mydata.soldiers);
  reftime_ = NowMs();
  if (currentpage_ == 1) UpdateSoldiers(false);
  // Only the first catalogue reports the window's data as arrived; later ones just refresh the
  // skins.
  if (!initialized_) {
    initialized_ = true;
    syscode::WinMgr::WindowDataArrived(this);
  }
}

// The large soldier changes at once. With animation the three small ones follow after 0, 150 and
// 300 ms; without it, or without a loop, they change at once as well.
void Settings::UpdateSoldiers(bool animated) {
  if (auto large = Child<uibase::SoldierMov>("SOLDIER")) UpdateSoldier(*large, 1);
  for (int colour = 1; colour <= 3; ++colour) {
    auto clip = Child<uibase::SoldierMov>("SOLDIER" + std::to_string(colour));
    if (!clip) continue;
    // A change still pending from an earlier click is cancelled, so fast browsing leaves one
    // pending change for each clip.
    jumps_[size_t(colour - 1)].Cancel();
    if (!animated || !rt::Loop::HasCurrent()) {
      UpdateSoldier(*clip, colour);
      continue;
    }
    // The clip is looked up again when the timer fires, since the page may have been redrawn
    // meanwhile, and it takes the skin selected at that moment.
    jumps_[size_t(colour - 1)] = rt::Loop::Current().After(
        int64_t(FOLLOW_S * 1000 * (colour - 1)), rt::Bind(this, [this, colour] {
          auto soldier = Child<uibase::SoldierMov>("SOLDIER" + std::to_string(colour));
          if (!soldier) return;
          UpdateSoldier(*soldier, colour);
          // A soldier still in the air gets the new skin but no second jump: its height in
          // mid-jump would be taken for its resting place and it would land too high.
          if (rt::Tween::IsTweening(soldier.get())) return;
          const double y = soldier->Y();
          rt::Tween::To(soldier, JUMP_S, {{"y", y - JUMP_HEIGHT}},
                        {.ease = rt::Ease::QuadOut, .onComplete = [soldier, y] {
                           rt::Tween::To(soldier, JUMP_S, {{"y", y}}, {.ease = rt::Ease::QuadIn});
                         }});
        }));
  }
  Imitation::CollectChildren(this);
}

void Settings::UpdateSoldier(uibase::SoldierMov& clip, int colour) {
  clip.Setup(selected_soldier, colour);
  if (!clip.mc) return;  // the soldiers' art is not loaded: no skin and no price tag
  // A selection outside the art's range, such as the initial 0, is looked up as skin 1.
  const int skin = selected_soldier >= 1 && selected_soldier <= clip.skincount ? selected_soldier : 1;
  const auto entry = soldiers_.find(skin);
  clip.SetVisible(entry != soldiers_.end());
  // The small colour soldiers stop here; only the large one dims an unowned skin and draws the
  // price tag.
  if (entry == soldiers_.end() || clip.Name() != "SOLDIER") return;
  const bool owned = entry->second.have;
  clip.SetAlpha(owned ? 1 : 0.5);
  DrawPriceTag(entry->second, owned);
}

void Settings::DrawPriceTag(const SoldierSkin& skin, bool owned) {
  // Here "available" means on sale now, whether or not the player owns the skin; it governs the
  // lock, the buy button and the wording of the countdown.
  const bool available = skin.type == SoldierSkin::FOR_SALE;
  auto stand = Child<rt::Clip>("SBG");
  if (stand) stand->SetAlpha(owned ? 1 : 0.5);
  if (auto lock = ChildByName("LOCK")) lock->SetVisible(!available);
  auto buy = Child<rt::Clip>("BUY");
  if (buy) buy->SetVisible(!owned);
  if (auto button = buy ? std::dynamic_pointer_cast<uibase::VuzoButton>(buy->ChildByName("BTNBUY")) : nullptr) {
    button->SetLangAndClick("settings_buy", rt::Bind(this, &Settings::OnBuyClick));
    button->SetEnabled(available);
  }
  Caption("BUY.COST.PRICE", Util::FormatNumber(double(skin.cost)));
  auto date = buy ? buy->ChildByName("DATE") : nullptr;
  // The frame starts from ownership and price, and a running countdown overrides it. An unowned
  // skin costing 50 gets frame 2; with 3600 seconds remaining it gets frame 3 when on sale,
  // otherwise frame 4.
  int frame = owned || skin.cost <= 0 ? STAND_PLAIN : STAND_PRICED;
  // Zero means no countdown, which makes `OnTimer` return early for this skin.
  remsec_ = skin.remaining > 0 ? skin.remaining : 0;
  countdown_text_.clear();
  if (date) date->SetVisible(remsec_ > 0);
  if (remsec_ > 0) {
    frame = available ? STAND_OFFER : STAND_LATER;
    Caption("BUY.DATE.C_REMAINING", Lang::Get(available ? "available_until" : "available_in") + NBSP_COLON);
    // The text is kept so that `OnTimer` rewrites the caption only when the formatted time
    // changes.
    countdown_text_ = Util::FormatRemaining(rt::Value(double(SoldierSkins::SecondsLeft(skin, NowMs() - reftime_))));
    Caption("BUY.DATE.REMAINING", countdown_text_);
  }
  if (stand) Imitation::GotoFrame(*stand, frame);
}

// Rounds to the nearest second: 1499 ms gives 1, 1500 ms gives 2.
int64_t Settings::SecondsSinceCatalogue() const {
  const double passed = double(NowMs() - reftime_) / 1000.0;
  return int64_t(passed + 0.5);
}

void Settings::OnTimer() {
  if (mc.get() != this || remsec_ == 0 || currentpage_ != 1) return;
  const int64_t passed = SecondsSinceCatalogue();
  // The last second still counts as running: with 90 seconds remaining, 90 passed shows zero time
  // left, and only 91 ends the countdown.
  if (passed <= remsec_) {
    const std::string text = Util::FormatRemaining(rt::Value(double(remsec_ - passed)));
    if (text != countdown_text_) {
      countdown_text_ = text;
      Caption("BUY.DATE.REMAINING", text);
    }
    return;
  }
  // The selection may still be 0 here, which stands for the first skin.
  const auto entry = soldiers_.find(std::max(selected_soldier, 1));
  // The offer or the wait is over: the tab asks for the catalogue again, until it has come.
  if (entry != soldiers_.end() && entry->second.type != SoldierSkin::HIDDEN) return SetActivePage(1);
  countdown_text_.clear();
  Caption("BUY.DATE.REMAINING", "");
}

void Settings::OnPrevNextClick(int step) {
  if (mc.get() != this) return;
  auto large = Child<uibase::SoldierMov>("SOLDIER");
  // Until the soldiers' art is loaded the count is 1, which holds the selection at the first skin.
  const int count = large && large->mc ? large->skincount : 1;
  // The clamp gives `Browse` a valid start even when nothing has been selected yet.
  selected_soldier = SoldierSkins::Browse(soldiers_, std::clamp(selected_soldier, 1, count), step, count);
  UpdateSoldiers(true);
}

void Settings::OnBuyClick() {
  syscode::Comm::SendCommand("BUYITEM", {{"ITEMTYPE", "SOLDIER"}, {"ITEMINDEX", selected_soldier}},
                             rt::Bind(this, &Settings::HandleBuyResult));
}

void Settings::HandleBuyResult(int result) {
  // Only a lack of gold is handled here, by opening the bank; every other result leaves this tab
  // as it is.
  if (result != syscode::RESULT_NOT_ENOUGH_GOLD) return;
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values.Set("funnelid", "Soldier");
  syscode::WinMgr::OpenWindow(BANK, properties);
}

}  // namespace settings
