// Callbacks that die with their owner.
//
// Every timer, listener, tween and pending answer in the game is tied to an owner: an object
// managed by shared_ptr (display objects, windows) or one deriving from `Owner` (services that
// live on the stack or in static storage). One function ties them, `Bind`:
//
//   button->AddEventClick(rt::Bind(this, &Energy::OnBtnRefill));
//   Comm::SendCommand("BUYENERGY", {}, rt::Bind(this, &Energy::OnRefillCallback));
//   timer_ = loop.Every(1000, rt::Bind(this, [this] { Tick(); }));
//
// A callback whose owner is gone does nothing. While a shared_ptr-managed owner's callback runs,
// the owner is pinned, so a handler may close its own window without the object vanishing under
// it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <typeinfo>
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

/// Thrown by `Bind` for an owner meant to be held by a shared_ptr that none holds yet (one still
/// in its constructor, or made on the stack): its callbacks could never fire.
class UnheldOwner : public std::logic_error {
 public:
  explicit UnheldOwner(const std::type_info& type)
      : std::logic_error(std::string("a callback was bound to an owner that no shared_ptr holds yet: ") + type.name()) {
  }
};

namespace detail {
template <class T>
concept SharedOwned = requires(T* t) {
  t->weak_from_this();
};

template <class T>
std::weak_ptr<const void> LifeOf(T* self) {
  if constexpr (SharedOwned<T>) {
    std::weak_ptr<const void> life = self->weak_from_this();
    if (life.expired()) throw UnheldOwner(typeid(T));
    return life;
  } else {
    static_assert(std::is_base_of_v<Owner, T>, "a callback owner is shared_ptr-managed or derives from rt::Owner");
    return self->Life();
  }
}

/// A member function called on its object, with the arguments bound in front of the caller's.
template <class T, class M, class... Bound>
struct MemberCall {
  T* self;
  M method;
  std::tuple<Bound...> bound;

  template <class... A>
  auto operator()(A&&... args) -> std::invoke_result_t<M&, T*, Bound&..., A&&...> {
    return std::apply([&](Bound&... b) { return std::invoke(method, self, b..., std::forward<A>(args)...); }, bound);
  }
};

template <class F, class Args, class Seq>
struct TakesPrefix;
template <class F, class Args, size_t... I>
struct TakesPrefix<F, Args, std::index_sequence<I...>> : std::is_invocable<F, std::tuple_element_t<I, Args>...> {};

inline constexpr size_t NO_PREFIX = static_cast<size_t>(-1);

/// The most leading arguments of `Args` that `F` accepts.
template <class F, class Args, size_t N = std::tuple_size_v<Args>>
constexpr size_t LongestPrefix() {
  if constexpr (TakesPrefix<F, Args, std::make_index_sequence<N>>::value) {
    return N;
  } else if constexpr (N == 0) {
    return NO_PREFIX;
  } else {
    return LongestPrefix<F, Args, N - 1>();
  }
}

/// Calls `fn` with as many of the leading arguments as it takes.
template <class F, class... A>
decltype(auto) CallWithPrefix(F& fn, A&&... args) {
  using Args = std::tuple<A&&...>;
  constexpr size_t n = LongestPrefix<F&, Args>();
  static_assert(n != NO_PREFIX, "the callback takes none of the arguments it is called with");
  auto all = std::forward_as_tuple(std::forward<A>(args)...);
  const auto call = [&]<size_t... I>(std::index_sequence<I...>)->decltype(auto) {
    return std::invoke(fn, std::get<I>(std::move(all))...);
  };
  return call(std::make_index_sequence<n>{});
}

template <class F>
auto Tied(std::weak_ptr<const void> life, F fn) {
  return [life = std::move(life), fn = std::move(fn)](auto&&... args) mutable {
    using Result = std::remove_cvref_t<decltype(CallWithPrefix(fn, std::forward<decltype(args)>(args)...))>;
    if (auto pin = life.lock()) return CallWithPrefix(fn, std::forward<decltype(args)>(args)...);
    if constexpr (!std::is_void_v<Result>) return Result{};
  };
}
}  // namespace detail

/// Ties a callback to its owner. The callback is a member function of the owner, with any
/// arguments to bind in front (`Bind(this, &Forge::Buy, index)`), or any callable
/// (`Bind(this, [this] { ... })`). The result may be called any number of times, with the
/// arguments its caller passes; the callback takes as many of them as it accepts, from the
/// first, so a click handler needs no event and an answer handler no more than the result code.
/// It does nothing once the owner is gone; one that answers gives a default value then (false,
/// zero, empty). Binding to an object that no shared_ptr holds yet
/// throws `UnheldOwner`.
template <class T, class F, class... Bound>
auto Bind(T* owner, F fn, Bound... bound) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return detail::Tied(detail::LifeOf(owner), detail::MemberCall<T, F, Bound...>{owner, fn, {std::move(bound)...}});
  } else {
    static_assert(sizeof...(Bound) == 0, "bind arguments to a member function; a callable captures its own");
    return detail::Tied(detail::LifeOf(owner), std::move(fn));
  }
}

/// Ties a callback to a life token, for owners known only by their token.
template <class F>
auto Bind(std::weak_ptr<const void> life, F fn) {
  return detail::Tied(std::move(life), std::move(fn));
}

}  // namespace rt
