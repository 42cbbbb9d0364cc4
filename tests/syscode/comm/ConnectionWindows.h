// Stands in for the window layer's connection windows in session tests: records whether the
// connect-wait overlay shows and which connection-lost windows were asked for, and keeps the
// last window's close action so a test can press its button.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "syscode/api/ConnectionWindowsApi.h"

namespace syscode {

struct ConnectionWindows : ConnectionWindowsApi {
  bool overlay = false;
  std::vector<std::string> windows;
  std::function<void()> close_window;

  ~ConnectionWindows() override { ConnectionWindowsApi::Provide(nullptr); }
  void InstallConnectionWindows() { ConnectionWindowsApi::Provide(this); }

  void ShowConnectionLost(const std::string& message, std::function<void()> closed) override {
    windows.push_back(message);
    close_window = std::move(closed);
  }
  void ShowConnectWait() override { overlay = true; }
  void HideConnectWait() override { overlay = false; }
  bool ConnectWaitShown() const override { return overlay; }
};

}  // namespace syscode
