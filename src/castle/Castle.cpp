/*
 * Runs the castle window, where the player collects the tax and places badges on six statues to
 * raise it. Prepare draws the tax and asks for the badges; OnBadgesLoaded fills castle_badges and
 * cards, from which the statues, the card list and the tax are drawn. statue_ids and hand_id are
 * indexes into cards, so they only mean something for the list of the current load. A click lifts
 * a badge into the hand, and OnDrop or OnCancel ends the move and computes the tax anew. The
 * arrangement is sent to the back end before a collection and again on closing.
 */
#include "castle/Castle.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "castle/DragAndDrop.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/VillageApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/Anim.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace castle {

// Stores the arrangement in the same JSON form the back end uses. It is in place before the
// village is redrawn, and the redraw is spared when no badge was dropped on a statue.
void Castle::HandOverArrangement(const Arrangement& arrangement) {
  syscode::Sys::castle_badges = rt::Value::ParseJson(ArrangementJson(arrangement)).value_or(rt::Value());
  if (statues_changed) syscode::VillageApi::RedrawVillage();
  statues_changed = false;
}

using syscode::Imitation;
using syscode::Sys;

namespace {

constexpr double PULSE = 0.05;
// Divides the clock inside the sine, so a full swing takes 2 pi times 200, about 1257 ms.
constexpr double PULSE_PERIOD_MS = 200;
constexpr double CARD_STATUE_SCALE = 0.65;
constexpr int64_t COLLECT_REDRAW_MS = 1500;

/// The counters count in 32 bits; a gold figure beyond them counts from or to their edge.
int32_t ClampedGold(double gold) { return int32_t(std::clamp(gold, double(INT32_MIN), double(INT32_MAX))); }
constexpr double SCROLL_SECONDS = 0.5;
/// The help window's tab about the castle.
constexpr int HELP_TAB = 3;

using uibase::PartOf;
using uibase::WriteLabel;

// An object that is null or no clip is passed over, so callers can hand in the result of a child
// lookup unchecked.
void Goto(const std::shared_ptr<rt::DisplayObject>& object, const std::string& label) {
  if (auto clip = std::dynamic_pointer_cast<rt::Clip>(object)) {
    clip->GotoAndStop(label);
    Imitation::GotoFrame(*clip, clip->CurrentFrame());
  }
}

/// A label: its wording and a colon, with the no-break space that French puts before it.
std::string Labelled(const char* id) { return syscode::Lang::Get(id) + "\u00a0:"; }

std::string Lower(const std::string& text) { return uibase::AsciiLower(text); }

bool ErrorOf(const rt::Value& answer) { return syscode::Util::NumberVal(answer["error"]) != 0; }

}  // namespace

static const syscode::WinRegistration<Castle> CASTLE(Castle::SYMBOL);
static const rt::SymbolClasses::Registration<uibase::List> CARD_LIST("castle.CardList");

// The seconds left when the player record arrived, less the seconds since then, rounded to the
// nearest. With 3600 left and 90400 ms gone, 90 are taken off and 3510 remain. The result goes
// below 0 once the tax is overdue.
int64_t Castle::Remaining() {
  const double elapsed = std::floor((double(rt::Loop::Current().NowMs() - Sys::mydata.time)) / 1000 + 0.5);
  return int64_t(Sys::mydata.taxremaining - elapsed);
}

