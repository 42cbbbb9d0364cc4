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

EventDispatcher::~EventDispatcher() {
  for (auto& e : *listeners_) e->alive = false;
}

Connection EventDispatcher::AddListener(const std::string& type, Listener fn, bool capture, int priority) {
  const bool first = !HasListener(type);
  auto entry = std::make_shared<Entry>(Entry{next_id_++, type, std::move(fn), capture, priority});
  auto& list = *listeners_;
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->priority < priority; });
  list.insert(at, entry);
  if (first) ListenersChanged(type);
  std::weak_ptr<std::vector<std::shared_ptr<Entry>>> weak_list = listeners_;
  std::weak_ptr<EventDispatcher> weak_self = weak_from_this();
  return Connection([weak_list, weak_self, raw = entry.get(), type] {
    auto entries = weak_list.lock();
    if (!entries) return;
    auto it = std::find_if(entries->begin(), entries->end(), [raw](const auto& e) { return e.get() == raw; });
    if (it == entries->end()) return;
    (*it)->alive = false;
    entries->erase(it);
    if (auto self = weak_self.lock(); self && !self->HasListener(type)) self->ListenersChanged(type);
  });
}

bool EventDispatcher::HasListener(const std::string& type) const {
  return std::any_of(listeners_->begin(), listeners_->end(), [&](const auto& e) { return e->type == type; });
}

void EventDispatcher::RemoveAllListeners() {
  for (auto& e : *listeners_) e->alive = false;
  listeners_->clear();
}

void EventDispatcher::CallListeners(Event& event, bool capture) {
  auto snapshot = *listeners_;  // listeners may add or remove listeners while they run
  event.current_ = this;
  for (const auto& e : snapshot) {
    if (!e->alive || e->type != event.Type() || e->capture != capture) continue;
    e->fn(event);
    if (event.stopped_now_) break;
  }
}

bool EventDispatcher::Dispatch(Event& event) {
  auto pin = weak_from_this().lock();  // may be null for a dispatcher not held by shared_ptr
  event.target_ = this;
  event.stopped_ = event.stopped_now_ = false;
  auto path = PropagationPath();  // pins every object on the way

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
