// Callbacks that die with their owner.
//
// Every timer, listener, tween and pending answer in the game is tied to an owner: an object
// managed by shared_ptr (display objects, windows) or one deriving from `Owner` (services that
// live on the stack or in static storage). A callback whose owner is gone does nothing. While a
// shared_ptr-managed owner's callback runs, the owner is pinned, so a handler may close its own
// window without the object vanishing under it.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace rt {

/// Base for objects that are not held by shared_ptr but own callbacks. Copying an owner makes a
/// new owner: callbacks bound to the original never fire for the copy.
class Owner {
 public:
  Owner() : life_(std::make_shared<char>()) {}
  Owner(const Owner&) : life_(std::make_shared<char>()) {}
  Owner& operator=(const Owner&) { return *this; }
  ~Owner() = default;

  /// A token that expires when this owner is destroyed or calls `DropCallbacks`.
  std::weak_ptr<void> Life() const { return life_; }

 protected:
  /// Cuts off every callback bound so far, as if the owner had died.
  void DropCallbacks() { life_ = std::make_shared<char>(); }

 private:
  std::shared_ptr<char> life_;
};

namespace detail {
template <class T>
concept SharedOwned = requires(T* t) {
  t->weak_from_this();
};

template <class T>
auto WeakSelf(T* self) {
  if constexpr (SharedOwned<T>) {
    return self->weak_from_this();
  } else {
    static_assert(std::is_base_of_v<Owner, T>, "a callback owner is shared_ptr-managed or derives from rt::Owner");
    return self->Life();
  }
}

/// Runs `fn` with the owner pinned, or does nothing when the owner is gone.
template <class T, class Weak, class F>
void CallIfAlive(const Weak& weak, T* self, F&& fn) {
  if (auto pin = weak.lock()) fn(self);
}
}  // namespace detail

/// Binds a member function to its owner: `Bind(this, &Energy::OnBtnRefill)`.
/// The result may be called any number of times; it does nothing once the owner is gone.
template <class T, class R, class... A>
std::function<void(A...)> Bind(T* self, R (T::*method)(A...)) {
  return [weak = detail::WeakSelf(self), self, method](A... args) {
    detail::CallIfAlive(weak, self, [&](T* s) { (s->*method)(std::forward<A>(args)...); });
  };
}

/// Binds any callable to an owner: it runs only while the owner lives.
template <class T, class F>
auto Guard(T* owner, F fn) {
  return [weak = detail::WeakSelf(owner), owner, fn = std::move(fn)](auto&&... args) mutable {
    detail::CallIfAlive(weak, owner, [&](T*) { fn(std::forward<decltype(args)>(args)...); });
  };
}

/// Binds any callable to a life token (for owners known only by their token).
template <class F>
auto Guard(std::weak_ptr<void> life, F fn) {
  return [life = std::move(life), fn = std::move(fn)](auto&&... args) mutable {
    if (auto pin = life.lock()) fn(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace rt
