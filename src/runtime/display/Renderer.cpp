#include "runtime/display/Renderer.h"

#include <cairo.h>

#include <cmath>

#include "runtime/display/Canvas.h"
#include "runtime/display/Container.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

namespace {
void SetMatrix(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_set_matrix(cr, &cm);
}

double PixelsPerUnit(const Matrix& m) { return std::sqrt(std::abs(m.Determinant())); }

// `top` is the object asked for: its own visibility, opacity and mask role do not apply.
void DrawNode(const DisplayObject& o, cairo_t* cr, const Matrix& m, double alpha, bool smoothing, bool top) {
  if (!top && (!o.Visible() || o.IsMask())) return;
  if (!top) alpha *= o.Alpha();
  if (alpha <= 0) return;
  const bool group = alpha < 1;
  if (group) cairo_push_group(cr);
  cairo_save(cr);
  SetMatrix(cr, m);
  Canvas canvas(cr, PixelsPerUnit(m), smoothing);
  o.DrawContent(canvas);
  cairo_restore(cr);
  if (auto* c = dynamic_cast<const Container*>(&o)) {
    for (const auto& child : c->Children()) DrawNode(*child, cr, child->GetMatrix().Then(m), 1, smoothing, false);
  }
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
}
}  // namespace

void Renderer::Draw(const DisplayObject& object, cairo_t* cr, const Matrix& matrix, const ColorTransform& color,
                    bool smoothing) {
  cairo_save(cr);
  DrawNode(object, cr, matrix, color.alphaMultiplier, smoothing, true);
  cairo_restore(cr);
}

}  // namespace rt
