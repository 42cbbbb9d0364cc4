// The village header: the player's avatar, name, level and experience, energy with its
// countdown, and gold, with the buttons to the energy window, the shop and the profile.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "villagemap/VillageMap.h"

namespace villagemap {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr const char* DEV_SERVER = "v11";
constexpr double SETTINGS_FROM_RIGHT = 60;
constexpr double EDIT_MARGIN = 5;
constexpr double XP_BAR_DELAY = 2;
constexpr double ENERGY_BAR_DELAY = 1;
constexpr double BAR_SECONDS = 1;
constexpr double EMPTY_BAR = 0.01;

std::shared_ptr<rt::TextField> Field(const std::shared_ptr<rt::DisplayObject>& label) {
  return uibase::LabelField(label);
}

void Write(const std::shared_ptr<rt::DisplayObject>& label, const std::string& text) {
  // The countdown is written every second, most often with what it already shows (nothing, while
  // the energy is full): the same text is not laid out and drawn again.
  auto field = Field(label);
  if (field && field->Text() != text) Util::SetText(*field, text);
}

uibase::Button* AsButton(const std::shared_ptr<rt::DisplayObject>& object) {
  return dynamic_cast<uibase::Button*>(object.get());
}

}  // namespace

void VillageMap::HeaderInit() {
  if (!header_) return;
  for (const char* name : {"BTNPLUSGOLD", "BTNPLUSENERGY", "BTNSETTINGS"}) {
    if (auto* button = AsButton(header_->ChildByName(name)))
      button->AddEventClick(rt::Bind(this, [this, name](syscode::TouchEvent&) { HeaderButtonClick(name); }));
  }
  if (auto* plus = dynamic_cast<uibase::VuzoButton*>(header_->ChildByName("BTNPLUSGOLD").get())) plus->SetIcon("PLUS");
  if (auto* plus = dynamic_cast<uibase::VuzoButton*>(header_->ChildByName("BTNPLUSENERGY").get()))
    plus->SetIcon("PLUS");
  if (auto* cog = dynamic_cast<uibase::VuzoButton*>(header_->ChildByName("BTNSETTINGS").get()))
    cog->SetIcon("SETTINGS");
  auto profile = Child(header_, "USERPROFILE");
  for (const auto& area : {header_->ChildByName("GOLDTRANSPARENT"), header_->ChildByName("ENERGYTRANSPARENT"),
                           profile ? profile->ChildByName("FLAG") : nullptr, header_->ChildByName("USERTRANSPARENT")}) {
    if (!area) continue;
    const std::string name = area->Name();
    Imitation::AddEventClick(*area, rt::Bind(this, [this, name](syscode::TouchEvent&) { HeaderButtonClick(name); }));
  }
  if (auto bg = header_->ChildByName("BG")) Imitation::AddButtonStop(*bg);
  Write(Child(header_, "ENERGY") ? Child(header_, "ENERGY")->ChildByName("TIME") : nullptr, "");
  if (!lifeupdatetimer_.Active() && rt::Loop::HasCurrent())
    lifeupdatetimer_ = rt::Loop::Current().Every(COUNTDOWN_MS, rt::Bind(this, &VillageMap::HeaderUpdateNextLifeTime));
  auto editmc = Child(Self(), "GRIDEDITBTNMC");
  if (auto* edit = editmc ? dynamic_cast<uibase::VuzoButton*>(editmc->ChildByName("GRIDEDITBUTTON").get()) : nullptr) {
    edit->SetIcon("EDIT");
    edit->AddEventClick(rt::Bind(this, &VillageMap::SwitchGridMode));
  }
}

void VillageMap::HeaderInitLayout(bool) { HeaderDraw(); }

std::string VillageMap::HeaderLook() const {
  const syscode::MyData& d = Sys::mydata;
  const syscode::ExtUser* own = syscode::Extdata::GetUserData(rt::Value(static_cast<double>(d.id)));
  std::ostringstream look;
  look.precision(17);
  look << appScale << '|' << StageW() << 'x' << StageH() << '|' << d.id << '|' << d.name << '|' << d.country << '|'
       << d.xplevel << '|' << d.xppoints << '|' << d.xpactmin << '|' << d.xptonextlevel << '|'
       << Sys::tag_mydata["XPPACK"].IsNull() << '|' << d.energy << '|' << d.energymax << '|' << d.gold << '|'
       << (own ? own->avatar : std::string()) << '|' << syscode::AvatarFactory::Ready();
  // The avatar's picture is drawn at the resolution the mirroring draws it at, known only once
  // the header is on the screen.
  if (auto profile = Child(header_, "USERPROFILE"))
    if (auto avatar = profile->ChildByName("AVATAR")) look << '|' << Imitation::CalculateBitmapScale(*avatar);
  return look.str();
}

