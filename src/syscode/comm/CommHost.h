// What the game-server session needs of the shared state above it: the current screen, the
// connect-wait overlay, the connection-lost window, the dispatch that takes the answers, the
// first-data hook, the translations and the fire-and-forget web requests. The shared state
// installs its answers when it starts; until then answers are dropped and no window shows.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace pugi {
class xml_node;
}

namespace syscode {

struct CommHost {
  /// The screen that the server last put up; "" before the first one.
  std::function<std::string()> screen = [] { return std::string(); };
  /// True while the connection-lost window is shown.
  std::function<bool()> connection_lost_visible = [] { return false; };
  std::function<void()> show_connect_wait = [] {};
  std::function<void()> hide_connect_wait = [] {};
  /// True while the connect-wait overlay is shown.
  std::function<bool()> connect_wait_shown = [] { return false; };
  /// Opens the connection-lost window with a translated message.
  std::function<void(const std::string& message)> communication_stopped = [](const std::string&) {};
  /// The session was reset: every command waiting or in flight was dropped without its result.
  std::function<void()> connection_reset = [] {};
  /// A listen answer with the result 0, and every command answer handed on; `message` is the
  /// wrapping root whose first child is the header tag.
  std::function<void(const pugi::xml_node& message)> process_data = [](const pugi::xml_node&) {};
  std::function<void(const pugi::xml_node& message)> process_cmd_answer = [](const pugi::xml_node&) {};
  /// Arms the hook that runs once after the tags of the next listen answer.
  std::function<void()> arm_first_data = [] {};
  std::function<std::string(const std::string& id)> translate = [](const std::string& id) { return id; };
  /// A request whose answer and errors are ignored, by an address relative to the web back end.
  std::function<void(const std::string& path)> extra_request = [](const std::string&) {};
  /// A page parameter; absent when the page gave none.
  std::function<rt::Value(const std::string& name)> pageparam = [](const std::string&) { return rt::Value(); };
  /// True while the server emulator stands in for the game server: every request text then goes
  /// to `emulator_message` with its channel id instead of the network, and the keep-alive rests.
  std::function<bool()> emulator_on = [] { return false; };
  std::function<void(const std::string& text, const std::string& channel)> emulator_message = [](const std::string&,
                                                                                                 const std::string&) {};

  /// The one host of the program, changed in place.
  static CommHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
