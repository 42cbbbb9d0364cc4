// Pictures to look at: the mission list with every kind of row over a window frame, the badge
// statues at every rank, and the pictures of the rows. The contact-sheet script runs these
// with VELMORA_SHEETS_DIR naming where the pictures go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "MissionFixture.h"
#include "runtime/display/BitmapData.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace uibase {
namespace {

// The tests place real symbols on the fixture's layer, then Save draws that layer into a PNG. They
// are mainly for the eye: what they check by themselves is that each picture encoded to some bytes
// and, for the mission list, how many rows it holds. Every Save draws the whole layer, so a second
// one in the same test shows all that was placed before.
class MissionPicturesTest : public MissionFixture {
 protected:
  /// Writes the layer to the sheets folder when one is named, else to the build's screens.
  void Save(const std::string& name, int width, int height, uint32_t background) {
    // An unset variable and one set to nothing are treated alike, and both fall back to the
    // build's folder.
    const char* sheets = std::getenv("VELMORA_SHEETS_DIR");
    const std::string folder = sheets && *sheets ? sheets : VELMORA_SCREENS_DIR;
    std::filesystem::create_directories(folder);
    rt::BitmapData picture(width, height, false, background);
    picture.Draw(*layer, rt::Matrix::Scaling(1, 1));
    const std::vector<uint8_t> png = picture.EncodePng();
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    // Binary mode keeps the PNG bytes from being changed as line ends on platforms that do so.
    std::ofstream(folder + "/" + name + ".png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_FALSE(png.empty());
  }
  void Label(const std::string& text, double x, double y) {
    const auto label = Place<rt::Clip>("uibase.MissionBarText", x, y);
    // The text goes to the field inside the symbol's FIELD child; a symbol without one stays as
    // its art is.
    if (const auto field = LabelField(label->ChildByName("FIELD"))) field->SetText(text);
  }
};

TEST_F(MissionPicturesTest, EveryKindOfRowOverAWindow) {
  LoadWording(R"({"badge_task_ext": "Joue tes 10 premières parties",
                  "badge_task_xpt": "Gagne de l’expérience cette semaine",
                  "badge_task_twd": "Conquiers des régions cette semaine",
                  "badge_task_xpm": "Gagne un maximum d’expérience en une partie",
                  "badge_task_cw1": "Enchaîne les victoires",
                  "badge_task_cw2": "Enchaîne les parties sans défaite",
                  "shield_mission_desc": "Protège toutes les régions de la carte avec ton clan",
                  "tmission_airborne_task_1": "Utilise le booster du magicien en partie"})");
  auto& me = syscode::Sys::mydata;
  me.tutorialmission = "TUTORIALMISSION:AIRBORNE,RUNNING;AIRBORNE=1";
  // Five bits are set, which the shield row counts as five finished areas.
  me.shieldmission = 0x1F;
  // The EXT row lasts until ten games are played, so a count of 7 keeps it in the list.
  me.gamecount = 7;
  me.xpt = 12500;
  me.twd = 60;
  me.xpm = 2400;
  me.cw1 = 3;
  me.cw2 = 45;
  syscode::Modules::SetModuleData("velmora", "assets/modules/velmora");
  syscode::Modules::SetModuleSwf("velmora", rt::Make<rt::Clip>());
  syscode::MatchApi::Provide(&match);
  // Two days, five hours and one minute make 190860 seconds. With the reference taken from the
  // loop's clock just below, none of them has passed yet.
  syscode::Sys::rlresetremaining = 2 * 86400 + 5 * 3600 + 60;
  syscode::Sys::rlresettimeref = loop.NowMs();
  const auto frame = Place<rt::Clip>("uibase.WindowFrame", 80, 60);
  frame->SetWidth(640);
  frame->SetHeight(380);
  const auto list = Place<MissionList>("uibase.MissionList", 128, 100);
  list->Start();
  Frames(2);
  // One tutorial mission, one shield mission and the six badges make the eight rows.
  EXPECT_EQ(list->Rows().size(), 8U);
  Save("missions", 800, 480, 0xff5d3819);
  list->Child<ScrollBarMov>("SBAR")->OnScroll(280);
  Frames(2);
  Save("missions-scrolled", 800, 480, 0xff5d3819);
}

TEST_F(MissionPicturesTest, SheetOfTheStatuesAtEveryRank) {
  const char* badges[] = {"EXT", "XPT", "TWD", "XPM", "CW1", "CW2"};
  for (int row = 0; row < 6; ++row) {
    for (int rank = 0; rank <= 7; ++rank) {
      const auto statue = Building::Create("StatueBadge");
      // The statue stands at level 1 while its graph is fetched and set. Only rank 0 goes back to
      // level 0, after the badge frame is chosen, so its column shows the level-0 look.
      statue->SetLevel(1);
      const auto graph = std::dynamic_pointer_cast<rt::Clip>(statue->BUILDINGGRAPH);
      graph->GotoAndStop(badges[row]);
      graph->Child<rt::Clip>("LEVEL")->GotoAndStop(std::max(rank, 1));
      if (rank == 0) statue->SetLevel(0);
      // The last statue, rank 7 in row 5, stands at 120 + 630 = 750 and 140 + 625 = 765, inside
      // the sheet of 840 by 800.
      statue->SetPosition(120 + rank * 90, 140 + row * 125);
      layer->AddChild(statue);
    }
    Label(badges[row], -70, 100 + row * 125);
  }
  for (int rank = 0; rank <= 7; ++rank) Label(rank == 0 ? "l0" : "rang " + std::to_string(rank), 20 + rank * 90, 8);
  Save("sheet-statues", 840, 800, 0xff9ccd5e);
}

TEST_F(MissionPicturesTest, SheetOfTheRowsPictures) {
  const char* icons[] = {"SELHALF", "SELANSW", "TIPAVER", "TIPRANG", "AIRBORNE", "SUBJECT", "FORTRESS", "CLAN"};
  for (int i = 0; i < 8; ++i) {
    const auto icon = Place<rt::Clip>("uibase.MissionIcon", 20 + i * 80, 20);
    icon->GotoAndStop(icons[i]);
  }
  for (int i = 0; i < 2; ++i)
    Place<rt::Clip>("uibase.MissionChest", 20 + i * 80, 110)->GotoAndStop(i == 0 ? "L1" : "L2");
  const char* units[] = {"SUN", "TIME", "MINUTE", "SECOND"};
  for (int i = 0; i < 4; ++i) {
    const auto unit = Place<rt::Clip>("uibase.TimerUnit", 200 + i * 44, 126);
    unit->GotoAndStop(units[i]);
    unit->SetScale(1.5);
  }
  auto big = Place<VuzoWeeklyTimer>("uibase.VuzoWeeklyTimer", 400, 104);
  // The name picks the layout that Start draws, so it has to be set before Start.
  big->SetName("VUZO_DAILY_RESET_BIG");
  big->rlresetremaining = 3 * 86400 + 5 * 3600 + 7 * 60 + 9;
  big->Start();
  auto small = Place<VuzoWeeklyTimer>("uibase.VuzoWeeklyTimerSmall", 200, 180);
  small->SetName("TIMER_SMALL");
  small->rlresetremaining = 5 * 3600 + 42 * 60;
  small->Start();
  Save("sheet-mission-icons", 700, 230, 0xfff3e6c4);
  // Destroy takes a timer off the layer and stops its countdown, so the picture has to be saved
  // before.
  big->Destroy();
  small->Destroy();
}

}  // namespace
}  // namespace uibase
