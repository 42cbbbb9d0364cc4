// The bar's answers to the player's touches: the opener, the items, taps beside the open bar and
// swipes along the left edge; and the ways by which the rest of the client reaches it.
#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/notifications/Notifications.h"

namespace uibase {

using syscode::Imitation;

namespace {

// Seconds from the tap: the close starts at 0.3 and slides for SLIDE_SECONDS, 0.5, so the action
// at 0.8 comes about when the bar has closed.
constexpr double CLOSE_AFTER_TAP = 0.3;
constexpr double ACTION_AFTER_TAP = 0.8;
/// The least horizontal travel of a swipe, in stage pixels, and how much flatter than steep it
/// must be.
constexpr double SWIPE_MIN = 40;
// A travel of 60 across passes with at most 30 up or down.
constexpr double SWIPE_FLATNESS = 2;
constexpr const char* FRIENDLISTCHANGE = "FRIENDLISTCHANGE";

// What ListenOnStage registered, kept because Dispose removes the stage listeners by the same
// pointers they were added with.
struct StageListeners {
  Imitation::EventHandler window_change, click, down, up;
  rt::ScopedConnection friends;
};
StageListeners& Listeners() {
  static StageListeners listeners;
  return listeners;
}

Imitation::EventHandler Handler(void (*fn)(rt::Event&)) {
  return std::make_shared<std::function<void(rt::Event&)>>(fn);
}

}  // namespace

// Runs at the end of Init, whose check of `mc` keeps a second call from overwriting these handles
// before Dispose has used them.
void Notifications::ListenOnStage() {
  StageListeners& l = Listeners();
  l.window_change =
      Imitation::AddStageEventListener(syscode::WinMgr::WINDOWCHANGE, Handler([](rt::Event&) { OnWindowChange(); }));
  l.click = Imitation::AddStageEventListener(rt::events::CLICK, Handler(&OnStageClick));
  l.down = Imitation::AddStageEventListener(rt::events::MOUSE_DOWN, Handler(&OnStageMouseDown));
  l.up = Imitation::AddStageEventListener(rt::events::MOUSE_UP, Handler(&OnStageMouseUp));
  l.friends = Imitation::AddGlobalListener(FRIENDLISTCHANGE, [](rt::Event&) { syscode::Sys::CheckFriendInvites(); });
}

void Notifications::OnOpenerTap() {
  // While the village makes the bar peek out, it is on its way back and looks closed: a tap
  // then opens it for good, as it would the closed bar.
  const bool peeking = std::any_of(delayed_states_.begin(), delayed_states_.end(),
                                   [](const rt::Tween::Ref& call) { return call->Active(); });
  // `peeking` has to be read before this call, which empties the list. An item's tap puts its
  // close in that list too, so an opener tap within those 0.3 seconds keeps the bar open.
  CancelDelayed();
  SetState(state == State::Out || peeking ? State::In : State::Out);
}

// The pointer serves only as a key into `items`; a tap on an item already removed finds nothing
// and does nothing.
void Notifications::OnItemTap(const rt::Clip* item) {
  auto it = std::find_if(items.begin(), items.end(), [&](const BarItem& i) { return i.mc.get() == item; });
  if (it == items.end()) return;
  // Copied out because Remove below erases the record that holds it.
  std::function<void()> action = it->record.callback;
  Later(
      CLOSE_AFTER_TAP, [] { SetState(State::Out); }, true);
  // Filed apart from the state changes, so that a CancelDelayed from the opener or a new nudge
  // does not drop the player's action.
  if (action) Later(ACTION_AFTER_TAP, std::move(action), false);
  // Last, since it invalidates `it`; removing the last item also hides the bar at once, before the
  // close is due.
  Remove(item);
}

void Notifications::OnStageClick(rt::Event& event) {
  auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
  auto slidebar = SlideBar();
  if (!mouse || !slidebar || state != State::In || !mc->Visible()) return;
  // The open bar rests at x 0, so its width is also the stage x of its right edge.
  if (mouse->stageX > slidebar->Width()) SetState(State::Out);
}

void Notifications::OnStageMouseDown(rt::Event& event) {
  auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
  if (!mouse) return;
  swipe_down_ = true;
  swipe_x_ = mouse->stageX;
  swipe_y_ = mouse->stageY;
}

void Notifications::OnStageMouseUp(rt::Event& event) {
  auto* mouse = dynamic_cast<rt::MouseEvent*>(&event);
  if (!mouse || !swipe_down_ || !mc || !mc->Visible()) return;
  swipe_down_ = false;
  const double dx = mouse->stageX - swipe_x_, dy = mouse->stageY - swipe_y_;
  // The zone is tested where the swipe ends, not where it starts. From (20, 200) to (120, 230) the
  // travel is 100 by 30: at least 40, at least twice 30, and 120 lies under 300, so a closed bar
  // opens.
  if (std::abs(dx) < SWIPE_MIN || std::abs(dx) < SWIPE_FLATNESS * std::abs(dy) || mouse->stageX >= SWIPE_ZONE) return;
  if (dx > 0 && state == State::Out) SetState(State::In);
  if (dx < 0 && state == State::In) SetState(State::Out);
}

// ---- The ways in ----

namespace {

/// The bar as the core reaches it.
class ProvidedBar : public syscode::NotificationBarApi {
 public:
  bool Exists() const override { return Notifications::mc != nullptr; }
  bool Shown() const override { return Notifications::mc && Notifications::mc->Visible(); }
  void Init() override { Notifications::Init(); }
  void Add(const syscode::Notification& item) override { Notifications::Add(item); }
  void Remove(const std::string& name) override { Notifications::Remove(name); }
  void SlideIn() override { Notifications::SlideIn(); }
  double ClosedWidth() const override { return Notifications::ClosedWidth(); }
  void PrepareAhead() override { Notifications::PrepareAhead(); }
};

}  // namespace

// Cancelling comes first: a pending nudge or close after a tap would otherwise slide the bar shut
// again.
void Notifications::SlideIn() {
  CancelDelayed();
  SetState(State::In);
}

void Notifications::InstallHosts() {
  // Static because the core is handed its address and may call it long after this function
  // returns.
  static ProvidedBar bar;
  syscode::NotificationBarApi::Provide(&bar);
  auto& modules = syscode::ModulesHost::Current();
  modules.notifications_created = [] { return mc != nullptr; };
  modules.notifications_hide = [] { Hide(); };
  modules.notifications_window_change = [] { OnWindowChange(); };
}

void Notifications::Dispose() {
  StageListeners& l = Listeners();
  if (l.window_change) Imitation::RemoveStageEventListener(syscode::WinMgr::WINDOWCHANGE, l.window_change);
  if (l.click) Imitation::RemoveStageEventListener(rt::events::CLICK, l.click);
  if (l.down) Imitation::RemoveStageEventListener(rt::events::MOUSE_DOWN, l.down);
  if (l.up) Imitation::RemoveStageEventListener(rt::events::MOUSE_UP, l.up);
  // Only after the removals above, which need the pointers; this also drops the friend list
  // connection.
  l = {};
  images_ = Images::Held;
  ahead_ = false;
  painting_ = false;
  // Pending item actions are killed as well as slides, so none runs after the bar is gone.
  for (auto* calls : {&delayed_states_, &delayed_calls_}) {
    for (const auto& call : *calls) call->Kill();
    calls->clear();
  }
  if (mc) {
    syscode::Aligner::UnSetAutoAlign(mc.get());
    if (auto parent = mc->ParentPtr()) parent->RemoveChild(mc.get());
  }
  // With `mc` null, Init builds anew, and a PrepareSome still queued for a later frame returns at
  // its first check.
  mc.reset();
  items.clear();
  state = State::Out;
  appScale = 1;
  swipe_down_ = false;
}

}  // namespace uibase
