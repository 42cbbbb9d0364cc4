// The hooks of the core that the base UI answers: the connection windows, the resume window,
// the notification bar and the classes of its dialogs, login screen and widgets.
#pragma once

namespace app {

class BaseUiHooks {
 public:
  BaseUiHooks() = delete;
  /// Registers the base UI's classes and fills in the core's hooks; calling it again changes
  /// nothing.
  static void Install();
};

}  // namespace app
