// Stands in for the window layer's connection windows in session tests: records whether the
// connect-wait overlay shows and which connection-lost windows were asked for, and keeps the
// last window's close action so a test can press its button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "syscode/state/SysHost.h"

namespace syscode {

struct ConnectionWindows {
  bool overlay = false;
  std::vector<std::string> windows;
  std::function<void()> close_window;

  void InstallConnectionWindows(SysHost& host) {
    host.show_connect_wait = [this] { overlay = true; };
    host.hide_connect_wait = [this] { overlay = false; };
    host.connect_wait_shown = [this] { return overlay; };
    host.show_connection_lost = [this](const std::string& message, std::function<void()> closed) {
      windows.push_back(message);
      close_window = std::move(closed);
    };
  }
};

}  // namespace syscode
