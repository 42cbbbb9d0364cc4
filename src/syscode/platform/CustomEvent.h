// The event with which the platform layer, the video-ad broker and the core pass records along
// the stage: an event type with a free-form record.
#pragma once

#include <memory>
#include <string>

#include "runtime/display/Event.h"
#include "runtime/value/Value.h"

namespace syscode {

class CustomEvent : public rt::Event {
 public:
  explicit CustomEvent(std::string type, rt::Value params = rt::Value::MakeRecord(), bool bubbles = false,
                       bool cancelable = false);
  /// A copy carries the same type and flags and shares the same `params` record.
  CustomEvent(const CustomEvent&) = default;

  /// The record, shared by every copy of the event.
  rt::Value& params() { return *params_; }
  const rt::Value& params() const { return *params_; }
  bool SharesParamsWith(const CustomEvent& other) const { return params_ == other.params_; }

  /// The text form of traces: the class, its params, type, flags and event phase.
  std::string ToString() const;

 private:
  std::shared_ptr<rt::Value> params_;
};

}  // namespace syscode
