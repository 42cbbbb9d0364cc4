// The scroll bar of the base UI: two arrow buttons, a track and a thumb, keeping a position in
// a range and reporting each change to its owner through `OnScroll`. Given a drag area, it also
// scrolls by dragging the content itself, goes on with inertia after the release and, unless
// told otherwise, settles on a whole unit. The units are the owner's: rows for lists, pixels
// for text panes.
//
// While the content is dragged the shared flag `global_dragging` tells every click handler of
// the game that the gesture is a drag, until one frame after the release.
//
// The art gives the children `BAR` (the track), `BTNUP`, `BTNDOWN` and `THUMB`, whose art `BTN`
// stretches between caps of 4 units with its shadow below the bottom cap.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "runtime/loop/Signal.h"
#include "runtime/module/SymbolClip.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"

namespace uibase {

class ScrollBarMov : public rt::SymbolClip {
 public:
  /// The thumb is never shorter.
  static constexpr double MIN_THUMB = 20;
  /// A drag moves this many screen units before it counts as one.
  static constexpr double DRAG_THRESHOLD = 5;
  /// Inertia: the speed shrinks by this factor each frame, settles below the least speed at
  /// the settling speed, and stops within the tolerance of a whole unit.
  static constexpr double FRICTION = 1.05;
  static constexpr double MIN_SPEED = 0.5;
  static constexpr double SETTLE_SPEED = 0.5;
  static constexpr double SETTLE_TOLERANCE = 0.05;

  using ScrollHandler = std::function<void(double firstpos)>;

  double buttongap = 1;
  /// Position change of one arrow click; pixel panes set about 22.
  double buttonstep = 1;
  /// False rounds the position to whole units in drags and ScrollTo.
  bool isfloat = true;
  /// Inertia ends on a whole unit.
  bool isaligned = true;
  double fullsize = 0;
  double buttonsize = 0;
  double barsize = 0;
  double scrollsize = 1;
  double pagesize = 1;
  double firstpos = 0;
  /// A thumb or area drag runs. Owners that set it themselves get `OnScroll` every frame
  /// until `Set` or the end of the next drag.
  bool dragging = false;
  ScrollHandler OnScroll;
  std::shared_ptr<rt::DisplayObject> scrollrect;
  double mouseDownX = 0, mouseDownY = 0;
  double mouseLastX = 0, mouseLastY = 0;
  double mouseDownPos = 0;
  /// Inertia speed in screen units per frame; positive scrolls towards higher positions.
  double velocity = 0;

  /// Shared by every bar: the pointer gesture under way is a drag, not a click.
  static inline bool global_dragging = false;

  void Init() override;

  /// Range, page and position; ends drags and inertia and clears `global_dragging`. Does not
  /// call `OnScroll`.
  void Set(double scrollsize, double pagesize, double firstpos);
  /// Makes `area` the drag area and starts the per-frame step.
  void SetScrollRect(std::shared_ptr<rt::DisplayObject> area);
  /// Moves to `pos` at once, or on an ease-out curve over `delay` seconds, then calls
  /// `oncomplete` (never when a `Set` stops the move).
  void ScrollTo(double pos, double delay = 0, std::function<void()> oncomplete = {});
  void UpdateThumb();
  void UpdateLayout();
  /// Drops the bar's listeners and takes it out of its parent.
  void Remove();

  /// The thumb's current length.
  double ThumbLength() const { return thumblength_; }

 private:
  void Measure();
  void OnPlaced(rt::Event& event);
  void OnParentRemoved(rt::Event& event);
  void DropListeners();
  void OnArrowUp(syscode::TouchEvent& event);
  void OnArrowDown(syscode::TouchEvent& event);
  void OnThumbDown(syscode::TouchEvent& event);
  void OnThumbMove(rt::Event& event);
  void OnThumbUp(rt::Event& event);
  void OnStageDown(rt::Event& event);
  void OnAreaMove(rt::Event& event);
  void OnAreaUp(rt::Event& event);
  void OnFrame();
  void StepInertia();
  /// After a tween step or a ScrollTo: rounding, limits, `OnScroll`, thumb.
  void ApplyScrollTo();
  void ReportScroll();
  double Length() const;
  /// Listens on the stage through `listening` unless it already does: the listener goes with the
  /// bar, so that a bar taken down with its window leaves none on the stage.
  void ListenStage(const char* type, std::optional<rt::ScopedConnection>& listening,
                   void (ScrollBarMov::*method)(rt::Event&));
  static void StopListeningStage(std::optional<rt::ScopedConnection>& listening) { listening.reset(); }
  static void ClearGlobalDraggingNextFrame();

  std::shared_ptr<rt::DisplayObject> bar_, btnup_, btndown_, thumb_, thumbart_;
  double thumblength_ = 0;
  bool placed_ = false;
  rt::ScopedConnection placed_listener_;
  rt::ScopedConnection parent_listener_;
  rt::ScopedConnection frame_listener_;
  bool frame_listening_ = false;
  /// Compared only, never followed.
  const rt::Container* listened_parent_ = nullptr;
  std::optional<rt::ScopedConnection> stage_down_, area_move_, area_up_, thumb_move_, thumb_up_;
  rt::Tween::Ref scrolltween_;
};

}  // namespace uibase
