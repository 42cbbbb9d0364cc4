// What the shared state and the platform facade ask of the window manager, which stands above
// them: open a window by its module-qualified class name, whether one is open, whether the
// manager has started, and a fresh background picture. The window manager provides it at
// start-up; null before, and then no window opens.
#pragma once

#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class WindowsApi {
 public:
  virtual ~WindowsApi() = default;

  /// Opens a window with a properties record.
  virtual void Open(const std::string& window, const rt::Value& properties) = 0;
  /// Whether the window is open (current, stacked or queued) and its module loaded.
  virtual bool Opened(const std::string& window) const = 0;
  virtual bool Initialized() const = 0;
  /// Whether a window is on its way in or out: asked for, being made, opening, waiting for its
  /// data or closing. The back key waits for the windows to settle.
  virtual bool Changing() const { return false; }
  /// Draws the picture behind the windows again from the screens under them.
  virtual void UpdateBackground() = 0;

  /// The window manager, or null while it has provided none.
  static WindowsApi* Get() { return provided_; }
  /// Set by the window manager (null withdraws it); not owned: it must outlive its provision.
  static void Provide(WindowsApi* windows) { provided_ = windows; }

  /// Opens the window when the window manager is there.
  static void OpenWindow(const std::string& window, const rt::Value& properties) {
    if (provided_) provided_->Open(window, properties);
  }
  /// Whether the window is open; false without the window manager.
  static bool WindowOpened(const std::string& window) { return provided_ && provided_->Opened(window); }

 private:
  static inline WindowsApi* provided_ = nullptr;
};

}  // namespace syscode
