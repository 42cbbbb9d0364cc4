// A leaf that shows a vector drawing from an art file, optionally stretched by nine-slice
// scaling: with a grid set, the corners keep their size and only the edges and the middle
// stretch when the object is scaled.
#pragma once

#include <memory>
#include <optional>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/SvgDocument.h"

typedef struct _cairo cairo_t;

namespace rt {

class Drawing : public DisplayObject {
 public:
  explicit Drawing(std::shared_ptr<const SvgDocument> document = nullptr);

  const std::shared_ptr<const SvgDocument>& Document() const { return document_; }
  void SetDocument(std::shared_ptr<const SvgDocument> document);
  /// The middle cell of the nine-slice grid, in drawing units; none for plain scaling.
  const std::optional<Rect>& Scale9Grid() const { return grid_; }
  /// `depth` ancestors share the grid: their scaling stretches the middle too, so that a symbol
  /// made of one framed drawing can be sized as a whole (1 for the drawing's own clip).
  void SetScale9Grid(std::optional<Rect> grid, int depth = 0);

  Rect ContentBounds() const override;
  bool ContentHit(Point local) const override;
  void DrawContent(Canvas& canvas) const override;
  /// The stretch that the nine-slice corners undo: the transform to the ancestor above those
  /// that carry the grid, whose axes' lengths are the scales undone.
  Matrix GridStretch() const;
  /// Draws `document` into `cr` through its matrix as a drawing sliced by `grid` and stretched
  /// by `stretch` draws itself; on any thread.
  static void DrawSliced(cairo_t* cr, const SvgDocument& document, const Rect& grid, const Matrix& stretch);

 private:
  std::shared_ptr<const SvgDocument> document_;
  std::optional<Rect> grid_;
  int grid_depth_ = 0;
};

}  // namespace rt