void Castle::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  // Until the first answer arrives this tells LoadBadges and OnBadgesLoaded that the window itself
  // is still waiting.
  initialized = false;
  if (properties) {
    // OnBadgesLoaded reports WindowDataArrived for this wait, on failure as well.
    properties->waitfordata = true;
    // The closure keeps the properties alive until AfterClose runs it.
    onclose_ = [properties] {
      if (properties->callbackfunc) properties->callbackfunc(rt::Value::MakeList());
    };
  }
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &Castle::Hide));
  // No help while a badge is being dragged.
  uibase::WindowButtons::SetUpHelp(*this, HELP_TAB,
                                   rt::Bind(this, [this] { return !(dragdrop && dragdrop->active()); }));
  syscode::Util::StopAllChildrenMov(this);
  if (auto place = PartOf(*this, "CASTLE")) {
    auto building = uibase::Building::Create(uibase::Building::CASTLE_CLASS);
    // The building is drawn at level 1 at least, even when the record says 0.
    building->SetLevel(int(std::max(1.0, Sys::mydata.castlelevel)));
    place->AddChild(building);
  }
  for (const char* hidden : {"ASSETS", "CARDINFO", "DRAGDROP", "NEWBADGESINFO", "NPC"})
    if (auto child = ChildByName(hidden)) child->SetVisible(false);
  DrawTax();
  // Has to exist before the loop below registers the statues as drop targets.
  dragdrop = std::make_shared<DragAndDrop>(ChildByName("DRAGDROP"), rt::Bind(this, &Castle::OnDrop),
                                           rt::Bind(this, &Castle::OnCancel));
  if (!badges_loaded) LoadBadges("list");
  if (auto list = CardList()) {
    auto row = list->ChildByName("S1");
    list->Set("S", rt::Value::MakeList(), (row ? row->Height() : 0) + 4, 1, rt::Bind(this, &Castle::OnClickItem),
              rt::Bind(this, &Castle::DrawItem), ChildByName("SCROLLRECT2"),
              std::dynamic_pointer_cast<uibase::ScrollBarMov>(ChildByName("SB2")));
  }
  for (int slot = 1; slot <= SLOTS; ++slot) {
    auto statue = Statue(slot);
    if (!statue) continue;
    dragdrop->AddTarget(statue);
    // A hidden statue means an empty slot: OnDrop, OnSlotClick and DrawArrows all read the
    // visibility that way. DrawCastleBadges shows the occupied ones after the load.
    statue->SetVisible(false);
    Imitation::AddEventClick(*statue, rt::Bind(this, &Castle::OnSlotClick, slot));
  }
  if (auto info = PartOf(*this, "CARDINFO"))
    if (auto close = std::dynamic_pointer_cast<uibase::VuzoButton>(info->ChildByName("CLOSE"))) close->SetIcon("X");
}

// The info panel closes both by a click on itself and by its own button.
void Castle::AfterOpen() {
  mydata_listener_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, &Castle::OnMyDataChange));
  if (auto info = PartOf(*this, "CARDINFO")) {
    auto hide = rt::Bind(info.get(), &rt::DisplayObject::SetVisible, false);
    Imitation::AddEventClick(*info, hide);
    if (auto close = std::dynamic_pointer_cast<uibase::VuzoButton>(info->ChildByName("CLOSE")))
      close->AddEventClick(hide);
  }
}

// Runs from Hide and again from AfterClose, so each step must bear being repeated. AfterClose
// needs its own call for a window that is closed without going through Hide.
void Castle::StopTimers() {
  updatetimer_.Cancel();
  redraw_later_.Cancel();
  // A flight cut short leaves no copy of the tax behind on the stage.
  if (sequencer_) sequencer_->Clear();
  if (flying_) {
    if (auto parent = flying_->ParentPtr()) parent->RemoveChild(flying_.get());
    flying_.reset();
  }
  pulse_.Disconnect();
}

void Castle::Hide() {
  StopTimers();
  syscode::WinMgr::CloseWindow(this);
}

void Castle::AfterClose() {
  StopTimers();
  // Before the badges have loaded, castle_badges does not hold the player's arrangement, and
  // sending it would overwrite the stored one.
  if (badges_loaded) SetCastleBadges();
  HandOverArrangement(castle_badges);
  if (auto area = ChildByName("SCROLLRECT2")) Imitation::SetMaskedMov(*area, nullptr);
  if (dragdrop) dragdrop->Remove();
  // Callbacks posted by OnDrop may still be waiting; the one that drags back tests this pointer.
  dragdrop.reset();
  if (onclose_) onclose_();
}

void Castle::SetText(const char* child, const std::string& text) { WriteLabel(*this, child, text); }

