// The base of every object in the display tree.
//
// The tree owns downwards and points upwards weakly: a container holds its children by
// shared_ptr, a child knows its parent by a weak reference. Create display objects with
// rt::Make<T>() (or std::make_shared), never on the stack.
//
// Changes of transform, opacity, visibility and content mark the object changed, which is how
// the stage knows what to repaint.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/EventDispatcher.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"

namespace rt {

class BitmapCache;
class Container;
class Stage;
class Canvas;

class DisplayObject : public EventDispatcher {
 public:
  using Factory = std::function<std::shared_ptr<DisplayObject>()>;

  DisplayObject();
  ~DisplayObject() override;

  // ---- Identity ----
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  /// The symbol this object was made from ("" for one made in code).
  const std::string& SymbolName() const { return symbol_; }
  /// Records how to make another instance of this object's symbol.
  void SetSymbol(std::string symbol, Factory factory);
  /// A fresh instance of the same symbol, or null for an object made in code.
  std::shared_ptr<DisplayObject> FreshCopy() const { return factory_ ? factory_() : nullptr; }

  template <class T>
  std::shared_ptr<T> SharedAs() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }

  // ---- Tree ----
  Container* Parent() const;
  std::shared_ptr<Container> ParentPtr() const { return parent_.lock(); }
  /// The stage this object is shown on, or null.
  Stage* GetStage() const;
  /// The topmost ancestor (this object when it has no parent).
  DisplayObject* Root();
  /// True when `other` is this object or lies below it.
  bool IsAncestorOf(const DisplayObject* other) const;

  // ---- Transform ----
  double X() const { return x_; }
  double Y() const { return y_; }
  void SetX(double v);
  void SetY(double v);
  void SetPosition(double x, double y);
  double ScaleX() const { return scale_x_; }
  double ScaleY() const { return scale_y_; }
  void SetScaleX(double v);
  void SetScaleY(double v);
  void SetScale(double v);
  /// Degrees clockwise, normalised to (-180, 180].
  double Rotation() const { return rotation_; }
  void SetRotation(double degrees);
  /// The full local matrix; setting one that holds skew keeps the skew until the next setter of
  /// scale or rotation.
  Matrix GetMatrix() const;
  void SetMatrix(const Matrix& m);
  /// Width and height of the bounds in the parent's space; setting one scales the object.
  virtual double Width() const;
  virtual double Height() const;
  virtual void SetWidth(double w);
  virtual void SetHeight(double h);

  /// Matrix from this object's space to `space` (the topmost ancestor's space when null).
  Matrix TransformTo(const DisplayObject* space) const;
  Matrix ConcatenatedMatrix() const { return TransformTo(nullptr); }
  Point LocalToGlobal(Point p) const { return ConcatenatedMatrix().Apply(p); }
  Point GlobalToLocal(Point p) const { return ConcatenatedMatrix().Inverted().Apply(p); }

  // ---- Bounds ----
  /// The bounds of the content and everything below it, in `space` (this object's own when null
  /// is given for `space` and `own` is true). Strokes included.
  Rect GetBounds(const DisplayObject* space) const;
  Rect LocalBounds() const { return GetBounds(this); }
  /// As GetBounds, without strokes.
  Rect GetRect(const DisplayObject* space) const;
  /// The object's own content (not its children) in its own coordinates.
  virtual Rect ContentBounds() const { return {}; }
  /// The same without strokes.
  virtual Rect ContentRect() const { return ContentBounds(); }
  /// The bounds in the object's own space widened by its own filters.
  Rect FilteredBounds() const;
  /// Everything the object and its visible subtree paint, in its own space: bounds widened by
  /// the filters of the object and of its descendants and cut by masks. The object's own
  /// visibility is not looked at.
  Rect PaintedBounds() const;

