/*
 * Keeps at most one handler per mouse event type, each with its own parameter record: registration
 * goes through SetHandler, which checks the type and fills the table that CallHandler reads when
 * an event arrives.
 */
#include "uibase/widgets/Button.h"

#include <algorithm>
#include <stdexcept>

#include "uibase/widgets/WidgetText.h"

namespace uibase {

// Lower case is required here, as SetHandler lowers a name before comparing.
const std::vector<std::string> Button::validhandlers = {"click",   "mousemove", "mousedown",
                                                        "mouseup", "mouseover", "mouseout"};

void Button::SetLangAndClick(const std::string& id, Handler func, const rt::Value& params) {
  SetLang(id);
  AddEventClick(std::move(func), params);
}

void Button::AddEventClick(Handler func, const rt::Value& params) { SetHandler("click", std::move(func), params); }

void Button::SetHandler(std::string_view type, Handler func, const rt::Value& params) {
  const std::string key = AsciiLower(type);
  // Checked before the empty function below, so even removing an unknown type throws.
  if (std::find(validhandlers.begin(), validhandlers.end(), key) == validhandlers.end())
    throw std::invalid_argument("Invalid button event type: " + key);
  if (!func) {
    handlers_.erase(key);
    return;
  }
  // Replaces an earlier handler of that type; parameters that are no record become an empty one.
  handlers_[key] =
      Entry{std::move(func), std::make_shared<rt::Value>(params.IsRecord() ? params : rt::Value::MakeRecord())};
}

bool Button::HasHandler(std::string_view type) const { return handlers_.contains(AsciiLower(type)); }

void Button::CallHandler(const std::string& type, syscode::TouchEvent& event) {
  if (!btnenabled) return;
  // `type` is not lowered here: "CLICK" finds nothing, though HasHandler would accept it.
  const auto found = handlers_.find(type);
  if (found == handlers_.end()) return;
  // The call may replace or remove its own entry: the copy keeps function and record alive.
  const Entry entry = found->second;
  syscode::TouchEvent forwarded{event.target,     *entry.params, event.stageX, event.stageY,
                                event.buttonDown, event.localX,  event.localY};
  entry.func(forwarded);
}

}  // namespace uibase