// Draws the frame for a due tax or for the countdown, and is called again whenever that state may
// have changed. While the tax is not due it hands over to UpdateRemainingTime, which calls back
// here only when the time has run out, so the two do not circle.
void Castle::DrawTax() {
  // OnMyDataChange compares against this figure to see whether gold has come in since the last
  // drawing.
  prevgold = Sys::mydata.gold;
  const int64_t remaining = Remaining();
  const bool due = remaining <= 0;
  GotoAndStop(due ? "COLLECT" : "PROGRESS");
  const syscode::MyData& d = Sys::mydata;
  SetText("TITLE", syscode::Lang::Get("your_castle"));
  SetText("LEVEL", syscode::Lang::Get("level_n_2", d.castlelevel));
  SetText("MYGOLDS", syscode::Util::FormatNumber(d.gold));
  SetText("INCOME", Labelled("income"));
  SetText("L_BASIC", Labelled("basic"));
  SetText("L_PEOPLE", Labelled("people"));
  SetText("L_LEVELSCORE", syscode::Lang::Get("castle_level_n", d.castlelevel));
  SetText("L_BADGES", Labelled("badges"));
  SetText("L_EARN_IN", Labelled("earn_in"));
  SetText("BASIC", syscode::Util::FormatNumber(d.taxbasic));
  SetText("PEOPLE", syscode::Util::FormatNumber(d.taxfamilies));
  SetText("LEVELSCORE", syscode::Util::FormatNumber(d.taxcastle));
  SetText("BADGESCORE", syscode::Util::FormatNumber(d.badgebonus));
  SetText("BADGE_PER", syscode::Util::FormatNumber(d.badgepercent) + "%");
  for (const char* part : {"TIME", "PROGRESS", "L_EARN_IN"})
    if (auto child = ChildByName(part)) child->SetVisible(!due);
  for (const char* part : {"TAXMOV", "COLLECT"})
    if (auto child = ChildByName(part)) child->SetVisible(due);
  // Drops the pulse of an earlier drawing; the countdown needs none, and a due tax sets up a new
  // one below.
  pulse_.Disconnect();
  if (!due) {
    UpdateRemainingTime();
    return;
  }
  if (auto tax = PartOf(*this, "TAXMOV")) {
    WriteLabel(*tax, "VALUE", syscode::Util::FormatNumber(d.taxtotal));
    // The frame listener lives in the loop, so it holds the tax sign weakly and does nothing once
    // the sign is gone.
    std::weak_ptr<rt::Container> weak = tax;
    pulse_ = rt::Loop::Current().AddFrameListener([weak] {
      if (auto t = weak.lock())
        t->SetScale(1 + PULSE * std::sin(double(rt::Loop::Current().NowMs()) / PULSE_PERIOD_MS));
    });
  }
  if (auto panel = PartOf(*this, "COLLECT")) {
    if (auto button = std::dynamic_pointer_cast<uibase::VuzoButton>(panel->ChildByName("BTNCOLLECT"))) {
      button->SetLang("collect_tax");
      button->AddEventClick(rt::Bind(this, &Castle::CollectTax));
      // A tax of 0 can still be collected; only a negative total disables the button.
      button->SetEnabled(d.taxtotal >= 0);
    }
  }
  if (auto cont = ChildByName("BTNCONTINUE")) cont->SetVisible(false);
  Imitation::UpdateAll(this);
}

// Serves as both the first drawing of the countdown and its timer tick.
void Castle::UpdateRemainingTime() {
  // The frame for new badges hides the countdown, which must not be drawn over it.
  if (WaitsForNewBadges()) return;
  const int64_t remaining = Remaining();
  if (remaining <= 0) {
    // The due frame has no countdown, so the ticking ends before the switch.
    updatetimer_.Cancel();
    DrawTax();
    return;
  }
  // The share of the day that has passed: with half of DAY_SECONDS left, p is 0.5, the strip is
  // drawn at half width and the label reads 50%. The clamp keeps the strip within its frame when
  // the remaining time exceeds a day.
  const double p = std::clamp(1 - double(remaining) / DAY_SECONDS, 0.0, 1.0);
  SetText("TIME", syscode::Util::FormatRemaining(double(remaining), false));
  if (auto bar = PartOf(*this, "PROGRESS")) {
    if (auto strip = bar->ChildByName("STRIP")) strip->SetScaleX(p);
    WriteLabel(*bar, "FIELD", std::to_string(int(p * 100)) + "%");
    Imitation::UpdateAll(bar.get());
  }
  // The first call starts the timer; its own ticks find it active and do not start another.
  if (!updatetimer_.Active()) {
    updatetimer_ = rt::Loop::Current().Every(TICK_MS, rt::Bind(this, &Castle::UpdateRemainingTime));
  }
}