void VillageMap::HeaderDraw() {
  if (!header_) return;
  // Every player record and every change of the game's settings asks for the header, most often
  // with nothing in it changed: its images, the avatar's among them, are then kept.
  std::string look = HeaderLook();
  if (look == headerlook_) return HeaderUpdateNextLifeTime();
  headerlook_ = std::move(look);
  const syscode::MyData& d = Sys::mydata;
  header_->SetScaleX(appScale);
  header_->SetScaleY(appScale);
  const double width = StageW() / appScale;
  if (auto bg = Child(header_, "BG"))
    if (auto base = bg->ChildByName("BASE")) base->SetWidth(width);
  if (auto settings = header_->ChildByName("BTNSETTINGS")) settings->SetX(width - SETTINGS_FROM_RIGHT);
  auto profile = Child(header_, "USERPROFILE");
  if (profile) {
    Write(profile->ChildByName("USERNAMELABEL"), d.name);
    Write(profile->ChildByName("LVLFIELD"), Util::FormatNumber(d.xplevel));
    Write(profile->ChildByName("NEXTLVLFIELD"), Util::FormatNumber(d.xplevel + 1));
    Write(profile->ChildByName("XPPOINTS"), Util::FormatNumber(d.xppoints - d.xpactmin) + " / " +
                                                Util::FormatNumber(d.xptonextlevel - d.xpactmin) + " " +
                                                syscode::Lang::Get("xp"));
    // The player's country flag on the avatar's corner; none before the player has named one.
    if (auto flag = profile->ChildByName("FLAG")) {
      flag->SetVisible(!d.country.empty());
      if (auto* mov = dynamic_cast<uibase::CountryFlagMov*>(flag.get()); mov && !d.country.empty()) mov->Set(d.country);
    }
    if (auto* avatar = dynamic_cast<syscode::AvatarMov*>(profile->ChildByName("AVATAR").get())) {
      avatar->Clear();
      avatar->ShowUID(rt::Value(static_cast<double>(d.id)));
    }
    const double span = d.xptonextlevel - d.xpactmin;
    const double xp = span > 0 ? std::clamp((d.xppoints - d.xpactmin) / span, 0.0, 1.0) : 0.0;
    if (Sys::tag_mydata["XPPACK"].IsNull()) {
      if (auto bar = profile->ChildByName("BAR")) bar->SetScaleX(EMPTY_BAR);
    } else {
      AnimateBar(profile->ChildByName("BAR"), xp, XP_BAR_DELAY);
    }
  }
  if (auto energy = Child(header_, "ENERGY")) {
    Write(energy->ChildByName("LABEL"), Util::FormatNumber(d.energy) + "/" + Util::FormatNumber(d.energymax));
    // Without a maximum there is nothing to fill: the bar stays empty.
    const double fraction = d.energymax > 0 ? std::min(d.energy, d.energymax) / d.energymax : 0.0;
    AnimateBar(energy->ChildByName("BAR"), std::max(fraction, 0.0), ENERGY_BAR_DELAY);
  }
  Write(header_->ChildByName("GOLD"), Util::FormatNumber(d.gold));
  Imitation::FreeBitmapAll(header_.get());
  Imitation::UpdateAll(header_.get());
  // A swipe moves the map under the header at every frame: the header's picture is laid down
  // as it was, rather than its parts drawn again, the longest part of the swipe's frame.
  Imitation::KeepPicture(*header_);
  if (auto editmc = Child(Self(), "GRIDEDITBTNMC")) {
    editmc->SetScaleX(appScale);
    editmc->SetScaleY(appScale);
    editmc->SetX(StageW() - (editmc->Width() + EDIT_MARGIN));
    editmc->SetY(StageH() - (editmc->Height() + EDIT_MARGIN));
    editmc->SetVisible(syscode::Config::serveraddress.find(DEV_SERVER) != std::string::npos);
    Imitation::UpdateAll(editmc.get());
  }
  HeaderUpdateNextLifeTime();
}

void VillageMap::AnimateBar(const std::shared_ptr<rt::DisplayObject>& bar, double fraction, double delay) {
  if (!bar || std::abs(bar->ScaleX() - fraction) < 1e-9) return;
  rt::Tween::KillTweensOf(bar.get());
  bar->SetScaleX(0);
  rt::Tween::To(bar, BAR_SECONDS, {{"scaleX", fraction}}, {.ease = rt::Ease::BounceOut, .delay = delay});
}

void VillageMap::HeaderUpdateNextLifeTime() {
  auto energy = header_ ? Child(header_, "ENERGY") : nullptr;
  if (!energy) return;
  const syscode::MyData& d = Sys::mydata;
  const int64_t now = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : d.time;
  const double elapsed = std::round(static_cast<double>(now - d.time) / 1000.0);
  const double next = d.energynextupdate - elapsed;
  Write(energy->ChildByName("TIME"), next > 0 ? Util::FormatRemaining(rt::Value(next)) : std::string());
  // The countdown's box shows only while there is a countdown.
  if (auto box = Child(header_, "BOX"))
    if (auto pill = box->ChildByName("HBBG3")) pill->SetVisible(next > 0);
}

void VillageMap::HeaderButtonClick(const std::string& name) {
  if (name == "BTNPLUSENERGY" || name == "ENERGYTRANSPARENT") {
    OpenWindow("energy.Energy", rt::Value::MakeRecord({{"page", "BUY"}}));
  } else if (name == "BTNPLUSGOLD" || name == "GOLDTRANSPARENT") {
    OpenWindow("bank.Bank", rt::Value::MakeRecord({{"funnelid", "VillageMap"}}));
  } else if (name == "BTNSETTINGS") {
    OpenWindow("profile2.Profile2", rt::Value::MakeRecord({{"page", 4}}));
  } else if (name == "FLAG" || name == "USERTRANSPARENT") {
    OpenWindow("profile2.Profile2");
  }
}

}  // namespace villagemap
