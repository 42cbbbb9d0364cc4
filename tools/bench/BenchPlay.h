// One measured play of the whole client, as the driver plays it (the real client with the
// stand-in inside the process, on the virtual clock, so that a wait costs nothing and every
// wall-clock millisecond is work): the start to the login screen, the first opening of each
// window, whole matches in a row from the village and back, and the village dragged. Each
// step is a short driver script; between them the play files the frames under their part and
// reads the memory.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FrameLog.h"

namespace drive {
class ClientTarget;
class Runner;
}  // namespace drive

namespace bench {

/// Bytes in a mebibyte, the unit of the memory that the bench reports.
inline constexpr double MIB = 1024.0 * 1024.0;
/// How long the idle village is watched on the real clock.
inline constexpr int64_t IDLE_MS = 30000;

struct PlaySetup {
  std::filesystem::path app_folder;
  std::filesystem::path home;
  std::filesystem::path screens;
  int width = 1280;
  int height = 720;
  bool gpu = false;
  /// Only the login and the untouched village, for looking into the idle village's cost.
  bool idle_only = false;
  /// This bench, run after each step from the login on to paint a few frames of the rasteriser's
  /// floor under the load that the step ran under; none when empty.
  std::filesystem::path floor_program;
};

/// What a play measured, in milliseconds and bytes.
struct PlayResult {
  /// From the process start to the login screen, less the stand-in's own start.
  double start_ms = 0;
  /// The resident memory after each match.
  std::vector<int64_t> resident_after_match;
  /// On the GPU path: the draw calls and the bytes uploaded into textures over the frames of
  /// the village and the matches, and the frames that drew.
  uint64_t gpu_draw_calls = 0;
  uint64_t gpu_uploaded_bytes = 0;
  uint64_t gpu_frames = 0;
  /// The bytes that live textures hold at the end.
  uint64_t gpu_texture_bytes = 0;
  /// The longest frame from the login on, shown picture or not, and the step it fell in.
  double longest_frame_ms = 0;
  std::string longest_frame_step;
  /// The process's CPU time over IDLE_MS of the real clock in the village with no input, in
  /// percent of one core; negative when not measured.
  double idle_cpu_percent = -1;
  /// The floor's frames painted after the steps, and the median of those of each step.
  std::vector<double> floor_ms;
  std::vector<double> floor_step_medians_ms;
};

class BenchPlay {
 public:
  explicit BenchPlay(PlaySetup setup);
  ~BenchPlay();

  /// Plays it all with `matches` matches (none and no windows with `idle_only`); false, with the failing step in
  /// `error`, when a step is not met. `process_start` is the wall-clock moment the process started, in milliseconds of
  /// the steady clock.
  bool Play(int matches, double process_start, std::string* error);

  const PlayResult& Result() const { return result_; }
  /// The frames, once the play has started.
  const FrameLog& Frames() const { return *frames_; }

 private:
  /// Plays one script of the play; false with the driver's words in `error_`.
  bool Step(const std::string& name, const std::string& text, Part part);
  bool OpenWindows();
  /// Opens every other window of the game once, with its pages.
  bool Tour();
  /// True when a tap on the child at `path` would reach it.
  bool Reachable(const std::string& path);
  bool PlayMatch();
  /// The start window's button of the room the matches are played in.
  std::string RoomButton();
  /// Closes whatever stands over the village, as a player would with the back key.
  bool BackToVillage();
  /// True when the result shows its video offer, which asks for a skip before it closes.
  bool VideoOffered();
  /// The script that closes the window in front.
  std::string CloseFront();
  void CountGpu(bool on);
  /// Lets the client run in the village, untouched, on the real clock for IDLE_MS and counts
  /// the CPU time the process takes meanwhile.
  double IdleCpuPercent();
  /// Prints the resident memory and the allocator's own counts after the `match`th match.
  void ReportMemory(int match) const;

  PlaySetup setup_;
  std::unique_ptr<drive::ClientTarget> target_;
  std::unique_ptr<drive::Runner> runner_;
  std::unique_ptr<FrameLog> frames_;
  std::ostringstream driver_out_;
  std::string error_;
  PlayResult result_;
  uint64_t gpu_calls_at_ = 0, gpu_bytes_at_ = 0, gpu_frames_at_ = 0;
};

}  // namespace bench
