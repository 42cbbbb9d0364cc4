// A list of listeners that are called in the order they were added.
//
// Dispatch walks a copy of the list, so a listener may add or remove listeners (its own
// included) while it runs; a listener removed during a dispatch is not called afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

class Connection;

template <class... A>
class Signal {
 public:
  using Fn = std::function<void(A...)>;

  /// Adds a listener. Keep the returned connection to remove it; dropping it keeps the
  /// listener, which should then be owner-bound (see Callback.h).
  Connection Add(Fn fn);
  void Emit(A... args) const;
  void Clear() { slots_->clear(); }
  bool Empty() const { return slots_->empty(); }
  size_t Size() const { return slots_->size(); }

 private:
  struct Listener {
    Fn fn;
    bool alive = true;
  };
  struct Slot {
    uint64_t id;
    std::shared_ptr<Listener> listener;  // a dispatch in progress holds its own reference
  };
  std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
  uint64_t next_ = 1;
};

/// A handle to one listener of a signal; `Disconnect` removes it. A scoped connection removes
/// it on destruction.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  void Disconnect() {
    if (disconnect_) std::exchange(disconnect_, nullptr)();
  }
  bool Connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit by design
  ScopedConnection(ScopedConnection&&) = default;
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.Disconnect();
      c_ = std::move(o.c_);
    }
    return *this;
  }
  ~ScopedConnection() { c_.Disconnect(); }
  void Disconnect() { c_.Disconnect(); }

 private:
  Connection c_;
};

template <class... A>
Connection Signal<A...>::Add(Fn fn) {
  uint64_t id = next_++;
  slots_->push_back({id, std::make_shared<Listener>(Listener{std::move(fn)})});
  std::weak_ptr<std::vector<Slot>> weak = slots_;
  return Connection([weak, id] {
    auto slots = weak.lock();
    if (!slots) return;
    std::erase_if(*slots, [id](const Slot& s) {
      if (s.id != id) return false;
      s.listener->alive = false;
      return true;
    });
  });
}

template <class... A>
void Signal<A...>::Emit(A... args) const {
  auto snapshot = *slots_;
  for (const Slot& s : snapshot) {
    if (s.listener->alive) s.listener->fn(args...);
  }
}

}  // namespace rt
