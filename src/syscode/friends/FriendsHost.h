// What the friend lists need of the rest of the core: the message window of the base UI, the
// server emulator's switch and the hosting page's friend list (global events go out through the
// shared state's host). The window manager, the emulator and the page bridge install their
// answers when they start; until then no message shows and the page lists no friend.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

struct FriendsHost {
  /// Opens the message window with a title and a text, both already translated.
  std::function<void(const std::string& title, const std::string& text)> show_message = [](const std::string&,
                                                                                           const std::string&) {};
  /// True while the server emulator stands in for the game server.
  std::function<bool()> emulator_enabled = [] { return false; };
  /// Calls a function of the hosting page and gives its answer; null outside the browser build.
  std::function<rt::Value(const std::string& function)> external_call = [](const std::string&) {
    return rt::Value(nullptr);
  };

  /// The one host of the program, changed in place.
  static FriendsHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