// Saves the badges first and sends the command only from the answer. The panel is hidden at once
// so that the button cannot be clicked again during the save.
void Castle::CollectTax() {
  if (auto panel = ChildByName("COLLECT")) panel->SetVisible(false);
  SetCastleBadges(rt::Bind(this, [this](bool saved) {
    // The window may have been closed or replaced while the save was under way.
    if (mc.get() != this) return;
    // The tax counts the badges as the back end keeps them: collecting after a failed save
    // would pay a bonus that the next visit no longer shows. The tax stays due.
    if (!saved) return DrawTax();
    // A redraw during the save can have shown the panel again, since DrawTax makes it visible
    // while the tax is due.
    if (auto panel = ChildByName("COLLECT")) panel->SetVisible(false);
    syscode::Comm::SendCommand("COLLECTTAX");
  }));
}

// Only the collecting frames react. If the gold has moved since the last drawing, the tax flies to
// the gold counter and the redraw waits for COLLECT_REDRAW_MS; otherwise the redraw comes at once.
void Castle::OnMyDataChange() {
  const std::string frame = CurrentLabel();
  if (frame != "COLLECT" && frame != "RTLCOLLECT") return;
  if (Sys::mydata.gold == prevgold) {
    DrawTax();
    return;
  }
  FlyTaxToGold(ClampedGold(prevgold), ClampedGold(Sys::mydata.gold));
  // An immediate DrawTax would change the frame under the running flight.
  redraw_later_ = rt::Loop::Current().After(COLLECT_REDRAW_MS, rt::Bind(this, [this] {
                                              if (mc.get() == this) DrawTax();
                                            }));
}

// Without a visible tax sign or a gold label there is nothing to fly, so the new figure is simply
// written.
void Castle::FlyTaxToGold(int32_t from, int32_t to) {
  auto tax = ChildByName("TAXMOV");
  auto gold = uibase::LabelIn(*this, "MYGOLDS");
  if (!tax || !gold || !tax->Visible()) {
    SetText("MYGOLDS", syscode::Util::FormatNumber(to));
    if (tax) tax->SetVisible(false);
    return;
  }
  if (!sequencer_) sequencer_ = std::make_shared<syscode::SqControl>("castle-tax");
  // The sequencer is kept from one flight to the next, so what is left of an earlier one is
  // removed first.
  sequencer_->Clear();
  // Kept so that StopTimers can take the flying item off the stage when the window closes in
  // mid-flight.
  flying_ = syscode::Anim::RaiseItemOff(sequencer_.get(), tax);
  syscode::Anim::AnimateRewardTo(sequencer_.get(), flying_, gold, from, to);
  sequencer_->Start();
}

// Asks the back end for the badges, with "list" on opening and "addnewbadges" once the player has
// accepted new ones. Both answers go through OnBadgesLoaded. A call during a running query is
// ignored.
void Castle::LoadBadges(const std::string& cmd) {
  if (loading) return;
  loading = true;
  // The first load needs no wait sign of its own, because the window is held back until its data
  // arrives.
  if (initialized) syscode::WinMgr::ShowLoadWait();
  rt::Value query = rt::Value::MakeRecord({{"cmd", cmd}});
  const std::string path = std::string(QUERY_PATH) + Sys::FormatGetParamsStoc(&query);
  syscode::JsQuery::Load(rt::Bind(this,
                                  [this](rt::Value& args) {
                                    if (mc.get() == this) OnBadgesLoaded(args[0]);
                                  }),
                         rt::Value::MakeList(), path);
}

void Castle::OnBadgesLoaded(const rt::Value& answer) {
  // Cleared before the error check, so a failed query does not block later ones.
  loading = false;
  if (ErrorOf(answer)) {
    // Either wait may be the one in force here, so both are ended before the window closes.
    syscode::WinMgr::WindowDataArrived(this);
    syscode::WinMgr::HideLoadWait();
    Hide();
    return;
  }
  badges_loaded = true;
  const rt::Value& data = answer["data"];
  castle_badges = ReadArrangement(data["castlebadges"]);
  // The cards get new indexes here. DrawCastleBadges has to follow, as it looks up the statues'
  // ids in the new list.
  cards = BadgeCards::Build(data["allbadges"], werenew);
  // Kept for the next load: when that one reports no new levels, Build can still put these cards
  // first and mark them as new. A load without new levels leaves the earlier ones in place.
  if (cards.arenewbadges) werenew = cards.newlevels;
  new_collected_ = false;
  DrawCastleBadges();
  DrawBadges();
  // Comes after the drawing because it moves the window to another frame and hides parts of the
  // tax display.
  if (cards.arenewbadges) ShowNewBadges();
  if (!initialized) {
    syscode::WinMgr::WindowDataArrived(this);
  } else {
    syscode::WinMgr::HideLoadWait();
  }
  initialized = true;
}

