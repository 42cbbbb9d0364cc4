// What the core asks of the base UI's notification bar: whether it stands and whether it shows,
// to make it ready at the run's first player record, and to take, drop and show items. The base UI provides it when it
// connects to the core; null before, and then the bar counts as absent.
#pragma once

#include <string>

#include "syscode/api/Notification.h"

namespace syscode {

class NotificationBarApi {
 public:
  virtual ~NotificationBarApi() = default;

  /// True once the bar has been made.
  virtual bool Exists() const = 0;
  /// True while it stands on the screen (not hidden on a match map or while a module loads).
  virtual bool Shown() const = 0;
  /// Makes the bar ready, at the run's first player record.
  virtual void Init() = 0;
  /// Adds an item, replacing one of the same name in its place.
  virtual void Add(const Notification& item) = 0;
  virtual void Remove(const std::string& name) = 0;
  /// Cancels the bar's pending delayed state changes and slides it open.
  virtual void SlideIn() = 0;
  /// How far from the stage's left edge the closed bar reaches, its tab included, in stage
  /// pixels: the windows are fitted right of it.
  virtual double ClosedWidth() const = 0;
  /// The way out of a match has begun: the bar, hidden through the match, makes the images it
  /// let go of meanwhile again, out of sight, before it shows.
  virtual void PrepareAhead() {}

  /// The bar, or null while the base UI has provided none.
  static NotificationBarApi* Get() { return provided_; }
  /// Set by the base UI (null withdraws it); not owned: it must outlive its provision.
  static void Provide(NotificationBarApi* bar) { provided_ = bar; }

  /// Whether the bar exists; false while none is provided.
  static bool BarExists() { return provided_ && provided_->Exists(); }
  /// Whether the bar shows; false while none is provided.
  static bool BarShown() { return provided_ && provided_->Shown(); }
  /// The closed bar's reach; 0 while none is provided.
  static double BarClosedWidth() { return provided_ ? provided_->ClosedWidth() : 0; }

 private:
  static inline NotificationBarApi* provided_ = nullptr;
};

}  // namespace syscode
