// What the shared state needs of the rest of the client: the clock, the user cache, the sound
// manager, the screens that act on server signals, the skin settings of the configuration, the
// picture loader, the display mirroring and the relay of global events. Each service installs
// its answer when it starts; until then a hook does nothing and a question answers no.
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
  /// The millisecond clock; by default the current loop's, 0 without a loop.
  std::function<int64_t()> now_ms;
  /// Sets the player's own entry of the user cache.
  std::function<void(int64_t id, const std::string& name, const std::string& avatar)> set_user_data;
  /// Volumes from 0.0 to 1.0, also for the sounds already playing.
  std::function<void(double effects, double voice, double music)> set_volume;
  /// Whether the village screen is up (its processor has its live instance).
  std::function<bool()> village_shown;
  /// Redraws the village header; called only while the village is shown.
  std::function<void()> village_header_redraw;
  /// Tells the village that a video advertisement was seen.
  std::function<void(const std::string& text)> video_ad_seen;
  /// Whether the notification bar exists.
  std::function<bool()> notification_bar;
  /// Shows the unread-mail item of the bar in its post-office form.
  std::function<void()> mail_update;
  /// Loads the internal friend list again and calls `done` when it has arrived.
  std::function<void(std::function<void()> done)> load_internal_friends;
  /// A call to the hosting page, carried out only by the browser build.
  std::function<void(const std::string& name)> page_call;
  /// Opens a window by its module-qualified class name with a properties record.
  std::function<void(const std::string& window, const rt::Value& properties)> open_window;
  /// The image file names of an external skin category (lower case); empty for none.
  std::function<std::vector<std::string>(const std::string& category)> external_skin;
  /// The folder of the external skins' images, as an address without its scheme.
  std::function<std::string()> external_skin_path;
  /// Whether each external skin slot gets a marker showing its number.
  std::function<bool()> show_slots;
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
  /// Whether the tournament window has its live instance.
  std::function<bool()> tournament_window = [] { return false; };
  /// Hands a tag to an open window's handler of that element ("lobby.Lobby", "CHATMSG").
  std::function<void(const std::string& window, const std::string& element, const rt::Value& tag)> window_tag =
      [](const std::string&, const std::string&, const rt::Value&) {};
  /// The notification bar: made ready at the run's first player record, then brought up to date
  /// at each one while the bar exists, and given new items.
  std::function<void()> notifications_init = [] {};
  std::function<void()> collect_notifications = [] {};
  std::function<void(const rt::Value& record, std::function<void()> callback)> add_notification =
      [](const rt::Value&, const std::function<void()>&) {};
  /// Opens the connection-lost window; `closed` runs when the player has closed it.
  std::function<void(const std::string& message, std::function<void()> closed)> show_connection_lost =
      [](const std::string&, const std::function<void()>&) {};
  std::function<void()> show_connect_wait = [] {};
  std::function<void()> hide_connect_wait = [] {};
  std::function<bool()> connect_wait_shown = [] { return false; };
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
  /// Brings the friendly-room notification and window up to date.
  std::function<void()> seproom_waiting = [] {};
  std::function<void()> stop_sounds = [] {};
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

  int64_t NowMs() const;
  void DispatchGlobalEvent(const std::string& name) const;
};

}  // namespace syscode
