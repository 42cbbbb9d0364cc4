// The skin modules as the start-up loads them: with the skin setting "default" the module table
// names the skin's five files (the map skin after the map), the modules load from the build's
// files, and text fields take the colours their roots set; with no skin setting there are no
// skin modules and the fields keep their own colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "../syscode/windows/WinFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/modules/SkinRoot.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

constexpr const char* SKIN_MODULES[] = {"skin_map", "skin_village", "skin_velmora", "skin_general_ui",
                                        "skin_notifications"};
constexpr uint32_t LAYOUT_COLOUR = 0x123456;

class SkinModulesTest : public WinFixture {
 protected:
  SkinModulesTest() {
    // The application's files of the build, where the module table points.
    std::filesystem::copy(std::string(VELMORA_CLIENT_DIR) + "/assets", app_root / "assets",
                          std::filesystem::copy_options::recursive);
    // A skin's file is named after the skin and the map; the module is the name it declares, as
    // the game's class space reads it.
    WebHost::Current().read_module = [this](rt::ByteView bytes, const std::string& source) {
      const std::string name = library.LoadDeclared(std::span<const uint8_t>(bytes.data(), bytes.size()), source);
      return std::static_pointer_cast<rt::Container>(library.CreateRoot(name));
    };
    DisplayUtilHost& display = DisplayUtilHost::Current();
    display.module_root = [](const std::string& module) -> std::shared_ptr<rt::Container> {
      return Modules::Loaded(module) ? Modules::GetModuleMC(module) : nullptr;
    };
    display.skin_variable = &SkinRoot::ModuleVariable;
    rt::TextFormat format = field.DefaultFormat();
    format.color = LAYOUT_COLOUR;
    field.SetDefaultFormat(format);
  }
  ~SkinModulesTest() override { DisplayUtilHost::Reset(); }

  void StartWith(const char* skin, const char* map = "FR") {
    Config::skin = skin;
    Config::settings = rt::Value::MakeRecord({{"DEFAULTMAP", map}});
    Modules::Init();
  }
  void LoadSkins() {
    for (const char* module : SKIN_MODULES) {
      bool done = false;
      Modules::LoadModule(module, [&] { done = true; });
      ASSERT_TRUE(loop.RunUntil([&] { return done; }, 5000)) << module << ": " << (errors.empty() ? "" : errors.back());
    }
  }
  uint32_t Colour(const char* variable, const char* module) {
    Util::SwapTextcolor(field, variable, module);
    return field.DefaultFormat().color;
  }

  rt::TextField field;
};

TEST_F(SkinModulesTest, TheSkinDefaultColoursTheTextsThatAskForIt) {
  StartWith("default");
  EXPECT_EQ(Modules::moduledata["skin_village"].url, "app:/assets/gfx/skin_village_default.vmod");
  EXPECT_EQ(Modules::moduledata["skin_map"].url, "app:/assets/gfx/maps/skin_map_fr_default.vmod");
  for (const char* module : SKIN_MODULES) EXPECT_EQ(Modules::moduledata[module].requiredby, "general") << module;
  LoadSkins();
  ASSERT_FALSE(HasFatalFailure());
  struct Case {
    const char* module;
    const char* variable;
    uint32_t colour;
  };
  for (const Case& c :
       {Case{"skin_village", "headerFontcolorLvls", 0xFFFFFF}, Case{"skin_village", "headerXpPoints", 0x715742},
        Case{"skin_village", "headerFontcolor1", 0x886830},
        Case{"skin_velmora", "mcqWinHelpButtonCaptionColorForGold", 0xC10000},
        Case{"skin_velmora", "mcqWinHelpButtonCaptionColorUsed", 0x070707},
        Case{"skin_velmora", "TelescopeCaptionColor", 0x4F280F},
        Case{"skin_general_ui", "startWinHeaderFontcolor1", 0x8A6931},
        Case{"skin_notifications", "notifFontcolor1", 0x330000}, Case{"skin_village", "mcqWinQuestionColor", 0},
        Case{"skin_map", "headerXpPoints", 0}})
    EXPECT_EQ(Colour(c.variable, c.module), c.colour) << c.module << " " << c.variable;
  auto* velmora = dynamic_cast<SkinRoot*>(Modules::GetModuleMC("skin_velmora").get());
  ASSERT_NE(velmora, nullptr) << "the module's root is the skin's root";
  EXPECT_EQ(velmora->Variables().size(), 23u);
  EXPECT_TRUE(dynamic_cast<SkinRoot*>(Modules::GetModuleMC("skin_map").get())->Variables().empty());
}

TEST_F(SkinModulesTest, EveryMapOfTheTableHasItsMapSkin) {
  for (const char* map : {"HU", "TR", "CZ", "ES", "AR", "PL",  "BR",   "RU", "DE", "RO",
                          "BG", "SI", "US", "FR", "RS", "IND", "SPRT", "GC", "WD", "unknown"}) {
    StartWith("default", map);
    const std::string url = Modules::moduledata["skin_map"].url;
    EXPECT_TRUE(std::filesystem::exists(app_root / url.substr(std::string("app:/").size()))) << map << ": " << url;
  }
}

TEST_F(SkinModulesTest, WithoutASkinTheFieldsKeepTheirColours) {
  // No setting, and one naming a skin that the client does not ship (a path, even): no skin.
  for (const char* skin : {"none", "winter", "../../etc"}) {
    Modules::Reset();
    StartWith(skin);
    EXPECT_EQ(Config::skin, "none") << skin;
    for (const char* module : SKIN_MODULES) EXPECT_FALSE(Modules::moduledata.contains(module)) << skin << " " << module;
    EXPECT_EQ(Colour("headerFontcolorLvls", "skin_village"), LAYOUT_COLOUR) << skin;
    EXPECT_EQ(Colour("headerXpPoints", "skin_village"), LAYOUT_COLOUR) << skin;
  }
}

}  // namespace
}  // namespace syscode
