/*
 * Turns arrow clicks, thumb drags, drags over a content area, inertia and `ScrollTo` into one
 * position, `firstpos`, and reports it through `OnScroll`. `firstpos`, `pagesize` and `scrollsize`
 * share one unit, such as rows. `Set` gives the range and resets the movement; `SetScrollRect`
 * adds the area and starts the frame listener, so it needs a running loop. `UpdateThumb` turns the
 * position into a place on the track, and `OnThumbMove` does the reverse. During a drag over the
 * area the pointer handlers only compute the position, while `OnFrame` reports it and later runs
 * the inertia.
 */
#include "uibase/widgets/ScrollBarMov.h"

#include <algorithm>
#include <cmath>
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"

#include "runtime/display/Container.h"
#include "runtime/display/Event.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Loop.h"

namespace uibase {

namespace {
/// Halves go upwards.
double RoundHalfUp(double v) { return std::floor(v + 0.5); }

/// The pointer now, on the stage or in an object's coordinates. The stage's own record is read,
/// which is up to date while a pointer event is being handled.
rt::Point PointerAt(const rt::DisplayObject* object = nullptr) {
  const rt::Point stage = syscode::Imitation::StagePointer();
  return object ? syscode::Imitation::GlobalToLocal(stage, *object) : stage;
}

// One connection serves all bars, just as `global_dragging` is one flag for all of them.
rt::ScopedConnection& ClearListener() {
  static rt::ScopedConnection connection;
  return connection;
}
}  // namespace

// Parts missing from the layout stay null and are tested where they are used. The closing `Set`
// makes the content exactly one page, so the thumb fills its track until the owner gives real
// sizes.
void ScrollBarMov::Init() {
  bar_ = ChildByName("BAR");
  btnup_ = ChildByName("BTNUP");
  btndown_ = ChildByName("BTNDOWN");
  thumb_ = ChildByName("THUMB");
  if (const auto thumb = std::dynamic_pointer_cast<rt::Container>(thumb_)) thumbart_ = thumb->ChildByName("BTN");
  Measure();
  // The layout scales the bar to its placed length only once it has made it.
  placed_listener_ = AddListener(rt::events::ADDED, rt::Bind(this, &ScrollBarMov::OnPlaced));
  Set(1, 1, 0);
}

void ScrollBarMov::OnPlaced(rt::Event& event) {
  // The event can also come from a child being added, hence the test of the target. The bar is
  // measured again only the first time.
  if (event.Target() != this || placed_) return;
  placed_ = true;
  placed_listener_ = {};
  Measure();
  UpdateThumb();
}

// Turns the scale given by the layout into a real length, so that buttons and thumb are not
// stretched. A bar 100 high placed at scale 3 gives a `fullsize` of 300; the scale returns to 1
// and the track is resized instead. The size must be read before the scale is reset. The longer
// side counts as the length.
void ScrollBarMov::Measure() {
  fullsize = std::max(Height(), Width());
  buttonsize = btnup_ ? btnup_->Height() : 0;
  SetScaleY(1);
  UpdateLayout();
}

void ScrollBarMov::UpdateLayout() {
  // With a full size of 300, buttons of 20 and gaps of 2, the track is 300 - 2 * 22 = 256 long and
  // starts at 22. On a very short bar this goes below zero, so the height set below is held at 0.
  barsize = fullsize - 2 * (buttonsize + buttongap);
  if (btndown_) btndown_->SetY(fullsize);
  if (bar_) {
    bar_->SetY(buttonsize + buttongap);
    bar_->SetHeight(std::max(0.0, barsize));
    syscode::Imitation::FreeBitmapAll(bar_.get());
    syscode::Imitation::UpdateAll(bar_.get());
  }
}

// The thumb takes the same share of the track as the page takes of the content: 5 of 20 rows on a
// track of 256 gives 64. Content that fits the page, or is empty, gives the whole track.
// `MIN_THUMB` keeps the thumb from shrinking too far in long content.
double ScrollBarMov::Length() const {
  const double ratio = scrollsize > 0 ? std::min(1.0, pagesize / scrollsize) : 1;
  return std::max(MIN_THUMB, std::trunc(barsize * ratio));
}

void ScrollBarMov::UpdateThumb() {
  if (!thumb_ || !bar_) return;
  const double length = Length();
  // This runs on each frame of a drag, so the art is resized and its image made anew only when the
  // length has changed.
  if (length != thumblength_) {
    thumblength_ = length;
    if (thumbart_) {
      thumbart_->SetHeight(length);
      thumbart_->SetY(-length / 2);
    }
    syscode::Imitation::FreeBitmapAll(thumb_.get());
    syscode::Imitation::UpdateAll(thumb_.get());
  }
  // A thumb that fills its track stands at the top.
  const double range = scrollsize - pagesize;
  const double p = range > 0 ? firstpos / range : 0;
  // The thumb's origin is its middle, hence the half length. With the track at 22, 256 long, a
  // thumb of 64 and position 7.5 in a range of 15, y is 22 + 32 + 0.5 * 192 = 150, the middle of
  // the track.
  thumb_->SetY(bar_->Y() + length / 2 + p * (barsize - length));
}

// Stops a running tween, inertia and drag state, so that nothing old moves the new content.
// `OnScroll` is not called: the caller has to set its own position. The pointer records are zeroed
// too, so a travel measured from them reads 0.
void ScrollBarMov::Set(double scroll, double page, double first) {
  if (scrolltween_) scrolltween_->Kill();
  scrolltween_.reset();
  scrollsize = scroll;
  pagesize = page;
  firstpos = first;
  velocity = 0;
  dragging = false;
  global_dragging = false;
  mouseDownX = mouseDownY = mouseLastX = mouseLastY = mouseDownPos = 0;
  // The upper limit comes before the lower one, so content shorter than a page ends at 0: with 3
  // rows and a page of 5, position 0 first becomes -2, then 0.
  if (firstpos + pagesize > scrollsize) firstpos = scrollsize - pagesize;
  if (firstpos < 0) firstpos = 0;
  UpdateThumb();
  using syscode::Imitation;
  if (thumb_) Imitation::AddEventMouseDown(*thumb_, rt::Bind(this, &ScrollBarMov::OnThumbDown));
  if (btnup_) Imitation::AddEventClick(*btnup_, rt::Bind(this, &ScrollBarMov::OnArrowUp));
  if (btndown_) Imitation::AddEventClick(*btndown_, rt::Bind(this, &ScrollBarMov::OnArrowDown));
  // In `Init` there may be no parent yet, so each later `Set` tries again; a parent already
  // listened to is left alone.
  if (rt::Container* parent = Parent(); parent && parent != listened_parent_) {
    listened_parent_ = parent;
    parent_listener_ = parent->AddListener(rt::events::REMOVED, rt::Bind(this, &ScrollBarMov::OnParentRemoved));
  }
}

void ScrollBarMov::ReportScroll() {
  if (OnScroll) {
    // The handler is copied because it may assign `OnScroll` anew while it runs, which would
    // destroy the function being executed.
    const ScrollHandler handler = OnScroll;
    handler(firstpos);
  }
}

void ScrollBarMov::OnArrowUp(syscode::TouchEvent&) {
  firstpos = std::max(0.0, firstpos - buttonstep);
  UpdateThumb();
  ReportScroll();
}

void ScrollBarMov::OnArrowDown(syscode::TouchEvent&) {
  firstpos += buttonstep;
  if (firstpos + pagesize > scrollsize) firstpos = scrollsize - pagesize;
  if (firstpos < 0) firstpos = 0;
  UpdateThumb();
  ReportScroll();
}

// A filled `listening` means the handler is already in place, so a repeated press adds no second
// one. Without a stage nothing is connected.
void ScrollBarMov::ListenStage(const char* type, std::optional<rt::ScopedConnection>& listening,
                               void (ScrollBarMov::*method)(rt::Event&)) {
  if (listening || !syscode::Imitation::stage) return;
  listening.emplace(syscode::Imitation::ListenStage(type, rt::Bind(this, method)));
}

void ScrollBarMov::OnThumbDown(syscode::TouchEvent&) {
  if (!thumb_ || !bar_) return;
  const double length = Length();
  // The rectangle has no width, so the thumb moves only along the track, over the same range that
  // `UpdateThumb` uses: with a track at 22 of length 256 and a thumb of 64, its middle goes from
  // 54 to 246.
  syscode::Imitation::StartDrag(*thumb_, {thumb_->X(), bar_->Y() + length / 2, 0, barsize - length});
  ListenStage(rt::events::MOUSE_MOVE, thumb_move_, &ScrollBarMov::OnThumbMove);
  ListenStage(rt::events::MOUSE_UP, thumb_up_, &ScrollBarMov::OnThumbUp);
  dragging = true;
}

// Reverses the sum in `UpdateThumb`: a thumb at 150 between 54 and 246 gives 0.5, and in a range
// of 15 the position 7.5, which becomes 8 unless `isfloat` is set. A thumb that fills the track
// has no travel and gives 0.
void ScrollBarMov::OnThumbMove(rt::Event&) {
  const double length = Length();
  const double travel = barsize - length;
  const double p = travel > 0 ? (thumb_->Y() - (bar_->Y() + length / 2)) / travel : 0;
  firstpos = (scrollsize - pagesize) * p;
  if (!isfloat) firstpos = RoundHalfUp(firstpos);
  if (firstpos < 0) firstpos = 0;
  ReportScroll();
}

void ScrollBarMov::OnThumbUp(rt::Event&) {
  syscode::Imitation::StopDrag();
  StopListeningStage(thumb_move_);
  StopListeningStage(thumb_up_);
  // Moves the thumb from where the pointer left it to the place of the rounded position.
  UpdateThumb();
  dragging = false;
  ClearGlobalDraggingNextFrame();
}

void ScrollBarMov::SetScrollRect(std::shared_ptr<rt::DisplayObject> area) {
  scrollrect = std::move(area);
  ListenStage(rt::events::MOUSE_DOWN, stage_down_, &ScrollBarMov::OnStageDown);
  if (!frame_listening_) {
    frame_listening_ = true;
    frame_listener_ = rt::Loop::Current().AddFrameListener(rt::Bind(this, &ScrollBarMov::OnFrame));
  }
}

// A press counts only while the bar is shown and the pointer is inside the area, tested in the
// area's own coordinates. The position at the press is kept, so that moves are computed from it
// and rounding does not add up. Move and release are heard on the stage, so the drag goes on
// outside the area.
void ScrollBarMov::OnStageDown(rt::Event&) {
  if (!scrollrect || !Visible()) return;
  const rt::Point local = PointerAt(scrollrect.get());
  if (!scrollrect->LocalBounds().Contains(local.x, local.y)) return;
  const rt::Point screen = PointerAt();
  mouseDownX = mouseLastX = screen.x;
  mouseDownY = mouseLastY = screen.y;
  mouseDownPos = firstpos;
  ListenStage(rt::events::MOUSE_MOVE, area_move_, &ScrollBarMov::OnAreaMove);
  ListenStage(rt::events::MOUSE_UP, area_up_, &ScrollBarMov::OnAreaUp);
  dragging = true;
}

void ScrollBarMov::OnAreaMove(rt::Event&) {
  const rt::Container* parent = Parent();
  if (!parent || !parent->Parent()) return;
  // Both points are taken into the bar's own coordinates, so that they match `Height()` below even
  // when the window is scaled.
  const rt::Point down = syscode::Imitation::GlobalToLocal({mouseDownX, mouseDownY}, *this);
  const rt::Point now = PointerAt(this);
  if (std::abs(down.x - now.x) > DRAG_THRESHOLD || std::abs(down.y - now.y) > DRAG_THRESHOLD) global_dragging = true;
  const double height = Height();
  if (height <= 0) return;
  // Dragging over the bar's full height scrolls one page, and dragging up moves forward. With a
  // page of 5 and a height of 300 a row is 60 units: 90 units up from position 2 gives 3.5,
  // rounded to 4 unless `isfloat` is set.
  firstpos = mouseDownPos + (down.y - now.y) * pagesize / height;
  if (!isfloat) firstpos = RoundHalfUp(firstpos);
  if (firstpos < 0) firstpos = 0;
  if (firstpos > scrollsize - pagesize) firstpos = scrollsize - pagesize;
}

void ScrollBarMov::OnAreaUp(rt::Event&) {
  StopListeningStage(area_move_);
  StopListeningStage(area_up_);
  UpdateThumb();
  // The velocity of the last frame is kept, and with `dragging` off `OnFrame` goes on with it as
  // inertia.
  dragging = false;
  ClearGlobalDraggingNextFrame();
}

void ScrollBarMov::OnFrame() {
  const rt::Container* parent = Parent();
  // A bar taken off the display, alone or with its parent, removes itself here instead of running
  // on unseen.
  if (!parent || !parent->Parent()) {
    Remove();
    return;
  }
  if (dragging) {
    if (scrollrect) {
      const rt::Point inarea = PointerAt(scrollrect.get());
      const double areawidth = scrollrect->ScaleX() != 0 ? scrollrect->Width() / scrollrect->ScaleX() : 0;
      // The speed is the pointer's travel since the last frame, so it must be read before
      // `mouseLastY` is updated below. From 200 to 188 it is 12, a movement forward. To the right
      // of the area, as over a bar beside it, the speed stays as it was.
      if (inarea.x < areawidth) velocity = mouseLastY - PointerAt().y;
    }
    const rt::Point screen = PointerAt();
    mouseLastX = screen.x;
    mouseLastY = screen.y;
    ReportScroll();
    UpdateThumb();
  } else if (velocity != 0) {
    StepInertia();
  }
}

void ScrollBarMov::StepInertia() {
  velocity /= FRICTION;
  if (std::abs(velocity) < MIN_SPEED) {
    if (!isaligned) {
      velocity = 0;
    } else {
      const double off = firstpos - RoundHalfUp(firstpos);
      // An aligned bar that has run down creeps to the nearest whole position: at 3.3 the
      // remainder is 0.3 and it moves back, at 3.7 it is -0.3 and it moves forward. Within the
      // tolerance it stops, so it does not swing around the target.
      velocity = off > SETTLE_TOLERANCE ? -SETTLE_SPEED : off < -SETTLE_TOLERANCE ? SETTLE_SPEED : 0;
    }
  }
  const double height = Height();
  if (height > 0) firstpos += velocity * pagesize / height;
  if (firstpos < 0) firstpos = 0;
  if (firstpos > scrollsize - pagesize) firstpos = scrollsize - pagesize;
  ReportScroll();
  UpdateThumb();
}

// A delay of 0 or less jumps, and calls `oncomplete` before returning. Otherwise a new call
// replaces a tween still running.
void ScrollBarMov::ScrollTo(double pos, double delay, std::function<void()> oncomplete) {
  if (scrolltween_) scrolltween_->Kill();
  scrolltween_.reset();
  if (delay <= 0) {
    firstpos = pos;
    ApplyScrollTo();
    if (oncomplete) oncomplete();
    return;
  }
  const double from = firstpos;
  scrolltween_ =
      rt::Tween::Progression(delay, {.ease = rt::Ease::QuadOut,
                                     .onUpdate = rt::Bind(this,
                                                          [this, from, pos](double progress) {
                                                            // Computed from the fixed start rather than from the
                                                            // current position, since `ApplyScrollTo` may round
                                                            // `firstpos` and the error would add up. From 2 to
                                                            // 10, half way gives 6.
                                                            firstpos = from + (pos - from) * progress;
                                                            ApplyScrollTo();
                                                          }),
                                     .onComplete = rt::Bind(this, [this, oncomplete = std::move(oncomplete)] {
                                       // Cleared before the callback, which may start another
                                       // `ScrollTo`; clearing afterwards would drop that new
                                       // tween.
                                       scrolltween_.reset();
                                       if (oncomplete) oncomplete();
                                     })});
}

void ScrollBarMov::ApplyScrollTo() {
  if (!isfloat) firstpos = RoundHalfUp(firstpos);
  if (firstpos < 0) firstpos = 0;
  if (firstpos > scrollsize - pagesize) firstpos = scrollsize - pagesize;
  ReportScroll();
  UpdateThumb();
}

// The flags are reset along with the connections, so a bar that is put back can listen again, but
// only after new calls of `Set` and `SetScrollRect`.
void ScrollBarMov::DropListeners() {
  StopListeningStage(stage_down_);
  frame_listener_ = {};
  frame_listening_ = false;
  parent_listener_ = {};
  listened_parent_ = nullptr;
}

void ScrollBarMov::Remove() {
  // The listeners go first, so the removal does not come back through `OnParentRemoved`.
  DropListeners();
  if (rt::Container* parent = Parent()) parent->RemoveChild(this);
}

void ScrollBarMov::OnParentRemoved(rt::Event& event) {
  // The parent also hears of the removal of its other children, which must not silence this bar.
  if (event.Target() == this) DropListeners();
}

// The flag stays true until the next frame, so code handling the same release can still see that
// it ended a drag. The function captures nothing and its connection belongs to no bar, so it still
// runs if this bar is gone by then; a newer release replaces the connection.
void ScrollBarMov::ClearGlobalDraggingNextFrame() {
  ClearListener() = rt::Loop::Current().AddFrameListener([] {
    global_dragging = false;
    ClearListener() = {};
  });
}

}  // namespace uibase
