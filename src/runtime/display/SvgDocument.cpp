#include "runtime/display/SvgDocument.h"

#include <cairo.h>
#include <fmt/format.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "runtime/display/ImageSurface.h"

namespace rt {

namespace {
// A drawing's box may not exceed this many units a side: beyond it is a damaged file, not art.
constexpr double MAX_SIDE = 16384;
constexpr std::string_view VAR_OPEN = "var(--";
/// The largest side, in pixels, that a drawing is drawn at by the vector renderer, which makes
/// pictures of the drawing's whole size for its parts' opacity; a drawing scaled beyond it is
/// drawn from a picture made at that size and stretched, sharp inside and soft at its edges.
constexpr double MAX_REACH = 4096;
/// The largest side of the picture that a drawing is made on, in pixels (the clip keeps it to
/// the target's size in practice).
constexpr double MAX_PICTURE_SIDE = 16384;
/// Pixels around a turned drawing's picture, so that its edges are sampled whole.
constexpr int PICTURE_MARGIN = 2;
/// The longest side, in pixels, of the viewport that a drawing with a size and a view box of its
/// own is measured in.
constexpr double MEASURING_SIDE = 64;

/// The elements that paint a shape, and those that make what a shape paints vary across it.
constexpr std::string_view SHAPE_ELEMENTS[] = {"<rect",    "<path",     "<circle", "<ellipse",
                                               "<polygon", "<polyline", "<line"};
constexpr std::string_view VARYING_ELEMENTS[] = {"Gradient",  "<pattern", "<image", "<filter", "<mask",
                                                 "<clipPath", "<text",    "<use",   "<g"};

size_t Occurrences(std::string_view text, std::string_view word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + word.size())) ++count;
  return count;
}

bool IsOneFlatShape(std::string_view svg) {
  size_t shapes = 0;
  for (std::string_view shape : SHAPE_ELEMENTS) shapes += Occurrences(svg, shape);
  if (shapes != 1) return false;
  return std::none_of(std::begin(VARYING_ELEMENTS), std::end(VARYING_ELEMENTS),
                      [&](std::string_view word) { return svg.find(word) != std::string_view::npos; });
}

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

/// Frees parsed drawings on a thread of its own. A screen taken down lets go of hundreds of
/// drawings at once, and the vector library's freeing of them would hold the frame of the switch;
/// a drawing let go holds nothing that another one uses, so when it goes makes no difference.
class Freer {
 public:
  Freer() : thread_([this] { Run(); }) {}
  ~Freer() {
    closed.store(true);
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void Hold() {
    std::lock_guard lock(mutex_);
    held_.fetch_add(1);
  }

  void Release() {
    std::unique_lock lock(mutex_);
    const bool wake = held_.fetch_sub(1) == 1 && !due_.empty();
    lock.unlock();
    if (wake) wake_.notify_one();
  }

  void Free(RsvgHandle* rsvg) {
    std::unique_lock lock(mutex_);
    if (stopping_) {
      lock.unlock();
      return g_object_unref(rsvg);
    }
    // The thread takes all that is due when it wakes: only the first of a batch wakes it.
    const bool first = due_.empty();
    due_.push_back(rsvg);
    lock.unlock();
    if (first && held_.load() == 0) wake_.notify_one();
  }

  /// Set as the freer goes at exit: drawings let go after it are freed where they go.
  static inline std::atomic<bool> closed = false;

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stopping_ || (!due_.empty() && held_.load() == 0); });
      std::vector<RsvgHandle*> due = std::exchange(due_, {});
      const bool stopping = stopping_;
      lock.unlock();
      size_t freed = 0;
      while (freed < due.size() && (stopping || held_.load() == 0)) g_object_unref(due[freed++]);
      lock.lock();
      // A hold taken meanwhile stops the batch where it stands; the rest waits for its release.
      due_.insert(due_.begin(), due.begin() + std::ptrdiff_t(freed), due.end());
      if (stopping && due_.empty()) return;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<RsvgHandle*> due_;
  /// The holds taken; changed under the lock, read between two drawings without it.
  std::atomic<int> held_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

Freer& TheFreer() {
  static Freer freer;
  return freer;
}

void LetGo(RsvgHandle* rsvg) {
  if (Freer::closed.load()) return g_object_unref(rsvg);
  TheFreer().Free(rsvg);
}

}  // namespace

