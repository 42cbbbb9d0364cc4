// A base UI button of a dialog's layout, driven by the dialog: its caption on every frame, its
// enabled look and its click. The dialogs hold one per button child and are its only owners.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Clip;
}

namespace uibase {

class DialogButton {
 public:
  /// Frame labels of the base UI buttons.
  static constexpr const char* DEFAULT = "DEFAULT";
  static constexpr const char* DISABLED = "DISABLED";

  DialogButton() = default;
  /// The button child of the layout; null makes a button that does nothing.
  explicit DialogButton(std::shared_ptr<rt::Clip> clip);

  /// Shows a text as it is.
  void SetCaption(const std::string& text);
  /// Shows the translation of an id.
  void SetLang(const std::string& id);
  /// A disabled button shows its disabled frame and ignores clicks.
  void SetEnabled(bool enabled);
  bool Enabled() const { return s_->enabled; }
  /// What a click calls; replaces the earlier one.
  void OnClick(std::function<void()> fn);
  void SetVisible(bool visible);
  /// A click as the pointer input delivers it.
  void Click();

  const std::shared_ptr<rt::Clip>& Mc() const { return s_->clip; }
  const std::string& Caption() const { return s_->caption; }

 private:
  /// Shared with the click handler, which the pointer input may keep after the dialog is gone.
  struct State {
    std::shared_ptr<rt::Clip> clip;
    std::function<void()> click;
    std::string caption;
    bool enabled = true;
  };
  void ShowCaption();
  static void Fire(State& state);

  std::shared_ptr<State> s_ = std::make_shared<State>();
};

}  // namespace uibase
