#include "runtime/display/EventDispatcher.h"

#include <algorithm>

namespace rt {

struct EventDispatcher::Entry {
  uint64_t id;
  std::string type;
  Listener fn;
  bool capture;
  int priority;
  bool alive = true;
};

struct EventDispatcher::Listeners {
  /// Replaced rather than changed while a dispatch walks it, so that a dispatch needs no copy.
  std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries =
      std::make_shared<std::vector<std::shared_ptr<Entry>>>();
  std::vector<std::shared_ptr<Entry>>& Writable() {
    if (entries.use_count() > 1) entries = std::make_shared<std::vector<std::shared_ptr<Entry>>>(*entries);
    return *entries;
  }
};

EventDispatcher::EventDispatcher() : listeners_(std::make_shared<Listeners>()) {}

EventDispatcher::~EventDispatcher() {
  for (auto& e : *listeners_->entries) e->alive = false;
}

Connection EventDispatcher::AddListener(const std::string& type, Listener fn, bool capture, int priority) {
  const bool first = !HasListener(type);
  auto entry = std::make_shared<Entry>(Entry{next_id_++, type, std::move(fn), capture, priority});
  auto& list = listeners_->Writable();
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < priority; });
  list.insert(at, entry);
  if (first) ListenersChanged(type);
  std::weak_ptr<Listeners> weak_list = listeners_;
  std::weak_ptr<EventDispatcher> weak_self = weak_from_this();
  return Connection([weak_list, weak_self, raw = entry.get(), type] {
    auto listeners = weak_list.lock();
    if (!listeners) return;
    const auto& held = *listeners->entries;
    const auto it = std::find_if(held.begin(), held.end(), [raw](const auto& e) { return e.get() == raw; });
    if (it == held.end()) return;
    (*it)->alive = false;
    const auto index = it - held.begin();
    auto& entries = listeners->Writable();
    entries.erase(entries.begin() + index);
    if (auto self = weak_self.lock(); self && !self->HasListener(type)) self->ListenersChanged(type);
  });
}

bool EventDispatcher::HasListener(const std::string& type) const {
  const auto& entries = *listeners_->entries;
  return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e->type == type; });
}

bool EventDispatcher::CapturedAbove(const std::string& type) const {
  for (const EventDispatcher* above = Above(); above; above = above->Above()) {
    const auto& entries = *above->listeners_->entries;
    if (std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e->capture && e->type == type; }))
      return true;
  }
  return false;
}

void EventDispatcher::RemoveAllListeners() {
  for (auto& e : *listeners_->entries) e->alive = false;
  listeners_->entries = std::make_shared<std::vector<std::shared_ptr<Entry>>>();
}

void EventDispatcher::CallListeners(Event& event, bool capture) {
  // Listeners may add or remove listeners while they run: they change a copy of the list, and
  // this walk goes on over the list as it was, skipping those removed meanwhile.
  const auto walked = listeners_->entries;
  event.current_ = this;
  for (const auto& e : *walked) {
    if (!e->alive || e->type != event.Type() || e->capture != capture) continue;
    e->fn(event);
    if (event.stopped_now_) break;
  }
}

bool EventDispatcher::Dispatch(Event& event) {
  auto pin = weak_from_this().lock();  // may be null for a dispatcher not held by shared_ptr
  event.target_ = this;
  event.stopped_ = event.stopped_now_ = false;
  // The way up is taken, pinning every object on it, only where a listener there may hear the
  // event: one that bubbles, or a capturing listener of its type above.
  std::vector<std::shared_ptr<EventDispatcher>> path;
  if (event.Bubbles() || CapturedAbove(event.Type())) path = PropagationPath();

  event.phase_ = EventPhase::Capturing;
  for (auto it = path.rbegin(); it != path.rend() && !event.stopped_; ++it) (*it)->CallListeners(event, true);
  if (!event.stopped_) {
    event.phase_ = EventPhase::AtTarget;
    CallListeners(event, false);
  }
  if (event.Bubbles()) {
    event.phase_ = EventPhase::Bubbling;
    for (auto it = path.begin(); it != path.end() && !event.stopped_; ++it) (*it)->CallListeners(event, false);
  }
  event.phase_ = EventPhase::None;
  event.current_ = nullptr;
  return !event.prevented_;
}

}  // namespace rt
