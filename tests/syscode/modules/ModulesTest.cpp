/*
 * Checks the module table, the batch loading of module files and the overlay shown meanwhile. The
 * fixture writes small module files into a temporary application folder; `Modules` fetches them
 * through the real loader and hands the bytes to a reader callback that builds root clips from a
 * library. `Modules`, `Config`, `Comm` and the two hosts are process-wide state, so the fixture
 * resets them around each test. Rows must be in the table before a batch is started, and the loop
 * must run before its files arrive.
 */
#include "syscode/modules/Modules.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../FakeMirror.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Timeline.h"
#include "runtime/loop/Random.h"
#include "runtime/module/Library.h"
#include "runtime/module/ModuleArchive.h"
#include "runtime/module/ModuleFolder.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/module/SymbolClip.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/LocalNetwork.h"
#include "support/LoopErrors.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/util/Util.h"
#include "syscode/web/WebHost.h"

namespace syscode {
namespace {

// A type of its own, so that a cast can tell a clip made by a registered class from a plain one.
class Marker : public rt::SymbolClip {};

/// A client whose module files lie in its application folder, read into a library.
class ModulesTest : public ::testing::Test {
 protected:
  // Clears state an earlier test in the same process may have left, then points the hosts at this
  // fixture's loader, HTTP client and loop.
  ModulesTest() {
    std::filesystem::create_directories(app_root);
    Config::ResetForTests();
    Config::bootparams = rt::Value::MakeRecord({{"appbaseurl", "app:/"}});
    Modules::Reset();
    Comm::ModuleLoadingPhase = false;
    WebHost::Reset();
    WebHost::Current().loader = &loader;
    WebHost::Current().http = &http;
    // Takes the module's name from the file name, so "assets/gfx/board.vmod" is loaded as "board",
    // and makes the root at once. `read` keeps the order in which files arrived.
    WebHost::Current().read_module = [this](rt::ByteView bytes, const std::string& source) {
      const std::string name = std::filesystem::path(source).stem().string();
      read.push_back(name);
      library.Load(name, std::span<const uint8_t>(bytes.data(), bytes.size()), source);
      return std::static_pointer_cast<rt::Container>(library.CreateRoot(name));
    };
    ModulesHost::Reset();
    ModulesHost::Current().loop = &loop;
    // Collects errors raised in the loop's turns, so that `Load` can stop on them and tests can
    // look at the text.
    loop.SetErrorHandler([this](const std::string& e) { errors.push_back(e); });
    Util::SetDebugConsole([](const std::string&) {});
  }
  // The hosts hold pointers and callbacks into this fixture. They are reset here, while the
  // members still exist, and the folder goes last.
  ~ModulesTest() override {
    Modules::Reset();
    ModulesHost::Reset();
    WebHost::Reset();
    Util::SetDebugConsole({});
    Config::ResetForTests();
    std::filesystem::remove_all(app_root);
  }

