/*
 * Turns the booster offer of a war turn into one holder per area, copies the holders to the map
 * view and sends the player's choice to the server. A tap on the booster box sends its command at
 * once, while a subject chosen in the panel is first highlighted on the global sequencer. Both
 * paths go on only while the pick's selection is enabled, and stop it before they send anything.
 * The holders have to be set up for the area count beforehand, since an area without one is
 * skipped.
 */
#include "velmora/hall/MapHelps.h"

#include <algorithm>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sequencer/SqStep.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/hall/HallHost.h"
#include "velmora/map/Map.h"
#include "velmora/map/MapHelpMarker.h"

namespace velmora {

using syscode::Imitation;
using syscode::Util;

namespace {

constexpr int STOCK_AIRBORNE = 5;
constexpr int STOCK_SUBJECT = 6;
constexpr int STOCK_FORTRESS = 7;
constexpr int BOX_PRICE_FRAME = 1;
constexpr int BOX_STOCK_FRAME = 2;
constexpr double PANEL_FADE_SECONDS = 0.4;

std::shared_ptr<rt::Clip> ClipOf(const std::shared_ptr<rt::Clip>& parent, const std::string& name) {
  return parent ? parent->Child<rt::Clip>(name) : nullptr;
}

void SetLabel(const std::shared_ptr<rt::DisplayObject>& holder, const std::string& text) {
  if (auto field = uibase::LabelField(holder)) field->SetText(text);
}

/// The price of a booster in the offer; below 0 when it is not offered.
int Price(const rt::Value& offer, const char* type) {
  const rt::Value& value = offer.IsRecord() ? offer[type] : rt::Value();
  // Minus one keeps "not offered" apart from 0, which is a real offer paid from stock.
  return value.IsNumber() ? syscode::ToInt<int>(value.Number(), -1) : -1;
}

}  // namespace

void MapHelpMarkerMov::Show(const std::string& atype, int aprice) {
  helptype = atype;
  helpprice = aprice;
  active = true;
}

// One entry more than the areas, because they count from 1; a negative count leaves just the
// unused entry 0.
void MapHelps::Setup(int areacount) { maphelpmarkers.assign(static_cast<size_t>(std::max(0, areacount)) + 1, {}); }

void MapHelps::Reset() {
  maphelpmarkers.clear();
  mhsubjects.reset();
}

// Null for area 0 and for areas beyond the last one set up, so callers test the result. The
// pointer goes stale once Setup or Reset changes the list.
MapHelpMarkerMov* MapHelps::Holder(int area) {
  if (area < 1 || area >= static_cast<int>(maphelpmarkers.size())) return nullptr;
  return &maphelpmarkers[static_cast<size_t>(area)];
}

bool MapHelps::Active(int area) {
  const MapHelpMarkerMov* holder = Holder(area);
  return holder && holder->active;
}

int MapHelps::StockIndex(const std::string& type) {
  if (type == AIRBORNE) return STOCK_AIRBORNE;
  if (type == SUBJECT) return STOCK_SUBJECT;
  if (type == FORTRESS) return STOCK_FORTRESS;
  return 0;
}

int MapHelps::Stock(const std::string& type) {
  const auto& stock = syscode::Sys::mydata.freehelps;
  const size_t index = static_cast<size_t>(StockIndex(type));
  // Index 0 means an unknown type; that and a stock list too short for the index both count as no
  // stock.
  return index > 0 && index < stock.size() ? syscode::IntVal(rt::Value(stock[index])) : 0;
}

void MapHelps::ShowMapHelps(const PickModel& model, const rt::Value& cmdtag) {
  // Leaving here keeps the offers of an earlier command as they are; HideMapHelps is what clears
  // them.
  if (model.state != PickModel::WAR_STATE || !cmdtag.IsRecord() || !cmdtag.Has("MAPHELPS")) return;
  const rt::Value offer = Util::ParseJsVar(cmdtag["MAPHELPS"]);
  for (int n = 1; n <= model.AreaCount(); ++n) {
    MapHelpMarkerMov* holder = Holder(n);
    if (!holder) continue;
    holder->Hide();
    // The area decides which booster is looked up: an own area a fortress, an available one a
    // subject, any other an airborne. With an offer of only SUBJECT at 0, available areas become
    // active at price 0 and the rest stay hidden.
    const char* type = model.areas[n].owner == model.iam ? FORTRESS : model.Available(n) ? SUBJECT : AIRBORNE;
    const int price = Price(offer, type);
    if (price >= 0) holder->Show(type, price);
  }
  MirrorToMap();
}

void MapHelps::MirrorToMap() {
  // The map view draws the offers too (captions, greyed areas): its holders follow these.
  for (int n = 1; n <= Map::MAX_AREAS; ++n) {
    const auto& shown = Map::maphelpmarkers[static_cast<size_t>(n)];
    // Null past the areas set up, so the map's surplus holders are hidden as well.
    const MapHelpMarkerMov* holder = Holder(n);
    if (!shown) continue;
    if (holder && holder->active)
      shown->Show(holder->helptype, holder->helpprice);
    else
      shown->Hide();
  }
}

void MapHelps::HideMapHelps() {
  for (MapHelpMarkerMov& holder : maphelpmarkers) holder.Hide();
  MirrorToMap();
  HideMHSubjects();
}

void MapHelps::FillBoosterBox(rt::Clip& box, const MapHelpMarkerMov& holder) {
  box.SetVisible(true);
  box.SetAlpha(1);
  // Price 0 means the booster comes from stock, so the box shows how many are left instead of a
  // price. The frame is set before its label is looked up, as each frame uses a different one.
  if (holder.helpprice == 0) {
    box.GotoAndStop(BOX_STOCK_FRAME);
    SetLabel(box.ChildByName("STOCK"), std::to_string(Stock(holder.helptype)));
  } else {
    box.GotoAndStop(BOX_PRICE_FRAME);
    SetLabel(box.ChildByName("PRICE"), Util::FormatNumber(holder.helpprice));
  }
  if (auto icon = box.Child<rt::Clip>("ICON")) icon->GotoAndStop(holder.helptype);
  Imitation::UpdateAll(&box);
}

void MapHelps::OnBoosterBoxClick(int area) {
  // Stopping hides the ring, so the click after a pointer down finds no pick any more.
  if (!MapPick::selection_enabled) return;
  const MapHelpMarkerMov* holder = Holder(area);
  // Worked out before the selection stops. Anything but a fortress is sent as airborne; subjects
  // go through the panel instead.
  const int type = holder && holder->helptype == FORTRESS ? TYPE_FORTRESS : TYPE_AIRBORNE;
  MapPick::StopAreaSelection();
  HallHost::Effect(type == TYPE_FORTRESS ? "fortress_using" : "airborne_using");
  SendSelectMH(area, type);
}

void MapHelps::SendSelectMH(int area, int type, int catid) {
  rt::XmlAttributes attributes{{"AREA", area}, {"TYPE", type}};
  if (type == TYPE_SUBJECT) attributes.Add("CATID", catid);
  syscode::Comm::SendCommand("SELECTMH", attributes);
}

void MapHelps::PrepareMHSubjects(double markerscale) {
  if (!mhsubjects) return;
  mhsubjects->SetScale(markerscale);
  for (int n = 1; n <= SUBJECTS; ++n) {
    auto button = ClipOf(mhsubjects, "SUBJECT" + std::to_string(n));
    if (!button) continue;
    button->SetAlpha(1);
    button->SetScale(1);
    if (auto icon = ClipOf(button, "ICON")) icon->GotoAndStop(n);
  }
  if (auto box = ClipOf(mhsubjects, "BOOSTERBOX")) {
    const int stock = Stock(SUBJECT);
    // No area is known yet, so the stock alone picks the frame; ShowMHSubjects later fills the box
    // again from the area's own price.
    box->GotoAndStop(stock > 0 ? BOX_STOCK_FRAME : BOX_PRICE_FRAME);
    if (stock > 0) SetLabel(box->ChildByName("STOCK"), std::to_string(stock));
  }
}

void MapHelps::ShowMHSubjects(const PickModel& model, double ringx, double ringy) {
  if (!mhsubjects) return;
  const double scale = model.markerscale;
  mhsubjects->SetScale(scale);
  mhsubjects->SetAlpha(1);
  Imitation::AddButtonStop(*mhsubjects);
  // The panel opens towards the middle of the stage: on a stage 800 wide, a ring at 500 puts it to
  // the left and one at 300 to the right.
  mhsubjects->SetX(ringx > model.stagewidth / 2 ? ringx - PANEL_SIDE * scale : ringx + PANEL_SIDE * scale);
  const double half = mhsubjects->Height() / 2;
  double y = ringy;
  // Keeps the panel inside the top and bottom margins. With a margin of 10, a half height of 100
  // and a ring at 50, y becomes 110. The bottom is checked last, so it wins if the panel is too
  // tall for both.
  if (y - half < PANEL_MARGIN) y = PANEL_MARGIN + half;
  if (y + half > model.stageheight - PANEL_MARGIN) y = model.stageheight - PANEL_MARGIN - half;
  mhsubjects->SetY(y);
  const int area = MapPick::selectedarea;
  for (int n = 1; n <= SUBJECTS; ++n) {
    auto button = ClipOf(mhsubjects, "SUBJECT" + std::to_string(n));
    if (!button) continue;
    button->SetAlpha(1);
    button->SetScale(1);
    // The panel is reused, so the old handler goes first; it still holds the area of the earlier
    // opening.
    Imitation::RemoveEvents(button.get());
    Imitation::AddEventMouseDown(*button, [area, n](syscode::TouchEvent&) { OnMHSubjectSelected(area, n); });
  }
  if (const MapHelpMarkerMov* holder = Holder(area))
    if (auto box = ClipOf(mhsubjects, "BOOSTERBOX")) FillBoosterBox(*box, *holder);
  mhsubjects->SetVisible(true);
  rt::Tween::FromTo(mhsubjects, PANEL_FADE_SECONDS, {{"alpha", 0}}, {{"alpha", 1}},
                    {.ease = rt::Ease::CubicIn, .delay = 0.001});
  Imitation::UpdateAll(mhsubjects.get());
}

void MapHelps::HideMHSubjects() {
  if (!mhsubjects) return;
  mhsubjects->SetVisible(false);
  Imitation::RemoveEvents(mhsubjects.get());
  for (int n = 1; n <= SUBJECTS; ++n)
    if (auto button = ClipOf(mhsubjects, "SUBJECT" + std::to_string(n))) Imitation::RemoveEvents(button.get());
}

void MapHelps::OnMHSubjectSelected(int area, int subject) {
  // Only the first choice of a pick counts: the panel stays in view afterwards, without taps.
  if (!MapPick::selection_enabled || subject < 1 || subject > SUBJECTS) return;
  MapPick::StopAreaSelection();
  // Stopping the selection hid the ring, so it is brought back for the chosen area.
  MapPick::ShowSelectRing(area);
  MapPick::StopAutoSelect();
  const PickModel model = MapPick::View().Model();
  if (mhsubjects && model.Valid(area)) {
    const rt::Point ring = MapPick::RingSpace(model.areas[area].marker);
    ShowMHSubjects(model, ring.x, ring.y);
    // ShowMHSubjects has just put the taps back on the buttons, so they have to come off again.
    for (int n = 1; n <= SUBJECTS; ++n)
      if (auto button = ClipOf(mhsubjects, "SUBJECT" + std::to_string(n))) Imitation::RemoveEvents(button.get());
  }
  auto& sequencer = *syscode::Sys::gsqc;
  auto highlight = sequencer.AddObj("mhsubject.hightlight.1");
  // The step is held weakly, because a step owning itself through its own Start function would
  // never be freed. Without the chosen button it moves on at once, or the queue would stall and
  // the command would never go out.
  highlight->Start = [subject, step = std::weak_ptr<syscode::SqStep>(highlight)] {
    auto chosen = ClipOf(mhsubjects, "SUBJECT" + std::to_string(subject));
    if (!chosen) {
      if (auto s = step.lock()) s->Next();
      return;
    }
    for (int n = 1; n <= SUBJECTS; ++n)
      if (auto other = ClipOf(mhsubjects, "SUBJECT" + std::to_string(n)); other && n != subject)
        rt::Tween::To(other, FADE_SECONDS, {{"alpha", 0}});
    rt::Tween::FromTo(chosen, PULSE_SECONDS, {{"scaleX", 1}, {"scaleY", 1}},
                      {{"scaleX", PULSE_SCALE}, {"scaleY", PULSE_SCALE}},
                      {.repeat = PULSE_REPEAT, .yoyo = true, .onComplete = [step] {
                         // The pulse may end after the sequencer has left this step; advancing
                         // then would cut short another one.
                         if (auto s = step.lock(); s && s->IsCurrent()) s->Next();
                       }});
  };
  // Queued behind the highlight, so the sound and the command wait until the pulse is over.
  sequencer.AddCallBack2([area, subject] {
    HallHost::Effect("subject_using");
    SendSelectMH(area, TYPE_SUBJECT, subject);
  });
  // A running sequencer is not started again.
  if (!sequencer.running) sequencer.Start();
}

}  // namespace velmora
