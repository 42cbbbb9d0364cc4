// The pages of the font files, mapped once for the whole program. The text library keeps a font
// map for every thread that lays out text (the vector renderer lays out its drawings' texts with
// the map of the thread that paints them), and every map, and the rasteriser's font faces beside
// them, mapped each font file anew: the title font was resident five times over, and every
// mapping's pages counted. Here the text library's and the rasteriser's requests for a font
// file's bytes all get the one mapping, which lives as long as the program.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace rt {

class FontFiles {
 public:
  FontFiles() = delete;
  /// The bytes of the font file at `path`, mapped at the first request and shared by every
  /// later one; empty when the file cannot be read. Any thread.
  static std::span<const char> Bytes(const std::string& path);
  /// How many files have been mapped so far.
  static size_t Mapped();
};

}  // namespace rt
