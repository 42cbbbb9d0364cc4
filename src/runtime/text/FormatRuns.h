// The formats of a text, as runs of characters that share one format. The runs always cover
// the whole text, in order, and no two neighbours have the same format.
#pragma once

#include <vector>

#include "runtime/text/TextFormat.h"

namespace rt {

struct FormatRun {
  int begin = 0;
  int end = 0;  ///< one past the last character
  TextFormat format;
};

class FormatRuns {
 public:
  const std::vector<FormatRun>& Runs() const { return runs_; }
  int Length() const { return runs_.empty() ? 0 : runs_.back().end; }

  /// The format of character `index`; `fallback` outside the text.
  const TextFormat& At(int index, const TextFormat& fallback) const;
  /// Replaces characters [begin, end) by `count` characters of one format.
  void Replace(int begin, int end, int count, const TextFormat& format);
  /// Changes some fields of the formats of [begin, end).
  void Apply(int begin, int end, const TextFormatChange& change);
  void Clear() { runs_.clear(); }
  /// Appends `count` characters of one format.
  void Append(int count, const TextFormat& format);

 private:
  /// Makes `pos` fall between two runs; returns the index of the run that starts there.
  size_t SplitAt(int pos);
  void Merge();

  std::vector<FormatRun> runs_;
};

}  // namespace rt
