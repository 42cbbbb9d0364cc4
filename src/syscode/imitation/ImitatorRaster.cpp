// The images of the mirror nodes: their rectangle and scale, the images of leaves, cached
// objects and clones, combined subtrees, and masks.
#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <numeric>
#include <optional>
#include <stdexcept>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/display/Drawing.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Workers.h"
#include "syscode/imitation/GpuImage.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"

namespace syscode {

namespace {

/// The fill of rasters while region display is on (0xAARRGGBB).
constexpr uint32_t REGION_COLOR = 0x55000088;
/// Images put off that cover fewer pixels than this in all are painted on the loop's thread:
/// sharing them out would cost more than it saves.
constexpr int64_t SHARED_PAINT_PIXELS = 256 * 256;
/// At or below this scale a raster is stretched by a pixel so that no seam shows at its edge.
constexpr double TINY_SCALE = 0.1;
/// Heat added by a rasterisation, up to this much.
constexpr double HEAT_LIMIT = 2;
/// An image shown this many times larger than it was made is made again at its new size: a
/// clip that grows in from nothing, or that changed its looks while it was small.
constexpr double GROWN = 1.25;
/// A scale within this share of what was wanted counts as the wanted one.
constexpr double SCALE_SLACK = 0.01;
/// A scale this share of a step above one of the ladder's, as arithmetic leaves one, is on it.
constexpr double STEP_SLACK = 1e-6;
/// A partial image reaches this many stage pixels beyond the stage on every side, so that a
/// small move keeps it.
constexpr double SHOWN_MARGIN = 64;
/// An image of this many pixels or more of a drawing of one flat shape is held as its one row
/// when its rows are all the same: a hit area or a shade as large as a window then takes a row,
/// and so does a list row's or a notice's (the notification bar's four notices held 0.7 MB of
/// hit areas through every match).
constexpr int64_t FLAT_PIXELS = 64 * 64;
/// What an image counts against an update's budget beyond its pixels: the work of each image
/// whatever its size (its drawing listed, its surface made, its text laid out). Counted by
/// their pixels alone, the two hundred small images of the reward chest or the advent calendar
/// came within one frame's budget and took 8 to 12 ms of it.
constexpr int64_t IMAGE_PIXELS = 64 * 64;
/// An image of this many pixels or more, made out of sight, is painted on a thread of its own
/// rather than in the frame (`UpdateSomeAside`): alone, it took one worker most of a frame.
constexpr int64_t ASIDE_PIXELS = 512 * 512;
/// A mask whose rotation or skew on the target stays below this is upright.
constexpr double AXIS_SLACK = 1e-9;

double PixelsPerUnit(const rt::Matrix& m) { return std::sqrt(std::abs(m.Determinant())); }

/// The least scale at or above `s` on the ladder of images' scales from `root`.
double OnLadder(double s, double root) {
  if (!(s > 0) || !(root > 0) || !std::isfinite(s / root)) return s;
  constexpr double STEPS = Imitator::SCALE_STEPS;
  return root * std::exp2(std::ceil(std::log2(s / root) * STEPS - STEP_SLACK) / STEPS);
}

/// Widens `r` by the filters that draw outside the shape, as whole numbers cut toward zero.
rt::Rect WidenByFilters(rt::Rect r, const std::vector<rt::Filter>& filters) {
  using Kind = rt::Filter::Kind;
  for (const rt::Filter& f : filters) {
    const bool inner_only = ((f.kind == Kind::Glow || f.kind == Kind::DropShadow) && f.inner) ||
                            ((f.kind == Kind::GradientGlow || f.kind == Kind::GradientBevel) && f.inner);
    if (inner_only) continue;
    const bool blurs = f.kind == Kind::Blur || f.kind == Kind::DropShadow || f.kind == Kind::Glow ||
                       f.kind == Kind::GradientGlow || f.kind == Kind::GradientBevel;
    if (!blurs) continue;
    double left = std::trunc(f.blurX / 2 * f.quality), right = left;
    double top = std::trunc(f.blurY / 2 * f.quality), bottom = top;
    double fx = 0, fy = 0;
    if (f.kind == Kind::DropShadow || f.kind == Kind::GradientGlow || f.kind == Kind::GradientBevel) {
      const double angle = f.angle * std::numbers::pi / 180;
      fx = std::trunc(f.distance * std::cos(angle));
      fy = std::trunc(f.distance * std::sin(angle));
    }
    left = std::max(0.0, left - fx);
    right = std::max(0.0, right + fx);
    top = std::max(0.0, top - fy);
    bottom = std::max(0.0, bottom + fy);
    r = {r.x - left, r.y - top, r.width + left + right, r.height + top + bottom};
  }
  return r;
}

rt::ColorTransform WithoutAlpha(rt::ColorTransform ct) {
  ct.alphaMultiplier = 1;
  ct.alphaOffset = 0;
  return ct;
}

}  // namespace

rt::Rect Imitator::GetFilteredBounds() const {
  const rt::DisplayObject* o = Object();
  if (!o) return {};
  rt::Rect r = HasOwnContent() && !combined ? o->ContentBounds() : o->GetBounds(o);
  if (r.width == 0 || r.height == 0) return r;
  r = WidenByFilters(r, o->Filters());
  if (boundsborder != 0) r = r.Inflated(boundsborder, boundsborder);
  return r;
}

rt::Rect Imitator::ImageBounds() const {
  const rt::DisplayObject* o = Object();
  rt::Rect r = GetFilteredBounds();
  if (!o || r.Empty() || (HasOwnContent() && !combined)) return r;
  // What the subtree's own filters paint beyond the object's bounds belongs to the image too.
  const rt::Rect painted = o->PaintedBounds();
  return painted.Empty() ? r : r.Union(painted);
}

double Imitator::CalculateBitmapScale() {
  const rt::DisplayObject* o = Object();
  if (!o || !Imitation::rootmc) return 1;
  const rt::Rect b = ImageBounds();
  if (b.Empty()) return lastbitmapscale > 0 ? lastbitmapscale : 1;
  // The image's own rectangle as the screen shows it: the object's bounds alone, measured
  // against bounds widened by its filters, would make a glowing name at a lower scale than it
  // shows at, and draw its letters and glow thinner than the stage does.
  rt::Rect d = o->TransformTo(Imitation::rootmc.get()).ApplyRect(b);
  d.width = std::max(1.0, d.width * std::abs(Imitation::rootmc->ScaleX()));
  d.height = std::max(1.0, d.height * std::abs(Imitation::rootmc->ScaleY()));
  double best = std::max(d.width / b.width, d.height / b.height);
  shownscale_ = best;
  // The factors of the node and the nodes above it: multiplied, and the topmost fixed scale
  // in place of the shown one.
  double modifier = 1;
  bool fixed = false;
  factored_ = false;
  for (const Imitator* n = this; n; n = n->parent) {
    if (n->bitmapscale > 0) modifier *= n->bitmapscale;
    if (n->bitmapscale < 0) {
      best = std::abs(n->bitmapscale);
      fixed = true;
    }
    factored_ = factored_ || n->bitmapscale != 0;
  }
  wantedscale_ = fixed ? best * modifier : OnLadder(best * modifier, std::abs(Imitation::rootmc->ScaleX()));
  double s = CappedScale(wantedscale_, b);
  if (Imitation::restoring) s = CappedScale(std::max(lastbitmapscale, s), b);
  madepixels_ = PixelsPerUnit(o->ConcatenatedMatrix());
  heldback_ = fixed || s < wantedscale_ * (1 - SCALE_SLACK);
  lastbitmapscale = s;
  return s;
}

rt::Rect Imitator::ShownPart(const rt::Rect& bounds, double margin, const rt::Matrix& concat) const {
  if (!Imitation::stage) return {};
  const double det = concat.Determinant();
  if (det == 0 || !std::isfinite(det)) return {};
  const rt::Rect stage =
      rt::Rect{0, 0, double(Imitation::stage->StageWidth()), double(Imitation::stage->StageHeight())}.Inflated(margin,
                                                                                                               margin);
  return concat.Inverted().ApplyRect(stage).Intersection(bounds);
}

bool Imitator::Outgrown(const rt::Matrix& concat) const {
  if (!Object() || cloneof || (maskedchild && !uneven_)) return false;
  if (partial) {
    // Made again once the stage shows more of it than the image holds, or shows it larger.
    const rt::Rect shown = ShownPart(ImageBounds(), 0, concat);
    const rt::Rect& held = partialrect;
    const bool inside = shown.Empty() || (shown.x >= held.x && shown.y >= held.y && shown.Right() <= held.Right() &&
                                          shown.Bottom() <= held.Bottom());
    return !inside || PixelsPerUnit(concat) > madepixels_ * GROWN;
  }
  if (uneven_) {
    // Made at a scale of its own along each axis: made again once it turns, or an axis shows
    // larger than it was made (the longer one unless the size limit held it back).
    if (std::abs(concat.b) > AXIS_SLACK || std::abs(concat.c) > AXIS_SLACK || !(madex_ > 0 && madey_ > 0)) return true;
    const bool minor_x = madex_ <= madey_;
    if ((minor_x || !heldback_) && std::abs(concat.a) > madex_ * GROWN) return true;
    if ((!minor_x || !heldback_) && std::abs(concat.d) > madey_ * GROWN) return true;
  }
  if (heldback_ || maskedchild) return false;
  return PixelsPerUnit(concat) > madepixels_ * GROWN;
}

rt::Point Imitator::AxisScales(double s) const {
  const rt::DisplayObject* o = Object();
  const rt::Point even{s, s};
  if (Imitation::usegpu || Imitation::restoring || Imitation::showregions || !o || !Imitation::rootmc) return even;
  if (ObjectContainer() || !o->Filters().empty() || cloneof || !clones.empty() || partial) return even;
  if (!dynamic_cast<const rt::Drawing*>(o) && !dynamic_cast<const rt::Shape*>(o)) return even;
  if (factored_) return even;
  const rt::Matrix m = o->TransformTo(Imitation::rootmc.get());
  if (std::abs(m.b) > AXIS_SLACK || std::abs(m.c) > AXIS_SLACK) return even;
  const double x = std::abs(m.a * Imitation::rootmc->ScaleX()), y = std::abs(m.d * Imitation::rootmc->ScaleY());
  const double minor = OnLadder(std::min(x, y), std::abs(Imitation::rootmc->ScaleX()));
  if (!(minor > 0) || minor >= s * (1 - SCALE_SLACK)) return even;
  return x < y ? rt::Point{minor, s} : rt::Point{s, minor};
}

double Imitator::CappedScale(double s, const rt::Rect& b) const {
  const double limit = Imitation::maxtexturesize;
  if (b.width * s > limit) s = limit / b.width;
  if (b.height * s > limit) s = limit / b.height;
  return s;
}

rt::ColorTransform Imitator::BakedColor() const {
  const rt::DisplayObject* o = Object();
  if (Cached()) return WithoutAlpha(o->ConcatenatedColorTransform());
  return WithoutAlpha(colorTransform.Concat(o->GetColorTransform()));
}

void Imitator::DrawOwnContent(rt::BitmapData& target, const rt::Matrix& m, const rt::ColorTransform& color) const {
  const rt::DisplayObject* o = Object();
  if (!o) return;
  rt::BitmapData layer(target.Width(), target.Height(), true, 0);
  layer.DrawOwnContent(*o, m);
  layer.ApplyColorTransform(color);
  target.DrawBitmap(layer);
}

void Imitator::PaintObject(rt::BitmapData& target, const rt::Matrix& m, const rt::ColorTransform& color) const {
  const rt::DisplayObject* o = Object();
  if (!o) return;
  if (HasOwnContent() && !combined) {
    DrawOwnContent(target, m, color);
  } else {
    target.Draw(*o, m, color, {}, true, oversample_);
  }
}

bool Imitator::PaintAsRows(int width, int height, const rt::Matrix& matrix, const rt::ColorTransform& color,
                           const rt::Matrix& place) {
  const auto* drawing = dynamic_cast<const rt::Drawing*>(Object());
  if (!drawing || !fspr || !drawing->Document() || !drawing->Document()->OneFlatShape()) return false;
  if (int64_t(width) * height < FLAT_PIXELS || maskedchild || !clones.empty() || Imitation::showregions) return false;
  std::optional<rt::DrawingList> drawings = rt::DrawingList::OfPicture(*drawing, matrix, color, oversample_);
  if (!drawings) return false;
  auto rows = std::make_shared<rt::RowPicture>(width, height);
  if (updating_) {
    pending_.push_back({nullptr, std::move(*drawings), rows});
  } else {
    rows->Paint([&](cairo_t* cr) { drawings->PaintOn(cr); });
  }
  fspr->SetRows(std::move(rows), place);
  return true;
}

bool Imitator::PaintLater(const rt::Matrix& matrix, const rt::ColorTransform& color) {
  const rt::DisplayObject* o = Object();
  if (!updating_ || !o || (HasOwnContent() && !combined)) return false;
  std::optional<rt::DrawingList> drawings = rt::DrawingList::OfPicture(*o, matrix, color, oversample_);
  if (!drawings) return false;
  pending_.push_back({bitmapdata, std::move(*drawings), nullptr});
  return true;
}

int64_t Imitator::PendingPaint::Cost() const {
  // A raster made on the way, filtered perhaps, costs about as much again as the image.
  const int64_t area = rows ? int64_t(rows->Width()) * rows->Height() : int64_t(target->Width()) * target->Height();
  return area * int64_t(1 + drawings.Rasters());
}

void Imitator::PaintPending(bool now, bool later) {
  if (pending_.empty() || (aside_ && !now)) return;
  std::vector<PendingPaint> batch = std::exchange(pending_, {});
  int64_t batch_cost = 0;
  for (const PendingPaint& job : batch) batch_cost += job.Cost();
  if (later && batch_cost < SHARED_PAINT_PIXELS) {
    // A few small ones (a ripple's rings as they grow) are left to the stage's next repaint,
    // which paints them side by side with the parts that do not show them, rather than one
    // after the other before it; pictures of equal rows are painted now. A larger batch is
    // shared out over the workers now, as a window's opening shows best.
    std::erase_if(batch, [](PendingPaint& job) {
      if (job.rows) return false;
      const int64_t cost = job.Cost();
      job.target->PaintLater([drawings = std::move(job.drawings)](cairo_t* cr) { drawings.PaintOn(cr); }, cost);
      return true;
    });
  }
  PaintBatch(batch);
  for (const PendingPaint& done : batch) {
    if (done.target) done.target->MarkDirty();
  }
}

void Imitator::PaintBatch(const std::vector<PendingPaint>& batch) {
  std::vector<int64_t> cost(batch.size());
  int64_t pixels = 0;
  for (size_t i = 0; i < batch.size(); ++i) pixels += cost[i] = batch[i].Cost();
  // The costliest first, so that no thread is left with a large one at the end.
  std::vector<size_t> order(batch.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost[a] > cost[b]; });
  const auto paint = [&](size_t i) {
    const PendingPaint& job = batch[order[i]];
    if (job.rows) {
      job.rows->Paint([&](cairo_t* cr) { job.drawings.PaintOn(cr); });
    } else {
      job.drawings.PaintOn(*job.target);
    }
  };
  if (pixels < SHARED_PAINT_PIXELS) {
    for (size_t i = 0; i < batch.size(); ++i) paint(i);
  } else {
    rt::Workers::ForEach(batch.size(), paint);
  }
}

