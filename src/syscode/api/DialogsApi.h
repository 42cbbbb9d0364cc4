// The base UI's standard dialogs as the core opens them: the message window, the yes-no
// question, the spinner over its shader and the window that resumes a match after the program
// was in the background. The base UI provides them when it registers; `Get()` answers null
// while none is provided or its module "uibase" is not loaded, and then nothing is shown.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class DialogsApi {
 public:
  /// Receives the closing window's arguments; a question's answer, 1 for the first button, comes
  /// first, then the caller's own parameters.
  using Closed = std::function<void(const rt::Value& args)>;

  /// The message window's usual picture.
  static constexpr int MESSAGE_ICON = 1;

  virtual ~DialogsApi() = default;

  virtual void ShowMessage(const std::string& title, const std::string& message, Closed closed, int icon) = 0;
  virtual void AskYesNo(const std::string& title, const std::string& message, const std::string& first,
                        const std::string& second, Closed answer, rt::Value params) = 0;
  virtual void ShowWaitAnim(bool shader) = 0;
  virtual void HideWaitAnim() = 0;
  /// The window that tells the player the program was in the background; `closed` runs once
  /// the player has closed it.
  virtual void ShowResumeWindow(const std::string& text, std::function<void()> closed) = 0;

  /// The dialogs, or null while none is provided or the base UI's module is not loaded.
  static DialogsApi* Get();
  /// Set by the base UI (null withdraws it); not owned: it must outlive its provision.
  static void Provide(DialogsApi* dialogs) { provided_ = dialogs; }

 private:
  static inline DialogsApi* provided_ = nullptr;
};

}  // namespace syscode
