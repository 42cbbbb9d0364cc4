// What the shared state asks of the base UI's notification bar: whether it stands, to make it
// ready at the run's first player record, and to take an item that the server offers (a
// reward). The base UI provides it when it connects to the core; null before, and then the bar
// counts as absent.
#pragma once

#include <functional>

#include "runtime/value/Value.h"

namespace syscode {

class NotificationBarApi {
 public:
  virtual ~NotificationBarApi() = default;

  /// True once the bar has been made.
  virtual bool Exists() const = 0;
  /// Makes the bar ready, at the run's first player record.
  virtual void Init() = 0;
  /// Adds an item from its record (`name`, `priority`, `icon`, `text`); `callback` runs when the
  /// player taps it.
  virtual void Add(const rt::Value& record, std::function<void()> callback) = 0;

  /// The bar, or null while the base UI has provided none.
  static NotificationBarApi* Get() { return provided_; }
  /// Set by the base UI (null withdraws it); not owned: it must outlive its provision.
  static void Provide(NotificationBarApi* bar) { provided_ = bar; }

  /// Whether the bar exists; false while none is provided.
  static bool BarExists() { return provided_ && provided_->Exists(); }

 private:
  static inline NotificationBarApi* provided_ = nullptr;
};

}  // namespace syscode
