/*
 * Runs one window in two modes, chosen by the static `type` that Prepare sets: frame 2 shows the
 * video offer, frame 1 the chest. In chest mode a click leads through Collect to the server's
 * reply, which fills the static `boosters` queue and `gold`. NextGift then works as a small state
 * machine: it starts one animation, and the end of that animation calls NextGift again until
 * nothing is left and the closing timer starts. Prepare must run Draw before DrawBoosters, which
 * reads the frame Draw chose. Late callbacks compare `mc` with this window and do nothing when it
 * is no longer the current one.
 */
#include "reward/Reward.h"

#include <cmath>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/Platform.h"
#include "syscode/sequencer/Anim.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace reward {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// Flight timing in seconds: icon k of a gift takes off at 0.3 + 0.2 * k and flies 0.8. The three
// icons of a gift of 3 start at 0.3, 0.5 and 0.7, and the last lands at 1.5.
constexpr double FLY_SECONDS = 0.8;
constexpr double FIRST_FLIGHT = 0.3;
constexpr double FLIGHT_STEP = 0.2;
constexpr double FLY_SCALE = 3;
constexpr double LIFT = 100;
constexpr double DIMMED = 0.4;
constexpr int CHESTS = 7;
constexpr const char* LANG_MARK = "lang:";
constexpr int BURST_FRAMES = 18;

using uibase::WriteLabel;

// Booster flags start after index 8, so booster 1 reads entry 9. A list too short for the entry
// counts as locked, as does anything but the text "1".
bool Unlocked(int booster) {
  const auto& uls = Sys::mydata.uls;
  const size_t entry = size_t(8 + booster);
  return entry < uls.size() && uls[entry] == "1";
}

// Seconds left in a booster's forge, zero or below once it is done. The time since `mydata.time`
// is rounded to the nearest second: 1499 ms count as 1, 1500 ms as 2. A booster without a forge
// entry gets 1, which DrawBoosters reads as not ready.
double LeftOf(int booster) {
  const auto& forges = Sys::mydata.helpforges;
  if (booster < 1 || size_t(booster) >= forges.size()) return 1;
  const double elapsed = std::floor(double(rt::Loop::Current().NowMs() - Sys::mydata.time) / 1000 + 0.5);
  return forges[size_t(booster)].remainingtime - elapsed;
}

}  // namespace

static const syscode::WinRegistration<Reward> REWARD_WINDOW(Reward::SYMBOL);

// Gives null both when the child is missing and when it is not a container, so callers test the
// result before use.
std::shared_ptr<rt::Container> Reward::Part(const std::string& name) const {
  return std::dynamic_pointer_cast<rt::Container>(ChildByName(name));
}

// Gifts come out in the order of the reward's keys, which is also the order in which they later
// fly. A value that is no record gives an empty list.
std::vector<Reward::Gift> Reward::GiftsOf(const rt::Value& reward) {
  std::vector<Gift> gifts;
  if (!reward.IsRecord()) return gifts;
  const auto& names = Sys::HelpFieldNames();
  for (const std::string& key : reward.Keys()) {
    // The search ends after the first 11 names, so the list must hold at least that many. Other
    // keys of the reward, and a twelfth name, count as not found.
    const auto it = std::find(names.begin(), names.begin() + ANIMATED_BOOSTERS, key);
    if (it == names.begin() + ANIMATED_BOOSTERS) continue;
    const int value = syscode::IntVal(reward[key]);
    if (value > 0) gifts.push_back({key, value});
  }
  return gifts;
}

// The first mark is cut out wherever it stands, and the text around it is joined into the key:
// "a_lang:b" looks up "a_b".
std::string Reward::Speech(const std::string& text) {
  const auto at = text.find(LANG_MARK);
  if (at == std::string::npos) return text;
  return Lang::Get(text.substr(0, at) + text.substr(at + std::string(LANG_MARK).size()));
}

void Reward::StartVideoAds() {
  syscode::DBG::Trace("VideoAd:StartVideoAds");
  syscode::Platform::silentactivate = true;
  Imitation::DispatchStageEvent("VIDEOAD_START_VIDEO");
}

