#include "app/Program.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Client.h"
#include "app/DesktopChoices.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/device/InstanceLock.h"
#include "runtime/device/ProcessMemory.h"
#include "runtime/device/ProcessPaths.h"
#include "runtime/device/UserFolders.h"
#include "runtime/device/Window.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "syscode/config/Config.h"
#include "syscode/config/ProgramOptions.h"
#include "syscode/state/Sys.h"
#include "syscode/sysinit/SysInit.h"
#include "syscode/util/Util.h"

namespace {
/// The picture of `--screenshot` is taken this long after the start-up has reached the login,
/// or when the start-up has not got there by the deadline.
constexpr int64_t SCREENSHOT_SETTLE_MS = 1500;
constexpr int64_t SCREENSHOT_DEADLINE_MS = 30000;
constexpr int64_t SCREENSHOT_POLL_MS = 100;
constexpr int64_t PARAMS_WAIT_MS = 15000;
constexpr int FAILED = 1;
/// The smallest window: the stage that every screen is laid out for.
constexpr int MIN_WIDTH = 800;
constexpr int MIN_HEIGHT = 480;
constexpr const char* ICON = "client/assets/desktop/velmora.png";
constexpr const char* LOCK_FILE = "velmora.lock";

/// Reads the client params file given on the command line; false, with the one line that says
/// why on standard error, when it is missing or not well-formed.
bool ReadClientParams(rt::Loader& loader, const std::string& file) {
  bool ok = false;
  std::string problem;
  rt::Transfer transfer = syscode::Config::LoadClientParams(
      loader, file, [&] { ok = true; }, [&](const std::string& error) { problem = error; });
  rt::Loop::Current().RunUntil([&] { return ok || !problem.empty(); }, PARAMS_WAIT_MS);
  if (!ok) std::fprintf(stderr, "velmora: %s\n", problem.empty() ? file.c_str() : problem.c_str());
  return ok;
}
/// Saves the picture of the window; the program's exit status: FAILED, with the reason on
/// standard error, when it cannot be written.
int TakeScreenshot(rt::Window& window, const std::string& file) {
  try {
    const auto target = std::filesystem::path(file).parent_path();
    if (!target.empty()) std::filesystem::create_directories(target);
    window.Screenshot(file);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora: %s\n", e.what());
    return FAILED;
  }
}
}  // namespace

namespace app {

int RunProgram(int argc, char** argv, const std::function<void()>& started) {
  rt::ProcessMemory::HoldCompactly();
  syscode::ProgramOptions options;
  if (!options.Parse(argc, argv, std::cout, std::cerr)) return options.exitcode;
  // The traces are the developers'; a player's terminal stays quiet unless asked.
  if (!options.trace) {
    syscode::Config::SetDebugOutput([](const std::string&) {});
    syscode::Util::SetDebugConsole([](const std::string&) {});
  }
  // Two copies on the same folders would write the same store.
  const rt::UserFolders folders = rt::UserFolders::ForApplication();
  rt::InstanceLock::Outcome locked = rt::InstanceLock::Outcome::Unavailable;
  const auto lock = rt::InstanceLock::Take(folders.data / LOCK_FILE, locked);
  if (locked == rt::InstanceLock::Outcome::HeldElsewhere) {
    std::fprintf(stderr, "velmora: the game is already running on %s\n", folders.data.c_str());
    return FAILED;
  }
  try {
    rt::RealClock clock;
    rt::Loop loop(clock);
    const auto folder = rt::ProcessPaths::AppFilesFolder();
    rt::AppFolder app(folder);
    rt::HttpClient http(loop);
    rt::Loader loader(app, http, loop);
    if (!options.paramsfile.empty() && !ReadClientParams(loader, options.paramsfile)) return FAILED;

    app::DesktopChoices choices = app::DesktopChoices::Load(folders.config);
    if (options.fullscreen && *options.fullscreen != choices.fullscreen) {
      choices.fullscreen = *options.fullscreen;
      choices.Save(folders.config);
    }
    rt::WindowOptions look{.width = options.width,
                           .height = options.height,
                           .fullscreen = choices.fullscreen,
                           .min_width = MIN_WIDTH,
                           .min_height = MIN_HEIGHT,
                           .icon = (folder / ICON).string(),
                           .require_display = true};
    look.gpu.allow_software = options.softwaregpu;
    rt::Window window(loop, look);
    // F11 switches; the next start opens as the player left it.
    rt::ScopedConnection keep_fullscreen = window.OnFullscreenChanged([&](bool on) {
      choices.fullscreen = on;
      choices.Save(folders.config);
    });
    // Beside the window, before the first sound loads: a sound read without it never plays.
    rt::AudioDevice audio(loop);
    app::Client client({.loop = loop,
                        .window = window,
                        .http = http,
                        .loader = loader,
                        .bootparams = options.bootparams,
                        .pageparams = options.pageparams});
    client.Start();
    rt::Timer poll, shot, start;
    if (started) {
      start = loop.Every(SCREENSHOT_POLL_MS, [&] {
        if (!syscode::SysInit::finished) return;
        start.Cancel();
        started();
      });
    }
    if (!options.screenshot.empty()) {
      const int64_t begun = loop.NowMs();
      poll = loop.Every(SCREENSHOT_POLL_MS, [&, begun] {
        if (!syscode::SysInit::finished && loop.NowMs() - begun < SCREENSHOT_DEADLINE_MS) return;
        poll.Cancel();
        shot = loop.After(SCREENSHOT_SETTLE_MS, [&] { loop.Quit(TakeScreenshot(window, options.screenshot)); });
      });
    }
    const int code = loop.Run();
    // The core is static: its link and socket must go while the loop they run on still lives.
    syscode::Sys::Shutdown();
    return code;
  } catch (const rt::NoDisplay& e) {
    std::fprintf(stderr, "velmora: %s (SDL_VIDEODRIVER=offscreen runs the game unseen)\n", e.what());
    return FAILED;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora: %s\n", e.what());
    return FAILED;
  }
}

}  // namespace app
