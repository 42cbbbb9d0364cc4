// The two buttons that the village's windows place in a corner of their frame alike: the close
// button, a cross that hides the window, and the help button, which opens the help window at the
// window's own tab.
#pragma once

#include <functional>
#include <string_view>

namespace rt {
class Container;
}

namespace uibase {

class WindowButtons {
 public:
  static constexpr const char* CLOSE_ICON = "X";
  static constexpr const char* HELP_ICON = "HELP";
  static constexpr const char* HELP_BUTTON = "BTNHELP";
  static constexpr const char* HELP_WINDOW = "help.Help";

  /// Makes the window's button `name` (a `VuzoButton`) the close button; a tap calls `hide`,
  /// which the window binds to itself.
  static void SetUpClose(rt::Container& window, std::string_view name, std::function<void()> hide);
  /// Makes the window's `BTNHELP` open the help window at `tab`, first subtab; where `allowed`
  /// is given, a tap for which it answers false does nothing.
  static void SetUpHelp(rt::Container& window, int tab, std::function<bool()> allowed = {});
  /// Opens the help window at a tab and subtab.
  static void OpenHelp(int tab, int subtab = 1);
};

}  // namespace uibase
