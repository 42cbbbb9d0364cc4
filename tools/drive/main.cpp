// velmora-drive: plays a scenario script against the whole client, headless, on the virtual
// clock, with the stand-in inside the process; leaves the pictures the script takes in the
// screens folder and ends with 0 when every step was met. With --together it plays several
// scripts at once, each by a client process of its own, against one stand-in program that they
// share, on the machine's clock.
//
//   velmora-drive tests/scenarios/login-guest.drive
//   velmora-drive --path gpu --size 1280x720 --screens /tmp/shots tests/scenarios/login-guest.drive
//   velmora-drive --short tests/scenarios/match-talk.drive   (a long script's short round)
//   velmora-drive --monkey 7 --minutes 10
//   velmora-drive --together tests/scenarios/together/mail/anne.drive tests/scenarios/together/mail/bruno.drive
#include <SDL.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <random>

#include "ClientTarget.h"
#include "Monkey.h"
#include "Runner.h"
#include "Script.h"
#include "Together.h"
#include "runtime/device/ProcessMemory.h"
#include "runtime/device/ProcessPaths.h"

namespace {

constexpr int USAGE_ERROR = 2;
constexpr int MIN_SIDE = 16;
constexpr int MAX_SIDE = 4096;

/// A new folder for the run's stand-in and device records.
std::filesystem::path FreshHome() {
  std::random_device random;
  return std::filesystem::temp_directory_path() /
         ("velmora-drive-" + std::to_string(getpid()) + "-" + std::to_string(random()));
}

}  // namespace

