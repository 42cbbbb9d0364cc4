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
  /// Fills the core's hooks for these windows: the connection-lost window, the connecting
  /// overlay, the question the back key asks and the resume window of the platform layer, and
  /// the window manager's own calls. Start-up calls it once its hosts are set up.
  static void ConnectCore();
};

}  // namespace uibase
