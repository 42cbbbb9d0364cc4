// The base UI's standard dialogs as one piece: Register enters their classes in the class
// registry and the window class table, and installs the message, question and spinner entry
// points that the core reaches through UIBase. Start-up calls it once, before the base UI
// module is loaded; calling it again changes nothing.
#pragma once

namespace uibase {

class Dialogs {
 public:
  Dialogs() = delete;
  static void Register();
};

}  // namespace uibase
