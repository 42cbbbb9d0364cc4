// The registrations made through Util's one road for event listeners, and the counting
// registry of the debug overlay. Targets and handlers are held weakly: an entry whose target
// or handler has gone leaves the registry at the next reading.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/EventDispatcher.h"
#include "runtime/loop/Signal.h"
#include "syscode/util/Util.h"

namespace syscode {

class ListenerRegistry {
 public:
  ListenerRegistry() = delete;

  static void Add(rt::EventDispatcher& target, const std::string& type, const Util::EventHandler& handler, bool capture,
                  int32_t priority, bool weak);
  /// Adds `fn` as a handler of its own; the connection removes it, unless the target has gone.
  static rt::Connection Subscribe(rt::EventDispatcher& target, const std::string& type,
                                  std::function<void(rt::Event&)> fn, bool capture, int32_t priority);
  static void Remove(rt::EventDispatcher& target, const std::string& type, const Util::EventHandler& handler,
                     bool capture);
  /// Counts the counting registry's entries, tracing each when asked, and zeroes their counts.
  static int Count(bool trace);
  /// Forgets every registration, as at the start of a run.
  static void Reset();

 private:
  /// One registration on a target.
  struct Registration {
    const rt::EventDispatcher* target;
    std::weak_ptr<rt::EventDispatcher> target_life;
    bool target_shared;
    std::string type;
    const void* handler;
    bool capture;
    rt::Connection listener;
    rt::Connection alias;
  };
  /// One entry of the counting registry: dispatches of a handler on a target and type.
  struct Counted {
    const rt::EventDispatcher* target;
    std::weak_ptr<rt::EventDispatcher> target_life;
    bool target_shared;
    std::string type;
    const void* handler;
    std::weak_ptr<void> handler_life;
    int count = 0;
  };
  /// A handler's counting alias, counting under its first registration.
  struct Alias {
    const void* handler;
    std::weak_ptr<void> handler_life;
    std::shared_ptr<std::function<void(rt::Event&)>> fn;
  };

  static Alias& AliasOf(const Util::EventHandler& handler, const rt::EventDispatcher& target, const std::string& type);
  static Counted* Find(const rt::EventDispatcher* target, const std::string& type, const void* handler);
  static void Prune();
  static std::string Describe(const Counted& entry);

  static inline std::vector<Registration> registrations_;
  static inline std::vector<Counted> dic_;
  static inline std::vector<Alias> aliasfunc_;
};

}  // namespace syscode
