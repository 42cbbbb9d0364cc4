// The command line of the Linux program: which client params file to read, what the boot
// record and the page parameters hold, and the size of the window. Without options the
// program runs the French Android build's boot record; `--boot` and `--page` reach the paths of
// the other builds (`--boot mobile=0` makes a local test run).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "runtime/display/BitmapData.h"
#include "runtime/value/Value.h"

namespace syscode {

class ProgramOptions {
 public:
  static constexpr int DEFAULT_WIDTH = 1280;
  static constexpr int DEFAULT_HEIGHT = 720;
  static constexpr int MAX_SIDE = 16384;
  /// The largest side of a picture that the renderer reads back, for `--screenshot`.
  static constexpr int MAX_SCREENSHOT_SIDE = rt::BitmapData::MAX_SIDE;
  /// The exit code of a command line that cannot be run.
  static constexpr int USAGE_ERROR = 2;

  /// The address of the entry module file of the build that the program runs.
  static constexpr std::string_view ENTRY_URL = "app:/vlclient11_android_fr";

  /// The boot record that the program's entry builds: the French Android build's.
  static rt::Value DefaultBootRecord();

  /// Reads the command line (argv[0] is the program). `--help` and `--version` write to `out`;
  /// a command line that cannot be run writes one line to `err`. True when the program should
  /// go on to run; otherwise `exitcode` says how it ends.
  bool Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

  /// The boot record, with the flags as truth values and `fps` as a number.
  rt::Value bootparams = DefaultBootRecord();
  /// The page parameters, all texts; an empty record when none are given.
  rt::Value pageparams = rt::Value::MakeRecord();
  int width = DEFAULT_WIDTH;
  int height = DEFAULT_HEIGHT;
  /// The client params file given with `--params`, absolute; empty when none was given.
  std::string paramsfile;
  /// `--software-gpu`: a software renderer serves the GPU path too (by default it is reported and
  /// the game draws through plain bitmaps).
  bool softwaregpu = false;
  /// `--screenshot FILE`: save a picture of the first screen there and quit (for tests).
  std::string screenshot;
  /// `--fullscreen` or `--windowed`: how the window starts, and so the choice kept for the next
  /// start; none when neither was given, and the last choice holds.
  std::optional<bool> fullscreen;
  /// `--trace`: the game's debug traces go to standard error; without it the terminal hears only
  /// what stops the game or what the player should know.
  bool trace = false;
  int exitcode = 0;

 private:
  std::string SetBootValue(const std::string& assignment);
  std::string SetPageValue(const std::string& assignment);
  std::string SetSize(const std::string& text);
};

}  // namespace syscode
