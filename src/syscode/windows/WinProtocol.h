// The window protocol: what the window manager calls on a window, and how a window class makes
// itself known. Every window of every module follows it; base screens (the login screen, the
// village, the match) follow it too, but get only Prepare and AfterClose.
//
// A window is a symbol class: its layout comes from its module file, its behaviour from a class
// derived from `Win` (or from another clip class and `WinProtocol`), registered once by its
// symbol name in the class's own file:
//
//   class Energy : public syscode::Win {
//    public:
//     static inline std::shared_ptr<Energy> mc;  // optional: declares a single window
//     void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
//   };
//   static const syscode::WinRegistration<Energy> ENERGY("energy.Energy");
//
// The registration (`WinClasses.h`, which this header brings, as every window needs both) enters
// the class in rt::SymbolClasses and in the window class table.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinClasses.h"

namespace syscode {

/// What a caller runs after a window has closed; `args` is a list (a question puts the number
/// of the pressed button in front of the caller's own items).
using WinCallback = std::function<void(const rt::Value& args)>;

/// The properties record of a window: the caller's own keys, and the keys the manager uses.
/// The window record owns it; the window may keep the shared pointer it gets in Prepare.
struct WinProperties {
  /// The caller's keys, free-form ("msg", "tab", "user_id"...); always a record.
  rt::Value values = rt::Value::MakeRecord();
  /// An action for the window to run after it has closed, with `callbackparams` (a list or
  /// absent); the windows that take a callback name it so.
  WinCallback callbackfunc;
  rt::Value callbackparams;

  /// True while the open animation runs, and 0.01 s after it.
  bool openanim = false;
  /// Whether the back key may close the window; true on every new record, only Prepare may
  /// clear it. A window's CanClose() answer overrides it.
  bool canclose = true;
  /// Set false just before Prepare; a window that must fetch data first sets it true there and
  /// later calls WinMgr::WindowDataArrived with its own clip.
  bool waitfordata = false;
  /// Stays in front: asked for, it opens before every window in the queue, and while it is in
  /// front the windows asked for wait in the queue and a covered one asked for again stays
  /// covered, until it has closed. The connection-lost window is such: every other window needs
  /// the server that it reconnects to.
  bool staysinfront = false;
  /// The open animation: "zoom_in" (also when empty), "zoom_out" or "left".
  std::string fadeIn;
  /// The close animation: "zoom_out" (also when empty), "zoom_in" or "left"; read when the close
  /// starts, so the window may change it until then.
  std::string fadeOut;
};

/// The functions the manager calls on a window; each does nothing unless the window overrides it.
class WinProtocol {
 public:
  virtual ~WinProtocol() = default;

  /// Once, right after the instance is made and added to the foreground layer, before it is
  /// fitted and animated: builds the content; may set `waitfordata` or `canclose`.
  virtual void Prepare(const std::shared_ptr<WinProperties>& /*properties*/) {}
  /// 0.01 s after the open animation has ended: the window takes touches, its input fields are
  /// on and its back handler is registered.
  virtual void AfterOpen() {}
  /// Asked by the back key; an answer overrides `canclose`, none leaves it to decide.
  virtual std::optional<bool> CanClose() { return std::nullopt; }
  /// A window: once it is off the screen, its static `mc` already cleared. A base screen: when
  /// it is hidden, just before it leaves the screen.
  virtual void AfterClose() {}
};

/// The usual base of a window: a symbol clip that follows the protocol.
class Win : public rt::SymbolClip, public WinProtocol {};

}  // namespace syscode
