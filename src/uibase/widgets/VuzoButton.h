// The plain button of the base UI, on which every button symbol of the art is built: it shows
// a caption or an icon, gives a pressed look and a click sound, and calls the handlers of its
// table on a click.
//
// The art gives it the frames "DEFAULT", "OVER" and "DISABLED" and, each optional, a caption
// label `CAPTION` and an icon clip `ICON` with one frame label per icon name and "NO_ICON".
#pragma once

#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"
#include "uibase/widgets/Button.h"

namespace rt {
class TextField;
}

namespace uibase {

class VuzoButton : public rt::SymbolClip, public Button {
 public:
  static constexpr const char* DEFAULT = "DEFAULT";
  static constexpr const char* OVER = "OVER";
  static constexpr const char* DISABLED = "DISABLED";
  static constexpr const char* NO_ICON = "NO_ICON";
  static constexpr const char* CLICK_SOUND = "Click";
  /// Where the press sound starts: at its first sample, since the game's sounds begin with
  /// their body (the click lasts 30 ms; from further in, a press would be silent).
  static constexpr double CLICK_SOUND_START = 0;
  /// The pressed look: this much smaller, this much lower and to the right, drawn finer.
  static constexpr double PRESS_SHRINK = 2;
  static constexpr double PRESS_SHIFT = 1;
  static constexpr double PRESS_RASTER_SCALE = 1.5;

  /// The caption label, its text field and the icon clip, null where the art has none.
  std::shared_ptr<rt::DisplayObject> caption;
  std::shared_ptr<rt::TextField> captionfield;
  std::shared_ptr<rt::Clip> icon;

  void Init() override;

  void SetCaption(const std::string& text = "") override;
  void SetLang(const std::string& id) override;
  void SetEnabled(bool enabled) override;
  /// Shows the icon of that name (its "NO_ICON" frame for a name it has none of) in place of
  /// the caption; an empty name changes nothing.
  void SetIcon(const std::string& name = "");

  void OnMouseDown(syscode::TouchEvent& event);
  void OnMouseUp(syscode::TouchEvent& event);
  void OnMouseOver(syscode::TouchEvent& event);
  void OnMouseOut(syscode::TouchEvent& event);
  void OnClick(syscode::TouchEvent& event);

 private:
  void RestoreShape();
  void FreeBitmaps();

  bool pressed_ = false;
  double origx_ = 0, origy_ = 0, origw_ = 0, origh_ = 0;
};

}  // namespace uibase