Imitation::Made Imitator::UpdateSomeAside(int64_t pixels, std::function<void()> painted) {
  using Made = Imitation::Made;
  // Within another update the paints put off may be others' too, which must be painted in it.
  if (updating_ || held_ > 0 || !rt::Loop::HasCurrent()) return UpdateSome(pixels) ? Made::All : Made::Some;
  bool done = false;
  {
    struct Aside {
      Aside() { aside_ = true; }
      ~Aside() { aside_ = false; }
    } aside;
    done = UpdateSome(pixels);
  }
  // Only a large image goes aside, which one thread paints alone however many share the
  // batch: the others are painted now, and the subtree shows as soon as it would have.
  const bool large = std::any_of(pending_.begin(), pending_.end(), [](const PendingPaint& paint) {
    return paint.target && int64_t(paint.target->Width()) * paint.target->Height() >= ASIDE_PIXELS;
  });
  if (!large) PaintPending(true);
  if (pending_.empty()) return done ? Made::All : Made::Some;
  // A picture's paint left for the repaint is run here, on the loop's thread, rather than by
  // the thread below as it reaches the picture.
  rt::BitmapData::RunLaterPaints();
  auto batch = std::make_shared<const std::vector<PendingPaint>>(std::exchange(pending_, {}));
  rt::Loop::Current().Offload<std::exception_ptr>(
      [batch]() -> std::exception_ptr {
        try {
          PaintBatch(*batch);
        } catch (...) {
          return std::current_exception();
        }
        return nullptr;
      },
      [batch, painted = std::move(painted)](std::exception_ptr failure) {
        for (const PendingPaint& job : *batch) {
          if (job.target) job.target->MarkDirty();
        }
        if (painted) painted();
        if (failure) std::rethrow_exception(failure);
      });
  return Made::Painting;
}

