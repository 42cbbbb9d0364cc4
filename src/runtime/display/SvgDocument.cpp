#include "runtime/display/SvgDocument.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <stdexcept>

namespace rt {

namespace {
// A drawing's box may not exceed this many units a side: beyond it is a damaged file, not art.
constexpr double MAX_SIDE = 16384;
constexpr std::string_view VAR_OPEN = "var(--";

[[noreturn]] void Fail(const std::string& source, const std::string& why) {
  throw std::runtime_error(fmt::format("{}: {}", source, why));
}

// Replaces every var(--name) or var(--name, fallback) with the variable's value or the fallback.
std::string SubstituteVariables(std::string_view svg, const std::string& source, const ColorVariables& variables) {
  std::string out;
  out.reserve(svg.size());
  size_t pos = 0;
  while (true) {
    const size_t open = svg.find(VAR_OPEN, pos);
    if (open == std::string_view::npos) break;
    const size_t close = svg.find(')', open);
    if (close == std::string_view::npos) Fail(source, "unterminated colour variable");
    out.append(svg.substr(pos, open - pos));
    std::string_view inner = svg.substr(open + VAR_OPEN.size(), close - open - VAR_OPEN.size());
    std::string_view fallback;
    if (const size_t comma = inner.find(','); comma != std::string_view::npos) {
      fallback = inner.substr(comma + 1);
      inner = inner.substr(0, comma);
      while (!fallback.empty() && fallback.front() == ' ') fallback.remove_prefix(1);
    }
    if (auto it = variables.find(inner); it != variables.end())
      out.append(it->second);
    else if (!fallback.empty())
      out.append(fallback);
    else
      Fail(source, fmt::format("colour variable '{}' has no value and no fallback", inner));
    pos = close + 1;
  }
  out.append(svg.substr(pos));
  return out;
}
}  // namespace

struct SvgDocument::Handle {
  RsvgHandle* rsvg = nullptr;
  ~Handle() {
    if (rsvg) g_object_unref(rsvg);
  }
};

std::shared_ptr<SvgDocument> SvgDocument::Parse(std::string_view svg, const std::string& source,
                                                const ColorVariables& variables) {
  if (svg.size() > MAX_BYTES) Fail(source, fmt::format("drawing is larger than {} bytes", MAX_BYTES));
  if (svg.find("<svg") == std::string_view::npos) Fail(source, "not a drawing");
  const std::string text = SubstituteVariables(svg, source, variables);
  std::shared_ptr<SvgDocument> doc(new SvgDocument());
  doc->source_ = source;
  doc->handle_ = std::make_unique<Handle>();
  GError* error = nullptr;
  doc->handle_->rsvg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &error);
  if (!doc->handle_->rsvg) {
    const std::string why = error ? error->message : "unreadable drawing";
    if (error) g_error_free(error);
    Fail(source, why);
  }
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(doc->handle_->rsvg, &w, &h)) {
    gboolean has_box = false;
    RsvgRectangle box{};
    rsvg_handle_get_intrinsic_dimensions(doc->handle_->rsvg, nullptr, nullptr, nullptr, nullptr, &has_box, &box);
    if (!has_box) Fail(source, "drawing has neither a view box nor a size");
    w = box.width, h = box.height;
  }
  if (!(w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE)) Fail(source, "drawing has an empty or oversized box");
  doc->view_box_ = {0, 0, w, h};
  RsvgRectangle viewport{0, 0, w, h}, ink{}, logical{};
  if (!rsvg_handle_get_geometry_for_layer(doc->handle_->rsvg, nullptr, &viewport, &ink, &logical, &error)) {
    const std::string why = error ? error->message : "drawing cannot be measured";
    if (error) g_error_free(error);
    Fail(source, why);
  }
  doc->ink_ = {ink.x, ink.y, ink.width, ink.height};
  return doc;
}

SvgDocument::~SvgDocument() = default;

void SvgDocument::Render(cairo_t* cr) const {
  RsvgRectangle viewport{0, 0, view_box_.width, view_box_.height};
  GError* error = nullptr;
  if (!rsvg_handle_render_document(handle_->rsvg, cr, &viewport, &error) && error) g_error_free(error);
}

bool SvgDocument::Hit(Point p) const {
  if (!ink_.Contains(p.x, p.y)) return false;
  cairo_surface_t* pixel = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(pixel);
  cairo_translate(cr, 0.5 - p.x, 0.5 - p.y);  // the pixel centred on the point
  Render(cr);
  cairo_destroy(cr);
  cairo_surface_flush(pixel);
  const uint32_t argb = *reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(pixel));
  cairo_surface_destroy(pixel);
  return (argb >> 24) != 0;
}

}  // namespace rt
