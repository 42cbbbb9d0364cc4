// A subtree of plain containers and drawings, written down as the drawings it paints and where.
// Unlike the subtree, the list may be painted on a worker thread: nothing of the display tree,
// which the loop's thread goes on changing, is read there.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

class BitmapData;
class DisplayObject;
class SvgDocument;

class DrawingList {
 public:
  /// The drawings that `root` and its subtree paint through `matrix`, in painting order; nothing
  /// when the subtree paints anything else or paints through anything more than placing: a
  /// picture, text, vector shapes, a mask, a filter, a kept raster, a tint, an opacity below one
  /// or a nine-slice drawing. Like a picture drawn of the root, the root's own visibility,
  /// opacity and tint are left out.
  static std::optional<DrawingList> Of(const DisplayObject& root, const Matrix& matrix);

  /// Paints the drawings onto `target`, the same as drawing the subtree into it; on any thread,
  /// given that no other one uses `target` meanwhile. The thread that shows the picture then
  /// marks it changed (`BitmapData::MarkDirty`), which tells the bitmaps that show it.
  void PaintOn(BitmapData& target) const;
  size_t Size() const { return drawings_.size(); }

 private:
  struct Placed {
    std::shared_ptr<const SvgDocument> document;
    Matrix matrix;
  };
  bool Add(const DisplayObject& object, const Matrix& matrix, bool root);
  std::vector<Placed> drawings_;
};

}  // namespace rt