double Imitator::OversampleAt(double scale) const {
  const double over = shownscale_ > 0 ? scale / shownscale_ : 1;
  return std::isfinite(over) && over > 0 ? over : 1;
}

void Imitator::RasterToSprite(const rt::Rect& scaled, double sx, double sy, double ax, double ay) {
  if (fspr) fspr->SetRaster(bitmapdata, {ax / sx, 0, 0, ay / sy, scaled.x / sx, scaled.y / sy});
}

std::shared_ptr<rt::BitmapData> Imitator::PictureShownAsIs(const rt::Rect& bounds, double scale,
                                                           const rt::ColorTransform& color) const {
  const auto* picture = dynamic_cast<const rt::Bitmap*>(Object());
  if (!picture || !picture->Data() || cloneof || partial || Imitation::showregions || !color.IsIdentity())
    return nullptr;
  const bool own_size = std::abs(scale - 1) <= STEP_SLACK;
  return own_size && bounds == picture->Data()->GetRect() ? picture->Data() : nullptr;
}

void Imitator::UpdateBitmap() {
  Touched();
  FreeBitmap();
  if (!Imitation::CheckContext()) return;
  const rt::DisplayObject* o = Object();
  if (!o) return;
  const bool content = HasOwnContent() && !combined;
  if (cloneof) {
    if (!cloneof->bitmapped) cloneof->UpdateBitmap();
    if (fspr && cloneof->fspr && cloneof->fspr->ShowsPicture()) fspr->ShowSameAs(*cloneof->fspr);
    bitmapped = true;
    return;
  }
  rt::Rect b = ImageBounds();
  if (b.width <= 0 || b.height <= 0) {
    // A cached container's bounds follow its children, whose changes its own content does not
    // count: only a leaf's emptiness is kept.
    if (!ObjectContainer()) {
      empty_ = true;
      empty_version_ = o->ContentVersion();
    }
    return;
  }
  double s = CappedScale(CalculateBitmapScale(), b);
  partial = false;
  if (s < wantedscale_ * (1 - SCALE_SLACK) && !maskedchild && clones.empty()) {
    // Far larger on screen than an image may be: the part that shows, at the scale it shows at.
    const rt::Rect part = ShownPart(b, SHOWN_MARGIN, o->ConcatenatedMatrix());
    if (!part.Empty() && (part.width < b.width || part.height < b.height)) {
      b = part;
      s = lastbitmapscale = CappedScale(wantedscale_, b);
      partial = true;
      partialrect = part;
    }
  }
  const rt::Point axes = AxisScales(s);
  const double sx = axes.x, sy = axes.y;
  uneven_ = sx != sy;
  if (uneven_) {
    const rt::Matrix made = o->ConcatenatedMatrix();
    madex_ = std::abs(made.a);
    madey_ = std::abs(made.d);
  }
  const rt::Rect scaled{b.x * sx, b.y * sy, b.width * sx, b.height * sy};
  if (budgeted_) budget_ -= int64_t(scaled.width * scaled.height) + IMAGE_PIXELS;
  rt::Matrix m{sx, 0, 0, sy, -scaled.x, -scaled.y};
  const rt::ColorTransform color = BakedColor();
  oversample_ = OversampleAt(s);
  if (Imitation::usegpu && !maskedchild) {
    try {
      gimage = std::make_unique<GpuImage>(scaled.width, scaled.height);
    } catch (const std::runtime_error&) {
      return;  // the context went away: tried again at the next update
    }
    gimage->Paint([&](rt::BitmapData& target, const rt::Matrix& mm) { PaintObject(target, mm, color); }, m,
                  o->ScaleX() >= 10);
  } else if (std::shared_ptr<rt::BitmapData> own = PictureShownAsIs(b, s, color)) {
    bitmapdata = std::move(own);
    RasterToSprite(b, 1, 1, 1, 1);  // its pixels are the object's units
  } else {
    const int w = std::max(1, int(std::ceil(scaled.width))), h = std::max(1, int(std::ceil(scaled.height)));
    double ax = 1, ay = 1;
    if (std::min(sx, sy) <= TINY_SCALE) {
      m = m.Then(rt::Matrix::Scaling(1 + 1.0 / w, 1 + 1.0 / h));
      ax = scaled.width / w;
      ay = scaled.height / h;
    }
    const rt::Matrix place{ax / sx, 0, 0, ay / sy, scaled.x / sx, scaled.y / sy};
    if (!PaintAsRows(w, h, m, color, place)) {
      bitmapdata = std::make_shared<rt::BitmapData>(w, h, true, Imitation::showregions ? REGION_COLOR : 0);
      if (!PaintLater(m, color)) PaintObject(*bitmapdata, m, color);
      if (fspr) fspr->SetRaster(bitmapdata, place);
    }
  }
  if (content) {
    contentready = true;
  } else {
    bitmapped = true;
  }
  if (hot_updated < HEAT_LIMIT) hot_updated += 1;
}

