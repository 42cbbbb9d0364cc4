// Opens web addresses in the desktop's browser. Only http and https addresses are opened; the
// address reaches the opener program as one argument of its own, never through a shell, so
// nothing in it can run a command.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class BrowserLauncher {
 public:
  /// The longest address opened.
  static constexpr size_t MAX_ADDRESS_BYTES = 8192;

  /// Opens with `program`, looked up on PATH. The default is the program named by the setting
  /// VELMORA_URL_OPENER in the environment, else the desktop's own opener, xdg-open.
  explicit BrowserLauncher(std::string program = DefaultProgram());
  ~BrowserLauncher();
  BrowserLauncher(const BrowserLauncher&) = delete;
  BrowserLauncher& operator=(const BrowserLauncher&) = delete;

  static std::string DefaultProgram();
  /// True for an http or https address with a host and no blanks or control characters.
  static bool IsWebAddress(std::string_view address);

  /// Starts the opener for `address` and returns its process id; null when the address is
  /// refused or the opener cannot start. The opener runs on its own; finished ones are
  /// collected at the next call and when the launcher goes.
  std::optional<pid_t> Open(std::string_view address);

 private:
  void CollectFinished();

  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace rt
