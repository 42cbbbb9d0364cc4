// What the shared state needs of the parts of the client that stand above it: the friend list,
// the picture loader, the display mirroring with its relay of global events, the window manager
// and the start-up. The services below it (the
// configuration, the sound manager, the user cache, the page calls) it calls directly, the
// village, the connection windows and the notification bar through their interfaces in `syscode/api/`, and the clock is
// the loop's. The start-up fills every hook; until then a hook does nothing and a question answers no.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"

namespace rt {
class Container;
class DisplayObject;
}  // namespace rt

namespace syscode {

struct SysHost {
  /// Shows the unread-mail item of the bar in its post-office form. Optional until the post
  /// office comes: the bar's mail item has no other form before it.
  std::function<void()> mail_update;
  /// Loads the internal friend list again and calls `done` when it has arrived.
  std::function<void(std::function<void()> done)> load_internal_friends;
  /// Opens a window by its module-qualified class name with a properties record.
  std::function<void(const std::string& window, const rt::Value& properties)> open_window;
  /// The picture loader: calls `done` once with the image, or with null when it cannot be loaded.
  std::function<void(const std::string& address, std::function<void(std::shared_ptr<rt::DisplayObject>)> done)>
      load_bitmap;
  /// Tells the display mirroring that `holder` took a placeholder's place in `parent`; its cached
  /// picture keeps the image's own pixel size.
  std::function<void(rt::DisplayObject& holder, rt::Container& parent)> bitmap_swapped;
  /// Tells the display mirroring to collect the children of `parent` again.
  std::function<void(rt::Container& parent)> collect_children;
  /// Hands a global event to the display mirroring; by default `global_events` emits it.
  std::function<void(const std::string& name)> dispatch_global_event;

  // ---- For the dispatch of server messages; these have working defaults ----

  /// Whether a window is open (current, stacked or queued) and its module registered.
  std::function<bool(const std::string& window)> window_opened = [](const std::string&) { return false; };
  /// Whether the tournament window has its live instance. Optional until the tournament window
  /// comes: before it, none is ever open.
  std::function<bool()> tournament_window = [] { return false; };
  /// Hands a tag to an open window's handler of that element ("lobby.Lobby", "CHATMSG").
  /// Optional until the lobby and the friendly matches come, the only windows with such handlers.
  std::function<void(const std::string& window, const std::string& element, const rt::Value& tag)> window_tag =
      [](const std::string&, const std::string&, const rt::Value&) {};
  /// Loads a main module's file: `progress` with fractions, then `done` once it is registered
  /// (inside the call when it already is).
  std::function<void(const std::string& module, std::function<void(double)> progress, std::function<void()> done)>
      load_module =
          [](const std::string&, const std::function<void(double)>&, const std::function<void()>& done) { done(); };
  /// The module wait overlay: with its progress bar at a fraction, or without one (below 0).
  std::function<void(double progress)> show_module_wait = [](double) {};
  /// One immediate frame of the display mirroring.
  std::function<void()> update_frame = [] {};
  /// Hands the stage's size to the mirroring, the window manager, the module wait overlay and
  /// the aligned layouts, in this order.
  std::function<void()> stage_resized = [] {};
  /// Brings the friendly-room notification and window up to date. Optional until the friendly
  /// matches come.
  std::function<void()> seproom_waiting = [] {};
  std::function<void()> unfreeze_events = [] {};
  std::function<std::string(const std::string& id)> translate = [](const std::string& id) { return id; };
  /// The start-up's hook after the first listen answer of each connect.
  std::function<void()> after_connect = [] {};
  std::function<rt::Value(const std::string& name)> pageparam = [](const std::string&) { return rt::Value(); };
  /// A fire-and-forget web request by an address relative to the web back end.
  std::function<void(const std::string& path)> extra_request = [](const std::string&) {};

  /// Where global events go while the mirroring has not installed its relay.
  rt::Signal<const std::string&> global_events;

  /// The one host of the program, changed in place.
  static SysHost& Current();
  /// Back to the defaults above; the listeners of `global_events` are dropped.
  static void Reset();

  /// The loop's clock in milliseconds; 0 without a loop.
  static int64_t NowMs();
  void DispatchGlobalEvent(const std::string& name) const;
};

}  // namespace syscode