// The window's data is static and outlives a single opening, so the fields drawn from are set
// afresh here. Without properties `type` becomes 0, which draws as a chest with the reward's own
// message.
void Reward::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  properties_ = properties;
  Util::StopAllChildrenMov(this);
  watchedafterclose = false;
  type = properties ? syscode::IntVal(properties->values["type"]) : 0;
  tag = Sys::tag_reward;
  sequencer_ = std::make_shared<syscode::SqControl>("reward");
  // This is the default character; a CHARACTER in the reward replaces it below.
  if (auto npc = Child<uibase::VuzoCharacters>("NPC")) npc->Set("PROFESSOR");
  id = image = message = "";
  if (tag.IsRecord()) {
    id = Util::StringVal(tag["ID"]);
    image = Util::StringVal(tag["IMAGE"]);
    message = Util::StringVal(tag["MESSAGE"]);
    if (const std::string character = Util::StringVal(tag["CHARACTER"]); !character.empty())
      if (auto npc = Child<uibase::VuzoCharacters>("NPC")) npc->Set(character);
  }
  // The sample only marks where flying icons take off; its position is kept in `start_` and the
  // sample itself is hidden.
  if (auto sample = ChildByName("SAMPLE_FLYBOOSTER")) {
    start_ = {sample->X(), sample->Y()};
    sample->SetVisible(false);
  }
  Draw();
  DrawBoosters();
  Imitation::FreeBitmapAll(this);
}

// Running animations are stopped before the window closes, so that none goes on to start the next
// gift.
void Reward::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  close_.Cancel();
  syscode::WinMgr::CloseWindow(this);
}

// Three outcomes: an accepted offer starts the video, an offer closed without accepting asks for
// video ads again, and a chest does neither. The timer is cancelled here too, for a close that did
// not pass through Hide.
void Reward::AfterClose() {
  close_.Cancel();
  if (sequencer_) sequencer_->Clear();
  if (watchedafterclose) {
    StartVideoAds();
  } else if (type == VIDEOAD) {
    Sys::QueryVideoAds();
  }
}

void Reward::Draw() {
  GotoAndStop(1);
  if (auto close = Child<uibase::VuzoButton>("BTNCLOSE")) {
    close->SetEnabled(true);
    close->SetIcon("X");
    close->AddEventClick(rt::Bind(this, &Reward::Hide));
  }
  if (auto anim = ChildByName("ANIM_GOLD")) anim->SetVisible(false);
  // Chest numbers 1 to 7 select the labels L1 to L7; a missing number, 0 or 9 falls back to L1.
  const int chest = tag.IsRecord() ? syscode::IntVal(tag["CHEST"]) : 0;
  if (auto chests = std::dynamic_pointer_cast<rt::Clip>(ChildByName("CHESTS")))
    chests->GotoAndStop("L" + std::to_string(chest >= 1 && chest <= CHESTS ? chest : 1));
  auto bubble = Part("CHAT_TXT");
  std::string speech, caption;
  const bool offer = type == VIDEOAD;
  if (offer) {
    GotoAndStop(2);
    speech = Lang::Get("video_ad_recommend");
    caption = Lang::Get("video_ad_watchvideo");
  } else if (type == AD_REWARD) {
    speech = Lang::Get("video_ad_ready");
    caption = Lang::Get("reward_click_chest");
  } else {
    speech = Speech(message);
    caption = Lang::Get("reward_click_chest");
  }
  if (auto camera = ChildByName("CAMERA")) camera->SetVisible(offer);
  if (auto chests = ChildByName("CHESTS")) chests->SetVisible(!offer);
  if (bubble) {
    // A reward that came without words leaves no empty bubble beside its character.
    bubble->SetVisible(!speech.empty());
    WriteLabel(*bubble, "FIELD", speech);
  }
  if (auto btn = Part("BTN")) WriteLabel(*btn, "BTN_LABEL", caption);
  // The mode is bound into the handler at drawing time, and the same handler serves both the main
  // button and the pipe button.
  auto act = rt::Bind(this, &Reward::OnChestButton, offer);
  if (auto btn = ChildByName("BTN")) Imitation::AddEventClick(*btn, act);
  if (auto pipe = Child<uibase::VuzoButton>("BTN_PIPE")) {
    pipe->SetVisible(offer);
    pipe->SetIcon("PLAY");
    pipe->SetEnabled(true);
    pipe->AddEventClick(act);
  }
}

