// What the shared state needs of the parts of the client that stand above it and have no
// interface of their own: the friend list, the picture loader, the module loader and its wait
// overlay, the stage's resize and the start-up. The services below it (the configuration, the
// translations, the sound manager, the user cache, the page calls) it calls directly; the
// display mirroring, the window manager, the village, the connection windows and the
// notification bar it reaches through their interfaces (`syscode/util/MirrorApi.h`,
// `syscode/api/`), and the clock is the loop's. The start-up fills every hook; until then a hook
// does nothing and a question answers no.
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
  /// Loads the internal friend list again and calls `done` when it has arrived.
  std::function<void(std::function<void()> done)> load_internal_friends;
  /// The picture loader: calls `done` once with the image, or with null when it cannot be loaded.
  std::function<void(const std::string& address, std::function<void(std::shared_ptr<rt::DisplayObject>)> done)>
      load_bitmap;

  // ---- For the dispatch of server messages; these have working defaults ----

  /// Loads a main module's file: `progress` with fractions, then `done` once it is registered
  /// (inside the call when it already is).
  std::function<void(const std::string& module, std::function<void(double)> progress, std::function<void()> done)>
      load_module =
          [](const std::string&, const std::function<void(double)>&, const std::function<void()>& done) { done(); };
  /// The module wait overlay: with its progress bar at a fraction, or without one (below 0).
  std::function<void(double progress)> show_module_wait = [](double) {};
  /// Hands the stage's size to the mirroring, the window manager, the module wait overlay and
  /// the aligned layouts, in this order.
  std::function<void()> stage_resized = [] {};
  /// The start-up's hook after the first listen answer of each connect.
  std::function<void()> after_connect = [] {};

  /// Where global events go while the display mirroring has not started.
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
