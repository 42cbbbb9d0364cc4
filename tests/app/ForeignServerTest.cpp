// The whole client on the real clock and the real network, against the server that
// foreign-server.py runs beside it: from the params file that the script writes to the village,
// through a guest's web login and the game server's login over HTTP. Run by that script, which
// names the file in VELMORA_FOREIGN_PARAMS; alone, the test has no server and is skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Client.h"
#include "runtime/device/Window.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/config/ProgramOptions.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/state/QuestionHiding.h"
#include "syscode/state/Sys.h"
#include "syscode/sysinit/SysInit.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/login/LoginScreen.h"

namespace app {
namespace {

constexpr int64_t START_MS = 60000;
constexpr int64_t LOGIN_MS = 60000;
constexpr int64_t HEARTBEATS_MS = 3500;

TEST(ForeignServerTest, AGuestLogsInOverHttpAndReachesTheVillage) {
  const char* params = std::getenv("VELMORA_FOREIGN_PARAMS");
  if (!params) GTEST_SKIP() << "run by foreign-server.py, which serves the other side";
  const auto folder = std::filesystem::temp_directory_path() / ("velmora-foreign-" + std::to_string(getpid()));
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    std::filesystem::create_directories(folder / variable);
    setenv(variable, (folder / variable).c_str(), 1);
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0) << SDL_GetError();

  rt::RealClock clock;
  rt::Loop loop{clock};
  rt::HttpClient http{loop};
  rt::AppFolder app{VELMORA_BUILD_DIR};
  rt::Loader loader{app, http, loop};
  rt::Window window{loop, {.width = 800, .height = 480, .use_gpu = false, .hidden = true}};
  rt::Value boot = syscode::ProgramOptions::DefaultBootRecord();
  boot.Set("clientparams", params);
  auto client = std::make_unique<Client>(
      ClientSetup{.loop = loop, .window = window, .http = http, .loader = loader, .bootparams = boot});
  client->Start();

  ASSERT_TRUE(loop.RunUntil([] { return syscode::SysInit::finished && uibase::LoginScreen::mc; }, START_MS));
  EXPECT_EQ(syscode::Config::langjson, "app:/client/clientparams_fr.lang");
  EXPECT_EQ(syscode::Config::xsocketport, 0);
  // The first query answered, the guest button does what a tap on it does.
  ASSERT_TRUE(loop.RunUntil(
      [] {
        return uibase::LoginScreen::mc && uibase::LoginScreen::mc->inputenabled &&
               uibase::LoginScreen::mc->pagename == uibase::LoginScreen::Panel::Input;
      },
      LOGIN_MS));
  uibase::LoginScreen::mc->OnGuestLogin();
  const bool in = loop.RunUntil(
      [] {
        return syscode::Comm::connstate == 5 && syscode::Sys::activemodule == "villagemap" &&
               syscode::WinMgr::basehandler && syscode::WinMgr::basehandler->classname == "villagemap.VillageMap";
      },
      LOGIN_MS);
  EXPECT_TRUE(in) << "connstate " << syscode::Comm::connstate << ", module " << syscode::Sys::activemodule;
  EXPECT_EQ(syscode::Comm::httpuri.rfind("https://127.0.0.1:", 0), 0u) << syscode::Comm::httpuri;
  EXPECT_EQ(syscode::Config::loginsystem, "GUID");
  EXPECT_EQ(syscode::Sys::mydata.name, "Invité");
  // A few heartbeats later the link still stands.
  loop.RunFor(HEARTBEATS_MS);
  EXPECT_EQ(syscode::Comm::connstate, 5);
  EXPECT_FALSE(syscode::Sys::connection_lost_visible);

  client.reset();
  syscode::Sys::Shutdown();
  syscode::SysInit::Reset();
  syscode::WinMgr::Reset();
  syscode::Imitation::Reset();
  syscode::CommCrypt::Forget();
  syscode::QuestionHiding::Forget();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace app