  /// Writes a module file at `path` (without extension) whose root clip is a plain clip.
  /// Writes a module file of one symbol, made larger by `padding` bytes that do not pack.
  void WriteModule(const std::string& path, size_t padding = 0) {
    const std::filesystem::path file = app_root / (path + rt::ModuleArchive::EXTENSION);
    std::filesystem::create_directories(file.parent_path());
    std::string noise;
    rt::Random random(3);
    // Random letters pack badly, so the file stays large, and they cannot form the "--" that would
    // end the XML comment early. The fixed seed gives the same file at each run.
    for (size_t i = 0; i < padding; ++i) noise += static_cast<char>('a' + random.NextInt(0, 25));
    rt::ModuleArchive::Write(
        file.string(), {{"a.xml", "<module root=\"Root\"><!-- " + noise + " --><symbol name=\"Root\"/></module>"}});
  }
  /// More than a few reads of the loader.
  static constexpr size_t BOARD_PADDING = 6 * rt::Loader::FILE_CHUNK;
  /// Loads `name` and runs the loop until the batch finishes or fails.
  bool Load(const std::string& name, std::vector<double>* progress = nullptr) {
    bool done = false;
    Modules::LoadModule(
        name, [&] { done = true; },
        [&](double p) {
          if (progress) progress->push_back(p);
        });
    // An error ends the wait as well, so a failed batch returns false without using up the limit.
    // An error left from before would end it at once.
    loop.RunUntil([&] { return done || !errors.empty(); }, 60000);
    return done;
  }
  // Takes a copy, so the caller's list keeps its order. Used where the order of a batch is not
  // part of what is checked.
  static std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  /// Named after the process and the test, since the test cases run side by side.
  std::filesystem::path app_root =
      std::filesystem::temp_directory_path() / ("velmora-modules-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::AppFolder app{app_root};
  rt::Loader loader{app, http, loop};
  rt::Library library;
  std::vector<std::string> read;
  std::vector<std::string> errors;
};

TEST_F(ModulesTest, TheTableFollowsSiteMapSkinAndSeason) {
  Config::siteid = "fr";
  Config::settings = rt::Value::MakeRecord({{"DEFAULTMAP", "FR"}});
  Modules::Init();
  EXPECT_EQ(Modules::moduledata.size(), 57u);
  EXPECT_EQ(Modules::GetModuleUrl("uibase"), "app:/assets/modules/02_uibase.vmod");
  EXPECT_EQ(Modules::GetModuleUrl("characters"), "app:/assets/gfx/characters.vmod");
  EXPECT_EQ(Modules::GetModuleUrl("buildings"), "app:/assets/gfx/buildings.vmod");
  EXPECT_EQ(Modules::GetModuleUrl("nothing"), "");
  Modules::ScheduleRequiredModules("velmora");
  Modules::ScheduleRequiredModules("gameover");  // castles again: it stays with the first
  // Joins the batch by its own name, whereas the two calls above add whatever rows name the given
  // module as needing them.
  Modules::ScheduleLoadModule("soldiers");
  EXPECT_EQ(Sorted(Modules::ScheduledModules()),
            Sorted({"minitournament", "tournament", "wrongquestion", "soldiers", "castles", "map_fr"}));

  struct Case {
    const char* site;
    const char* map;
    const char* skin;
    int season;
    size_t rows;
    const char* velmora_map;
    const char* characters;
    const char* buildings;
    const char* skin_map;
  };
  // Sites "tr" and "xa" get their own characters, and season 1 switches to the winter buildings.
  // An empty or unknown map falls back to "map_wd", and the skin "NONE" counts as none in capitals
  // too. The shipped skin "default" adds five rows, 57 to 62, one of them for the skin's map.
  const Case cases[] = {
      {"tr", "", "none", 1, 57, "map_wd", "characters_tr", "skin_buildings_winter", ""},
      {"xa", "XX", "NONE", 0, 57, "map_wd", "characters_tr", "buildings", ""},
      {"fr", "U", "default", 0, 62, "map_wd", "characters", "buildings",
       "app:/assets/gfx/maps/skin_map_wd_default.vmod"},
      // A skin that the client does not ship is no skin: its files are not there.
      {"fr", "", "xmas", 0, 57, "map_wd", "characters", "buildings", ""},
      {"fr", "SPRT", "none", 0, 57, "map_sprt", "characters", "buildings", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site) + "/" + c.map + "/" + c.skin);
    // The table is built from the settings as they are at `Init`, so each case clears it, sets the
    // configuration and only then builds it again.
    Modules::Reset();
    Config::siteid = c.site;
    Config::skin = c.skin;
    Config::season = c.season;
    Config::settings = rt::Value::MakeRecord({{"DEFAULTMAP", c.map}});
    Modules::Init();
    EXPECT_EQ(Modules::moduledata.size(), c.rows);
    std::vector<std::string> maps;
    // Gathers every map row that "velmora" needs, so a second map left in the table would fail the
    // comparison, not just a wrong one.
    for (const auto& [name, row] : Modules::moduledata)
      if (name.starts_with("map_") && row.requiredby == "velmora") maps.push_back(name);
    EXPECT_EQ(maps, std::vector<std::string>{c.velmora_map});
    EXPECT_EQ(Modules::GetModuleUrl("characters"), std::string("app:/assets/gfx/") + c.characters + ".vmod");
    EXPECT_EQ(Modules::GetModuleUrl("buildings"), std::string("app:/assets/gfx/") + c.buildings + ".vmod");
    EXPECT_EQ(Modules::GetModuleUrl("skin_map"), c.skin_map);
  }
  // Reads the table left by the last case, where the map code "SPRT" has a file named differently
  // from its row.
  EXPECT_EQ(Modules::GetModuleUrl("map_sprt"), "app:/assets/gfx/maps/sport.vmod");
}

TEST_F(ModulesTest, TheNoCacheListGivesSizesAndOnlyRealReferencesReplaceTheAddress) {
  // The bank's entry names another address, so it replaces the module's own. The forge's entry
  // only repeats its path, so the address stays in the application folder and just the size is
  // taken.
  Config::nocache["client/assets/modules/bank.vmod"] = {"https://cdn.local/bank.vmod?v=7", "4000"};
  Config::nocache["client/assets/modules/forge.vmod"] = {"client/assets/modules/forge.vmod", "1234"};
  Modules::Init();
  EXPECT_EQ(Modules::GetModuleUrl("bank"), "https://cdn.local/bank.vmod?v=7");
  EXPECT_EQ(Modules::GetModuleSize("bank"), 4000);
  EXPECT_EQ(Modules::GetModuleUrl("forge"), "app:/assets/modules/forge.vmod");
  EXPECT_EQ(Modules::GetModuleSize("forge"), 1234);
  // Without an entry in the list the size is 0, which means unknown here.
  EXPECT_EQ(Modules::GetModuleSize("energy"), 0);
}

TEST_F(ModulesTest, ABatchLoadsAModuleWithWhatItNeedsAndRegistersThemAtTheEnd) {
  Modules::Init();
  Modules::SetModuleData("game", "assets/modules/game");
  // The third argument lists the modules that need this one, separated by commas; "game" has to be
  // found behind "lobby" too.
  Modules::SetModuleData("board", "assets/gfx/board", "lobby,game");
  Modules::SetModuleData("gamesound", "assets/gfx/gamesound", "game");
  // "gameplus" contains "game", so a plain text search would wrongly pull this row into the batch.
  // Its file is not written either, so loading it would fail.
  Modules::SetModuleData("other", "assets/gfx/other", "gameplus");
  WriteModule("assets/modules/game");
  WriteModule("assets/gfx/board", BOARD_PADDING);
  WriteModule("assets/gfx/gamesound");
  Config::nocache["client/assets/gfx/board.vmod"] = {"client/assets/gfx/board.vmod", std::to_string(3 * 512 * 1024)};
  Modules::Init();  // the rows again, now with the board's size
  Modules::SetModuleData("game", "assets/modules/game");
  Modules::SetModuleData("board", "assets/gfx/board", "lobby,game");
  Modules::SetModuleData("gamesound", "assets/gfx/gamesound", "game");
  Modules::SetModuleData("other", "assets/gfx/other", "gameplus");

  bool phase_during_batch = false;
  bool finished = false;
  std::vector<double> progress;
  Modules::LoadModule(
      "game", [&] { finished = true; },
      [&](double p) {
        progress.push_back(p);
        phase_during_batch = phase_during_batch || Comm::ModuleLoadingPhase;
        // Runs at each progress report, the last included, so the module must still be
        // unregistered even when the bar is full.
        EXPECT_FALSE(Modules::Loaded("game")) << "registration waits for the whole batch";
      });
  EXPECT_TRUE(Modules::ScheduledModules().empty()) << "later schedules go to the next batch";
  // The phase is set before the call returns, with no turn of the loop needed.
  EXPECT_TRUE(Comm::ModuleLoadingPhase);
  loop.RunUntil([&] { return finished; }, 60000);
  ASSERT_TRUE(finished);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(phase_during_batch);
  EXPECT_FALSE(Comm::ModuleLoadingPhase);
  EXPECT_EQ(read.front(), "game") << "the module itself comes first";
  EXPECT_EQ(Sorted(read), Sorted({"game", "board", "gamesound"}));
  EXPECT_FALSE(Modules::Loaded("other")) << "a longer name is no match";
  // The board counts three times an unknown file and arrives in pieces: the bar moves within it.
  EXPECT_GT(progress.size(), 3u);
  EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_NE(Modules::GetModuleMC("board"), nullptr);

  read.clear();
  bool again = false;
  Modules::LoadModule("game", [&] { again = true; });
  // The callback ran inside the call, with no turn of the loop between. Callers must be ready for
  // that.
  EXPECT_TRUE(again) << "a registered module finishes before the call returns";
  EXPECT_TRUE(read.empty());
}

TEST_F(ModulesTest, AFailedBatchRaisesNamesTheModuleAndEndsTheLoadingPhase) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  Modules::Init();
  Modules::SetModuleData("broken", "assets/modules/broken");
  // A name without a row throws in the call itself. "broken" has a row but no file, so its failure
  // comes later, through the loop's error handler.
  EXPECT_THROW(Modules::LoadModule("nosuch", [] {}), std::runtime_error);
  EXPECT_FALSE(Load("broken"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Scheduled module loading error:"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("broken"), std::string::npos) << errors[0];
  EXPECT_FALSE(Comm::ModuleLoadingPhase) << "a failed batch must not keep the loss check off";
  EXPECT_FALSE(Modules::Loaded("broken"));
  // Asking for the root of a module that is not registered throws, unlike `GetModuleUrl`, which
  // answers an unknown name with an empty text.
  EXPECT_THROW(Modules::GetModuleMC("broken"), std::runtime_error);

  bool empty_done = false;
  // No row names this module as needing it, so nothing is scheduled and the batch is empty.
  Modules::ScheduleRequiredModules("nobody-needs-this");
  Modules::LoadScheduledModules([&] { empty_done = true; });
  EXPECT_TRUE(empty_done) << "an empty batch finishes at once";
}

TEST_F(ModulesTest, ClassesAreFoundOnlyOnceTheirModuleIsRegistered) {
  Modules::Init();
  rt::SymbolClasses::Register("velmora.Main", [] { return std::make_shared<Marker>(); });
  // The class is known already, but its module is not registered, so the lookup gives nothing.
  EXPECT_EQ(Modules::GetProcessorClass("velmora"), nullptr);
  Modules::SetModuleSwf("velmora", std::make_shared<rt::Container>());
  EXPECT_NE(Modules::GetProcessorClass("velmora"), nullptr);
  Modules::SetModuleSwf("villagemap", std::make_shared<rt::Container>());
  EXPECT_NE(Modules::GetClass("villagemap", "velmora.Main"), nullptr) << "the module only gates the lookup";
  EXPECT_EQ(Modules::GetClass("villagemap", "villagemap.Nothing"), nullptr);
  // "bank" has neither a registered module nor a class; the null answer must come without an
  // exception.
  EXPECT_EQ(Modules::GetProcessorClass("bank"), nullptr);
  EXPECT_THROW(Modules::SetModuleSwf("bank", nullptr), std::runtime_error);
  // The class registry outlives the fixture, so the entry is taken out by hand or a later test in
  // this process would find it.
  rt::SymbolClasses::Unregister("velmora.Main");
}

TEST_F(ModulesTest, RegisteringANameAgainSetsItsRootUpAgain) {
  // Counts the calls of `Init`, to tell setting up a root again from merely storing it.
  struct Root : rt::SymbolClip {
    int inits = 0;
    void Init() override { ++inits; }
  };
  Modules::Init();
  // Made directly and not through the library, so nothing has called `Init` yet. The count of 0
  // after the first registration therefore shows that registering alone does not set a root up.
  auto root = std::make_shared<Root>();
  Modules::SetModuleSwf("bank", root);
  EXPECT_EQ(root->inits, 0) << "a root is set up as it is made";
  Modules::SetModuleSwf("bank", root);
  // The same name and root a second time bring exactly one `Init`, and the root stays the same
  // object.
  EXPECT_EQ(root->inits, 1);
  EXPECT_EQ(Modules::GetModuleMC("bank"), root);
}

TEST_F(ModulesTest, ARootLetGoOfIsMadeAgainFromItsModuleOnceAndTheModuleStaysRegistered) {
  Modules::Init();
  Modules::SetModuleData("board", "assets/gfx/board");
  WriteModule("assets/gfx/board");
  ASSERT_TRUE(Load("board"));
  // Installed after the load: from here on a missing root can be made again from the library,
  // which already holds the module.
  ClassSpace::Install(&library, &loader);
  // A weak pointer, so the test itself does not keep the root alive. When it expires, the last
  // owner has let go.
  const std::weak_ptr<rt::Container> first = Modules::GetModuleMC("board");
  ASSERT_FALSE(first.expired());
  Modules::LetGoOfModuleMC("board");
  Modules::LetGoOfModuleMC("nosuch");  // not registered: nothing
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(Modules::Loaded("board"));
  const auto again = Modules::GetModuleMC("board");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Modules::GetModuleMC("board"), again) << "made once, then kept";
  // The fixture's reader notes each file it is given, so a single entry proves that the second
  // root came from the module already in memory.
  EXPECT_EQ(read, std::vector<std::string>{"board"}) << "made from the module, not read again";
  // Takes the pointers to this fixture's library and loader back before those members are
  // destroyed.
  ClassSpace::Install(nullptr, nullptr);
}

TEST_F(ModulesTest, AMapsRootIsMadeOnlyWhenFirstAskedFor) {
  // A match map's root, the largest of the game, is made when a match shows it, not as its
  // module loads with the others before the login screen.
  Modules::Init();
  Modules::SetModuleData("game", "assets/modules/game");
  Modules::SetModuleData("map_fr", "assets/gfx/maps/fr", "game");
  WriteModule("assets/modules/game");
  const std::filesystem::path map = app_root / ("assets/gfx/maps/fr" + std::string(rt::ModuleArchive::EXTENSION));
  std::filesystem::create_directories(map.parent_path());
  // The module names itself "map_fr" though its file is "fr.vmod", so the name has to come from
  // inside the file, and the class looked up for its root is "map_fr.Root".
  rt::ModuleArchive::Write(map.string(),
                           {{"a.xml", "<module name=\"map_fr\" root=\"Root\"><symbol name=\"Root\"/></module>"}});
  int made = 0;
  // The factory counts its calls, so the test sees exactly when a root is made, not just whether
  // there is one.
  rt::SymbolClasses::Register("map_fr.Root", [&made] {
    ++made;
    return std::make_shared<Marker>();
  });
  ClassSpace::Install(&library, &loader);
  // Replaces the fixture's reader: the map goes through `ClassSpace::Read`, while the other
  // modules still get their root at once.
  WebHost::Current().read_module = [this](rt::ByteView bytes, const std::string& source) {
    if (std::filesystem::path(source).stem() != "fr") {
      const std::string name = std::filesystem::path(source).stem().string();
      library.Load(name, std::span<const uint8_t>(bytes.data(), bytes.size()), source);
      return std::static_pointer_cast<rt::Container>(library.CreateRoot(name));
    }
    return ClassSpace::Read(bytes, source);
  };
  ASSERT_TRUE(Load("game"));
  // Loaded does not mean that a root exists: the module is registered while the count of roots
  // made is still 0.
  EXPECT_TRUE(Modules::Loaded("map_fr"));
  EXPECT_EQ(made, 0);
  const auto root = Modules::GetModuleMC("map_fr");
  // The cast succeeds only for a clip from the factory above, so the root has its registered class
  // and is not a plain clip.
  EXPECT_NE(std::dynamic_pointer_cast<Marker>(root), nullptr);
  EXPECT_EQ(Modules::GetModuleMC("map_fr"), root);
  // Both requests were served by one root; the second got the object kept from the first.
  EXPECT_EQ(made, 1);
  rt::SymbolClasses::Unregister("map_fr.Root");
  ClassSpace::Install(nullptr, nullptr);
}

TEST_F(ModulesTest, TheWaitOverlayShowsProgressTurnsItsBookAndHidesTheBar) {
  auto layer_ptr = std::make_shared<rt::Container>();
  rt::Container& layer = *layer_ptr;
  int notif_hidden = 0, notif_changed = 0;
  ModulesHost& host = ModulesHost::Current();
  host.overlaymc = [&] { return &layer; };
  FakeMirror mirror;
  // The stage size the overlay is centred on.
  mirror.width = 800;
  mirror.height = 600;
  host.notifications_created = [] { return true; };
  host.notifications_hide = [&] { ++notif_hidden; };
  host.notifications_window_change = [&] { ++notif_changed; };
  std::shared_ptr<rt::Clip> book;
  std::shared_ptr<rt::Container> bar;
  // Builds the overlay by hand with the child names the code looks for: BOOK, and BAR inside
  // PROGRESS. `book` and `bar` are kept outside so the test can watch them after the overlay is
  // hidden.
  host.make_wait = [&] {
    auto wait = std::make_shared<rt::Clip>();
    auto shade = std::make_shared<rt::Shape>();  // drawn from the top-left corner, as the art is
    shade->GetGraphics().BeginFill(0);
    shade->GetGraphics().DrawRect(0, 0, 200, 100);
    wait->AddChild(shade);
    book = std::make_shared<rt::Clip>();
    book->SetName("BOOK");
    auto frames = std::make_shared<rt::Timeline>();
    // An odd number of frames shows what happens when a step of two runs past the end.
    frames->frames.resize(5);
    book->SetTimeline(frames);
    wait->AddChild(book);
    auto progress = std::make_shared<rt::Container>();
    progress->SetName("PROGRESS");
    bar = std::make_shared<rt::Container>();
    bar->SetName("BAR");
    progress->AddChild(bar);
    wait->AddChild(progress);
    return wait;
  };

  Modules::ShowModuleWait("velmora", 0.25);
  ASSERT_NE(Modules::waitmc, nullptr);
  EXPECT_EQ(layer.NumChildren(), 1);
  // The shade gives the overlay its size of 200 by 100, so it stands at (800 - 200) / 2 = 300 and
  // (600 - 100) / 2 = 250.
  EXPECT_DOUBLE_EQ(Modules::waitmc->X(), 300) << "centred on the stage";
  EXPECT_DOUBLE_EQ(Modules::waitmc->Y(), 250);
  EXPECT_DOUBLE_EQ(bar->ScaleX(), 0.25);
  Modules::ShowModuleWait("velmora", 3);
  EXPECT_EQ(layer.NumChildren(), 1) << "showing again only updates the bar";
  // A share of 3 is cut to 1, so the bar cannot grow beyond its full width.
  EXPECT_DOUBLE_EQ(bar->ScaleX(), 1.0);
  Modules::ShowModuleWait();
  // Called without a share, the overlay hides the whole PROGRESS clip, not just the bar in it.
  EXPECT_FALSE(bar->Parent()->Visible());
  // The notifications are hidden at each of the three calls, also when the overlay is already up.
  EXPECT_EQ(notif_hidden, 3);

  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    layer.Dispatch(rt::events::ENTER_FRAME);
    frames.push_back(book->CurrentFrame());
  }
  // Each frame event turns the book by two frames from 1: to 3, then 5. The next step would be 7,
  // past the end, so it starts again at frame 1, not at 2.
  EXPECT_EQ(frames, (std::vector<int>{3, 5, 1, 3}));