// Covers the tax display with the announcement and borrows the COLLECT panel and its button for
// accepting the badges.
void Castle::ShowNewBadges() {
  GotoAndStop("NEWBADGES");
  const bool plural = cards.newcount > 1;
  for (const char* part : {"TIME", "PROGRESS", "L_EARN_IN", "TAXMOV"})
    if (auto child = ChildByName(part)) child->SetVisible(false);
  if (auto info = ChildByName("NEWBADGESINFO")) {
    info->SetVisible(true);
    SetText("NEWBADGESINFO", syscode::Lang::Get(plural ? "have_new_badges" : "have_new_badge"));
  }
  if (auto npc = Child<uibase::VuzoCharacters>("NPC")) {
    npc->SetVisible(true);
    npc->Set("KING", "HAPPY");
  }
  auto panel = PartOf(*this, "COLLECT");
  if (!panel) return;
  panel->SetVisible(true);
  if (auto button = std::dynamic_pointer_cast<uibase::VuzoButton>(panel->ChildByName("BTNCOLLECT"))) {
    button->SetLang(plural ? "collect_badges" : "collect_badge");
    button->SetEnabled(true);
    button->AddEventClick(rt::Bind(this, [this] {
      new_collected_ = true;
      for (const char* part : {"NEWBADGESINFO", "NPC"})
        if (auto child = ChildByName(part)) child->SetVisible(false);
      // Brings back the tax display at once; the statues and cards follow when the answer to the
      // load arrives.
      DrawTax();
      LoadBadges("addnewbadges");
    }));
  }
  rt::Tween::To(panel, 0.8, {{"scaleX", 1.05}, {"scaleY", 1.2}},
                {.ease = rt::Ease::SineInOut, .repeat = -1, .yoyo = true});
}

// The callback holds `done` but not the window, so a save started by AfterClose still reports its
// failure after the window is gone. `done` may be empty, as it is in that case.
void Castle::SetCastleBadges(const std::function<void(bool saved)>& done) {
  const std::string path = std::string(QUERY_PATH) + [] {
    rt::Value query = rt::Value::MakeRecord({{"cmd", "set"}});
    return Sys::FormatGetParamsStoc(&query);
  }();
  auto body = rt::Value::ParseJson(ArrangementJson(castle_badges));
  syscode::JsQuery::Load(
      [done](rt::Value& args) {
        // A failed save is told to the player: the statues would otherwise come back without
        // their badges at the next visit.
        const bool saved = !ErrorOf(args[0]);
        if (!saved)
          syscode::UIBase::ShowMessage(syscode::Lang::Get("castle_badges_not_saved_title"),
                                       syscode::Lang::Get("castle_badges_not_saved"));
        if (done) done(saved);
      },
      rt::Value::MakeList(), path, body ? *body : rt::Value::MakeList());
}

std::shared_ptr<rt::Container> Castle::Statue(int slot) const {
  return PartOf(*this, ("S" + std::to_string(slot)).c_str());
}

// Gives the slot number from 1, so that 0 is free to mean "not one of the statues".
int Castle::SlotOf(const rt::DisplayObject* statue) const {
  for (int slot = 1; slot <= SLOTS; ++slot)
    if (Statue(slot).get() == statue) return slot;
  return 0;
}

