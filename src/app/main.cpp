// The program: opens the window and shows the first screen.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Showcase.h"
#include "runtime/device/ProcessPaths.h"
#include "runtime/device/Window.h"
#include "runtime/module/Library.h"

namespace {
constexpr const char* VERSION = "11.03.10";

bool ParseSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli("Velmora, a quiz game of territorial conquest");
  std::string size = "1280x720";
  std::string screenshot;
  cli.add_option("--size", size, "window size in pixels, WxH");
  cli.add_option("--screenshot", screenshot, "save a picture of the first screen to this file and quit");
  cli.set_version_flag("--version", VERSION);
  CLI11_PARSE(cli, argc, argv);
  int width = 0, height = 0;
  if (!ParseSize(size, width, height)) {
    std::fprintf(stderr, "velmora: --size takes WIDTHxHEIGHT, such as 1280x720\n");
    return 2;
  }
  try {
    rt::RealClock clock;
    rt::Loop loop(clock);
    rt::Window window(loop, {.width = width, .height = height});
    rt::Library library;
    const auto modules = rt::ProcessPaths::ExecutableFolder() / "modules";
    library.LoadFile((modules / "uibase.vmod").string());
    library.LoadFile((modules / "demo.vmod").string());
    auto scene = rt::Make<app::Showcase>(library);
    window.GetStage().AddChild(scene);
    scene->Start(window.GetStage());
    rt::Timer shot;
    if (!screenshot.empty()) {
      const auto folder = std::filesystem::path(screenshot).parent_path();
      if (!folder.empty()) std::filesystem::create_directories(folder);
      shot = loop.After(1500, [&] {
        window.Screenshot(screenshot);
        loop.Quit();
      });
    }
    return loop.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora: %s\n", e.what());
    return 1;
  }
}
