#include "runtime/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "runtime/display/BitmapCache.h"
#include "runtime/display/Container.h"
#include "runtime/display/FilterRaster.h"
#include "runtime/display/FrameTicker.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {
constexpr double DEG = std::numbers::pi / 180.0;

double NormaliseDegrees(double d) {
  if (!std::isfinite(d)) return 0;
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

bool IsStageEvent(const std::string& type) {
  return type == events::ADDED_TO_STAGE || type == events::REMOVED_FROM_STAGE;
}

/// The objects with a listener of joining or leaving the stage, once for each of the two it
/// hears. While there are none, a subtree that joins or leaves is walked without dispatching.
int stage_listened = 0;
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  if (mask_) --mask_->masking_;
  for (const char* type : {events::ADDED_TO_STAGE, events::REMOVED_FROM_STAGE})
    if (HasListener(type)) --stage_listened;
}

void DisplayObject::SetSymbol(std::string symbol, Factory factory) {
  symbol_ = std::move(symbol);
  factory_ = std::move(factory);
}

Container* DisplayObject::Parent() const { return parent_.lock().get(); }

Stage* DisplayObject::GetStage() const { return stage_; }

DisplayObject* DisplayObject::Root() {
  DisplayObject* o = this;
  while (Container* p = o->Parent()) o = p;
  return o;
}

bool DisplayObject::IsAncestorOf(const DisplayObject* other) const {
  for (const DisplayObject* o = other; o; o = o->Parent()) {
    if (o == this) return true;
  }
  return false;
}

void DisplayObject::SetX(double v) {
  if (v == x_ || !std::isfinite(v)) return;
  x_ = v;
  if (skewed_) skewed_->tx = v;
  Moved();
}

void DisplayObject::SetY(double v) {
  if (v == y_ || !std::isfinite(v)) return;
  y_ = v;
  if (skewed_) skewed_->ty = v;
  Moved();
}

void DisplayObject::SetPosition(double x, double y) {
  SetX(x);
  SetY(y);
}

void DisplayObject::SetScaleX(double v) {
  if (v == scale_x_ || !std::isfinite(v)) return;
  scale_x_ = v;
  skewed_.reset();
  Moved();
}

void DisplayObject::SetScaleY(double v) {
  if (v == scale_y_ || !std::isfinite(v)) return;
  scale_y_ = v;
  skewed_.reset();
  Moved();
}

void DisplayObject::SetScale(double v) {
  SetScaleX(v);
  SetScaleY(v);
}

void DisplayObject::SetRotation(double degrees) {
  degrees = NormaliseDegrees(degrees);
  if (degrees == rotation_) return;
  rotation_ = degrees;
  skewed_.reset();
  Moved();
}

Matrix DisplayObject::GetMatrix() const {
  if (skewed_) return *skewed_;
  if (rotation_ == 0) return {scale_x_, 0, 0, scale_y_, x_, y_};  // most objects: no sine to take
  const double r = rotation_ * DEG, co = std::cos(r), si = std::sin(r);
  return {scale_x_ * co, scale_x_ * si, -scale_y_ * si, scale_y_ * co, x_, y_};
}

void DisplayObject::SetMatrix(const Matrix& m) {
  x_ = m.tx;
  y_ = m.ty;
  scale_x_ = std::hypot(m.a, m.b);
  scale_y_ = std::hypot(m.c, m.d);
  if (m.Determinant() < 0) scale_y_ = -scale_y_;
  rotation_ = scale_x_ != 0 ? NormaliseDegrees(std::atan2(m.b, m.a) / DEG) : 0;
  skewed_.reset();
  const Matrix rebuilt = GetMatrix();
  const double eps = 1e-9;
  if (std::abs(rebuilt.a - m.a) > eps || std::abs(rebuilt.b - m.b) > eps || std::abs(rebuilt.c - m.c) > eps ||
      std::abs(rebuilt.d - m.d) > eps) {
    skewed_ = m;
  }
  Moved();
}

Matrix DisplayObject::TransformTo(const DisplayObject* space) const {
  if (space == this) return {};
  Matrix m;
  for (const DisplayObject* o = this; o; o = o->Parent()) {
    if (o == space) return m;
    m = m.Then(o->GetMatrix());
  }
  if (!space) return m;
  return m.Then(space->ConcatenatedMatrix().Inverted());
}

