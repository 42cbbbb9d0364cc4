/*
 * Keeps one record for each listener put on a target, so that a registration is made once and can
 * be undone later by target, type, handler and capture. While Util::debug_listeners is on, a
 * registration gets a second listener, an alias that counts dispatches into dic_, which Count
 * reads and zeroes. The three lists are static and unlocked, so calls from several threads must
 * not overlap. Records are matched by raw address, and an address can be used again, so Add and
 * Count prune dead entries before reading the lists.
 */
#include "syscode/displayutil/ListenerRegistry.h"

#include <algorithm>

#include "runtime/display/DisplayObject.h"

namespace syscode {

namespace {

// An expired pointer alone proves nothing: a target that no shared_ptr owned at registration has
// an empty one from the start, and is never reported gone.
template <class T>
bool Gone(const T& entry) {
  return entry.target_shared && entry.target_life.expired();
}

}  // namespace

ListenerRegistry::Counted* ListenerRegistry::Find(const rt::EventDispatcher* target, const std::string& type,
                                                  const void* handler) {
  for (Counted& c : dic_) {
    if (c.target == target && c.type == type && c.handler == handler && !Gone(c)) return &c;
  }
  return nullptr;
}

// One alias serves a handler everywhere. If a handler is added on A for "x" and then on B for "y",
// a dispatch on B also counts under A and "x". The returned reference holds only until aliasfunc_
// next changes.
ListenerRegistry::Alias& ListenerRegistry::AliasOf(const Util::EventHandler& handler, const rt::EventDispatcher& target,
                                                   const std::string& type) {
  for (Alias& a : aliasfunc_) {
    if (a.handler == handler.get() && !a.handler_life.expired()) return a;
  }
  const rt::EventDispatcher* first_target = &target;
  const void* key = handler.get();
  auto fn = std::make_shared<std::function<void(rt::Event&)>>([first_target, type, key](rt::Event&) {
    ++Util::dispatch_count;
    if (Counted* c = Find(first_target, type, key)) ++c->count;
  });
  aliasfunc_.push_back(Alias{key, handler, std::move(fn)});
  return aliasfunc_.back();
}

void ListenerRegistry::Add(rt::EventDispatcher& target, const std::string& type, const Util::EventHandler& handler,
                           bool capture, int32_t priority, bool weak) {
  if (!handler) return;
  // Must come before the duplicate check, or a new target at a dead one's address could pass for
  // it and get no listener.
  Prune();
  // Priority and weak are not compared: a repeat that differs only in those is dropped and the
  // first registration stands.
  for (const Registration& r : registrations_) {
    if (r.target == &target && r.type == type && r.handler == handler.get() && r.capture == capture) return;
  }
  const std::weak_ptr<rt::EventDispatcher> life = target.weak_from_this();
  Registration r{&target, life, !life.expired(), type, handler.get(), capture, {}, {}};
  if (Util::debug_listeners) {
    if (Counted* c = Find(&target, type, handler.get()))
      c->count = 0;
    else
      dic_.push_back(Counted{&target, life, !life.expired(), type, handler.get(), handler, 0});
    // The listener holds the alias weakly, so aliasfunc_ stays its owner and a pruned alias simply
    // stops counting.
    std::weak_ptr<std::function<void(rt::Event&)>> alias = AliasOf(handler, target, type).fn;
    r.alias = target.AddListener(
        type,
        [alias](rt::Event& e) {
          if (auto fn = alias.lock()) (*fn)(e);
        },
        capture, priority);
  }
  if (weak) {
    std::weak_ptr<std::function<void(rt::Event&)>> held = handler;
    r.listener = target.AddListener(
        type,
        [held](rt::Event& e) {
          if (auto fn = held.lock()) (*fn)(e);
        },
        capture, priority);
  } else {
    // The copy held here keeps the handler alive for as long as the listener exists.
    r.listener = target.AddListener(
        type, [held = handler](rt::Event& e) { (*held)(e); }, capture, priority);
  }
  registrations_.push_back(std::move(r));
}

rt::Connection ListenerRegistry::Subscribe(rt::EventDispatcher& target, const std::string& type,
                                           std::function<void(rt::Event&)> fn, bool capture, int32_t priority) {
  // A fresh pointer makes a fresh identity, so subscribing the same function twice gives two
  // registrations.
  auto handler = std::make_shared<std::function<void(rt::Event&)>>(std::move(fn));
  Add(target, type, handler, capture, priority, false);
  const std::weak_ptr<rt::EventDispatcher> life = target.weak_from_this();
  const bool shared = !life.expired();
  return rt::Connection([handler, life, shared, raw = &target, type, capture] {
    // A target held by nobody any more took the registration with it at the next pruning.
    if (shared && life.expired()) return;
    Remove(*raw, type, handler, capture);
  });
}

void ListenerRegistry::Remove(rt::EventDispatcher& target, const std::string& type, const Util::EventHandler& handler,
                              bool capture) {
  if (!handler) return;
  if (Util::debug_listeners) {
    std::erase_if(
        dic_, [&](const Counted& c) { return c.target == &target && c.type == type && c.handler == handler.get(); });
  }
  auto it = std::find_if(registrations_.begin(), registrations_.end(), [&](const Registration& r) {
    return r.target == &target && r.type == type && r.handler == handler.get() && r.capture == capture;
  });
  if (it == registrations_.end()) return;
  // A gone target's connections are left alone; only the record is dropped.
  if (!Gone(*it)) {
    it->alias.Disconnect();
    it->listener.Disconnect();
  }
  registrations_.erase(it);
}

void ListenerRegistry::Prune() {
  // A gone target took its listeners with it; nothing is left to disconnect.
  std::erase_if(registrations_, [](const Registration& r) { return Gone(r); });
  std::erase_if(dic_, [](const Counted& c) { return Gone(c) || c.handler_life.expired(); });
  std::erase_if(aliasfunc_, [](const Alias& a) { return a.handler_life.expired(); });
}

std::string ListenerRegistry::Describe(const Counted& entry) {
  // The cast reads through the raw pointer, which is why Count prunes before it describes entries.
  const auto* object = dynamic_cast<const rt::DisplayObject*>(entry.target);
  return object ? Util::MovPathName(*object) : std::string("[object EventDispatcher]");
}

int ListenerRegistry::Count(bool trace) {
  Prune();
  int count = 0;
  for (Counted& c : dic_) {
    ++count;
    if (trace) Util::DebugConsole(Describe(c) + " " + c.type + " " + std::to_string(c.count));
    c.count = 0;
  }
  return count;
}

// Connections handed out by Subscribe before this find no record in Remove and do nothing.
void ListenerRegistry::Reset() {
  for (Registration& r : registrations_) {
    if (!Gone(r)) {
      r.alias.Disconnect();
      r.listener.Disconnect();
    }
  }
  registrations_.clear();
  dic_.clear();
  aliasfunc_.clear();
  Util::dispatch_count = 0;
  Util::debug_listeners = Util::trace_event_listeners = false;
}

}  // namespace syscode
