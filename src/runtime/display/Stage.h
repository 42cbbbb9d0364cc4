// The root of what is shown in the window: its size in pixels, the keyboard focus, the stage
// events, and the repaint of whatever changed since the last paint.
//
// Every object on the stage reports its changes here. A paint repaints only the rectangles that
// changed objects covered at the last paint and cover now (the whole area of a filtered
// ancestor, whose glow or shadow a change inside it moves), merged where they overlap; the
// window uploads only those rectangles. A large repaint is shared out in bands of rows over the
// workers; what it draws that needs the loop's thread (a text field, a drawing, a raster kept
// between paints, a mask) is drawn there over the bands, with whatever lies over it, and a faded
// or tinted part that holds such things (a window fading in) has its own picture painted in
// bands too before they are drawn into it.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Container.h"

namespace rt {

class Stage : public Container {
 public:
  /// Past this many changed objects between two paints, the whole stage is repainted.
  static constexpr size_t MAX_NOTED = 512;
  /// Past this many separate rectangles, they are merged into one.
  static constexpr size_t MAX_RECTS = 8;

  Stage(int width, int height);

  int StageWidth() const { return width_; }
  int StageHeight() const { return height_; }
  /// Changes the size and sends "resize"; the next paint repaints everything.
  void Resize(int width, int height);

  uint32_t Background() const { return background_; }
  void SetBackground(uint32_t rgb);

  /// Whether the stage fills the screen, as its window last said.
  bool FullScreen() const { return fullscreen_; }
  /// Whether the stage's window can switch between the full screen and a window.
  bool CanFullScreen() const { return bool(fullscreen_handler_); }
  /// Asks the window for the full screen or a window; false where it cannot switch.
  bool SetFullScreen(bool on) { return fullscreen_handler_ && fullscreen_handler_(on); }
  /// For the window that shows the stage: how to switch (null when it goes), and the state it
  /// took.
  void SetFullScreenHandler(std::function<bool(bool)> handler) { fullscreen_handler_ = std::move(handler); }
  void NoteFullScreen(bool on) {
    fullscreen_ = on;
    ++fullscreen_switches_;
  }
  /// How many times the stage has switched, by whatever means: who switched it can tell
  /// whether anyone has since.
  uint64_t FullScreenSwitches() const { return fullscreen_switches_; }

  /// The object that receives the keys, or null.
  std::shared_ptr<DisplayObject> Focus() const { return focus_.lock(); }
  void SetFocus(const std::shared_ptr<DisplayObject>& object);

  /// Called by every object on this stage whose looks change.
  void NoteChange(DisplayObject& object);
  /// Called by a container before `object` leaves this stage.
  void NoteRemoval(DisplayObject& object);
  bool NeedsRepaint() const { return whole_ || !changed_.empty() || !left_.empty(); }
  /// Makes the next paint repaint everything: its target no longer holds the last picture.
  void RepaintWhole() { whole_ = true; }
  /// Repaints what changed since the last paint into `target` and returns the smallest
  /// rectangle holding what was repainted; empty when nothing changed. A target of another size
  /// than the stage's is repainted whole.
  Rect Paint(BitmapData& target);
  /// The rectangles, in whole pixels of the target, that the last paint repainted.
  const std::vector<Rect>& PaintedRects() const { return painted_; }
  /// How many paints repainted everything, whatever had changed: while such a paint is due,
  /// changes mark nothing (`DisplayObject::ChangedBelowPaint`).
  uint64_t WholePaints() const { return whole_paints_; }
  /// How many bands of rows, painted side by side, the last paint was shared out in.
  size_t PaintedBands() const { return bands_; }
  /// How many parts of the last paint were drawn on the loop's thread over its bands.
  size_t PaintedAfterBands() const { return after_painted_; }
  /// How many of those were faded or tinted parts whose own pictures were painted in bands.
  size_t PaintedGroups() const { return groups_painted_; }
  /// How many rasters of parts kept as one raster, or of masks, the last paint made ahead for its
  /// bands to draw from.
  size_t PaintedRastersAhead() const { return ready_.size(); }
  /// True when, by the measure of the last paint, nothing that `object` and its visible subtree
  /// paint lies at `local`, a point in the object's own space; false whenever that measure may
  /// be out of date (the subtree, or a mask, changed since), so that a look under the pointer may
  /// pass over the subtree.
  bool PaintsNothingAt(const DisplayObject& object, Point local) const;

