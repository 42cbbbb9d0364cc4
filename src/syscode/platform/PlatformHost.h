// What the platform facade needs of the rest of the core: the screen and the state of the
// game-server link, the pause and resume of the display, the sequencer, the tweens and the
// sounds, the stop and restart of the communication, the two windows it opens, the login-token
// query text and the hosting page. The defaults reach the core's session, shared state,
// sequencer, tweens and sounds; the display mirroring and the window manager install their
// answers when they start, and until then nothing is mirrored and no window opens.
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
  /// True once the window manager is initialised.
  std::function<bool()> winmgr_initialized = [] { return false; };

  /// Drops the global sequencer's queued steps without its end callback.
  std::function<void()> clear_sequencer;
  std::function<void()> pause_tweens;
  std::function<void()> resume_tweens;
  std::function<void()> stop_sounds;
  std::function<void()> stop_mirroring = [] {};
  std::function<void()> restart_mirroring = [] {};
  std::function<void()> update_background = [] {};
  /// Stops the communication, which sends the "LOGOUT" report with the reason and info.
  std::function<void(const std::string& reason, const std::string& info)> stop_communication;
  /// Logs in again to the screen.
  std::function<void(const std::string& screen)> reconnect;

  /// Opens the yes-no question; `answer` comes after it closed with 1 for the first button.
  /// False when the message window is not available.
  std::function<bool(const std::string& title, const std::string& text, const std::string& yes, const std::string& no,
                     std::function<void(int)> answer)>
      ask_yes_no = [](const std::string&, const std::string&, const std::string&, const std::string&,
                      const std::function<void(int)>&) { return false; };
  /// Opens the resume window with the text; `closed` comes when the player has closed it.
  /// False when the window is not available.
  std::function<bool(const std::string& text, std::function<void()> closed)> open_resume_window =
      [](const std::string&, const std::function<void()>&) { return false; };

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
