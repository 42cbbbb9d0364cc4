// What the core knows of the entry clip of the build: the address it was loaded from, the
// parameters of its hosting page, and the context menu it offers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace syscode {

class Android;

/// One custom entry of the context menu.
struct MenuEntry {
  std::string caption;
  bool separator_before = false;
};

class EntryPoint {
 public:
  virtual ~EntryPoint() = default;

  /// The address of the entry module file ("app:/…" for the app builds).
  virtual std::string EntryUrl() const = 0;
  /// The hosting page's parameters; an empty record for the app builds.
  virtual const rt::Value& PageParams() const = 0;
  /// The platform layer that the entry built; null where there is none.
  virtual Android* PlatformLayer() = 0;
  /// Whether the platform offers custom context-menu entries (false for the app builds).
  virtual bool HasContextMenu() const { return false; }
  /// Replaces the custom entries; `chosen` receives the index of the one the player picks.
  virtual void SetContextMenu(const std::vector<MenuEntry>& /*entries*/,
                              const std::function<void(size_t)>& /*chosen*/) {}
};

}  // namespace syscode