void Reward::OnChestButton(bool offer) {
  if (!offer) return Collect();
  if (auto close = Child<uibase::VuzoButton>("BTNCLOSE")) close->SetEnabled(false);
  if (properties_) properties_->fadeOut = "zoom_in";
  // Must be set before Hide, because AfterClose reads it to decide whether to start the video.
  watchedafterclose = true;
  Hide();
}

// Slots are numbered from 1 while the name list counts from 0, so slot 3 shows names[2]. The list
// therefore needs 12 entries. Slots missing from the artwork are skipped.
void Reward::DrawBoosters() {
  auto inventory = Part("INVENTORY");
  const auto& names = Sys::HelpFieldNames();
  for (int i = 1; i <= BOOSTERS && inventory; ++i) {
    auto slot = std::dynamic_pointer_cast<rt::Container>(inventory->ChildByName("BOOSTER" + std::to_string(i)));
    if (!slot) continue;
    const bool open = Unlocked(i);
    if (auto icon = std::dynamic_pointer_cast<uibase::VuzoIconset>(slot->ChildByName("ICONSET")))
      icon->Set(open ? names[size_t(i - 1)] : "LOCK");
    if (open && i <= 9)
      Imitation::AddEventClick(*slot, [i](syscode::TouchEvent&) {
        auto p = std::make_shared<syscode::WinProperties>();
        p->values = rt::Value::MakeRecord({{"funnelid", ""}, {"boosterid", i}});
        syscode::WinMgr::OpenWindow("forge.Forge", p);
      });
    if (auto value = std::dynamic_pointer_cast<rt::Container>(slot->ChildByName("VALUEMC")))
      WriteLabel(*value, "VALUE", Util::FormatNumber(Sys::mydata.FreeHelps(i)));
    if (auto notify = std::dynamic_pointer_cast<rt::Container>(slot->ChildByName("NOTIFY"))) {
      const auto& forges = Sys::mydata.helpforges;
      // Only boosters 1 to 9 can be announced as ready. The size check also covers the index into
      // `forges` on the line that writes the count.
      const bool ready = i <= 9 && open && LeftOf(i) <= 0 && size_t(i) < forges.size();
      notify->SetVisible(ready);
      if (ready) WriteLabel(*notify, "NOTIFYANIM", "+" + Util::FormatNumber(forges[size_t(i)].prodcount));
    }
  }
  if (inventory) {
    WriteLabel(*inventory, "GOLD", Util::FormatNumber(Sys::mydata.gold));
    if (auto click = inventory->ChildByName("GOLDCLICK"); click && Sys::mydata.xplevel > 0)
      Imitation::AddEventClick(*click, [](syscode::TouchEvent&) { syscode::WinMgr::OpenWindow("bank.Bank"); });
  }
  auto gifts = Part("GIFTS");
  // The gifts belong to the chest: a video offer shows none.
  if (gifts) gifts->SetVisible(CurrentFrame() == 1);
  if (CurrentFrame() != 1 || !gifts) return;
  for (int i = 1; i <= BOOSTERS; ++i) {
    auto gift = std::dynamic_pointer_cast<rt::Container>(gifts->ChildByName("B" + std::to_string(i)));
    if (!gift) continue;
    if (auto icon = std::dynamic_pointer_cast<uibase::VuzoIconset>(gift->ChildByName("ICONSET"))) {
      icon->Set(names[size_t(i - 1)]);
      // The dimmed alpha is more than looks: Reveal takes an icon below full alpha as a gift not
      // yet uncovered.
      icon->SetAlpha(DIMMED);
    }
    WriteLabel(*gift, "LABEL", "???");
    if (auto label = gift->ChildByName("LABEL")) label->SetAlpha(DIMMED);
  }
  if (auto goldslot = std::dynamic_pointer_cast<rt::Container>(gifts->ChildByName("GOLD"))) {
    if (auto icon = std::dynamic_pointer_cast<uibase::VuzoIconset>(goldslot->ChildByName("ICONSET"))) {
      icon->Set("GOLD3");
      icon->SetAlpha(DIMMED);
    }
    WriteLabel(*goldslot, "LABEL", "???");
    if (auto label = goldslot->ChildByName("LABEL")) label->SetAlpha(DIMMED);
  }
}

