#include "runtime/display/DrawingList.h"

#include <cairo.h>

#include <cmath>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Container.h"
#include "runtime/display/Drawing.h"
#include "runtime/display/SvgDocument.h"

namespace rt {

std::optional<DrawingList> DrawingList::Of(const DisplayObject& root, const Matrix& matrix) {
  DrawingList list;
  if (!list.Add(root, matrix, true)) return std::nullopt;
  return list;
}

bool DrawingList::Add(const DisplayObject& object, const Matrix& matrix, bool root) {
  if (!root) {
    // What is not drawn adds nothing; what is drawn through more than its place is not for here.
    if (!object.Visible() || object.IsMask()) return true;
    if (!object.GetColorTransform().IsIdentity() || object.Alpha() != 1 || object.Mask()) return false;
  }
  if (object.CacheAsBitmap()) return false;
  const double det = matrix.Determinant();
  if (det == 0 || !std::isfinite(det)) return true;  // scaled to nothing: covers no pixel
  if (const auto* drawing = dynamic_cast<const Drawing*>(&object)) {
    if (drawing->Scale9Grid() && !drawing->Scale9Grid()->Empty()) return false;
    if (drawing->Document()) drawings_.push_back({drawing->Document(), matrix});
    return true;
  }
  const auto* container = dynamic_cast<const Container*>(&object);
  if (!container || !object.ContentBounds().Empty()) return false;
  for (const auto& child : container->Children())
    if (!Add(*child, child->GetMatrix().Then(matrix), false)) return false;
  return true;
}

void DrawingList::PaintOn(BitmapData& target) const {
  cairo_t* cr = cairo_create(target.Surface());
  for (const Placed& placed : drawings_) {
    const Matrix& m = placed.matrix;
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_save(cr);
    cairo_set_matrix(cr, &cm);
    placed.document->Render(cr);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
}

}  // namespace rt