struct SvgDocument::Handle {
  RsvgHandle* rsvg = nullptr;
  // The vector renderer draws one handle on one thread at a time; a drawing may be painted on a
  // worker while the loop's thread draws it too.
  std::mutex drawing;
  ~Handle() {
    if (rsvg) LetGo(rsvg);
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
  gboolean has_box = false;
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(doc->handle_->rsvg, nullptr, nullptr, nullptr, nullptr, &has_box, &box);
  const bool sized = rsvg_handle_get_intrinsic_size_in_pixels(doc->handle_->rsvg, &w, &h);
  if (!sized) {
    if (!has_box) Fail(source, "drawing has neither a view box nor a size");
    w = box.width, h = box.height;
  }
  if (!(w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE)) Fail(source, "drawing has an empty or oversized box");
  doc->view_box_ = {0, 0, w, h};
  // The painted area of a drawing with both a size and a view box of its own comes out in its
  // own units whatever the viewport, and the measuring makes a picture of the viewport's size
  // for every part with an opacity of its own: such a drawing is measured in a small viewport.
  // Any other drawing is measured in the viewport's units, or lays itself out in the viewport,
  // and is measured in one of its own size.
  const double measuring_scale = sized && has_box ? std::min(1.0, MEASURING_SIDE / std::max(w, h)) : 1.0;
  RsvgRectangle viewport{0, 0, w * measuring_scale, h * measuring_scale}, ink{}, logical{};
  if (!rsvg_handle_get_geometry_for_layer(doc->handle_->rsvg, nullptr, &viewport, &ink, &logical, &error)) {
    const std::string why = error ? error->message : "drawing cannot be measured";
    if (error) g_error_free(error);
    Fail(source, why);
  }
  doc->ink_ = {ink.x, ink.y, ink.width, ink.height};
  doc->one_flat_shape_ = IsOneFlatShape(text);
  return doc;
}

SvgDocument::~SvgDocument() = default;

SvgDocument::HoldFreeing::HoldFreeing() : held_(!Freer::closed.load()) {
  if (held_) TheFreer().Hold();
}

SvgDocument::HoldFreeing::~HoldFreeing() {
  if (held_) TheFreer().Release();
}

std::vector<std::string> SvgDocument::VariableNames(std::string_view svg) {
  std::vector<std::string> names;
  for (size_t open = svg.find(VAR_OPEN); open != std::string_view::npos; open = svg.find(VAR_OPEN, open + 1)) {
    const size_t start = open + VAR_OPEN.size();
    const size_t end = svg.find_first_of(",)", start);
    if (end == std::string_view::npos) break;  // the parse names the unterminated variable
    names.emplace_back(svg.substr(start, end - start));
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

void SvgDocument::Render(cairo_t* cr) const {
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return;
  // The drawing is made upright on a picture of its own that holds only the part the clip lets
  // show, and then laid down through what remains of the transform. The vector renderer loses
  // parts with an opacity of their own under a turned transform or beyond its reach, and breaks
  // a context that draws into a group with them; and a drawing scaled far beyond the target
  // needs no picture larger than the target.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  const Rect shown = view_box_.Intersection({x0, y0, x1 - x0, y1 - y0});
  const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
  if (shown.Empty() || !(sx > 0 && sy > 0) || !std::isfinite(sx * sy)) return;
  const bool upright = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 &&
                       std::max(m.xx * view_box_.width, m.yy * view_box_.height) <= MAX_REACH;
  // Upright, the picture's pixels are the target's own; otherwise it is made at the drawing's
  // scale along its own axes, within reach.
  const double kx = upright ? m.xx : std::min(sx, MAX_REACH / view_box_.width);
  const double ky = upright ? m.yy : std::min(sy, MAX_REACH / view_box_.height);
  const double ox = upright ? m.x0 : 0, oy = upright ? m.y0 : 0;
  const int margin = upright ? 0 : PICTURE_MARGIN;
  const double left = std::floor(shown.x * kx + ox) - margin, top = std::floor(shown.y * ky + oy) - margin;
  const double width = std::ceil(shown.Right() * kx + ox) + margin - left;
  const double height = std::ceil(shown.Bottom() * ky + oy) + margin - top;
  if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) return;
  cairo_surface_t* picture = MakeImageSurface(CAIRO_FORMAT_ARGB32, int(width), int(height));
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(picture);
    return;
  }
  const cairo_matrix_t place{kx, 0, 0, ky, ox - left, oy - top};
  cairo_t* own = cairo_create(picture);
  cairo_set_matrix(own, &place);
  cairo_set_antialias(own, cairo_get_antialias(cr));
  RsvgRectangle viewport{0, 0, view_box_.width, view_box_.height};
  GError* error = nullptr;
  {
    const std::lock_guard lock(handle_->drawing);
    if (!rsvg_handle_render_document(handle_->rsvg, own, &viewport, &error) && error) g_error_free(error);
  }
  cairo_destroy(own);
  // Laid down from the target's pixels, so that no far translation of the drawing's origin
  // reaches the compositor's fixed-point arithmetic.
  cairo_matrix_t inverse = m, sample;
  cairo_matrix_invert(&inverse);
  cairo_matrix_multiply(&sample, &inverse, &place);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
  cairo_pattern_set_matrix(pattern, &sample);
  cairo_pattern_set_filter(pattern, upright ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
  cairo_restore(cr);
  cairo_surface_destroy(picture);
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
