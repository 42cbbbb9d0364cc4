// What the shared state needs of the rest of the client: the clock, the user cache, the sound
// manager, the screens that act on server signals, the skin settings of the configuration, the
// picture loader, the display mirroring and the relay of global events. Each service installs
// its answer when it starts; until then a hook does nothing and a question answers no.
#pragma once

#include <cstdint>
#include <functional>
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
