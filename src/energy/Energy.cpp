/*
 * Shows the player's energy and offers a refill through one button whose caption and action depend
 * on the page. Prepare picks the page and subscribes to player data changes; DrawPage goes to the
 * frame, fills in texts and button, and ends in DrawEnergy, which keeps a countdown running. page_
 * holds the page the window was opened for and shown_ the one on screen, so the two differ after a
 * free refill.
 */
#include "energy/Energy.h"

#include <algorithm>
#include <cmath>

#include <pugixml.hpp>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/api/StartWindowApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace energy {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

namespace {

// Gives null as soon as a step is missing or is not a container, so a caller needs to test only
// the result.
std::shared_ptr<rt::DisplayObject> PartOf(const std::shared_ptr<rt::DisplayObject>& root, const char* a,
                                          const char* b) {
  auto first = std::dynamic_pointer_cast<rt::Container>(root);
  auto second = first ? std::dynamic_pointer_cast<rt::Container>(first->ChildByName(a)) : nullptr;
  return second ? second->ChildByName(b) : nullptr;
}

}  // namespace

void Energy::Register() { syscode::WinRegistration<Energy> registration(SYMBOL); }

void Energy::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  const std::string asked = properties ? Util::StringVal(properties->values["page"]) : "";
  // Any other request, or none, falls back to the purchase page.
  page_ = asked == WARNING ? WARNING : BUY;
  Util::StopAllChildrenMov(this);
  mydatachange_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, &Energy::OnMyDataChange));
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &Energy::Hide));
  if (auto* npc = dynamic_cast<uibase::VuzoCharacters*>(Part("NPC").get())) npc->Set("VETERAN");
  DrawPage(page_);
}

void Energy::AfterClose() { lifeupdatetimer_ = rt::Timer(); }

void Energy::Hide() { syscode::WinMgr::CloseWindow(this); }

void Energy::SetText(const char* part, const std::string& text) {
  if (auto field = uibase::LabelField(Part(part))) Util::SetText(*field, text);
}

void Energy::DrawPage(const std::string& frame) {
  shown_ = frame;
  Imitation::CollectChildrenAll(this);
  Imitation::GotoFrame(*this, frame);
  SetText("SUPPLY_REFILL", syscode::Lang::Get("energy_supply_refill"));
  SetText("COST", Util::FormatNumber(std::atof(COST)));
  auto* button = dynamic_cast<uibase::Button*>(Part("BTNOK").get());
  const syscode::MyData& d = Sys::mydata;
  if (frame == BUY) {
    // Energy may exceed the maximum, so the test is not for equality; a full player sees the
    // button disabled.
    const bool full = d.energy >= d.energymax;
    SetText("INFO", syscode::Lang::Get(full ? "energy_info_full" : "energy_info_refill"));
    if (button) {
      button->SetLang("refill_please");
      button->SetEnabled(!full);
      button->AddEventClick(rt::Bind(this, &Energy::OnBtnRefill));
    }
  } else if (frame == WARNING) {
    SetText("INFO", syscode::Lang::Get("energy_info_warning"));
    if (button) {
      button->SetLang("uh_i_know");
      button->SetEnabled(true);
      button->AddEventClick(rt::Bind(this, &Energy::FreeRefill));
    }
  } else {
    SetText("INFO", syscode::Lang::Get("energy_info_free"));
    if (button) {
      button->SetLang("thank_you");
      button->SetEnabled(true);
      button->AddEventClick(rt::Bind(this, &Energy::Hide));
    }
  }
  DrawEnergy();
}

void Energy::DrawEnergy() {
  const syscode::MyData& d = Sys::mydata;
  auto gauge = PartOf(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), "ENERGY_DATA", "ENERGY");
  // 30 of 120 scales the strip to 0.25 and 150 of 120 stops at 1; a maximum of zero gives an empty
  // bar instead of a division by zero.
  if (auto strip = PartOf(gauge, "BAR", "STRIP"))
    strip->SetScaleX(d.energymax > 0 ? std::min(std::max(d.energy, 0.0) / d.energymax, 1.0) : 0.0);
  auto container = std::dynamic_pointer_cast<rt::Container>(gauge);
  if (container) {
    if (auto field = uibase::LabelField(container->ChildByName("PERCENT")))
      Util::SetText(*field, Util::FormatNumber(d.energy) + " / " + Util::FormatNumber(d.energymax));
  }
  // Every page draw comes through here, so the test keeps a redraw from starting a second timer.
  if (!lifeupdatetimer_.Active() && rt::Loop::HasCurrent())
    lifeupdatetimer_ = rt::Loop::Current().Every(COUNTDOWN_MS, rt::Bind(this, &Energy::UpdateNextLifeTime));
  UpdateNextLifeTime();
}

void Energy::UpdateNextLifeTime() {
  const syscode::MyData& d = Sys::mydata;
  const int64_t now = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : d.time;
  // energynextupdate counts from the moment d.time. With 90 s given then and 30.4 s passed since,
  // elapsed rounds to 30 and 60 s remain; without a loop, elapsed is 0.
  const double elapsed = std::round(static_cast<double>(now - d.time) / 1000.0);
  const double remaining = d.energynextupdate - elapsed;
  auto gauge = std::dynamic_pointer_cast<rt::Container>(
      PartOf(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()), "ENERGY_DATA", "ENERGY"));
  auto field = gauge ? uibase::LabelField(gauge->ChildByName("TIME")) : nullptr;
  if (field) Util::SetText(*field, remaining > 0 ? Util::FormatRemaining(rt::Value(remaining)) : "00:00");
}

void Energy::OnBtnRefill() { syscode::Comm::SendCommand("BUYENERGY", {}, rt::Bind(this, &Energy::OnRefillCallback)); }

// Acts only on a shortage of gold, by offering the bank; redrawing and closing are left to
// OnMyDataChange.
void Energy::OnRefillCallback(int result) {
  if (result != syscode::RESULT_NOT_ENOUGH_GOLD) return;
  if (!syscode::WinClasses::Find("bank.Bank")) return;
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values.Set("funnelid", "Energy");
  syscode::WinMgr::OpenWindow("bank.Bank", properties);
}

void Energy::OnMyDataChange() {
  // Leaves before drawing when the energy is full, as the window has nothing more to offer then.
  if (Sys::mydata.energy >= Sys::mydata.energymax) return Hide();
  DrawPage(page_);
}

void Energy::FreeRefill() {
  // Fills the local record directly, so the village header and the start window are redrawn from
  // here if they exist. page_ keeps its value while FREE is shown.
  Sys::mydata.energy = Sys::mydata.energymax;
  if (syscode::VillageApi* village = syscode::VillageApi::Get()) village->DrawHeader();
  if (syscode::StartWindowApi* window = syscode::StartWindowApi::Get()) window->DrawMyData();
  DrawPage(FREE);
}

}  // namespace energy
