// What the shared state asks of the rewarded-video broker: whether a video can be offered to
// the player, asked for by an event and answered by one. The video module provides it when it
// starts beside the stage; null before, and then no video is offered.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class VideoBrokerApi {
 public:
  virtual ~VideoBrokerApi() = default;

  /// Follows the broker's event `name`: `handler` runs at each one until `Unfollow(name)`.
  /// Following a name again replaces its handler.
  virtual void Follow(const std::string& name, std::function<void()> handler) = 0;
  virtual void Unfollow(const std::string& name) = 0;
  /// Sends the broker an event: a plain one for null `params`, else one carrying them.
  virtual void Send(const std::string& name, const rt::Value& params) = 0;

  /// The broker, or null while the video module has provided none.
  static VideoBrokerApi* Get() { return provided_; }
  /// Set by the video module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(VideoBrokerApi* broker) { provided_ = broker; }

 private:
  static inline VideoBrokerApi* provided_ = nullptr;
};

}  // namespace syscode
