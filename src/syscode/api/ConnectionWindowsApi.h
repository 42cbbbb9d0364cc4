// What the server link and the shared state ask of the base UI's connection windows: the
// connect-wait overlay while an answer is late, and the connection-lost window whose button logs
// in again. The base UI provides it when it connects to the core; null before, and then nothing
// is shown.
#pragma once

#include <functional>
#include <string>

namespace syscode {

class ConnectionWindowsApi {
 public:
  virtual ~ConnectionWindowsApi() = default;

  /// Opens the connection-lost window with the message; `closed` runs once the player has
  /// closed it.
  virtual void ShowConnectionLost(const std::string& message, std::function<void()> closed) = 0;
  virtual void ShowConnectWait() = 0;
  virtual void HideConnectWait() = 0;
  virtual bool ConnectWaitShown() const = 0;

  /// The windows, or null while the base UI has provided none.
  static ConnectionWindowsApi* Get() { return provided_; }
  /// Set by the base UI (null withdraws it); not owned: it must outlive its provision.
  static void Provide(ConnectionWindowsApi* windows) { provided_ = windows; }

 private:
  static inline ConnectionWindowsApi* provided_ = nullptr;
};

}  // namespace syscode
