// velmora-bench: measures the whole client as a player uses it, at 1280 × 720 on the plain
// bitmap path, and prints one line "name value" a figure, with the rasteriser's floor measured
// in the same run; standard error adds each figure's bound. The GPU path's draw calls and texture
// bytes come from a second run of the program on that path.
//
//   velmora-bench           a quick run: two matches, the growth between them
//   velmora-bench --full    thirty matches in a row, the growth from the 3rd to the 30th
#include <SDL.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <random>

#include "BenchPlay.h"
#include "CairoFloor.h"
#include "ProgramLines.h"
#include "runtime/device/ProcessMemory.h"
#include "runtime/device/ProcessPaths.h"

namespace {

constexpr int USAGE_ERROR = 2;
constexpr int QUICK_MATCHES = 2;
constexpr int FULL_MATCHES = 30;
/// The growth is counted from after this match (1-based), once the caches are warm.
constexpr int GROWTH_FROM_MATCH = 3;
constexpr int FLOOR_FRAMES = 300;

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Read as early as the program's own code runs: the start of the process.
const double PROCESS_START = SteadyMs();

std::filesystem::path FreshHome() {
  std::random_device random;
  return std::filesystem::temp_directory_path() /
         ("velmora-bench-" + std::to_string(getpid()) + "-" + std::to_string(random()));
}

double Median(std::vector<double> samples) { return bench::FrameLog::Percentile(std::move(samples), 0.5); }

/// A figure, the bound it must keep (a multiple of the floor, or megabytes), and whether it was
/// measured at all.
struct Figure {
  std::string name;
  double value;
  double bound;
  bool measured;
};

/// Where the figures go: the standard output as the program started. The client's own console
/// lines are sent to the standard error instead, so that the output holds the figures alone.
FILE* Figures() {
  static FILE* out = [] {
    std::fflush(stdout);
    FILE* kept = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return kept ? kept : stderr;
  }();
  return out;
}

void Print(const std::vector<Figure>& figures) {
  for (const Figure& f : figures) std::fprintf(Figures(), "%s %.3f\n", f.name.c_str(), f.value);
  std::fflush(Figures());
  std::fprintf(stderr, "%-28s %12s %12s\n", "figure", "value", "at most");
  for (const Figure& f : figures) {
    const char* verdict = !f.measured ? "not measured" : f.bound <= 0 ? "" : f.value <= f.bound ? "ok" : "over";
    if (f.bound > 0) {
      std::fprintf(stderr, "%-28s %12.3f %12.3f  %s\n", f.name.c_str(), f.value, f.bound, verdict);
    } else {
      std::fprintf(stderr, "%-28s %12.3f %12s  %s\n", f.name.c_str(), f.value, "", verdict);
    }
  }
}

/// The GPU path's part: the same play without its matches (whose frames draw as the village's
/// do, and which a software renderer would take many minutes over).
int PlayGpu(const bench::PlaySetup& base) {
  constexpr int matches = 0;
  bench::PlaySetup setup = base;
  setup.gpu = true;
  bench::BenchPlay play(setup);
  std::string error;
  if (!play.Play(matches, PROCESS_START, &error)) {
    std::cerr << "velmora-bench: the GPU path's play failed: " << error << "\n";
    return 1;
  }
  const auto& r = play.Result();
  const double frames = double(std::max<uint64_t>(r.gpu_frames, 1));
  std::fprintf(Figures(), "gpu_draw_calls_per_frame %.1f\n", double(r.gpu_draw_calls) / frames);
  std::fprintf(Figures(), "gpu_upload_bytes_per_frame %.0f\n", double(r.gpu_uploaded_bytes) / frames);
  std::fprintf(Figures(), "gpu_texture_mb %.1f\n", double(r.gpu_texture_bytes) / bench::MIB);
  return r.gpu_frames > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) try {
  // As the client itself holds its memory.
  rt::ProcessMemory::HoldCompactly();
  CLI::App cli{"Measures the whole client's speed and memory at 1280 x 720 on the plain-bitmap path."};
  bool full = false, gpu_part = false, idle_only = false;
  int matches = 0, floor_part = 0;
  cli.add_flag("--full", full, "thirty matches in a row instead of two");
  cli.add_option("--matches", matches, "this many matches in a row (at least 2)")->check(CLI::Range(2, 1000));
  cli.add_flag("--idle-only", idle_only, "only the login and the untouched village's processor time, for profiling it");
  cli.add_flag("--gpu-part", gpu_part, "only the GPU path's counts (the program runs itself so)")->group("");
  cli.add_option(bench::CairoFloor::APART_OPTION, floor_part,
                 "only this many frames of the floor (the program runs itself so)")
      ->group("");
  CLI11_PARSE(cli, argc, argv);
  if (floor_part > 0) {
    const bench::PlaySetup screen;
    for (const double ms : bench::CairoFloor::Measure(screen.width, screen.height, floor_part))
      std::printf("%.4f\n", ms);
    return 0;
  }
  if (matches == 0) matches = full ? FULL_MATCHES : QUICK_MATCHES;
  Figures();

  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Only the GPU path's run loads the graphics libraries, and keeps them up to its end; the
  // plain-bitmap path, as the client runs it, loads none.
  const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (video && gpu_part) SDL_GL_LoadLibrary(nullptr);
  const auto folder = rt::ProcessPaths::ExecutableFolder();
  const auto home = FreshHome();
  bench::PlaySetup setup{.app_folder = folder, .home = home, .screens = folder.parent_path() / "screens"};
  setup.idle_only = idle_only;
  std::error_code ignored;
  if (idle_only) {
    bench::BenchPlay play(setup);
    std::string error;
    const bool played = play.Play(0, PROCESS_START, &error);
    if (played)
      std::fprintf(Figures(), "idle_cpu_percent %.3f\n", play.Result().idle_cpu_percent);
    else
      std::cerr << "velmora-bench: the play failed: " << error << "\n";
    std::filesystem::remove_all(home, ignored);
    return played ? 0 : 1;
  }
  if (gpu_part) {
    const int result = PlayGpu(setup);
    std::filesystem::remove_all(home, ignored);
    return result;
  }

  std::vector<Figure> figures;
  {
    setup.floor_program = rt::ProcessPaths::Executable();
    bench::BenchPlay play(setup);
    std::string error;
    if (!play.Play(matches, PROCESS_START, &error)) {
      std::cerr << "velmora-bench: the play failed: " << error << "\n";
      std::filesystem::remove_all(home, ignored);
      return 1;
    }
    // The floor follows the machine's load as the client's frames do, so it is painted after
    // every step of the play as well as at its end, each time in a process of its own, and the
    // figures are held against the median of all those frames.
    const std::vector<double> at_end = bench::CairoFloor::MeasureApart(setup.floor_program, FLOOR_FRAMES);
    std::vector<double> floor_frames = play.Result().floor_ms;
    floor_frames.insert(floor_frames.end(), at_end.begin(), at_end.end());
    const double floor = floor_frames.empty() ? 0 : Median(floor_frames);
    const std::vector<double>& steps = play.Result().floor_step_medians_ms;
    std::fprintf(stderr,
                 "velmora-bench: the floor, %.3f ms, is the median of %zu frames: %zu painted after the %zu steps "
                 "(their medians from %.3f to %.3f ms) and %zu at the end (their median %.3f ms)\n",
                 floor, floor_frames.size(), play.Result().floor_ms.size(), steps.size(),
                 steps.empty() ? 0 : *std::min_element(steps.begin(), steps.end()),
                 steps.empty() ? 0 : *std::max_element(steps.begin(), steps.end()), at_end.size(),
                 at_end.empty() ? 0 : Median(at_end));
    const bench::FrameLog& frames = play.Frames();
    const auto& match = frames.Times(bench::Part::Match);
    const auto& village = frames.Times(bench::Part::Village);
    const auto& windows = frames.Times(bench::Part::Window);
    const bench::PlayResult& result = play.Result();
    const auto& resident = result.resident_after_match;
    std::fprintf(stderr, "velmora-bench: the longest frame, %.1f ms, fell in the step %s\n", result.longest_frame_ms,
                 result.longest_frame_step.c_str());
    const size_t from = size_t(std::min(GROWTH_FROM_MATCH, matches - 1) - 1);
    figures = {
        {"floor_ms", floor, 0, floor > 0},
        {"match_frame_p50_ms", match.Percentile(0.5), 0.5 * floor, !match.Empty()},
        {"match_frame_p99_ms", match.Percentile(0.99), 4 * floor, !match.Empty()},
        {"village_frame_p99_ms", village.Percentile(0.99), 1 * floor, !village.Empty()},
        {"window_open_max_ms", windows.Max(), 10 * floor, !windows.Empty()},
        {"longest_frame_ms", result.longest_frame_ms, 16 * floor, result.longest_frame_ms > 0},
        {"start_ms", result.start_ms, 100 * floor, result.start_ms > 0},
        {"still_frame_ms", frames.Still().Percentile(0.5), 0.05 * floor, !frames.Still().Empty()},
        {"peak_rss_mb", double(rt::ProcessMemory::PeakResidentBytes()) / bench::MIB, 150, true},
        {"growth_mb", double(resident.back() - resident[from]) / bench::MIB, 2, resident.size() > from + 1},
        {"idle_cpu_percent", result.idle_cpu_percent, 1, result.idle_cpu_percent >= 0},
    };
  }
  std::filesystem::remove_all(home, ignored);
  // The GPU path runs in a process of its own, which loads the graphics libraries.
  const auto gpu = bench::ProgramLines(rt::ProcessPaths::Executable(), "--gpu-part");
  Print(figures);
  if (!gpu) {
    std::cerr << "velmora-bench: the run on the GPU path failed\n";
    return 1;
  }
  for (const std::string& line : *gpu) std::fprintf(Figures(), "%s\n", line.c_str());
  std::fflush(Figures());
  bool all = true;
  for (const Figure& f : figures) all = all && f.measured;
  return all ? 0 : 1;
} catch (const std::exception& error) {
  // A fault of the set-up (a missing folder or file) ends the run with its message, not an abort.
  std::cerr << "velmora-bench: " << error.what() << "\n";
  return 1;
}
