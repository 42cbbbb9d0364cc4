// What the platform facade needs of the rest of the core: the screen and the state of the
// game-server link, the pause and resume of the sequencer, the tweens and the sounds, the stop
// and restart of the communication, the login-token query text and the hosting page. The
// defaults reach the core's session, shared state, sequencer, tweens and sounds. The display
// mirroring, the window manager and the dialogs it reaches through their interfaces
// (`MirrorApi`, `WindowsApi`, `DialogsApi`); until they are provided nothing is paused there
// and no window opens.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

struct PlatformHost {
  /// The current screen's name.
  std::function<std::string()> screen;
  /// The game-server link's state; above 0 while connecting or connected.
  std::function<int()> connstate;
  std::function<bool()> connection_lost_visible;

  /// Drops the global sequencer's queued steps without its end callback.
  std::function<void()> clear_sequencer;
  std::function<void()> pause_tweens;
  std::function<void()> resume_tweens;
  std::function<void()> stop_sounds;
  /// Stops the communication, which sends the "LOGOUT" report with the reason and info.
  std::function<void(const std::string& reason, const std::string& info)> stop_communication;
  /// Logs in again to the screen.
  std::function<void(const std::string& screen)> reconnect;

  /// The caller's record plus the login token and `rnd`, as a query text.
  std::function<std::string(rt::Value params)> format_get_params_stoc;
  /// Calls the hosting page's function; null for no answer (and outside a page). The default
  /// goes through the page calls of Util.
  std::function<rt::Value(const std::string& name, const rt::Value& args)> external_call;
  /// Opens an address in a new browser window.
  std::function<void(const std::string& address)> open_browser;

  /// The one host of the program, changed in place.
  static PlatformHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
