/*
 * Maps window names to unowned takers and checks the window's module at each lookup.
 */
#include "syscode/api/WindowTagApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

WindowTagApi* WindowTagApi::Get(const std::string& window) {
  const auto it = provided_.find(window);
  if (it == provided_.end()) return nullptr;
  // "lobby.Lobby" gives "lobby"; a name without a dot is taken whole.
  const std::string module = window.substr(0, window.find('.'));
  return Modules::Loaded(module) ? it->second : nullptr;
}

void WindowTagApi::Provide(const std::string& window, WindowTagApi* taker) {
  if (taker)
    provided_[window] = taker;
  else
    provided_.erase(window);
}

}  // namespace syscode