// `collecting_` lets only the first click through, so repeated clicks do not send GETREWARD again.
void Reward::Collect() {
  if (collecting_ || !tag.IsRecord()) return;
  collecting_ = true;
  if (auto chests = std::dynamic_pointer_cast<rt::Clip>(ChildByName("CHESTS"))) {
    // Steps one frame on from the label that Draw selected for this chest.
    chests->GotoAndStop(chests->CurrentFrame() + 1);
    Imitation::FreeBitmapAll(chests.get());
  }
  // Kept apart from the static `tag`, which another Prepare may reassign before the server
  // answers; the reply must be matched with the reward it was sent for.
  const rt::Value collected = tag;
  auto shown = rt::Bind(this, [this, collected](int result) {
    if (mc.get() == this) OnRewardCollected(result, collected);
  });
  syscode::Comm::SendCommand("GETREWARD",
                             rt::XmlAttributes{{"ID", rt::Value::FormatNumber(Util::NumberVal(collected["ID"]))}},
                             [collected, shown](int result, const pugi::xml_node&) mutable {
                               // The held reward is dropped, even with the window gone, only when it is the one
                               // collected: a reward that came in the meantime waits for the next opening.
                               if (Sys::tag_reward == collected) Sys::tag_reward = rt::Value();
                               shown(result);
                             });
}

// Any result but 0 closes the window without animating a gift.
void Reward::OnRewardCollected(int result, const rt::Value& collected) {
  if (result != 0) {
    Hide();
    return;
  }
  gold = Util::NumberVal(collected["GOLD"]);
  boosters = GiftsOf(collected);
  NextGift();
}

// Boosters go first, one per call, then the gold, then the closing delay of 2000 ms. Every
// animation has to come back here, or the window would stay open.
void Reward::NextGift() {
  if (mc.get() != this) return;
  if (!boosters.empty()) {
    // Copied before the erase, which would leave a reference to the first element dangling.
    const Gift gift = boosters.front();
    boosters.erase(boosters.begin());
    AnimateBooster(gift);
    return;
  }
  if (gold > 0) {
    AnimateGold();
    return;
  }
  close_ = rt::Loop::Current().After(CLOSE_MS, rt::Bind(this, [this] {
                                       if (mc.get() == this) Hide();
                                     }));
}

// Called for each icon that lands, but a slot with an icon is uncovered only by the first: later
// calls find it at full alpha and return, so the burst plays once.
void Reward::Reveal(const std::string& slotname, const std::string& caption) {
  auto gifts = Part("GIFTS");
  auto slot = gifts ? std::dynamic_pointer_cast<rt::Container>(gifts->ChildByName(slotname)) : nullptr;
  if (!slot) return;
  auto icon = slot->ChildByName("ICONSET");
  if (icon && icon->Alpha() >= 1) return;
  if (icon) icon->SetAlpha(1);
  if (auto label = slot->ChildByName("LABEL")) label->SetAlpha(1);
  WriteLabel(*slot, "LABEL", caption);
  // The slot's position is relative to its parent, so both offsets are added to get a point in
  // this window, where the burst is placed.
  Burst({gifts->X() + slot->X() + 40, gifts->Y() + slot->Y() + 10});
}

void Reward::Burst(rt::Point at) {
  auto burst = std::dynamic_pointer_cast<rt::Clip>(syscode::WinMgr::MakeSymbol("reward.BummAnim"));
  if (!burst) return;
  burst->SetX(at.x);
  burst->SetY(at.y);
  AddChild(burst);
  burst->GotoAndStop(1);
  // The completion holds the clip weakly and does nothing if it is already gone.
  std::weak_ptr<rt::Clip> weak = burst;
  rt::Tween::To(burst, 1, {{"frame", BURST_FRAMES}},
                {.ease = rt::Ease::Linear, .onUpdate = syscode::Imitation::FollowFrames(burst), .onComplete = [weak] {
                   if (auto b = weak.lock())
                     if (auto parent = b->ParentPtr()) parent->RemoveChild(b.get());
                 }});
}

