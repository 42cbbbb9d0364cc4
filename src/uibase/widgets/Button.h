// What every button of the game answers to, whichever family a layout placed: a caption, a
// translated caption, an enabled state and a small table of handlers. Screens find a button by
// its child name, take it as a `Button` and call these by name.
//
// The handler table keeps at most one handler per event type. Each entry holds its own copy of
// the record the caller registered it with; every call hands the handler that copy as the
// event's `params`, and what the handler writes there is kept for the next call.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"

namespace uibase {

class Button {
 public:
  using Handler = syscode::TouchFunction;

  /// The event types a handler may be registered for, in this order.
  static const std::vector<std::string> validhandlers;

  virtual ~Button() = default;

  /// Whether the button acts on pointer events. Screens also set it directly to suspend a
  /// button during a request (the look stays) and read it before acting on a button.
  bool btnenabled = true;

  virtual void SetCaption(const std::string& text = "") = 0;
  virtual void SetLang(const std::string& id) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  void SetLangAndClick(const std::string& id, Handler func, const rt::Value& params = {});
  void AddEventClick(Handler func, const rt::Value& params = {});
  /// Registers `func` for the event type (any case), replacing the earlier one; a null `func`
  /// removes it. A type outside `validhandlers` throws std::invalid_argument "Invalid button
  /// event type: " and the lower-case type, and leaves the table as it was.
  void SetHandler(std::string_view type, Handler func, const rt::Value& params = {});
  bool HasHandler(std::string_view type) const;

 protected:
  /// Calls the handler of the type, when there is one and the button is enabled.
  void CallHandler(const std::string& type, syscode::TouchEvent& event);

 private:
  struct Entry {
    Handler func;
    std::shared_ptr<rt::Value> params;
  };
  std::map<std::string, Entry, std::less<>> handlers_;
};

}  // namespace uibase
