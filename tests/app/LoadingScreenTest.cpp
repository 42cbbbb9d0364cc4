/*
 * Boots an entry clip on a virtual clock and reads back what the loading screen shows: bar icons,
 * fill, logos and error text. A test hands a boot record and page parameters to the fixture, which
 * runs the loop until the entry has its first child and returns that child as the screen. The page
 * parameter "syscode" names a core module that fails to load, so the screen stays at its first
 * step or ends with an error. One test gives a wrong base address instead, and then no screen
 * comes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/BootLoader.h"
#include "app/EntryClip.h"
#include "app/Loader11.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/util/Util.h"

namespace app {
namespace {

/// The loading screen of the build's own module file, on a stage, with nothing behind it: the
/// core module it asks for lies at an address that the test chooses.
class LoadingScreenTest : public ::testing::Test {
 protected:
  LoadingScreenTest() {
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Util::SetDebugConsole([this](const std::string& line) { log.push_back(line); });
  }
  // This body runs before the members are destroyed, so the static hooks let go of the log,
  // library and loader while these still exist.
  ~LoadingScreenTest() override {
    syscode::Util::SetDebugConsole({});
    syscode::ClassSpace::Install(nullptr, nullptr);
  }

  /// Boots an entry with these page parameters and boot record; runs until the loading screen
  /// has started.
  std::shared_ptr<Loader11> Boot(rt::Value boot, rt::Value page = rt::Value::MakeRecord()) {
    entry = rt::Make<EntryClip>(std::move(page));
    stage->AddChild(entry);
    boot_.StartBoot(entry, std::move(boot));
    // The limit also ends the wait when no screen comes, so the count is tested again below. The
    // result is null both without a child and with a child of another type.
    loop.RunUntil([&] { return entry->NumChildren() > 0; }, 10000);
    return entry->NumChildren() > 0 ? std::dynamic_pointer_cast<Loader11>(entry->ChildAt(0)) : nullptr;
  }
  static rt::Value AppBoot(const std::string& site = "fr") {
    return rt::Value::MakeRecord({{"mobile", true}, {"siteid", site}, {"appbaseurl", "app:/client/"}});
  }
  // Bars count from 1, as the clip names do: n = 3 is LOADER3.
  static std::shared_ptr<rt::Clip> Bar(Loader11& screen, int n) {
    return screen.Child<rt::Container>("LOADERS")->Child<rt::Clip>("LOADER" + std::to_string(n));
  }
  static std::string Icon(Loader11& screen, int n) { return Bar(screen, n)->Child<rt::Clip>("ICON")->CurrentLabel(); }
  // The fill is the horizontal scale of the bar: 0 is empty, 0.25 a quarter, 1 full.
  static double Fill(Loader11& screen, int n) {
    return Bar(screen, n)->Child<rt::Container>("PB")->ChildByName("BAR")->ScaleX();
  }
  // Gives "" while the error clip is hidden, whatever its field holds, so tests can wait for a
  // non-empty result as the sign of failure.
  std::string FatalText(Loader11& screen) {
    auto fatal = screen.Child<rt::Container>("FATALTXT");
    return fatal->Visible() ? fatal->Child<rt::TextField>("FIELD")->Text() : "";
  }
  bool Logged(const std::string& start) const {
    for (const std::string& line : log)
      if (line.starts_with(start)) return true;
    return false;
  }

  // Declaration order is construction order: the loop takes the clock, the HTTP client takes the
  // loop, and the loader takes the folder, the client and the loop. Destruction runs the other
  // way.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  rt::AppFolder app{VELMORA_BUILD_DIR};
  rt::Loader loader{app, http, loop};
  rt::Library library;
  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(1280, 720);
  std::shared_ptr<EntryClip> entry;
  BootLoader boot_;
  std::vector<std::string> log;
};

TEST_F(LoadingScreenTest, StartsWithEachBarOnItsStepAndHalfShown) {
  auto screen = Boot(AppBoot(), rt::Value::MakeRecord({{"syscode", "app:/client/missing"}}));
  ASSERT_TRUE(screen);
  const char* const icons[] = {"SYSCODE", "CLIENTPARAMS", "LANG",    "FONTS",  "UIBASE",
                               "BASEGFX", "VILLAGEMAP",   "VELMORA", "GPUINIT"};
  // The list must cover BAR_COUNT: with nine bars the last index read is 8.
  for (int n = 1; n <= Loader11::BAR_COUNT; ++n) EXPECT_EQ(Icon(*screen, n), icons[n - 1]) << n;
  EXPECT_DOUBLE_EQ(Bar(*screen, 3)->Alpha(), 0.5);
  EXPECT_DOUBLE_EQ(Fill(*screen, 3), 0);
  EXPECT_FALSE(Bar(*screen, 9)->ChildByName("PB")->Visible());
  EXPECT_EQ(screen->GPUINIT, Bar(*screen, 9));
}

TEST_F(LoadingScreenTest, ShowsTheSiteLogoAndThePartnersOnlyWhereTheyBelong) {
  struct Case {
    std::string boot_site, page_site, logo;
    bool partners;
  };
  // The boot record's site wins over the page's, so "fr" with "es" gives "fr". With an empty boot
  // site "es" is used, while "zz" and an empty page site fall back to "xe".
  for (const Case& c : {Case{"fr", "es", "fr", false}, Case{"", "es", "es", true}, Case{"", "zz", "xe", false},
                        Case{"", "", "xe", false}}) {
    SCOPED_TRACE(c.boot_site + "/" + c.page_site);
    auto screen =
        Boot(AppBoot(c.boot_site),
             rt::Value::MakeRecord({{"siteid", c.page_site}, {"prostatid", "7"}, {"syscode", "app:/client/missing"}}));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->Child<rt::Clip>("GAMELOGO")->CurrentLabel(), c.logo);
    EXPECT_EQ(screen->ChildByName("PARTNERSLOGO")->Visible(), c.partners);
    // Run from the application's own files, the maker's logo shows.
    EXPECT_TRUE(screen->ChildByName("ZANTHLOGO")->Visible());
    // The page's "7" counts only where the boot record names no site.
    EXPECT_DOUBLE_EQ(screen->prostatid, c.boot_site.empty() ? 7 : 0);
    // Each case boots a new entry, so the old one leaves the stage first.
    stage->RemoveChild(entry.get());
  }
}

TEST_F(LoadingScreenTest, TakesBarsByPositionSoThatASkippedStepMovesTheRestUp) {
  auto screen = Boot(AppBoot(), rt::Value::MakeRecord({{"syscode", "app:/client/missing"}}));
  ASSERT_TRUE(screen);
  loop.RunUntil([&] { return !FatalText(*screen).empty(); }, 10000);
  // The core's bar has not filled: its file failed. The next step takes the next bar.
  screen->FinishCurrentModule();
  // Bar 2 started out as CLIENTPARAMS. The wording step takes it over, icon included, because no
  // params step came before it.
  screen->PrepareModule("lang");
  EXPECT_EQ(Icon(*screen, 2), "LANG");
  EXPECT_DOUBLE_EQ(Bar(*screen, 2)->Alpha(), 1);
  screen->SetProgress(0.25);
  EXPECT_DOUBLE_EQ(Fill(*screen, 2), 0.25);
  screen->FinishCurrentModule();
  EXPECT_DOUBLE_EQ(Fill(*screen, 2), 1);
  screen->PrepareModule("somethingelse");
  EXPECT_EQ(Icon(*screen, 3), "GENERAL");
  // Two steps were finished; the third is only prepared and does not count yet.
  EXPECT_EQ(screen->loadedmodules, 2);
}

TEST_F(LoadingScreenTest, AFailedCoreShowsItsAddressAsItWasUsed) {
  auto screen = Boot(AppBoot(), rt::Value::MakeRecord({{"syscode", "app:/client/missing"}}));
  ASSERT_TRUE(screen);
  loop.RunUntil([&] { return !FatalText(*screen).empty(); }, 10000);
  EXPECT_EQ(FatalText(*screen), "IO Error Loading app:/client/missing");
  EXPECT_TRUE(Logged("Loader11 FATAL ERROR: IO Error Loading app:/client/missing"));

  // An address outside the application's folder gives another error text than a file that is not
  // there.
  auto refused = Boot(AppBoot(), rt::Value::MakeRecord({{"syscode", "/etc/passwd"}}));
  ASSERT_TRUE(refused);
  loop.RunUntil([&] { return !FatalText(*refused).empty(); }, 10000);
  EXPECT_EQ(FatalText(*refused), "Security Error Loading /etc/passwd");
}

TEST_F(LoadingScreenTest, AMissingLoadingScreenLeavesOnlyTheLogLine) {
  rt::Value boot = AppBoot();
  boot.Set("appbaseurl", "app:/nowhere/");
  EXPECT_FALSE(Boot(boot));
  EXPECT_TRUE(Logged("BootLoader: IO Error Loading the Loader!"));
}

}  // namespace
}  // namespace app
