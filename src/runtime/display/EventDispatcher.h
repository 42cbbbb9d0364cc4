// The base of everything that receives events, display objects first.
//
// Listeners are held by the dispatcher and removed through the returned connection; a listener
// that should die with another object is bound to it (rt::Bind). A dispatch walks the listener
// list as it stood when the dispatch began (a change made meanwhile goes to a copy) and pins
// the receiver, so a listener may remove itself or others, add listeners, close its window or
// drop the last reference to the object it listens on; one removed meanwhile is not called, one
// added meanwhile hears the next dispatch.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/loop/Signal.h"

namespace rt {

class EventDispatcher : public std::enable_shared_from_this<EventDispatcher> {
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  /// Adds a listener for `type`; `capture` listens in the capture phase instead of the target
  /// and bubbling phases. Higher priorities run first; equal ones in the order added.
  Connection AddListener(const std::string& type, Listener fn, bool capture = false, int priority = 0);
  bool HasListener(const std::string& type) const;
  void RemoveAllListeners();

  /// Sends the event: through the capture path, to this object, then up the bubbling path.
  /// Returns false when a listener prevented the default action.
  bool Dispatch(Event& event);
  bool Dispatch(const std::string& type) {
    Event e(type);
    return Dispatch(e);
  }

 protected:
  /// The chain of dispatchers above this one, nearest first (the display tree's parents).
  virtual std::vector<std::shared_ptr<EventDispatcher>> PropagationPath() { return {}; }
  /// The first of that chain, unpinned, or null.
  virtual const EventDispatcher* Above() const { return nullptr; }
  /// Called when the first listener of a type is added or the last removed.
  virtual void ListenersChanged(const std::string& /*type*/) {}

 private:
  struct Entry;
  struct Listeners;
  void CallListeners(Event& event, bool capture);
  /// True when a dispatcher above this one listens for `type` in the capture phase.
  bool CapturedAbove(const std::string& type) const;
  std::shared_ptr<Listeners> listeners_;
  uint64_t next_id_ = 1;
};

}  // namespace rt