int main(int argc, char** argv) try {
  rt::ProcessMemory::HoldCompactly();
  CLI::App cli{"Plays a scenario script against the whole client, headless, on the virtual clock."};
  std::string script_file, screens, home, size, path;
  std::optional<uint64_t> seed;
  bool verbose = false;
  std::optional<uint64_t> monkey;
  std::vector<std::string> together;
  std::string server;
  int64_t minutes = 1;
  bool print = false;
  bool short_round = false;
  bool both_paths = false;
  auto* script_option = cli.add_option("script", script_file, "the scenario script");
  auto* monkey_option = cli.add_option("--monkey", monkey, "play the monkey of this seed instead of a script");
  script_option->excludes(monkey_option);
  auto* together_option =
      cli.add_option("--together", together,
                     "play these scripts at once, each by a client of its own, against one stand-in")
          ->excludes(script_option)
          ->excludes(monkey_option);
  cli.add_option("--server", server, "play against the running stand-in whose state folder this is")
      ->excludes(monkey_option)
      ->excludes(together_option);
  cli.add_option("--minutes", minutes, "the monkey's minutes of random play (default 1)")
      ->check(CLI::Range(int64_t{1}, drive::Monkey::MAX_MINUTES))
      ->needs(monkey_option);
  cli.add_flag("--print", print, "write the monkey's script instead of playing it")->needs(monkey_option);
  cli.add_flag("--short", short_round,
               "play a long script's short round only: its steps before the line \"# long from here\"")
      ->excludes(monkey_option)
      ->excludes(together_option);
  cli.add_flag("--both-paths-part", both_paths,
               "play only the steps before the line \"# one path from here\", which the other drawing path plays too")
      ->excludes(monkey_option)
      ->excludes(together_option);
  std::string reached;
  cli.add_option("--reached", reached, "write here which registered windows the run showed and which it did not");
  cli.add_option("--screens", screens, "where the pictures go (default: screens/ beside the build folder)");
  cli.add_option("--seed", seed, "the random source's seed, over the script's");
  cli.add_option("--size", size, "the window's size WIDTHxHEIGHT, over the script's");
  cli.add_option("--path", path, "the drawing path, over the script's")->check(CLI::IsMember({"gpu", "bitmap"}));
  bool fresh = false;
  cli.add_option("--home", home, "keep the stand-in's state and the device's records here, for a later run");
  cli.add_flag("--fresh", fresh, "empty the --home folder first: a new device and a new stand-in");
  cli.add_flag("-v,--verbose", verbose, "write the stand-in's log and the client's errors");
  CLI11_PARSE(cli, argc, argv);

  drive::RunOptions options;
  options.seed = seed;
  options.reached = reached;
  if (!path.empty()) options.gpu = path == "gpu";
  if (!size.empty()) {
    int width = 0, height = 0;
    char x = 0, rest = 0;
    if (std::sscanf(size.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || x != 'x' || width < MIN_SIDE ||
        height < MIN_SIDE || width > MAX_SIDE || height > MAX_SIDE) {
      std::cerr << "velmora-drive: --size " << size << ": give WIDTHxHEIGHT, each from 16 to 4096\n";
      return USAGE_ERROR;
    }
    options.width = width;
    options.height = height;
  }
  const auto folder = rt::ProcessPaths::ExecutableFolder();
  options.screens = screens.empty() ? folder.parent_path() / "screens" : std::filesystem::path(screens);

  if (!together.empty()) {
    drive::Together::Options run;
    run.driver = folder / "velmora-drive";
    run.standin = folder / "velmora-standin";
    run.scripts = together;
    run.home = home;
    run.verbose = verbose;
    for (const auto& [flag, value] : {std::pair{"--screens", screens}, {"--path", path}, {"--size", size}})
      if (!value.empty()) run.passed.insert(run.passed.end(), {flag, value});
    if (seed) run.passed.insert(run.passed.end(), {"--seed", std::to_string(*seed)});
    return drive::Together::Run(run, std::cout);
  }
  if (!monkey && script_file.empty()) {
    std::cerr << "velmora-drive: give a script, --together SCRIPTS, or --monkey SEED\n";
    return USAGE_ERROR;
  }
  std::string error;
  std::optional<drive::Script> script;
  if (monkey) {
    const std::string text = drive::Monkey::Script(*monkey, minutes);
    if (print) {
      std::cout << text;
      return 0;
    }
    script = drive::ScriptParser::Parse(text, "monkey-" + std::to_string(*monkey), &error);
    options.paint_interval_ms = drive::Monkey::PAINT_INTERVAL_MS;
    if (script) script->name = "monkey-" + std::to_string(*monkey);
  } else {
    script = drive::ScriptParser::ParseFile(script_file, &error);
  }
  if (!script) {
    std::cerr << "velmora-drive: " << error << "\n";
    return USAGE_ERROR;
  }
  if (short_round && !script->CutToShortRound()) {
    std::cerr << "velmora-drive: " << script_file << ": no line \"# long from here\", no short round to play\n";
    return USAGE_ERROR;
  }
  if (both_paths && !script->CutToBothPaths()) {
    std::cerr << "velmora-drive: " << script_file << ": no line \"# one path from here\", nothing to cut\n";
    return USAGE_ERROR;
  }
  // Headless unless told otherwise, and silent.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The video and its graphics libraries stay up to the end of the process, so that what they
  // still hold at exit is theirs to free and no window of the run unloads them under another.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
  const bool keep = !home.empty();
  if (fresh && !keep) {
    std::cerr << "velmora-drive: --fresh empties the --home folder; give one\n";
    return USAGE_ERROR;
  }
  std::error_code ignored;
  if (fresh) std::filesystem::remove_all(home, ignored);
  const std::filesystem::path home_folder = keep ? std::filesystem::path(home) : FreshHome();
  int result = 1;
  {
    drive::ClientTarget target(
        {.app_folder = folder, .home = home_folder, .verbose = verbose, .server = std::filesystem::path(server)});
    drive::Runner runner(target, std::move(*script), options, std::cout);
    result = runner.Run();
  }
  if (!keep) std::filesystem::remove_all(home_folder, ignored);
  return result;
} catch (const std::exception& error) {
  // A fault outside the play (a folder that cannot be made or read) ends the run with its message.
  std::cerr << "velmora-drive: " << error.what() << "\n";
  return 1;
}