Rect DisplayObject::GetBounds(const DisplayObject* space) const { return Measure(space, true); }

Rect DisplayObject::GetRect(const DisplayObject* space) const { return Measure(space, false); }

Rect DisplayObject::Measure(const DisplayObject* space, bool strokes) const {
  if (!space) space = this;
  return MeasureThrough(TransformTo(space), space, strokes);
}

Rect DisplayObject::MeasureThrough(const Matrix& to_space, const DisplayObject* space, bool strokes) const {
  Rect r;
  const Rect own = strokes ? ContentBounds() : ContentRect();
  if (!own.Empty()) r = to_space.ApplyRect(own);
  if (auto* c = dynamic_cast<const Container*>(this)) {
    for (const auto& child : c->Children()) {
      if (child->IsMask()) continue;
      const Matrix m = child.get() == space ? Matrix{} : child->GetMatrix().Then(to_space);
      Rect b = child->MeasureThrough(m, space, strokes);
      if (child->Mask()) b = b.Intersection(child->Mask()->Measure(space, strokes));
      r = r.Union(b);
    }
  }
  return r;
}

double DisplayObject::Width() const { return GetMatrix().ApplyRect(GetBounds(this)).width; }

double DisplayObject::Height() const { return GetMatrix().ApplyRect(GetBounds(this)).height; }

void DisplayObject::SetWidth(double w) {
  const Rect local = GetBounds(this);
  if (local.width <= 0 || !std::isfinite(w)) return;
  const double current = Width();
  // Without rotation the width follows scaleX exactly; with one, scale in proportion.
  SetScaleX(current > 0 ? scale_x_ * w / current : w / local.width);
}

void DisplayObject::SetHeight(double h) {
  const Rect local = GetBounds(this);
  if (local.height <= 0 || !std::isfinite(h)) return;
  const double current = Height();
  SetScaleY(current > 0 ? scale_y_ * h / current : h / local.height);
}

void DisplayObject::SetAlpha(double a) {
  if (!std::isfinite(a) || a == alpha_) return;
  alpha_ = a;
  Moved();
}

void DisplayObject::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Moved();
}

void DisplayObject::SetMouseEnabled(bool on) {
  if (on == mouse_enabled_) return;
  mouse_enabled_ = on;
  NoteChangedEpoch();
}

bool DisplayObject::VisibleInTree() const {
  for (const DisplayObject* o = this; o; o = o->Parent()) {
    if (!o->visible_) return false;
  }
  return true;
}

void DisplayObject::SetColorTransform(const ColorTransform& ct) {
  if (ct == color_) return;
  color_ = ct;
  Moved();
}

ColorTransform DisplayObject::ConcatenatedColorTransform() const {
  ColorTransform ct;
  for (const DisplayObject* o = this; o; o = o->Parent()) {
    ColorTransform own = o->color_;
    own.alphaMultiplier *= o->alpha_;
    ct = own.Concat(ct);
  }
  return ct;
}

void DisplayObject::SetFilters(std::vector<Filter> filters) {
  if (filters == filters_) return;
  filters_ = std::move(filters);
  if (!CacheAsBitmap() && cache_) cache_->Clear();
  Invalidate();
}

void DisplayObject::SetCacheAsBitmap(bool on) {
  if (on == cache_as_bitmap_) return;
  cache_as_bitmap_ = on;
  if (!CacheAsBitmap() && cache_) cache_->Clear();
  Invalidate();
}

void DisplayObject::SetMask(std::shared_ptr<DisplayObject> mask) {
  if (mask.get() == this || mask == mask_) return;
  if (mask_) {
    --mask_->masking_;
    mask_->Moved();  // drawn again when it masks nothing more
  }
  mask_ = std::move(mask);
  if (mask_) {
    ++mask_->masking_;
    mask_->Moved();  // no longer drawn itself
  }
  Invalidate();
}

bool DisplayObject::HitTestPoint(double x, double y, bool shape) const {
  const Point local = ConcatenatedMatrix().Inverted().Apply({x, y});
  if (!shape) return GetBounds(this).Contains(local.x, local.y);
  if (mask_ && !mask_->HitTestPoint(x, y, true)) return false;
  if (ContentHit(local)) return true;
  if (auto* c = dynamic_cast<const Container*>(this)) {
    for (const auto& child : c->Children()) {
      if (child->Visible() && !child->IsMask() && child->HitTestPoint(x, y, true)) return true;
    }
  }
  return false;
}