// Draws a card by its index, on a statue or on the DRAGDROP clip that follows the pointer. An
// index outside the list hides the clip, which makes -1 usable for "no badge".
void Castle::SetStatue(const std::shared_ptr<rt::Container>& statue, int id, bool glow) {
  if (!statue) return;
  if (id < 0 || size_t(id) >= cards.cards.size()) {
    statue->SetVisible(false);
    return;
  }
  const BadgeCard& card = cards.cards[size_t(id)];
  Goto(statue->ChildByName("GLOW"), glow ? card.type : "CLEAR");
  auto figure = PartOf(*statue, "STATUE");
  Goto(figure, card.type);
  if (figure) Goto(figure->ChildByName("LEVEL"), "R" + std::to_string(card.level));
  statue->SetVisible(true);
  const double percent = BonusPercent(Sys::gameparams.badgebonuses, card.type, card.level);
  WriteLabel(*statue, "BONUS", syscode::Util::FormatNumber(percent) + "%");
  Imitation::UpdateAll(statue.get());
}

// Saved slots name a type and level, while the window works with card indexes; Find makes the link
// for each occupied slot.
void Castle::DrawCastleBadges() {
  for (int slot = 1; slot <= SLOTS; ++slot) {
    const auto& entry = castle_badges[size_t(slot - 1)];
    auto statue = Statue(slot);
    if (!entry) {
      if (statue) statue->SetVisible(false);
      continue;
    }
    const int id = cards.Find(entry->type, entry->level);
    if (id >= 0) statue_ids[size_t(slot - 1)] = id;
    SetStatue(statue, statue_ids[size_t(slot - 1)], false);
  }
  // Follows the loop because the arrows depend on which statues have just been shown or hidden.
  CalculateTax();
  DrawArrows();
}

// Writes the bonus and the total into the shared player record, so DrawTax shows the same figures
// later. With parts of 600, 300 and 100 and badges worth 5 percent, the bonus is 50 and the total
// 1050.
void Castle::CalculateTax() {
  syscode::MyData& d = Sys::mydata;
  const double base = d.taxbasic + d.taxfamilies + d.taxcastle;
  const TaxBonus bonus = CalculateBadgeBonus(castle_badges, Sys::gameparams.badgebonuses, base);
  d.badgebonus = double(bonus.bonus);
  d.badgepercent = double(bonus.percent);
  d.taxtotal = double(int64_t(d.taxbasic) + int64_t(d.taxfamilies) + int64_t(d.taxcastle) + bonus.bonus);
  SetText("BADGESCORE", syscode::Util::FormatNumber(d.badgebonus));
  SetText("BADGE_PER", syscode::Util::FormatNumber(d.badgepercent) + "%");
  if (auto tax = PartOf(*this, "TAXMOV")) {
    WriteLabel(*tax, "VALUE", syscode::Util::FormatNumber(d.taxtotal));
    Imitation::FreeBitmapAll(tax.get());
  }
  Imitation::UpdateAll(this);
}

std::shared_ptr<uibase::List> Castle::CardList() const {
  return std::dynamic_pointer_cast<uibase::List>(ChildByName("ITEMS2"));
}

// The items are the plain indexes of the cards, so the row index given to DrawItem and OnClickItem
// is also the card's id.
void Castle::DrawBadges() {
  auto list = CardList();
  if (!list) return;
  rt::Value items = rt::Value::MakeList();
  for (size_t i = 0; i < cards.cards.size(); ++i) items.Push(int(i));
  list->SetItems(items);
  list->Draw();
}

