// The notification bar at the left edge of the screen: short notices for the player (a reward
// to collect, unread mail, an invitation, a tutorial mission...), each an item with an icon and
// a text whose tap runs the notice's action. Closed, the bar lies off screen with only its
// opener tab in view; open, it lies along the left edge with its items stacked and centred.
// It is hidden on match maps, during room selection and while a module loads.
//
// Static state and operations only: the bar is built once, at the run's first player record,
// and kept for the whole run. The core's collectors add and remove notices through the
// interface that `InstallHosts` provides.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/tween/Tween.h"
#include "syscode/api/Notification.h"

namespace rt {
class Clip;
class DisplayObject;
class Event;
class Sprite;
}  // namespace rt

namespace uibase {

/// One notice as the bar shows it: the caller's record, with the bar's own fields.
struct BarItem {
  syscode::Notification record;
  /// The record's priority, 100 when it gave none.
  double priority = syscode::Notification::DEFAULT_PRIORITY;
  /// The millisecond clock when the name was first added; none for a record that replaced
  /// another of its name.
  std::optional<int64_t> time;
  std::shared_ptr<rt::Clip> mc;
};

class Notifications {
 public:
  Notifications() = delete;

  enum class State { In, Out };

  static constexpr const char* OPENER_CLASS = "uibase.NotificationsOpener";
  static constexpr const char* BG_CLASS = "uibase.NotificationsBg";
  static constexpr const char* ITEM_CLASS = "uibase.NotifitemWithText";

  /// In the bar's own units, before the bar's scale.
  static constexpr double ITEM_HEIGHT = 77;
  static constexpr double ITEM_WIDTH = 249;
  static constexpr double MARGIN = 5;
  static constexpr double GAP = 2;
  /// The opener's place left of the background's right edge.
  static constexpr double OPENER_INSET = 55;
  static constexpr double SLIDE_SECONDS = 0.5;
  /// The part of the closed bar that stays in view, in stage pixels.
  static constexpr double CLOSED_EDGE = 10;
  /// A swipe that ends left of this stage x opens or closes the bar.
  static constexpr double SWIPE_ZONE = 300;
  /// Items of this priority or less carry the alert mark.
  static constexpr double ALERT_PRIORITY = syscode::Notification::ALERT_PRIORITY;

  /// The bar's root clip, null until Init.
  static inline std::shared_ptr<rt::Sprite> mc;
  /// The records in display order, first at the top.
  static inline std::vector<BarItem> items;
  static inline State state = State::Out;
  static inline double appScale = 1;

  /// Builds the bar under the mirror's root, closed at once and hidden; once a run.
  static void Init();
  /// Adds a notice, or replaces the one of the same name in its place; nothing before Init.
  static void Add(const syscode::Notification& record);
  /// Removes the first item of that name; true when one was removed.
  static bool Remove(const std::string& name);
  /// Removes the item of that clip; true when one was removed.
  static bool Remove(const rt::Clip* item);
  /// Removes every item.
  static void Reset();
  /// Shows the bar when it holds at least one item: a bar out of sight once what it lacks of its
  /// images has been made, a part a frame, in the frames after; at once without a loop.
  static void Show();
  static void Hide();
  /// Slides the bar open or closed, in SLIDE_SECONDS or at once.
  static void SetState(State state, bool immediately = false);
  /// Cancels the pending delayed state changes and slides the bar open.
  static void SlideIn();
  /// After every change of the windows shown: shown outside match maps and room selection,
  /// nudged in the village, and moved above the windows.
  static void OnWindowChange();
  /// Makes the image that the bar let go of through a match again, a part a frame while it
  /// stays out of sight, so that the frame that shows it again does not make it; until the bar
  /// has shown, the rest of the match keeps it.
  static void PrepareAhead();
  /// Lays the bar out for the present stage size.
  static void OnAlignFunc();
  /// How far from the stage's left edge the closed bar reaches, its tab included, in stage pixels.
  static double ClosedWidth();

  /// Provides the core's interface to the bar and fills in the hooks through which the module
  /// loader reaches it.
  static void InstallHosts();
  /// Everything back to the start of a run, the bar taken off the screen; for tests.
  static void Dispose();

  /// The bar's background and the slide bar; null before Init.
  static std::shared_ptr<rt::Clip> Background();
  static std::shared_ptr<rt::Sprite> SlideBar();
  static std::shared_ptr<rt::Clip> Opener();

 private:
  static void FillItem(BarItem& item);
  static void SortItems();
  static void AnimateAll(bool immediately);
  static void RemoveAt(size_t index);
  static double BackgroundHeight();
  static double ComputeAppScale();
  /// Makes the images of what an add or a removal changed: the background, and `changed` (an
  /// item whose looks changed) when given.
  static void Redraw(rt::DisplayObject* changed);
  static void CancelDelayed();
  static void Later(double seconds, std::function<void()> fn, bool state_change);

  static void ListenOnStage();
  static void OnOpenerTap();
  static void OnItemTap(const rt::Clip* item);
  static void OnStageMouseDown(rt::Event& event);
  static void OnStageMouseUp(rt::Event& event);
  static void OnStageClick(rt::Event& event);

  /// Through a match the hidden bar holds no image of its background: it goes when the match
  /// hides the bar and is made again out of sight on the way out (`PrepareAhead`), or at the
  /// latest before the bar shows.
  /// `Showing`: made out of sight, the bar to show once they are all there.
  enum class Images { Held, LetGo, Preparing, Showing };
  static void LetGoOfImages();
  static void PrepareSome();
  static void ShowNow();
  static inline Images images_ = Images::Held;
  /// Asked for since the bar last showed: what the rest of the match shows leaves the images be.
  static inline bool ahead_ = false;
  /// Images of the bar are being painted on a thread of their own: it stays out of sight, and
  /// goes on preparing once they are there.
  static inline bool painting_ = false;

  static inline std::vector<rt::Tween::Ref> delayed_states_;
  static inline std::vector<rt::Tween::Ref> delayed_calls_;
  static inline double swipe_x_ = 0, swipe_y_ = 0;
  static inline bool swipe_down_ = false;
};

}  // namespace uibase