 private:
  /// Keeps the stage rectangle of `object` and its subtree, measuring again only the subtrees
  /// that changed since the last paint, or that are seen now through another matrix or
  /// visibility (every one when `all`). Gives the painted bounds in the object's own space.
  Rect RecordAreas(DisplayObject& object, const Matrix& to_stage, bool shown, bool all);
  /// Marks `object` and its ancestors as changed below, for the next paint to measure again.
  void NoteChangeBelow(DisplayObject& object);
  DisplayObject* EffectRoot(DisplayObject& object);
  static std::vector<Rect> Merge(const std::vector<Rect>& rects, const Rect& screen);
  void Repaint(BitmapData& target);
  /// Paints the rectangles that meet the rows from `top` to `bottom` into `surface`, clipped to
  /// those rows, leaving out the subtrees in `skipped` (sorted); `shared` in a band, side by side
  /// with the others.
  void PaintRows(cairo_surface_t* surface, int top, int bottom, std::span<const DisplayObject* const> skipped,
                 bool shared) const;
  /// A part drawn after the bands, and its matrix to the target's pixels; `group` indexes
  /// `groups_` when the part is a group painted in bands of its own.
  struct Later {
    const DisplayObject* object;
    Matrix to_device;
    int group = -1;
  };
  /// A faded or tinted part, drawn into pictures of its own (one for each repainted rectangle)
  /// in the bands, then on the loop's thread what in it needs that thread, then laid down.
  struct Group {
    const DisplayObject* object;
    Matrix to_device;
    std::vector<Later> after;
    std::vector<const DisplayObject*> skipped;  // sorted: the objects of `after`
    std::vector<Rect> areas;                    // for each repainted rectangle, in device pixels
    std::vector<cairo_surface_t*> pictures;     // null where nothing of it shows
  };
  /// Memory for a large group picture, kept from one paint to the next: a window fading in is a
  /// group as large as itself at every frame, and new memory would be faulted in page by page by
  /// every band side by side, each fault holding the other threads up for the page tables.
  struct KeptPixels {
    std::unique_ptr<unsigned char[]> data;
    size_t bytes = 0;
  };

  /// Draws the parts left for the loop's thread over the bands, in their order.
  void PaintAfter(cairo_surface_t* surface) const;
  /// Draws one such part into `cr` for the `i`th repainted rectangle.
  void DrawLater(cairo_t* cr, const Later& later, size_t i) const;
  /// How many bands of rows the repaint is shared out in (one for a small repaint), keeping in
  /// `after_` the parts that the loop's thread draws over them.
  size_t PlanRepaint();
  /// Keeps in `after` whatever of `object`'s subtree cannot be drawn in the bands: what needs
  /// the loop's thread, and what lies over a part in `later` (their stage rectangles), which
  /// grows with each part kept. With `groups`, a faded or tinted part is painted in bands of
  /// its own rather than drawn whole on the loop's thread.
  void PlanPart(const DisplayObject& object, const Matrix& to_device, std::vector<Rect>& later,
                std::vector<Later>& after, bool groups);
  /// Whether the child is shown and meets what this paint repaints.
  bool DrawnNow(const DisplayObject& child) const;
  /// Makes ahead, side by side, the rasters of the parts kept as one raster (and of the masks
  /// kept as one) that this paint draws, each of whose subtree shares nothing with the rest, and
  /// keeps them in `ready_`: the bands then draw those parts from them, as they only read them.
  void PrepareRasters();
  /// Whether this paint made the object's raster ahead.
  bool Ready(const DisplayObject& object) const;
  /// Whether the object's own drawing must be done on the loop's thread: a drawing of its own,
  /// or a raster kept between paints that was not made ahead.
  bool OwnLoopOnly(const DisplayObject& object) const;
  /// Whether the object itself must be drawn on the loop's thread: its own drawing, or a mask
  /// not made ahead or drawn from what only that thread may draw.
  bool LoopOnly(const DisplayObject& object) const;
  /// Whether everything of `object`'s subtree that this paint draws may be drawn off the loop's
  /// thread.
  bool AnyThread(const DisplayObject& object) const;
  void MakeGroupPictures(Group& group);
  /// A cleared picture of `width` × `height` for a group, over kept memory when it is large.
  cairo_surface_t* GroupPicture(int width, int height);
  /// Paints the rows from `top` to `bottom` of the group's pictures.
  void PaintGroupRows(const Group& group, int top, int bottom) const;
  /// A surface of its own over the pixels of an image surface, for one thread to draw through.
  static cairo_surface_t* Alias(cairo_surface_t* surface);

  int width_;
  int height_;
  uint32_t background_ = 0x000000;
  std::weak_ptr<DisplayObject> focus_;
  std::vector<std::weak_ptr<EventDispatcher>> changed_;
  std::vector<Rect> left_;  // where objects that have left the stage were painted
  std::vector<Rect> painted_;
  /// Where objects whose pictures are still to be painted lie: the bands there are painted last.
  std::vector<Rect> waiting_;
  size_t bands_ = 0;
  /// What each band of the last banded repaint took, and the rows it was shared out over.
  std::vector<double> band_ms_;
  std::pair<int, int> band_rows_;
  std::vector<Later> after_;
  std::vector<Group> groups_;
  /// The parts and masks whose rasters this paint made ahead, sorted.
  std::vector<const DisplayObject*> ready_;
  /// The pictures left to be painted that were handed out as the rasters were made ahead; the
  /// repaint's workers paint those that no raster asked for beside the bands.
  std::vector<std::shared_ptr<BitmapData::LaterPaint>> later_;
  /// The memory of the last paint's large group pictures, and that of this paint's.
  std::vector<KeptPixels> spare_pixels_, used_pixels_;
  size_t after_painted_ = 0;
  size_t groups_painted_ = 0;
  uint64_t paint_serial_ = 1;
  uint64_t whole_paints_ = 0;
  bool whole_ = true;
  bool measure_all_ = false;  // a mask changed: what it clips may lie anywhere
  bool fullscreen_ = false;
  uint64_t fullscreen_switches_ = 0;
  std::function<bool(bool)> fullscreen_handler_;
};

}  // namespace rt