void Castle::DrawItem(rt::Clip& row, int index) {
  // Rows can be asked for before the badges have arrived, when there is no card to show.
  if (mc.get() != this || !badges_loaded) return;
  if (index < 0 || size_t(index) >= cards.cards.size()) {
    row.SetVisible(false);
    return;
  }
  const BadgeCard& card = cards.cards[size_t(index)];
  // A badge lifted from a statue is already out of castle_badges, so without this its card would
  // count it as free while it hangs at the pointer.
  const bool inhand = dragdrop && dragdrop->active() && hand_id == index;
  const int free = Free(card, castle_badges, inhand);
  row.SetVisible(true);
  auto figure = PartOf(row, "STATUE");
  Goto(figure, card.type);
  if (figure) {
    // A badge not held is shown with the figure of level 1, whatever level its card is for.
    Goto(figure->ChildByName("LEVEL"), "R" + std::to_string(card.count == 0 ? 1 : card.level));
    // Full strength with a badge to place, 0.35 for one not held, and 0.2 when every one held is
    // on a statue or in the hand.
    figure->SetAlpha(free > 0 ? 1 : card.count == 0 ? 0.35 : 0.2);
    figure->SetScale(CARD_STATUE_SCALE);
  }
  auto face = PartOf(row, "CARD");
  if (!face) return;
  Goto(face->ChildByName("FACE"), card.count == 0 ? "MISSING" : card.isnew ? "NEW" : "HELD");
  if (auto highlight = face->ChildByName("HIGHLIGHT")) highlight->SetVisible(inhand);
  // With 3 held, 1 placed and 1 in the hand, this reads "1 / 3".
  WriteLabel(*face, "COUNT", std::to_string(free) + " / " + std::to_string(card.count));
  const double percent = BonusPercent(Sys::gameparams.badgebonuses, card.type, card.level);
  WriteLabel(*face, "RANK", syscode::Lang::Get("rank_n", card.level));
  WriteLabel(*face, "NAME", syscode::Lang::Get("badge_name_" + Lower(card.type)));
  // Below UNLOCK_LEVEL the lock replaces the count, and the bonus line names the level needed.
  const bool locked = Sys::mydata.xplevel < UNLOCK_LEVEL;
  if (auto lock = row.ChildByName("LOCK")) lock->SetVisible(locked);
  if (auto count = face->ChildByName("COUNT")) count->SetVisible(!locked);
  WriteLabel(*face, "BONUS",
             locked ? syscode::Lang::Get("unlock_level_n", UNLOCK_LEVEL)
                    : syscode::Lang::Get("n_percent_bonus", syscode::Util::FormatNumber(percent)));
  Imitation::UpdateAll(&row);
}

// A click within the INFO zone switches the description on or off; a click elsewhere on the row
// picks up a badge.
void Castle::OnClickItem(rt::Clip& row, int index) {
  if (index < 0 || size_t(index) >= cards.cards.size()) return;
  const BadgeCard& card = cards.cards[size_t(index)];
  auto info = PartOf(*this, "CARDINFO");
  auto face = PartOf(row, "CARD");
  auto zone = face ? face->ChildByName("INFO") : nullptr;
  // The position is relative to the zone, so it can be compared directly with the zone's width and
  // height.
  const rt::Point pointer = Imitation::GetMousePos(zone.get());
  const bool oninfo =
      zone && pointer.x >= 0 && pointer.y >= 0 && pointer.x <= zone->Width() && pointer.y <= zone->Height();
  if (oninfo && info && !(dragdrop && dragdrop->active())) {
    info->SetVisible(!info->Visible());
    // RLP has its own wording for each level, so its text keys end in the level, as in
    // "badge_desc_rlp_3".
    const std::string id = (card.type == "RLP" ? "_" + std::to_string(card.level) : "");
    WriteLabel(*info, "TITLE", syscode::Lang::Get("badge_name_" + Lower(card.type)));
    WriteLabel(*info, "TEXT",
               card.count == 0 ? syscode::Lang::Get("badge_desc_" + Lower(card.type) + id, card.level,
                                                    BadgeLevelLimit(card.type, card.level))
                               : syscode::Lang::Get(
                                     "badge_line_" + Lower(card.type) + id,
                                     DisplayUpper(syscode::Lang::Get("badge_level_name_" + std::to_string(card.level))),
                                     BadgeLevelLimit(card.type, card.level)));
    return;
  }
  // Stands below the info branch, so descriptions can still be read while new badges wait to be
  // accepted.
  if (WaitsForNewBadges()) return;
  if (info) info->SetVisible(false);
  // The hand is left out of the count on purpose: a badge already carried is put back by the
  // Cancel below and can be picked up again.
  if (Free(card, castle_badges, false) <= 0) return;
  // Has to come before hand_id is set, because OnCancel resets it to -1.
  if (dragdrop->active()) dragdrop->Cancel();
  hand_id = index;
  SetStatue(PartOf(*this, "DRAGDROP"), index, true);
  dragdrop->Drag();
  // Drawn after Drag, since DrawItem counts the badge in the hand only while the drag is active.
  if (auto list = CardList()) list->Draw();
  DrawArrows();
}