void DisplayObject::Invalidate() {
  ++content_version_;
  Moved();
}

void DisplayObject::Moved() {
  ++version_;
  if (stage_) stage_->NoteChange(*this);
  NoteChangedEpoch();
}

void DisplayObject::NoteChangedEpoch() {
  own_changed_epoch_ = change_epoch_;
  // Every ancestor of a marked object is marked in the same epoch, so the walk ends at the first.
  for (DisplayObject* o = this; o && o->changed_epoch_ != change_epoch_; o = o->Parent())
    o->changed_epoch_ = change_epoch_;
}

BitmapCache& DisplayObject::RasterCache() const {
  if (!cache_) cache_ = std::make_unique<BitmapCache>();
  return *cache_;
}

Rect DisplayObject::FilteredBounds() const { return FilterRaster::Widen(LocalBounds(), filters_); }

Rect DisplayObject::PaintedBounds() const {
  Rect r = ContentBounds();
  if (r.Empty()) r = {};
  if (auto* c = dynamic_cast<const Container*>(this)) {
    for (const auto& child : c->Children()) {
      if (!child->Visible() || child->IsMask()) continue;
      Rect b = child->GetMatrix().ApplyRect(child->PaintedBounds());
      if (child->Mask()) b = b.Intersection(child->Mask()->GetBounds(this));
      r = r.Union(b);
    }
  }
  return FilterRaster::Widen(r, filters_);
}

bool DisplayObject::GetProperty(std::string_view name, double& value) const {
  if (name == "x")
    value = x_;
  else if (name == "y")
    value = y_;
  else if (name == "scaleX")
    value = scale_x_;
  else if (name == "scaleY")
    value = scale_y_;
  else if (name == "scale")
    value = scale_x_;
  else if (name == "rotation")
    value = rotation_;
  else if (name == "alpha")
    value = alpha_;
  else if (name == "width")
    value = Width();
  else if (name == "height")
    value = Height();
  else if (name == "visible")
    value = visible_ ? 1 : 0;
  else
    return false;
  return true;
}

bool DisplayObject::SetProperty(std::string_view name, double value) {
  if (name == "x")
    SetX(value);
  else if (name == "y")
    SetY(value);
  else if (name == "scaleX")
    SetScaleX(value);
  else if (name == "scaleY")
    SetScaleY(value);
  else if (name == "scale")
    SetScale(value);
  else if (name == "rotation")
    SetRotation(value);
  else if (name == "alpha")
    SetAlpha(value);
  else if (name == "width")
    SetWidth(value);
  else if (name == "height")
    SetHeight(value);
  else if (name == "visible")
    SetVisible(value != 0);
  else
    return false;
  return true;
}

std::vector<std::shared_ptr<EventDispatcher>> DisplayObject::PropagationPath() {
  std::vector<std::shared_ptr<EventDispatcher>> path;
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) path.push_back(p);
  return path;
}

const EventDispatcher* DisplayObject::Above() const { return Parent(); }

void DisplayObject::ListenersChanged(const std::string& type) {
  if (type == events::ENTER_FRAME) FrameTicker::Instance().Watch(*this, HasListener(type));
  if (IsStageEvent(type)) stage_listened += HasListener(type) ? 1 : -1;
}

void DisplayObject::SetStageInSubtree(Stage* stage) {
  // While nothing listens for joining or leaving the stage no code runs during the walk, and the
  // child lists need no copy: a screen taken down leaves the stage with thousands of objects.
  const bool heard = stage_listened > 0;
  const bool joins = heard && stage && !stage_;
  const bool leaves = heard && !stage && stage_;
  if (leaves) Dispatch(events::REMOVED_FROM_STAGE);
  stage_ = stage;
  stage_rect_ = {};
  measured_ = false;  // changes made off the stage were not noted
  StageChanged(stage);
  if (joins) Dispatch(events::ADDED_TO_STAGE);
  auto* c = dynamic_cast<Container*>(this);
  if (!c) return;
  if (!heard) {
    for (const auto& child : c->Children()) child->SetStageInSubtree(stage);
    return;
  }
  for (const auto& child : std::vector(c->Children())) child->SetStageInSubtree(stage);
}

}  // namespace rt
