// The waiting hall as the player meets it: the base UI's fixture with the game module's art, the
// French wording of the hall, the shared state of a player on the WAIT screen, and every command
// the hall sends caught instead of going to a server.
#pragma once

#include <string>
#include <vector>

#include "../../syscode/comm/CommandTaker.h"
#include "../../uibase/UiFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/friends/Friends.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/hall/HallHost.h"
#include "velmora/hall/StartWindowMov.h"
#include "velmora/hall/Waithall.h"
#include "velmora/hall/WaitingGameMov.h"

namespace velmora {

class HallFixture : public uibase::UiFixture {
 protected:
  struct Sent {
    std::string command;
    std::string attributes;
    syscode::CommResult onresult;
  };

  HallFixture() {
    library.LoadFile(ModuleFile("velmora"));
    library.LoadFile(ModuleFile("buildings"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("buildings", "assets/gfx/buildings");
    syscode::Modules::SetModuleSwf("buildings", library.CreateRoot("buildings"));
    syscode::Modules::SetModuleData("velmora", "velmora");
    syscode::Modules::SetModuleSwf("velmora", rt::Make<rt::Clip>());
    LoadTexts({"core", "windows", "missions", "hall"});
    HallHost::Current().play_music = [this](const std::string& name) { music.push_back("play " + name); };
    HallHost::Current().stop_music = [this](const std::string& name) { music.push_back("stop " + name); };
    HallHost::Current().play_effect = [](const std::string&) {};
    syscode::Sys::ResetState();
    syscode::Sys::rlresetremaining = 0;
    syscode::Sys::rlresettimeref = 0;
    syscode::Sys::screen = Waithall::SCREEN_WAIT;
    syscode::Sys::tag_tournament = rt::Value::MakeList();
    syscode::Sys::features_enabled = "";
    Waithall::Reset();
    StartWindowMov::friendlist_sent_to_gs = false;
    StartWindowMov::backtothevillage = false;
    StartWindowMov::backtothevillage_connid.clear();
    syscode::Comm::connid.clear();
    Player(10);
  }
  ~HallFixture() override {
    syscode::WinMgr::Reset();
    StartWindowMov::mc.reset();
    WaitingGameMov::mc.reset();
    WaitingGameMov::afteropencallback = nullptr;
    Waithall::Reset();
    HallHost::Reset();
    syscode::Friends::all = rt::Value::MakeList();
    syscode::Sys::ResetState();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }

  /// A player of that level with a full record.
  static void Player(double level) {
    syscode::MyData& d = syscode::Sys::mydata;
    d.id = 42;
    d.name = "Camille";
    d.xplevel = level;
    d.xpactmin = 1000;
    d.xppoints = 1500;
    d.xptonextlevel = 2000;
    d.gold = 3000;
    d.energy = 60;
    d.energymax = 75;
    d.league = 3;
    d.time = syscode::SysHost::Current().NowMs();
    d.uls.assign(21, "1");
    d.freehelps = {"0", "3", "1", "0", "2", "1", "0", "4", "0", "0", "1", "0", "0"};
  }

  /// One message of the WAIT screen as the tag loop hands it on: the state tag empties the
  /// rooms, each room follows, then the room the player is in.
  static void HallMessage(const std::vector<rt::Value>& rooms, int64_t roomsel = 0) {
    Waithall::ResetRooms();
    for (const rt::Value& room : rooms) Waithall::AddFixRoomTag(room);
    Waithall::tagproc_WAITSTATE(rt::Value::MakeRecord({{"ROOMSEL", std::to_string(roomsel)}, {"SEPROOMSEL", "0"}}));
  }
  static rt::Value Room(int64_t id, const std::string& title, int type, const rt::Value& remaining = rt::Value()) {
    rt::Value room =
        rt::Value::MakeRecord({{"ID", std::to_string(id)}, {"TITLE", title}, {"TYPE", std::to_string(type)}});
    if (!remaining.IsAbsent()) room.Set("REMAINING", remaining);
    return room;
  }
  static std::vector<rt::Value> StandInRooms() { return {Room(1, "DEFAULT", 2), Room(2, "LONG", 2)}; }

  /// Opens the hall's window as a message of the WAIT screen does, and lets it finish opening.
  void DrawHall() {
    Waithall::DrawScreen();
    Run(2 * SETTLE_MS);  // one window may close before the next opens
  }

  static std::string LabelText(const std::shared_ptr<rt::DisplayObject>& holder) {
    auto field = uibase::LabelField(holder);
    return field ? field->Text() : "<none>";
  }
  static std::shared_ptr<rt::Clip> Find(const rt::Container& root, const std::string& path) {
    return std::dynamic_pointer_cast<rt::Clip>(root.Find(path));
  }

  std::vector<Sent> sent;
  syscode::CommandTaker commands{[this](const std::string& c, const std::string& a, syscode::CommResult r) {
    sent.push_back({c, a, std::move(r)});
  }};
  std::vector<std::string> music;
};

}  // namespace velmora