  // ---- Looks ----
  double Alpha() const { return alpha_; }
  void SetAlpha(double a);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  /// Visible here and in every ancestor.
  bool VisibleInTree() const;
  const ColorTransform& GetColorTransform() const { return color_; }
  void SetColorTransform(const ColorTransform& ct);
  /// The colour transforms of this object and its ancestors, alpha included.
  ColorTransform ConcatenatedColorTransform() const;
  const std::vector<Filter>& Filters() const { return filters_; }
  void SetFilters(std::vector<Filter> filters);
  /// Draw this object and its subtree as one bitmap. An object with filters always is.
  bool CacheAsBitmap() const { return cache_as_bitmap_ || !filters_.empty(); }
  void SetCacheAsBitmap(bool on);
  /// Keeps the picture that the stage's paint draws of this object and its subtree over the
  /// screen's pixels, and lays it down pixel for pixel at the next paints while nothing in the
  /// subtree changes and the object stands where it stood: for a bar that stands still over a map
  /// that moves under it. The pixels are those of the subtree drawn again wherever the parts that
  /// are not opaque lie over an opaque part of it or over none of it (see Renderer).
  bool KeepsPicture() const { return keeps_picture_; }
  void SetKeepsPicture(bool on) { keeps_picture_ = on; }
  /// The object whose shape clips this one, or null. A mask is not drawn itself.
  const std::shared_ptr<DisplayObject>& Mask() const { return mask_; }
  void SetMask(std::shared_ptr<DisplayObject> mask);
  bool IsMask() const { return masking_ > 0; }

  // ---- Pointer ----
  bool MouseEnabled() const { return mouse_enabled_; }
  /// A change marks the object changed (see `ChangedEpoch`): what lies under the pointer may differ.
  void SetMouseEnabled(bool on);
  /// True when the point (in the topmost ancestor's space) falls on the object: on its bounds,
  /// or, with `shape`, on a painted pixel of its content or of a visible child, inside the
  /// masks of the object and of those children.
  bool HitTestPoint(double x, double y, bool shape = false) const;
  /// Painted content at a point of the object's own space (not its children).
  virtual bool ContentHit(Point /*local*/) const { return false; }

  // ---- Drawing ----
  /// Draws the object's own content into the canvas, in the object's own coordinates; the
  /// renderer has set up matrix, clip and colour before.
  virtual void DrawContent(Canvas& /*canvas*/) const {}
  /// True when `DrawContent` only reads the object and draws through the canvas, so that bands
  /// of one picture may be painted with it side by side on several threads.
  virtual bool DrawsOnAnyThread() const { return false; }
  /// True while the picture that `DrawContent` draws is still to be painted, elsewhere perhaps
  /// (`BitmapData::PaintLater`): drawing it waits for that.
  virtual bool PicturePending() const { return false; }
  /// Counts the changes of the pixels of a picture that `DrawContent` shows and that may be
  /// painted again in place; 0 for content that shows none.
  virtual uint64_t PixelsVersion() const { return 0; }
  /// Counts every change of looks of this object (not of its children).
  uint64_t Version() const { return version_; }
  /// Counts the changes of what the object draws in its own space: not those of its place,
  /// opacity, visibility or colour transform, which a cached raster survives.
  uint64_t ContentVersion() const { return content_version_; }
  /// Marks the object's content changed, for the stage to repaint it and for cached rasters
  /// to be made again. Subclasses call it when their content changes.
  void Invalidate();
  /// The change epoch in which this object or one below it last changed, in any way that
  /// marks it changed or changes its child list. An observer of a tree off the stage closes an
  /// epoch at each look (`CloseChangeEpoch`); a subtree whose mark is older than the epoch it
  /// closes has not changed since its last look.
  uint64_t ChangedEpoch() const { return changed_epoch_; }
  /// The change epoch in which this object itself last changed (its place, looks, pointer flag
  /// or child list), not counting the changes below it.
  uint64_t OwnChangedEpoch() const { return own_changed_epoch_; }
  /// Closes the current change epoch and gives it; later changes carry the next.
  static uint64_t CloseChangeEpoch() { return change_epoch_++; }
  /// The epoch that changes now carry. A mark older than it cannot be touched again within it, so
  /// a subtree seen with such a mark is unchanged for as long as its mark stays the same.
  static uint64_t OpenChangeEpoch() { return change_epoch_; }
  /// The raster the object is drawn from while it is cached as a bitmap; owned by the object.
  BitmapCache& RasterCache() const;
  /// The paint of its stage in which this object or one below it was last marked changed (see
  /// `Stage::WholePaints`): a picture of the subtree made since still shows it.
  uint64_t ChangedBelowPaint() const { return changed_below_; }
  /// The stage rectangle the object and its subtree covered at the last paint of its stage.
  const Rect& PaintedStageRect() const { return stage_rect_; }

