// The floor of the benchmark: what the rasteriser alone needs for a frame like the game's, so
// that every figure of the client can be given as a multiple of it on whatever machine runs it.
// One frame is one full-screen picture and 200 pictures of 96 × 96 scaled by 0.7 with the
// bilinear filter, painted into a picture of the screen's size.
#pragma once

#include <filesystem>
#include <vector>

namespace bench {

class CairoFloor {
 public:
  static constexpr int SPRITES = 200;
  static constexpr int SPRITE_SIDE = 96;
  static constexpr double SPRITE_SCALE = 0.7;

  CairoFloor() = delete;

  /// Paints `frames` such frames on a `width` × `height` screen and gives the wall-clock
  /// milliseconds of each.
  static std::vector<double> Measure(int width, int height, int frames);
  /// Runs `program`, this bench, to paint `frames` frames in a process of its own, whose pictures
  /// count in none of the play's memory, on the cores that the play runs on; gives the time of
  /// each, or nothing when it failed.
  static std::vector<double> MeasureApart(const std::filesystem::path& program, int frames);
  /// The option that has the program paint the frames and print the time of each, a line a frame.
  static constexpr const char* APART_OPTION = "--floor-part";
};

}  // namespace bench
