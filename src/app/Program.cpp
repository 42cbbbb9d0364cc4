#include "app/Program.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/Client.h"
#include "runtime/device/ProcessMemory.h"
#include "runtime/device/ProcessPaths.h"
#include "runtime/device/Window.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "syscode/config/Config.h"
#include "syscode/config/ProgramOptions.h"
#include "syscode/state/Sys.h"
#include "syscode/sysinit/SysInit.h"

namespace {
/// The picture of `--screenshot` is taken this long after the start-up has reached the login,
/// or when the start-up has not got there by the deadline.
constexpr int64_t SCREENSHOT_SETTLE_MS = 1500;
constexpr int64_t SCREENSHOT_DEADLINE_MS = 30000;
constexpr int64_t SCREENSHOT_POLL_MS = 100;
constexpr int64_t PARAMS_WAIT_MS = 15000;
constexpr int FAILED = 1;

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
}  // namespace

namespace app {

int RunProgram(int argc, char** argv, const std::function<void()>& started) {
  rt::ProcessMemory::HoldCompactly();
  syscode::ProgramOptions options;
  if (!options.Parse(argc, argv, std::cout, std::cerr)) return options.exitcode;
  try {
    rt::RealClock clock;
    rt::Loop loop(clock);
    const auto folder = rt::ProcessPaths::ExecutableFolder();
    rt::AppFolder app(folder);
    rt::HttpClient http(loop);
    rt::Loader loader(app, http, loop);
    if (!options.paramsfile.empty() && !ReadClientParams(loader, options.paramsfile)) return FAILED;

    rt::WindowOptions look{.width = options.width, .height = options.height};
    look.gpu.allow_software = options.softwaregpu;
    rt::Window window(loop, look);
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
        shot = loop.After(SCREENSHOT_SETTLE_MS, [&] {
          const auto target = std::filesystem::path(options.screenshot).parent_path();
          if (!target.empty()) std::filesystem::create_directories(target);
          window.Screenshot(options.screenshot);
          loop.Quit();
        });
      });
    }
    const int code = loop.Run();
    // The core is static: its link and socket must go while the loop they run on still lives.
    syscode::Sys::Shutdown();
    return code;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora: %s\n", e.what());
    return FAILED;
  }
}

}  // namespace app
