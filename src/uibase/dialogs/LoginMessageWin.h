// The message that the web back end attaches to a successful login: a title, a text, an
// optional picture, an optional link button (BTN1) and a close button (BTN2) that may count
// down before it works. The back key never closes it. A single window.
#pragma once

#include <memory>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/dialogs/CloseCountdown.h"

namespace rt {
class Bitmap;
}

namespace uibase {

class VuzoButton;

class LoginMessageWin : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "uibase.LoginMessageWin";
  static constexpr int TEXT_FRAME = 1;
  static constexpr int PICTURE_FRAME = 2;
  /// How long the window waits for its picture before it opens without it.
  static constexpr int64_t PICTURE_WAIT_MS = 10000;
  /// The width of the picture slot's border, inside which the picture stands.
  static constexpr double SLOT_BORDER = 8;

  static inline std::shared_ptr<LoginMessageWin> mc;

  /// Opens the window; `icon` 1 is the error frame, 2 the warning frame, other values are frame
  /// labels used as they stand.
  static void Show(const std::string& title, const std::string& msg, const std::string& img,
                   const std::string& linkcaption, const std::string& url, bool closebutton,
                   syscode::WinCallback callback = {}, rt::Value callbackparams = {}, const rt::Value& icon = 1,
                   const rt::Value& countdown = 0);

  void Init() override;
  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  std::optional<bool> CanClose() override { return false; }
  void AfterClose() override;

  /// A tap on the link button: its number goes in front of the callback's arguments, the link
  /// opens in the browser when there is one, and the window closes.
  void OnLink();

  std::shared_ptr<syscode::WinProperties> params;
  syscode::WinCallback callbackfunc;
  rt::Value callbackparams = rt::Value::MakeList();
  int yesnoresult = 0;
  std::shared_ptr<VuzoButton> btn1, btn2;

 private:
  void LoadPicture(const std::string& address);
  void PictureArrived(const std::shared_ptr<rt::Bitmap>& picture);

  CloseCountdown countdown_;
  rt::Timer picturewait_;
};

}  // namespace uibase
