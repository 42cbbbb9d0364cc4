// The push button that designers size freely: it draws itself from one shared shape clip whose
// frame it picks by its box, skin and state, writes its caption in the bold button font, can show
// an icon left of the caption, shrinks a little and clicks when pressed, and calls the handlers
// that screens register, as every button of the game does.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "components/Component.h"
#include "runtime/tween/Tween.h"
#include "runtime/value/Value.h"
#include "uibase/widgets/Button.h"

namespace rt {
class Sprite;
class TextField;
}  // namespace rt

namespace components {

class ButtonComponent : public Component, public uibase::Button {
 public:
  static constexpr const char* SHAPE_CLASS = "ButtonShape";
  static constexpr const char* ICON_CLASS = "ButtonIcon";
  static constexpr const char* UNKNOWN_ICON = "UNKNOWN";
  static constexpr const char* OVER_SUFFIX = "_OVER";
  static constexpr const char* DISABLED_SUFFIX = "_DISABLED";
  static constexpr double PRESSED_SCALE = 0.866;
  static constexpr double PRESS_SECONDS = 0.2;
  static constexpr double DISABLED_CAPTION_ALPHA = 0.7;
  static constexpr const char* CLICK_SOUND = "Click";
  /// Where the press sound starts: at its first sample, since the game's sounds begin with
  /// their body (the click lasts 30 ms; from further in, a press would be silent).
  static constexpr double CLICK_SOUND_START = 0;

  /// The caption sizes by name.
  static constexpr double BIG_SIZE = 28;
  static constexpr double MEDIUM_SIZE = 24;
  static constexpr double SMALL_SIZE = 18;

  /// The base frame label for a box: skin, size class, and "BIG" for tall wide boxes.
  static std::string BaseLabel(const std::string& skin, double width, double height);
  static double FontSize(const std::string& fontsize);

  std::shared_ptr<rt::Sprite> CONTAINER;
  std::shared_ptr<rt::Clip> SHAPE;
  std::shared_ptr<rt::TextField> CAPTION;
  std::shared_ptr<rt::Clip> ICON;
  /// Receives every log line.
  std::function<void(const std::string&)> logfunc;

  /// The bold font, chosen by the first component.
  static inline std::string FONT;
  /// Shows `testcaption` in place of the caption; nothing in the game sets it.
  static inline bool livepreview = false;

  // ---- Editor parameters ----
  const std::string& skin() const { return skin_; }
  void SetSkin(const std::string& skin);
  const std::string& fontsize() const { return fontsize_; }
  void SetFontSize(const std::string& fontsize);
  const std::string& icon() const { return icon_; }
  void SetIconParam(const std::string& icon);
  bool wordwrap() const { return wordwrap_; }
  void SetWordWrap(bool wordwrap);
  const std::string& testcaption() const { return testcaption_; }

  void SetCaption(const std::string& text = "") override;
  void SetLang(const std::string& id) override;
  void SetLang(const std::string& id, const rt::Value& p1, const rt::Value& p2 = {}, const rt::Value& p3 = {},
               const rt::Value& p4 = {});
  void SetEnabled(bool enabled) override;
  void DrawNow();
  void Activate();
  void InActivate();
  void ResetPos();
  void PlaySound(const std::string& id);
  void Log(const std::string& text);

  void OnRollOut(syscode::TouchEvent& event);
  void OnMouseDown(syscode::TouchEvent& event);
  void OnMouseUp(syscode::TouchEvent& event);
  void OnMouseClick(syscode::TouchEvent& event);

 protected:
  void Setup() override;
  void Draw() override;

 private:
  void OnRollOver(syscode::TouchEvent& event);
  void LayoutCaption();
  void ShowShape(const std::string& label);
  void StopPressTween();
  rt::Rect ShapeBox() const;

  std::string skin_ = "NORMAL";
  std::string fontsize_ = "BIG";
  std::string icon_;
  bool wordwrap_ = false;
  std::string testcaption_ = "Test";
  std::string baselabel_;
  bool needfirstdraw_ = true;
};

}  // namespace components
