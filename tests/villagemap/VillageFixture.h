// The village as the player meets it: the window manager's fixture with the base UI's, the
// buildings' and the village's art, the French wording, and a player record to draw.
#pragma once

#include <string>
#include <vector>

#include "../uibase/UiFixture.h"
#include "runtime/display/Clip.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/WidgetText.h"
#include "villagemap/VillageMap.h"

namespace villagemap {

class VillageFixture : public uibase::UiFixture {
 protected:
  VillageFixture() {
    VillageMap::Register();
    VillageMap::Reset();
    library.LoadFile(ModuleFile("buildings"));
    library.LoadFile(ModuleFile("villagemap"));
    syscode::ClassSpace::Install(&library, &loader);
    for (const char* module : {"buildings", VillageMap::MODULE}) {
      syscode::Modules::SetModuleData(module, module);
      syscode::Modules::SetModuleSwf(module, library.CreateRoot(module));
    }
    LoadTexts({"windows", "village", "hall"});
    syscode::Sys::mydata = Player(1);
    syscode::Sys::activemodule = VillageMap::MODULE;
  }
  ~VillageFixture() override {
    VillageMap::HideModule();
    VillageMap::Reset();
    syscode::TutorialApi::Provide(nullptr);
    syscode::Sys::mydata = syscode::MyData{};
    syscode::Sys::tag_mydata = rt::Value();
    syscode::Sys::activemodule.clear();
    syscode::Sys::videoad_available = false;
    syscode::Sys::myclanproperties = nullptr;
    syscode::ClassSpace::Install(nullptr, nullptr);
  }

  /// A player of that level with the stand-in's usual record: full energy, 25 000 gold, every
  /// workshop at level 1 with nothing running, nothing unlocked.
  syscode::MyData Player(int level) {
    syscode::MyData d;
    d.id = 1000002;
    d.name = "Camille";
    d.xplevel = level;
    d.xppoints = 100 * level;
    d.xpactmin = 100 * level;
    d.xptonextlevel = 100 * (level + 1);
    d.energy = 75;
    d.energymax = 75;
    d.gold = 25000;
    d.castlelevel = 1;
    d.taxremaining = 3600;
    d.time = loop.NowMs();
    d.uls.assign(21, "0");
    d.helpforges.resize(13);
    const auto& names = syscode::Sys::HelpFieldNames();
    for (size_t k = 1; k <= 12; ++k) {
      d.helpforges[k].id = static_cast<int>(k);
      d.helpforges[k].name = names[k - 1];
      d.helpforges[k].level = 1;
      d.helpforges[k].prodtime = 2;
    }
    syscode::Sys::tag_mydata = rt::Value::MakeRecord({{"XPPACK", "1"}});
    return d;
  }

  /// Shows the village as the dispatch does once it is loaded.
  std::shared_ptr<VillageMap> Show() {
    VillageMap::loadingfinished = true;
    syscode::WinMgr::ShowBaseHandler(VillageMap::SYMBOL);
    return VillageMap::mc;
  }

  /// Tells the screen that the player record changed.
  void Changed(const syscode::MyData& d) {
    syscode::Sys::mydata = d;
    syscode::Sys::mydata.time = loop.NowMs();
    if (VillageMap::mc) VillageMap::mc->OnMyDataChange();
  }

  using uibase::UiFixture::Text;
  static std::string Text(const std::shared_ptr<rt::DisplayObject>& label) {
    auto field = uibase::LabelField(label);
    return field ? field->Text() : "(none)";
  }
  static std::shared_ptr<rt::DisplayObject> Part(const std::shared_ptr<rt::DisplayObject>& root,
                                                 const std::string& path) {
    std::shared_ptr<rt::DisplayObject> at = root;
    size_t start = 0;
    while (at) {
      const size_t slash = path.find('/', start);
      auto container = std::dynamic_pointer_cast<rt::Container>(at);
      at = container ? container->ChildByName(path.substr(start, slash - start)) : nullptr;
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
    return at;
  }

  /// The tutorials' dispatcher as the village asks it: it notes each action and takes it on.
  struct AskedTutorials final : syscode::TutorialApi {
    bool Check(const std::string& action) override {
      asked.push_back(action);
      return true;
    }
    bool MissionCheck() override { return false; }
    std::vector<std::string> asked;
  };
  /// Loads the tutorials' module with a dispatcher that notes what the village asks of it.
  const std::vector<std::string>& WithTutorials() {
    syscode::Modules::SetModuleSwf("tutorial", rt::Make<rt::Clip>());
    syscode::TutorialApi::Provide(&tutorials);
    return tutorials.asked;
  }
  AskedTutorials tutorials;
};

}  // namespace villagemap