  Modules::HideModuleWait();
  EXPECT_EQ(Modules::waitmc, nullptr);
  EXPECT_EQ(layer.NumChildren(), 0);
  EXPECT_EQ(notif_changed, 1);
  layer.Dispatch(rt::events::ENTER_FRAME);
  // The dispatch above still reaches the layer, but the book stays at 3, so the overlay's listener
  // is gone.
  EXPECT_EQ(book->CurrentFrame(), 3) << "the book stops with the overlay";
}

TEST_F(ModulesTest, TheBaseUisWaitArtFillsItsBarAndTurnsItsBook) {
  rt::Library art;
  // Reads the art from its source folder, so a clip renamed there breaks this test and not just
  // the running game.
  art.Add(rt::ModuleFolder::Read(std::string(VELMORA_ART_DIR) + "/uibase"));
  auto layer = std::make_shared<rt::Container>();
  ModulesHost& host = ModulesHost::Current();
  host.overlaymc = [&] { return layer.get(); };
  FakeMirror mirror;
  mirror.width = 1000;
  mirror.height = 600;
  // Makes the real overlay from the art library in place of the hand-built one of the test before.
  host.make_wait = [&] { return art.Create("uibase.LoadWait"); };

  Modules::ShowModuleWait("villagemap", 0.5);
  ASSERT_NE(Modules::waitmc, nullptr);
  auto progress = Modules::waitmc->Child<rt::Container>("PROGRESS");
  auto book = Modules::waitmc->Child<rt::Clip>("BOOK");
  ASSERT_NE(progress, nullptr);
  ASSERT_NE(book, nullptr);
  ASSERT_NE(progress->ChildByName("BAR"), nullptr);
  EXPECT_DOUBLE_EQ(progress->ChildByName("BAR")->ScaleX(), 0.5);
  // Measures just the book and its progress clip, in the layer's coordinates. The whole overlay
  // would include the shade, which is stage-sized and would hide a book that stands off centre.
  const rt::Rect shown = book->GetBounds(layer.get()).Union(progress->GetBounds(layer.get()));
  EXPECT_NEAR(shown.x + shown.width / 2, 500, 0.5) << "the book and its bar are centred on the stage";
  EXPECT_NEAR(shown.y + shown.height / 2, 300, 0.5);
  // The shade is measured in the layer's coordinates too, so any shift or scale of the overlay
  // that holds it is counted in.
  const rt::Rect shade = Modules::waitmc->ChildByName("SHADER")->GetBounds(layer.get());
  EXPECT_NEAR(shade.x, 0, 0.5) << "the shade covers the whole stage";
  EXPECT_NEAR(shade.y, 0, 0.5);
  EXPECT_NEAR(shade.width, 1000, 0.5);
  EXPECT_NEAR(shade.height, 600, 0.5);
  // The next check expects frame 3, which a book of two frames would not have.
  ASSERT_GT(book->TotalFrames(), 2);
  layer->Dispatch(rt::events::ENTER_FRAME);
  EXPECT_EQ(book->CurrentFrame(), 3);
  Modules::HideModuleWait();
  EXPECT_EQ(layer->NumChildren(), 0);
}

}  // namespace
}  // namespace syscode
