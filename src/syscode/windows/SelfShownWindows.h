// The windows that place themselves over the screens without the window manager: the
// developers' test windows, which no screen of the game opens. Each enters its static `Show`
// here under its symbol's name, with the module that holds its layout, so that a tool can load
// that module and show the window by name.
//
//   static const syscode::SelfShownWindows::Registration SHOWN(
//       "testmodule.TestModule", "testmodule", "assets/modules/testmodule", [] { TestModule::Show(); });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
}

namespace syscode {

class SelfShownWindows {
 public:
  SelfShownWindows() = delete;

  struct Entry {
    std::string symbol;
    std::string module;
    /// The module file below the application's base address, without its extension: the row
    /// that the module table gets when it has none for the module.
    std::string path;
    std::function<void()> show;
  };

  struct Registration {
    Registration(std::string symbol, std::string module, std::string path, std::function<void()> show);
  };

  /// The entry of a symbol, or null.
  static const Entry* Find(const std::string& symbol);
  /// The symbols entered, in order.
  static std::vector<std::string> Names();
  /// Loads the entry's module (making its table row first when the table has none) and then
  /// shows the window. False, with the reason, for a symbol without an entry.
  static bool Show(const std::string& symbol, std::string* error);

  /// Adds the window to the mirror's root above the base screens and below the windows that the
  /// window manager opens, so that a dialog the window asks for shows over it; on top of the root
  /// before the window manager has started.
  static void PlaceUnderWindows(const std::shared_ptr<rt::DisplayObject>& window);
  /// Such a window stands over the screens without the window manager knowing: this switches off
  /// the typed fields of everything below it under the mirror's root, which would otherwise show
  /// through it.
  static void CoverScreens(const rt::DisplayObject& window);
  /// Tells the screens that the window has gone (the window manager's change event), so that the
  /// one in front takes its typed fields back.
  static void Uncover();

 private:
  static std::vector<Entry>& Entries();
};

}  // namespace syscode
