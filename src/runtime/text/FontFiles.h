// The pages of the font files, mapped once for the whole program. The text library keeps a font
// map for every thread that lays out text (the vector renderer lays out its drawings' texts with
// the map of the thread that paints them), and every map, and the rasteriser's font faces beside
// them, mapped each font file anew: the title font was resident five times over, and every
// mapping's pages counted. Here the text library's requests for a font file's bytes all get
// the one mapping, which lives as long as the program, and so do the rasteriser's for a file
// that the text library has read (it may open a font before the text library does, and then has
// a mapping of its own). What else opens a font keeps nothing here.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace rt {

class FontFiles {
 public:
  FontFiles() = delete;
  /// The bytes of the font file at `path`, mapped at the first request and shared by every
  /// later one; empty when the file cannot be read, or, with `map` false, when no request has
  /// mapped it yet. Any thread.
  static std::span<const char> Bytes(const std::string& path, bool map = true);
  /// How many files have been mapped so far.
  static size_t Mapped();
};

}  // namespace rt
