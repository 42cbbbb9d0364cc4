// The window manager as the layers below it see it, for their tests: it hands each window it is
// asked to open to `on_open` and answers from the set `open`. It is provided while it lives.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/api/WindowsApi.h"

namespace syscode {

class FakeWindows : public WindowsApi {
 public:
  FakeWindows() { Provide(this); }
  ~FakeWindows() override { Provide(nullptr); }
  FakeWindows(const FakeWindows&) = delete;
  FakeWindows& operator=(const FakeWindows&) = delete;

  void Open(const std::string& window, const rt::Value& properties) override {
    if (on_open) on_open(window, properties);
  }
  bool Opened(const std::string& window) const override { return open.contains(window); }
  bool Initialized() const override { return initialized; }
  bool Changing() const override { return changing; }
  void UpdateBackground() override { ++backgrounds; }

  std::function<void(const std::string& window, const rt::Value& properties)> on_open;
  std::set<std::string> open;
  bool initialized = true;
  bool changing = false;
  int backgrounds = 0;
};

}  // namespace syscode
