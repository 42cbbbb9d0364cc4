/*
 * Drives complete starts of the client, successful and failing, and reads the outcome from static
 * state: SysInit for the end of the start-up and the loading screen, Config for the settings,
 * WinMgr for the first window. Launch prepares the boot record and Boot makes the client from it;
 * Start adds the wait for the end. After that call the test has to run the loop for anything timed
 * to happen, and failing starts are followed up to the loop's exit status. The static state
 * outlives a fixture, so the destructor clears it before the next test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "app/Client.h"
#include "app/Loader11.h"
#include "runtime/device/Window.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/config/ProgramOptions.h"
#include "syscode/debug/DebugInfo.h"
#include "syscode/debug/FPSIndicator.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/QuestionHiding.h"
#include "syscode/state/Sys.h"
#include "syscode/sysinit/SysInit.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"

namespace app {
namespace {

/// The whole client on the virtual clock, from the build's own files, with a client params file
/// of the test's own and no server behind it: the start-up runs to the login screen.
class StartUpTest : public ::testing::Test {
 protected:
  // The members are already built when this body runs, but the client is not: it is made later by
  // the test and so sees the changed environment.
  StartUpTest() {
    std::filesystem::create_directories(folder);
    // A device of the test's own: its folders in the test's, and no desktop keyring.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
      std::filesystem::create_directories(folder / variable);
      setenv(variable, (folder / variable).c_str(), 1);
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The GL driver stays loaded for the whole run, so that the leak check at exit still knows
    // whose memory it holds.
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    EXPECT_TRUE(video) << SDL_GetError();
    syscode::Util::SetDebugConsole([](const std::string&) {});
  }
  ~StartUpTest() override {
    // The client goes first, while the static state it works with is still in place. The resets
    // then give the next test a fresh start: if SysInit::finished stayed true, for example, the
    // wait in Start would end at once.
    client.reset();
    syscode::Sys::Shutdown();
    syscode::SysInit::Reset();
    syscode::WinMgr::Reset();
    syscode::Imitation::Reset();
    syscode::DebugInfo::Reset();
    syscode::FPSIndicator::Hide();
    syscode::CommCrypt::Forget();
    syscode::QuestionHiding::Forget();
    syscode::Util::SetDebugConsole({});
    std::filesystem::remove_all(folder);
  }

  /// Starts the client with these settings (a SETTINGS element's attributes), or with no
  /// client params file at all; runs until the start-up has handed over to the login.
  void Start(const std::string& settings, bool withparams = true, rt::Value page = rt::Value::MakeRecord()) {
    Launch(settings, withparams, std::move(page));
    loop.RunUntil([] { return syscode::SysInit::finished; }, 60000);
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_TRUE(syscode::SysInit::finished);
  }
  // Begins a start without waiting for its end, which also suits starts that are meant to fail.
  // The wording is the address of the translation file that the params file names.
  void Launch(const std::string& settings, bool withparams, rt::Value page = rt::Value::MakeRecord(),
              const std::string& wording = "app:/client/dat/lang_fr.json") {
    rt::Value boot = syscode::ProgramOptions::DefaultBootRecord();
    if (withparams) {
      const auto file = folder / "clientparams.xml";
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the client reads it. The settings go in as they are: FPS="30" becomes <SETTINGS
      // FPS="30"/>.
      std::ofstream(file) << "<CONFIG><LANG ID=\"fr\" JSON=\"" << wording << "\"/>"
                          << "<EXTDATA URIBASE=\"https://127.0.0.1:9/\"/><SETTINGS " << settings << "/></CONFIG>";
      boot.Set("clientparams", file.string());
    } else {
      // The default boot record names a params file of its own, so going without one takes an
      // explicit empty value.
      boot.Set("clientparams", "");
    }
    Boot(std::move(boot), std::move(page));
  }
  void Boot(rt::Value boot, rt::Value page = rt::Value::MakeRecord()) {
    client = std::make_unique<Client>(ClientSetup{.loop = loop,
                                                  .window = window,
                                                  .http = http,
                                                  .loader = loader,
                                                  .bootparams = boot,
                                                  .pageparams = std::move(page)});
    client->Start();
  }
  // Null as long as no loading screen is there, so wait conditions test it before they look
  // inside. SysInit keeps the clip after it has left the stage, which lets tests read the bars
  // once the start-up is over.
  std::shared_ptr<Loader11> Screen() const { return std::dynamic_pointer_cast<Loader11>(syscode::SysInit::loadermc); }
  std::shared_ptr<rt::Clip> Bar(int n) const {
    return Screen()->Child<rt::Container>("LOADERS")->Child<rt::Clip>("LOADER" + std::to_string(n));
  }
  // False means that the mark is hidden or that it does not exist.
  bool MarkShown(const char* mark) const {
    auto icon = Screen()->GPUINIT->Child<rt::Container>("ICON");
    return icon && icon->ChildByName(mark) && icon->ChildByName(mark)->Visible();
  }

  // The process id and the test name keep tests that run side by side out of each other's folders.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velmora-startup-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  rt::AppFolder app{VELMORA_BUILD_DIR};
  rt::Loader loader{app, http, loop};
  rt::Window window{loop, {.width = 800, .height = 480, .use_gpu = false, .hidden = true}};
  // Declared last, so it is built on members that already exist and would also be destroyed before
  // them.
  std::unique_ptr<Client> client;
};

TEST_F(StartUpTest, EachStepFillsItsBarAndTheLoginScreenFollows) {
  int policy_asked = 0;
  network.ServeHttp("https://graph.social.velmora.example/crossdomain.xml", [&](const rt::HttpRequest&, auto reply) {
    ++policy_asked;
    rt::HttpResponse answer;
    // A refused policy must not stop the start: the checks below expect the login screen all the
    // same.
    answer.status = 404;
    reply(answer);
  });
  Start("FPS=\"30\"");
  EXPECT_EQ(policy_asked, 1) << "the social network's access policy, asked for once at the start";
  ASSERT_TRUE(Screen());
  EXPECT_EQ(Screen()->loadedmodules, 8) << "the core, the params, the wording, fonts, base UI and three batches";
  EXPECT_EQ(Screen()->Parent(), nullptr) << "the loading screen is gone";
  const char* const icons[] = {"SYSCODE", "CLIENTPARAMS", "LANG",       "FONTS",
                               "UIBASE",  "BASEGFX",      "VILLAGEMAP", "VELMORA"};
  // Bar 9 is left out: it belongs to the GPU step, which is not among the eight counted modules.
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(Bar(n)->Child<rt::Clip>("ICON")->CurrentLabel(), icons[n - 1]) << n;
  ASSERT_TRUE(syscode::WinMgr::basehandler);
  EXPECT_EQ(syscode::WinMgr::basehandler->classname, "uibase.LoginScreen");
}

TEST_F(StartUpTest, TheShippedParamsFileAndItsWordingLeadToTheLoginScreen) {
  // The default record stays unchanged here, so the build's own params file is read and not one
  // written by Launch.
  Boot(syscode::ProgramOptions::DefaultBootRecord());
  loop.RunUntil([] { return syscode::SysInit::finished; }, 60000);
  ASSERT_TRUE(syscode::SysInit::finished) << "the wording was found under the name that the file gives it";
  ASSERT_TRUE(syscode::WinMgr::basehandler);
  EXPECT_EQ(syscode::WinMgr::basehandler->classname, "uibase.LoginScreen");
  // The language id and the name of the wording file are separate values and need not agree: "xe"
  // goes with a file named for "fr".
  EXPECT_EQ(syscode::Config::langid, "xe");
  EXPECT_EQ(syscode::Config::langjson, "app:/client/clientparams_fr.lang");
  EXPECT_EQ(syscode::Config::xsocketport, 0) << "every channel over HTTP";
  EXPECT_EQ(syscode::Config::xsocketaddress, syscode::Config::serveraddress);
  EXPECT_TRUE(syscode::Config::extdatauribase.starts_with("https://")) << syscode::Config::extdatauribase;
  EXPECT_EQ(syscode::Config::settings["DEFAULTMAP"].Text(), "FR");
  EXPECT_EQ(syscode::Config::noanims, "XXX");
  EXPECT_TRUE(syscode::Config::releaseversion);
}

TEST_F(StartUpTest, UsersWhoseCommandAResetDroppedAreAskedForAgain) {
  Start("");
  std::vector<std::string> sent;
  auto& host = syscode::ExtdataHost::Current();
  // The capture copies the old sender before the assignment replaces it, so the wrapper notes the
  // command and then calls the original, not itself.
  host.send_command = [&sent, send = host.send_command](const std::string& command, const rt::XmlAttributes& attributes,
                                                        syscode::ExtdataHost::CommandDone done) {
    sent.push_back(attributes.Text());
    send(command, attributes, std::move(done));
  };
  // Nothing is known of this user yet, so the call returns null and only puts the id on the list.
  // The next GetSheduledData sends it, and the one after finds it pending and sends nothing.
  EXPECT_EQ(syscode::Extdata::GetUserData("41"), nullptr);
  syscode::Extdata::GetSheduledData();
  syscode::Extdata::GetSheduledData();
  ASSERT_EQ(sent.size(), 1u) << "a user being asked for is not asked twice";
  syscode::Comm::Reset();  // as every stop of the link does, dropping the command unanswered
  syscode::Extdata::GetSheduledData();
  // One command before the reset and one after it. Had the id still counted as pending, the list
  // would hold a single entry.
  EXPECT_EQ(sent, (std::vector<std::string>{R"(IDLIST="41")", R"(IDLIST="41")"}));
  // The wrapper refers to the local list "sent", so the host must be reset before the test
  // returns. The fixture's destructor does not reset these two classes.
  syscode::ExtdataHost::Reset();
  syscode::Extdata::Reset();
}

TEST_F(StartUpTest, FromTheStartTheLinkCutsAQuizQuestionOutOfEveryFrameBeforeItIsRead) {
  Start("");
  ASSERT_TRUE(syscode::CommCrypt::SetDefaultKey(std::string(64, 'a')));
  // Both directions use the same key, so the text would come back unchanged if nothing cut it. The
  // element and its attribute stay; only the attribute's value is emptied.
  rt::Bytes body = syscode::CommCrypt::BinaryEncrypt(R"(<DATA><QUESTION QUESTION="Qui a peint la Joconde ?"/></DATA>)");
  EXPECT_EQ(syscode::CommCrypt::BinaryDecrypt(body), R"(<DATA><QUESTION QUESTION=""/></DATA>)");
  EXPECT_FALSE(syscode::QuestionHiding::qtext().empty()) << "the text is kept hidden for the question window";
}

TEST_F(StartUpTest, WithoutAParamsFileTheLaterStepsTakeTheBarsOnePlaceEarlier) {
  // Without the file the wording comes from the site's web server.
  std::ifstream in(std::string(VELMORA_BUILD_DIR) + "/client/dat/lang_fr.json");
  const std::string wording{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The reply carries the same file that Launch names by default, so the later steps get their
  // usual wording. The handler holds its own copy of the text.
  network.ServeHttp("https://fr.velmora.example/dat/lang.json", [wording](const rt::HttpRequest&, auto reply) {
    rt::HttpResponse answer;
    answer.status = 200;
    answer.body = rt::ToBytes(wording);
    reply(answer);
  });
  Start("", false);
  // One less than the eight of a full start, as the params step is missing. LANG moves from bar 3
  // to bar 2 and VELMORA from bar 8 to bar 7, which leaves bar 8 half transparent as at the
  // beginning.
  EXPECT_EQ(Screen()->loadedmodules, 7);
  EXPECT_EQ(Bar(2)->Child<rt::Clip>("ICON")->CurrentLabel(), "LANG");
  EXPECT_EQ(Bar(7)->Child<rt::Clip>("ICON")->CurrentLabel(), "VELMORA");
  EXPECT_DOUBLE_EQ(Bar(8)->Alpha(), 0.5) << "one bar before the last stays unused";
}

TEST_F(StartUpTest, AnUnreadableTranslationFileStopsOnTheLoadingScreenWithItsTextThenCloses) {
  // Launch and not Start, because this start-up never finishes and the check in Start would fail.
  Launch("", true, rt::Value::MakeRecord(), "app:/client/dat/missing.json");
  loop.RunUntil([this] { return Screen() && Screen()->ChildByName("FATALTXT")->Visible(); }, 60000);
  ASSERT_TRUE(Screen());
  auto fatal = syscode::Util::FieldOf(Screen()->ChildByName("FATALTXT"));
  ASSERT_TRUE(fatal);
  EXPECT_EQ(fatal->Text(), syscode::SysInit::LANG_ERROR);
  // The core and the params file were finished; the wording step was begun but does not count.
  EXPECT_EQ(Screen()->loadedmodules, 2) << "no step after the wording";
  // This build closes the application 5 s later, as a failure: the loop ends with a status
  // other than 0.
  const int64_t failed = loop.NowMs();
  // Run has no time limit and returns here because the application closes itself.
  EXPECT_EQ(loop.Run(), syscode::Platform::EXIT_START_FAILED);
  // The loop may stop a little after the text appeared, hence the 100 ms of slack: if it stopped
  // 40 ms late, only 4960 of 5000 ms would be left to measure.
  EXPECT_GE(loop.NowMs() - failed, syscode::Platform::FATAL_ERROR_SHOWN_MS - 100);
  EXPECT_FALSE(syscode::SysInit::finished);
}

// A start that cannot go on shows why, then closes as a failure, where it once stayed on the
// loading screen for good.
TEST_F(StartUpTest, AParamsFileThatCannotBeReadStopsWithItsReasonThenCloses) {
  rt::Value boot = syscode::ProgramOptions::DefaultBootRecord();
  // The name points into the test's own folder, where no such file was written.
  boot.Set("clientparams", (folder / "missing.xml").string());
  client = std::make_unique<Client>(ClientSetup{.loop = loop,
                                                .window = window,
                                                .http = http,
                                                .loader = loader,
                                                .bootparams = boot,
                                                .pageparams = rt::Value::MakeRecord()});
  client->Start();
  loop.RunUntil([this] { return Screen() && Screen()->ChildByName("FATALTXT")->Visible(); }, 60000);
  ASSERT_TRUE(Screen());
  auto fatal = syscode::Util::FieldOf(Screen()->ChildByName("FATALTXT"));
  ASSERT_TRUE(fatal);
  // Only the file name is compared, as the folder's path changes with each process.
  EXPECT_NE(fatal->Text().find("missing.xml"), std::string::npos) << fatal->Text();
  const int64_t failed = loop.NowMs();
  EXPECT_EQ(loop.Run(), syscode::Platform::EXIT_START_FAILED);
  EXPECT_GE(loop.NowMs() - failed, syscode::Platform::FATAL_ERROR_SHOWN_MS - 100);
  EXPECT_FALSE(syscode::SysInit::finished);
}

TEST_F(StartUpTest, AnApplicationFolderWithoutTheLoadingScreenShowsWhyThenCloses) {
  rt::Value boot = syscode::ProgramOptions::DefaultBootRecord();
  boot.Set("clientparams", "");
  // The folder is never created, so the loading screen's file cannot be found. The base address
  // ends in a slash because file names are appended to it.
  boot.Set("appbaseurl", (folder / "nowhere").string() + "/");
  client = std::make_unique<Client>(ClientSetup{.loop = loop,
                                                .window = window,
                                                .http = http,
                                                .loader = loader,
                                                .bootparams = boot,
                                                .pageparams = rt::Value::MakeRecord()});
  client->Start();
  // There is no loading screen to wait for, so the time is taken right after the start and
  // includes the failed load.
  const int64_t started = loop.NowMs();
  EXPECT_EQ(loop.Run(), syscode::Platform::EXIT_START_FAILED);
  EXPECT_GE(loop.NowMs() - started, syscode::Platform::FATAL_ERROR_SHOWN_MS - 100);
  EXPECT_FALSE(Screen());
  // Without a loading screen the reason stands in a text field of the entry clip itself, which is
  // still on the stage after the loop has ended. The shared pointer keeps the clip alive while the
  // plain pointer is used.
  auto info = window.GetStage().ChildByName("vlclient11_android_fr");
  auto* entry = dynamic_cast<rt::Container*>(info.get());
  ASSERT_TRUE(entry);
  auto text = entry->Child<rt::TextField>("BLINFO");
  ASSERT_TRUE(text);
  EXPECT_NE(text->Text().find("nowhere"), std::string::npos) << text->Text();
}

TEST_F(StartUpTest, NoGpuOnThePageEndsWithTheFailureMarkInPlainBitmaps) {
  // Start also checks that the start-up finishes, so going without the GPU is no fatal error: it
  // changes the drawing mode and the mark on the last bar.
  Start("FPS=\"30\"", true, rt::Value::MakeRecord({{"nogpu", "1"}}));
  EXPECT_FALSE(syscode::Imitation::usegpu);
  EXPECT_EQ(syscode::Imitation::driverinfo, "oldschool");
  EXPECT_TRUE(MarkShown("FAILURE"));
  EXPECT_FALSE(MarkShown("SUCCESS"));
}

TEST_F(StartUpTest, ShowFpsThreeShowsTheLineAtOnceAndTheOverlayThreeSecondsLater) {
  Start("SHOWFPS=\"3\"");
  EXPECT_TRUE(syscode::FPSIndicator::mc);
  EXPECT_FALSE(syscode::DebugInfo::mc) << "the login does not wait for the overlay";
  // Runs 100 ms past the delay, so that the timer has surely fired when the overlay is checked.
  loop.RunFor(syscode::SysInit::DEBUG_OVERLAY_DELAY_MS + 100);
  ASSERT_TRUE(syscode::DebugInfo::mc);
  EXPECT_TRUE(syscode::DebugInfo::mc->Visible());
}

}  // namespace
}  // namespace app
