/*
 * Wraps a parameter record in an event and renders the event as one line of trace text, passing
 * the record through SecretFilter before it is printed.
 */
#include "syscode/platform/CustomEvent.h"

#include "syscode/diag/SecretFilter.h"

namespace syscode {

namespace {

// An event at its target prints eventPhase=2; a value outside the enum falls through to 0.
int PhaseNumber(rt::EventPhase phase) {
  switch (phase) {
    case rt::EventPhase::None: return 0;
    case rt::EventPhase::Capturing: return 1;
    case rt::EventPhase::AtTarget: return 2;
    case rt::EventPhase::Bubbling: return 3;
  }
  return 0;
}

std::string Flag(bool on) { return on ? "true" : "false"; }

}  // namespace

CustomEvent::CustomEvent(std::string type, rt::Value params, bool bubbles, bool cancelable)
    : rt::Event(std::move(type), bubbles, cancelable), params_(std::make_shared<rt::Value>(std::move(params))) {}

std::string CustomEvent::ToString() const {
  return "[CustomEvent params=" + SecretFilter::Record(*params_).ToJson() + " type=\"" + Type() +
         "\" bubbles=" + Flag(Bubbles()) + " cancelable=" + Flag(Cancelable()) +
         " eventPhase=" + std::to_string(PhaseNumber(Phase())) + "]";
}

}  // namespace syscode