// Lifts the badge off a statue and scrolls the list to its card. The tax is not computed here but
// when OnDrop or OnCancel ends the move.
void Castle::OnSlotClick(int slot) {
  auto statue = Statue(slot);
  if (!statue || !statue->Visible() || (dragdrop && dragdrop->dragging()) || WaitsForNewBadges()) return;
  // Emptied before anything is drawn, so that the card counts and the arrows already see the slot
  // as free.
  castle_badges[size_t(slot - 1)].reset();
  hand_id = statue_ids[size_t(slot - 1)];
  SetStatue(PartOf(*this, "DRAGDROP"), hand_id, true);
  dragdrop->DragBack(statue);
  statue->SetVisible(false);
  if (auto list = CardList()) {
    // A card in view is redrawn directly; for one out of view the list scrolls there, and its Draw
    // is passed along as the callback.
    if (list->GetVisibleItem(hand_id)) {
      list->Draw();
    } else if (list->scrollbar) {
      list->scrollbar->ScrollTo(hand_id, SCROLL_SECONDS, rt::Bind(list.get(), &uibase::List::Draw, true));
    }
  }
  DrawArrows();
}

// Puts the carried badge on the statue it was dropped on. An occupied statue gives up its badge to
// the hand, so a swap goes on as a new drag.
void Castle::OnDrop() {
  auto target = dragdrop->target();
  const int slot = SlotOf(target.get());
  if (slot == 0 || hand_id < 0) return;
  // statue_ids keeps an old index after its statue was emptied, so only the visibility tells
  // whether a badge is there.
  const int previous = target->Visible() ? statue_ids[size_t(slot - 1)] : -1;
  statue_ids[size_t(slot - 1)] = hand_id;
  const BadgeCard& card = cards.cards[size_t(hand_id)];
  castle_badges[size_t(slot - 1)] = BadgeSlot{card.type, card.level};
  if (previous >= 0) {
    // A swap: the displaced badge hangs at the pointer, ready to go back where it came from.
    hand_id = previous;
    SetStatue(PartOf(*this, "DRAGDROP"), previous, true);
    // The drag back starts from the loop, after this drop callback has returned. The window may be
    // closed by then, hence the checks.
    rt::Loop::Current().Post(rt::Bind(this, [this, target] {
      if (mc.get() != this || !dragdrop) return;
      dragdrop->DragBack(target);
      if (auto list = CardList()) list->Draw();
    }));
  } else {
    hand_id = -1;
    rt::Loop::Current().Post(rt::Bind(this, [this] {
      if (mc.get() != this) return;
      if (auto list = CardList()) list->Draw();
    }));
  }
  // Reads the id from statue_ids, because hand_id by now holds the displaced badge or -1.
  SetStatue(std::static_pointer_cast<rt::Container>(target), statue_ids[size_t(slot - 1)], false);
  // Keeps the bonus from before the move; CalculateTax overwrites it in the player record.
  last_tax_value = Sys::mydata.badgebonus;
  CalculateTax();
  DrawArrows();
  // HandOverArrangement reads this on closing to decide whether the village needs a redraw.
  statues_changed = true;
}

// A badge lifted from a statue goes back to the list and not to its slot, which OnSlotClick has
// already emptied. The bonus therefore has to be computed again.
void Castle::OnCancel() {
  if (mc.get() != this) return;
  hand_id = -1;
  if (auto list = CardList()) list->Draw();
  last_tax_value = Sys::mydata.badgebonus;
  CalculateTax();
  DrawArrows();
}

// Animates the base of each empty statue as long as some badge is left to place. The one in the
// hand counts as free here, so the arrows stay on while the last badge is being dragged.
void Castle::DrawArrows() {
  if (WaitsForNewBadges()) return;
  bool anyfree = false;
  for (const BadgeCard& card : cards.cards) anyfree = anyfree || Free(card, castle_badges, false) > 0;
  for (int slot = 1; slot <= SLOTS; ++slot) {
    auto base = std::dynamic_pointer_cast<rt::Clip>(ChildByName("SLOT" + std::to_string(slot)));
    if (!base) continue;
    // The endless tween of an earlier call has to end first, or it would go on moving the frame
    // that is reset here.
    rt::Tween::KillTweensOf(base.get());
    base->GotoAndStop(1);
    Imitation::GotoFrame(*base, 1);
    auto statue = Statue(slot);
    if (statue && !statue->Visible() && anyfree)
      rt::Tween::To(base, 0.75, {{"frame", 30}},
                    {.ease = rt::Ease::Linear, .repeat = -1, .onUpdate = syscode::Imitation::FollowFrames(base)});
  }
}

}  // namespace castle
