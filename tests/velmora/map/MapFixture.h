// The match map on the virtual clock: the base UI, the castles, the soldiers, the game module's
// map pieces and both match maps from the build's module files, the display mirroring over the
// stage, and a match model that each test fills in.
#pragma once

#include <map>
#include <string>

#include "../../uibase/widgets/WidgetFixture.h"
#include "runtime/display/Container.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/sequencer/SqControl.h"
#include "uibase/army/CastleMov.h"
#include "uibase/army/SoldierMov.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"

namespace velmora {

class MapFixture : public uibase::WidgetFixture {
 protected:
  MapFixture() {
    for (const char* module : {"castles", "soldiers", "velmora", "map_fr", "map_wd"})
      library.LoadFile(ModuleFile(module));
    syscode::DisplayUtilHost::Current().module_root = [this](const std::string& module) {
      return std::static_pointer_cast<rt::Container>(library.CreateRoot(module));
    };
    ResetMatch();
    Map::ResetForTests();
    syscode::Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
    MatchParts::Current().screen = &screen;
  }
  ~MapFixture() override {
    screen.parts.clear();
    if (Map::mc) rt::Tween::KillTweensOf(Map::mc.get(), rt::Tween::Scope::Subtree);
    Map::ResetForTests();
    syscode::Sys::gsqc = nullptr;
    ResetMatch();
    MatchParts::Reset();
  }

  /// The clips of the game screen that a test lays out for the map, by name; no screen of its own.
  struct TestScreen final : ScreenPart {
    rt::Container* Screen() override { return nullptr; }
    rt::DisplayObject* Part(const char* name) override {
      const auto it = parts.find(name);
      return it == parts.end() ? nullptr : it->second;
    }
    std::map<std::string, rt::DisplayObject*> parts;
  } screen;

  static void ResetMatch() {
    Game::players = {};
    Game::areas = std::vector<MatchArea>(Game::MAX_AREAS + 1);
    Game::state = Game::gameround = Game::nextplayer = Game::iam = 0;
    Game::areanum = Game::MAX_AREAS;
    Game::availableareasmask = 0;
    Game::warrounds = 4;
    Game::rules = 0;
    Game::roomtype = "?";
    Game::room = 0;
    Game::boxscale = 1;
    syscode::Sys::mydata.shieldmission = 0xFFFFFF;
  }

  /// Sets the map of `id` ("FR" or "WD") up on a screen of the given size, as the game does
  /// when its module is shown; the map layer lies on the test's window layer.
  void SetUp(const std::string& id, int width = WIDTH, int height = HEIGHT) {
    stage->Resize(width, height);
    Map::Init();
    layer->AddChild(Map::mc);
    Map::mapid = id;
    Map::loaded = true;
    Map::InitLoadedMap(std::static_pointer_cast<rt::Container>(library.CreateRoot("map_" + Lower(id))));
    ShowPictures();
  }
  /// Turns the loop until the map's pictures, painted on a worker, show.
  void ShowPictures() {
    ASSERT_TRUE(loop.RunUntil([] { return !Map::picturespending; }, 1000));
  }
  static std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }

  static void Own(int area, int owner, int value = 200, bool base = false, int towers = 0) {
    MatchArea& a = Game::areas[size_t(area)];
    a.number = area;
    a.owner = owner;
    a.value = value;
    a.base = base;
    a.towers = towers;
  }
  static uint32_t Mask(std::initializer_list<int> areas) {
    uint32_t mask = 0;
    for (int n : areas) mask |= 1U << (n - 1);
    return mask;
  }

  static std::shared_ptr<rt::Clip> Part(const rt::Container& marker, const char* name) {
    return marker.Child<rt::Clip>(name);
  }
  static std::shared_ptr<rt::Clip> SoldierPart(const rt::Container& marker, const char* name) {
    const auto soldier = marker.Child<rt::Container>("SOLDIER");
    return soldier ? soldier->Child<rt::Clip>(name) : nullptr;
  }
  static bool Shows(const rt::Container& marker, const char* name) {
    const auto part = Part(marker, name);
    return part && part->Visible();
  }
  static int Frame(const rt::Container& marker, const char* name) {
    const auto part = Part(marker, name);
    return part ? part->CurrentFrame() : 0;
  }
};

}  // namespace velmora
