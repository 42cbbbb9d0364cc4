// A subtree of plain containers and drawings, written down as the drawings it paints and where.
// Unlike the subtree, the list may be painted on a worker thread: nothing of the display tree,
// which the loop's thread goes on changing, is read there.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"

typedef struct _cairo cairo_t;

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
  /// The same for the picture of `root` drawn through `matrix`, `color` and the filters'
  /// `oversample`, as `BitmapData::Draw` draws it, where the subtree may also hold nine-slice
  /// drawings (the stretch their corners undo read now), objects kept
  /// as one raster, filtered or not (each painted on a raster of its own and its filters
  /// applied, as the renderer does, made afresh rather than kept), tinted and faded parts (each
  /// drawn into a group of its own, laid down through its colour), and the root may be either.
  /// Nothing for anything else listed above.
  static std::optional<DrawingList> OfPicture(const DisplayObject& root, const Matrix& matrix,
                                              const ColorTransform& color, double oversample);
  /// The same as `OfPicture` with a plain colour, where the subtree may also hold texts,
  /// pictures and vector shapes outside containers of their own content: each is painted now, on
  /// the calling thread (the loop's, which alone lays out text), into pixels of its own on the
  /// whole pixels it lands on, and the list lays those down where the subtree would draw it.
  static std::optional<DrawingList> OfPictureLeavesPainted(const DisplayObject& root, const Matrix& matrix);

  /// Paints the drawings onto `target`, the same as drawing the subtree into it; on any thread,
  /// given that no other one uses `target` meanwhile. The thread that shows the picture then
  /// marks it changed (`BitmapData::MarkDirty`), which tells the bitmaps that show it.
  void PaintOn(BitmapData& target) const;
  /// The same onto whatever `cr` draws into, through its device space.
  void PaintOn(cairo_t* cr) const;
  size_t Size() const { return drawings_.size(); }
  /// The rasters and groups that painting makes on the way, nested ones included.
  size_t Rasters() const;

 private:
  struct Raster;
  struct Group;
  struct Painted;
  /// A drawing placed (sliced by a nine-slice grid, for a picture), a kept raster, or a group
  /// laid down through a colour.
  struct Placed {
    std::shared_ptr<const SvgDocument> document;
    Matrix matrix;
    std::shared_ptr<const Raster> raster;
    std::shared_ptr<const Group> group;
    std::shared_ptr<const Painted> painted;
    std::optional<Rect> grid;
    Matrix stretch;
  };
  bool Add(const DisplayObject& object, const Matrix& matrix, bool root);
  bool AddBody(const DisplayObject& object, const Matrix& matrix);
  /// `OfPicture`, with the leaves painted as the list is made when `leaves` is set.
  static std::optional<DrawingList> Picture(const DisplayObject& root, const Matrix& matrix,
                                            const ColorTransform& color, double oversample, bool leaves);
  bool AddTree(const DisplayObject& object, const Matrix& matrix);
  bool AddRaster(const DisplayObject& object, const Matrix& matrix);
  bool AddGroup(const DisplayObject& object, const Matrix& matrix, const ColorTransform& color);
  bool AddPainted(const DisplayObject& object, const Matrix& matrix);
  DrawingList Inner() const;
  void PaintItems(cairo_t* cr) const;
  void PaintRaster(cairo_t* cr, const Raster& raster) const;
  static void PaintGroup(cairo_t* cr, const Group& group);
  std::vector<Placed> drawings_;
  /// Whether kept rasters and groups may be listed, and the reach of the filters (`OfPicture`).
  bool pictures_ = false;
  /// Whether the leaves the list cannot hold are painted as it is made (`OfPictureLeavesPainted`).
  bool leaves_ = false;
  double oversample_ = 1;
};

}  // namespace rt
