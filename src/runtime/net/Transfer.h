// The handle of a request in flight (an HTTP request, a load). Destroying or cancelling the
// handle stops the request, and its callback never comes; a default-constructed handle holds
// none. `Release` lets a request run on when its callback is owner-bound.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace rt {

class Transfer {
 public:
  /// What the producer of a request shares with its handle.
  struct State {
    bool finished = false;  ///< set by the producer just before the callback runs
    std::function<void()> cancel;
  };

  Transfer() = default;
  explicit Transfer(std::shared_ptr<State> state) : state_(std::move(state)) {}
  Transfer(Transfer&&) noexcept = default;
  Transfer& operator=(Transfer&& other) noexcept {
    if (this != &other) {
      Cancel();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() { Cancel(); }

  /// Stops the request unless its callback has come.
  void Cancel() {
    if (auto state = std::exchange(state_, nullptr); state && !state->finished) {
      state->finished = true;
      if (auto cancel = std::exchange(state->cancel, nullptr)) cancel();
    }
  }
  /// True until the callback has come or the request was cancelled.
  bool Active() const { return state_ && !state_->finished; }
  void Release() { state_.reset(); }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace rt