void Reward::AnimateBooster(const Gift& gift) {
  const auto& names = Sys::HelpFieldNames();
  // Turns the name into the slot number counted from 1. GiftsOf admits only names from this list,
  // so the search finds one.
  const int i = int(std::find(names.begin(), names.end(), gift.name) - names.begin()) + 1;
  // The stock is taken as already including the gift: with 12 in stock and a gift of 3, the
  // counter rolls from 9 to 12.
  const double stock = Sys::mydata.FreeHelps(i);
  auto inventory = Part("INVENTORY");
  auto slot = inventory ? inventory->ChildByName("BOOSTER" + std::to_string(i)) : nullptr;
  auto layer = Part("LAYER_FLYBOOSTER");
  // With nowhere to fly to, the gift is passed over so that the remaining ones still get their
  // turn.
  if (!slot || !layer) {
    NextGift();
    return;
  }
  const rt::Point target{inventory->X() + slot->X() + 30, inventory->Y() + slot->Y()};
  for (int k = 0; k < gift.value; ++k) {
    auto icon = std::dynamic_pointer_cast<uibase::VuzoIconset>(syscode::WinMgr::MakeSymbol("uibase.VuzoIconset"));
    if (!icon) break;
    icon->Set(gift.name);
    icon->SetX(start_.x);
    icon->SetY(start_.y);
    icon->SetScale(FLY_SCALE);
    layer->AddChild(icon);
    // Several icons are in the air at once; only the landing of the last one may move on, or the
    // next gift would start several times.
    const bool last = k == gift.value - 1;
    rt::Tween::To(icon, FLY_SECONDS, {{"x", target.x}, {"y", target.y}, {"scale", 1}},
                  {.ease = rt::Ease::SineInOut,
                   .delay = FIRST_FLIGHT + FLIGHT_STEP * k,
                   .bezier = {{{"x", start_.x}, {"y", start_.y - LIFT}},
                              {{"x", target.x}, {"y", target.y}, {"scale", FLY_SCALE}}},
                   .onComplete = rt::Bind(this, [this, icon, i, stock, last] {
                     if (mc.get() != this) return;
                     Reveal("B" + std::to_string(i), Util::FormatNumber(stock));
                     if (auto parent = icon->ParentPtr()) parent->RemoveChild(icon.get());
                     if (last) NextGift();
                   })});
  }
  Burst({start_.x + 20, start_.y + 10});
  if (auto value = std::dynamic_pointer_cast<rt::Container>(slot)) {
    auto valuemc = std::dynamic_pointer_cast<rt::Container>(value->ChildByName("VALUEMC"));
    auto field = valuemc ? uibase::LabelField(valuemc->ChildByName("VALUE")) : nullptr;
    if (field) {
      // The counter waits until about the last take-off, but at least 0.8 seconds: a gift of 3
      // gives 0.8, a gift of 5 gives 1.1.
      sequencer_->AddDelay(std::max(0.8, 0.1 + 0.2 * gift.value));
      syscode::Anim::ValueRollUp(sequencer_.get(), field, int32_t(stock - gift.value), int32_t(stock));
      sequencer_->Start();
    }
  }
}

void Reward::AnimateGold() {
  const double g = gold;
  auto anim = std::dynamic_pointer_cast<rt::Clip>(ChildByName("ANIM_GOLD"));
  auto inventory = Part("INVENTORY");
  auto goldfield = inventory ? uibase::LabelField(inventory->ChildByName("GOLD")) : nullptr;
  if (goldfield) {
    sequencer_->AddDelay(0.6);
    // As with boosters, the total already counts the gift: 500 gold with a gift of 50 rolls from
    // 450 to 500.
    syscode::Anim::ValueRollUp(sequencer_.get(), goldfield, int32_t(Sys::mydata.gold - g), int32_t(Sys::mydata.gold));
    sequencer_->Start();
  }
  auto done = rt::Bind(this, [this, g] {
    if (mc.get() != this) return;
    Reveal("GOLD", Util::FormatNumber(g));
    if (auto a = ChildByName("ANIM_GOLD")) a->SetVisible(false);
    // Cleared before NextGift, which would otherwise find gold left and play this animation again.
    gold = 0;
    NextGift();
  });
  // Without the clip the finishing step runs at once, so the window still reaches its closing
  // timer.
  if (!anim) {
    done();
    return;
  }
  anim->SetVisible(true);
  anim->GotoAndStop(1);
  rt::Tween::To(anim, 1, {{"frame", 15}},
                {.ease = rt::Ease::Linear, .onUpdate = syscode::Imitation::FollowFrames(anim), .onComplete = done});
}

}  // namespace reward