void Imitator::CombineToTexture() {
  Touched();
  if (!Imitation::CheckContext()) return;
  rt::GpuContext* context = Imitation::Context();
  if (!context) return;
  const rt::Rect b = ImageBounds();
  if (b.width <= 0 || b.height <= 0) return;
  const double s = CappedScale(CalculateBitmapScale(), b);
  const rt::Rect scaled{b.x * s, b.y * s, b.width * s, b.height * s};
  if (gimage && gimage->rendertarget && gimage->tex && gimage->tex->Live() && gimage->texwidth >= scaled.width &&
      gimage->texheight >= scaled.height) {
    gimage->SetImageSize(scaled.width, scaled.height);
  } else {
    gimage.reset();
    try {
      gimage = std::make_unique<GpuImage>(scaled.width, scaled.height, true);
    } catch (const std::runtime_error&) {
      return;
    }
  }
  context->SetRenderTarget(gimage->tex.get());
  context->Clear(0);
  gimage->drawmatrix = {gimage->imagewidth / s, 0, 0, gimage->imageheight / s, scaled.x / s, scaled.y / s};
  // Object units to the texture's clip space: the bounds' top left corner lands on the first
  // texel row, as in an uploaded picture, so the texture is sampled the same way.
  const rt::Matrix inside = rt::Matrix::Translation(-scaled.x / s, -scaled.y / s)
                                .Then({2 * s / gimage->texwidth, 0, 0, 2 * s / gimage->texheight, -1, -1});
  if (HasOwnContent()) {
    try {
      GpuImage own(scaled.width, scaled.height);
      own.Paint([&](rt::BitmapData& target, const rt::Matrix& mm) { DrawOwnContent(target, mm, BakedColor()); },
                {s, 0, 0, s, -scaled.x, -scaled.y});
      context->SetRenderTarget(gimage->tex.get());
      own.Render(inside, {1, 1, 1, 1}, true);
    } catch (const std::runtime_error&) {
    }
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->GpuRender(inside, 1);
  context->SetRenderTarget(nullptr);
  bitmapped = true;
}

void Imitator::CombineToBitmap() {
  Touched();
  PaintPending(true);  // the children's images it takes in
  if (Imitation::usegpu && !Imitation::CheckContext()) return;
  const rt::DisplayObject* o = Object();
  if (!o) return;
  const rt::Rect b = ImageBounds();
  if (b.width <= 0 || b.height <= 0) return;
  const double s = CappedScale(CalculateBitmapScale(), b);
  const rt::Rect scaled{b.x * s, b.y * s, b.width * s, b.height * s};
  const int w = std::max(1, int(std::ceil(scaled.width))), h = std::max(1, int(std::ceil(scaled.height)));
  if (bitmapdata && bitmapdata->Width() == w && bitmapdata->Height() == h) {
    bitmapdata->FillRect(bitmapdata->GetRect(), 0);
  } else {
    auto kept = std::move(gimage);
    FreeBitmap();
    gimage = std::move(kept);
    bitmapdata = std::make_shared<rt::BitmapData>(w, h, true, 0);
  }
  const rt::Matrix own{s, 0, 0, s, -scaled.x, -scaled.y};
  const rt::ColorTransform outer = WithoutAlpha(o->ConcatenatedColorTransform());
  if (HasOwnContent()) DrawOwnContent(*bitmapdata, own, outer);
  for (const auto& child : children) {
    const rt::DisplayObject* co = child->Object();
    if (!co || !co->Visible() || child->maskedchild) continue;
    rt::Matrix m = (child->fspr ? child->fspr->GetMatrix() : co->GetMatrix())
                       .Then(rt::Matrix::Scaling(s, s))
                       .Then(rt::Matrix::Translation(-scaled.x, -scaled.y));
    if (s <= TINY_SCALE) m = m.Then(rt::Matrix::Scaling(1 + 0.5 / w, 1 + 0.5 / h));
    rt::ColorTransform look = co->GetColorTransform();
    look.alphaMultiplier *= co->Alpha();
    if (child->fspr) {
      bitmapdata->Draw(*child->fspr, m, look, {}, false);
    } else {
      bitmapdata->Draw(*co, m, outer.Concat(look), {}, false, OversampleAt(s));
    }
  }
  if (Imitation::usegpu) {
    if (!gimage || !gimage->tex || !gimage->tex->Live() || gimage->texwidth < w || gimage->texheight < h) {
      gimage.reset();
      try {
        gimage = std::make_unique<GpuImage>(w, h);
      } catch (const std::runtime_error&) {
        return;
      }
    } else {
      gimage->SetImageSize(w, h);
    }
    const auto raster = bitmapdata;
    gimage->Paint([&](rt::BitmapData& target, const rt::Matrix&) { target.DrawBitmap(*raster); }, own);
    bitmapdata.reset();
  } else {
    RasterToSprite(scaled, s, s, 1, 1);
  }
  bitmapped = true;
}

bool Imitator::OutgrowsOneImage() {
  const bool was = combined;
  combined = true;  // measured as the combined image would be: the whole subtree's rectangle
  const rt::Rect b = ImageBounds();
  CalculateBitmapScale();
  combined = was;
  return !b.Empty() && CappedScale(wantedscale_, b) < wantedscale_ * (1 - SCALE_SLACK);
}

void Imitator::Combine(bool combine) {
  Touched();
  if (Cached() || children.empty()) return;
  // A subtree larger on screen than one image may be, as a whole screen behind a window on a
  // large display, would be made at a lower scale and shown blurred: its parts go on drawing
  // one by one, each at the scale it is shown at.
  if (combine && !maskedchild && OutgrowsOneImage()) combine = false;
  combined = combine;
  if (fspr) {
    for (auto& child : children) {
      const rt::DisplayObject* co = child->Object();
      if (child->fspr) child->fspr->SetVisible(!combine && co && co->Visible());
    }
  }
  FreeBitmap();
  UpdateAll();
}

void Imitator::SetMaskedMov(rt::DisplayObject* object, bool alpha, bool changing) {
  Touched();
  if (object == Object() || !parent) return;
  if (!object) {
    if (!maskedchild) return;
    if (fspr) {
      UpdateAll();
      fspr->SetCacheAsBitmap(false);
      if (maskedchild->fspr) {
        maskedchild->fspr->SetCacheAsBitmap(false);
        maskedchild->fspr->SetMask(nullptr);
      }
    } else {
      FreeBitmap();
      if (rt::DisplayObject* real = maskedchild->Object()) real->SetMask(nullptr);
    }
    maskedchild->mask = nullptr;
    maskedchild = nullptr;
    return;
  }
  Imitator* node = Imitation::FindImitator(object);
  if (!node || node->mask == this) return;
  if (maskedchild) SetMaskedMov(nullptr);
  maskedchild = node;
  node->mask = this;
  alphamask = alpha;
  changingmask = changing;
  if (fspr) {
    if (node->fspr) {
      node->fspr->SetMask(fspr);
      node->fspr->SetCacheAsBitmap(true);
    }
    fspr->SetCacheAsBitmap(true);
  } else {
    FreeBitmap();
    if (auto self = obj.lock()) object->SetMask(self);
  }
}

void Imitator::UpdateMaskedTexture() {
  Touched();
  if (!Imitation::CheckContext()) return;
  const rt::DisplayObject* o = Object();
  if (!o || !o->Visible()) return;
  if (bitmapped && !changingmask) return;
  if (Cached()) {
    UpdateBitmap();
  } else if (!combined) {
    Combine(true);
  } else if (Imitation::texturerendering) {
    CombineToTexture();
  } else {
    CombineToBitmap();
  }
}

std::optional<rt::GpuClip> Imitator::MaskPixels(const rt::Matrix& matrix) const {
  const rt::DisplayObject* o = Object();
  rt::GpuContext* context = Imitation::Context();
  if (!o || !context) return std::nullopt;
  const rt::Matrix m = o->GetMatrix().Then(matrix);
  if (std::abs(m.b) > AXIS_SLACK || std::abs(m.c) > AXIS_SLACK) return std::nullopt;  // turned: the rectangle holds
  const rt::GpuTexture* target = context->RenderTarget();
  const double width = target ? target->Width() : Imitation::width;
  const double height = target ? target->Height() : Imitation::height;
  const rt::Rect clip = m.ApplyRect(o->GetBounds(o));  // in clip space, y upwards
  const double left = std::floor((clip.x + 1) / 2 * width + 0.5),
               right = std::floor((clip.Right() + 1) / 2 * width + 0.5);
  const double bottom = std::floor((clip.y + 1) / 2 * height + 0.5);
  const double top = std::floor((clip.Bottom() + 1) / 2 * height + 0.5);
  rt::GpuClip pixels{int(left), int(bottom), int(right - left), int(top - bottom)};
  if (const auto& outer = context->Clip()) {
    const int x2 = std::min(pixels.x + pixels.width, outer->x + outer->width);
    const int y2 = std::min(pixels.y + pixels.height, outer->y + outer->height);
    pixels.x = std::max(pixels.x, outer->x);
    pixels.y = std::max(pixels.y, outer->y);
    pixels.width = std::max(0, x2 - pixels.x);
    pixels.height = std::max(0, y2 - pixels.y);
  }
  return pixels;
}

void Imitator::GpuMaskedRender(const rt::Matrix& matrix, double alpha) {
  if (alphamask || !maskedchild) return;
  // The clip rectangle of each image holds for upright parts only: a part turned inside the mask
  // would show its corners past the mask's edge. The target's own clip cuts them off, and a mask
  // inside another keeps the outer one's.
  rt::GpuContext* context = Imitation::Context();
  const std::optional<rt::GpuClip> outer = context ? context->Clip() : std::nullopt;
  const std::optional<rt::GpuClip> pixels = MaskPixels(matrix);
  if (context && pixels) context->SetClip(pixels);
  Imitation::SetRenderTarget(this, gimage ? gimage->texwidth : 0, gimage ? gimage->texheight : 0);
  maskedchild->GpuRender(matrix, alpha, false);
  Imitation::SetRenderTarget(nullptr);
  if (context && pixels) context->SetClip(outer);
}

}  // namespace syscode