  // ---- Properties by name, for tweens and layout files ----
  /// Reads a numeric property: x, y, scaleX, scaleY, rotation, alpha, width, height, visible
  /// (subclasses add their own). False for an unknown name.
  virtual bool GetProperty(std::string_view name, double& value) const;
  virtual bool SetProperty(std::string_view name, double value);

 protected:
  friend class Container;
  friend class Stage;
  /// Called when the object joins or leaves a stage (after the parent link is set).
  virtual void StageChanged(Stage* /*stage*/) {}
  /// The child list changed: cached rasters are remade; the stage learns of the children
  /// themselves, not of this object.
  void ChildListChanged() {
    ++content_version_;
    ++version_;
    NoteChangedEpoch();
  }
  std::vector<std::shared_ptr<EventDispatcher>> PropagationPath() override;
  const EventDispatcher* Above() const override;
  void ListenersChanged(const std::string& type) override;

 private:
  void UpdateMatrixFromParts();
  Rect Measure(const DisplayObject* space, bool strokes) const;
  /// The subtree's bounds in `space`, with `to_space` this object's matrix into it: each object
  /// is measured once, through its parent's matrix, rather than by a walk up to `space`.
  Rect MeasureThrough(const Matrix& to_space, const DisplayObject* space, bool strokes) const;
  void SetStageInSubtree(Stage* stage);
  /// A change of place, opacity, visibility or colour: repainted, but no cached raster remade.
  void Moved();
  /// Marks this object and those above it with the current change epoch.
  void NoteChangedEpoch();

  std::string name_;
  std::string symbol_;
  Factory factory_;
  std::weak_ptr<Container> parent_;
  Stage* stage_ = nullptr;
  double x_ = 0, y_ = 0, scale_x_ = 1, scale_y_ = 1, rotation_ = 0;
  std::optional<Matrix> skewed_;  // a matrix set whole that scale and rotation cannot express
  double alpha_ = 1;
  bool visible_ = true;
  bool mouse_enabled_ = true;
  bool cache_as_bitmap_ = false;
  bool keeps_picture_ = false;
  ColorTransform color_;
  std::vector<Filter> filters_;
  std::shared_ptr<DisplayObject> mask_;
  std::weak_ptr<DisplayObject> masked_;
  int masking_ = 0;
  uint64_t version_ = 1;
  uint64_t content_version_ = 1;
  mutable std::unique_ptr<BitmapCache> cache_;
  Rect stage_rect_;           // kept by the stage
  uint64_t noted_paint_ = 0;  // the stage's paint in which this object's change was noted
  // The stage's last measure of this subtree, kept so that an unchanged subtree is not measured
  // again: its painted bounds in its own space, and the matrix and visibility it was seen with.
  Rect measured_bounds_;
  Matrix measured_to_stage_;
  uint64_t changed_below_ = 0;  // the stage's paint in which this subtree last changed
  uint64_t changed_epoch_ = 0;
  uint64_t own_changed_epoch_ = 0;
  static inline uint64_t change_epoch_ = 1;
  bool measured_shown_ = false;
  bool measured_ = false;
};

/// Makes a display object held by shared_ptr, as all of them are.
template <class T, class... A>
std::shared_ptr<T> Make(A&&... args) {
  return std::make_shared<T>(std::forward<A>(args)...);
}

}  // namespace rt
