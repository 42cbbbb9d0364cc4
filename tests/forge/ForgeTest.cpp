// The booster workshop over its art: the countdown's split, and the taps that buy, collect and
// upgrade, each checked by the command that reaches the game server.
#include "forge/Forge.h"

#include <gtest/gtest.h>

#include "../syscode/comm/GameCommands.h"
#include "../uibase/UiFixture.h"
#include "support/LoopErrors.h"
#include "syscode/link/ResultCode.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"

namespace forge {
namespace {

using syscode::Sys;

// The first string is the count of whole days, the second the rest of the last day. Hours appear
// only when there are some: 3540 s gives "59:00", two days and five hours give "2" and "05:00:00".
// A time already past counts as zero.
TEST(ForgeCountdown, DaysStandApartFromTheRestOfTheLastDay) {
  EXPECT_EQ(Forge::SplitRemaining(2 * 86400 + 5 * 3600), (std::pair<std::string, std::string>{"2", "05:00:00"}));
  EXPECT_EQ(Forge::SplitRemaining(59 * 60), (std::pair<std::string, std::string>{"0", "59:00"}));
  EXPECT_EQ(Forge::SplitRemaining(-3), (std::pair<std::string, std::string>{"0", "00:00"}));
}

// Fixture with one workshop ready for every tap. Commands end up in server.sent, and the tests
// compare that list with what each button should send.
class ForgeTapsTest : public uibase::UiFixture {
 protected:
  ForgeTapsTest() {
    library.LoadFile(ModuleFile("forge"));
    library.LoadFile(ModuleFile("buildings"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("buildings", "assets/gfx/buildings");
    syscode::Modules::SetModuleSwf("buildings", library.CreateRoot("buildings"));
    syscode::Modules::SetModuleData("forge", "forge");
    syscode::Modules::SetModuleSwf("forge", library.CreateRoot("forge"));
    LoadTexts({"windows", "village"});
    // The first workshop: three offers of 5, 12 and 30 pieces, a cycle that has ended, and a
    // further level to buy.
    Sys::gameparams.marketdata = {{"5", "40", "12", "90", "30", "200"}};
    // Taken from the class's own constant, so the upgrade stays on offer if that level changes.
    Sys::mydata.xplevel = Forge::UPGRADE_LEVEL;
    Sys::mydata.time = loop.NowMs();
    Sys::mydata.freehelps = {"0", "3"};
    syscode::HelpForge first;
    first.id = 1;
    first.level = 1;
    first.prodcount = 4;
    first.prodtime = 6;
    first.nextlevel = 2;
    first.nextlevelpc = 5;
    first.nextlevelpt = 6;
    first.upgradeprice = 500;
    // The list is indexed by workshop id: an empty entry fills place 0, and the workshop with id 1
    // stands at place 1.
    Sys::mydata.helpforges = {syscode::HelpForge{}, first};
    Run(100);
  }
  ~ForgeTapsTest() override {
    if (Forge::mc) syscode::WinMgr::CloseWindow(Forge::mc.get());
    Run(1000);
    Sys::mydata = syscode::MyData{};
    Sys::gameparams = syscode::GameParams{};
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  std::shared_ptr<Forge> Open() {
    syscode::WinMgr::OpenWindow(Forge::SYMBOL, std::make_shared<syscode::WinProperties>());
    Run(1000);
    return Forge::mc;
  }
  // The path walks nested children by dots. An ASSERT here leaves only this helper, not the test
  // that called it. Comparing the count before and after catches a tap that sends nothing as well
  // as one that sends twice.
  void Tap(const Forge& w, const std::string& path) {
    auto target = w.Find(path);
    ASSERT_TRUE(target && target->Visible()) << path;
    const size_t before = server.sent.size();
    TapObject(*target);
    Run(200);
    EXPECT_EQ(server.sent.size(), before + 1) << path << " sends one command";
  }

  // Built before the constructor's body and destroyed after the destructor's, so it is there to
  // answer while the window is set up and closed.
  syscode::GameCommands server{http, loop};
};

TEST_F(ForgeTapsTest, EachButtonSendsItsCommandForTheWorkshopShown) {
  ASSERT_TRUE(syscode::GameCommands::LoggedIn());
  auto w = Open();
  ASSERT_TRUE(w);
  Tap(*w, "BTNBUY2");
  Tap(*w, "BOOSTER.BTNCOLLECT");
  Tap(*w, "UPGRADEPANEL.PANEL.BTNUPGRADE");
  // Offers are pairs of amount and price, and INDEX counts from 1: button 2 takes the second pair,
  // 12 pieces for 90. The list also fixes the order of the commands.
  EXPECT_EQ(server.sent, (std::vector<std::string>{R"(BUYHELP HELP="SELHALF" INDEX="2" PRICE="90" AMOUNT="12")",
                                                   R"(COLLECTHELP HELP="SELHALF")", R"(UPGRADEFORGE HELP="SELHALF")"}));
}

TEST_F(ForgeTapsTest, APurchaseRefusedForWantOfGoldAsksForTheBank) {
  // The bank's module is not there: asking for its window shows as the failed load.
  const testsupport::ExpectLoopErrors expected;
  // Set before the tap, since it is the answer the purchase will get.
  server.result = syscode::RESULT_NOT_ENOUGH_GOLD;
  auto w = Open();
  Tap(*w, "BTNBUY1");
  Run(1000);
  // Still one command after another second: the refused purchase is not sent again.
  ASSERT_EQ(server.sent.size(), 1u);
  ASSERT_EQ(expected.Seen().size(), 1u);
  EXPECT_NE(expected.Seen()[0].find("bank.Bank"), std::string::npos) << expected.Seen()[0];
}

}  // namespace
}  // namespace forge
