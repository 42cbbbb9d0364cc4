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
// The registration enters the class in rt::SymbolClasses (so the module library makes it for
// its symbol and `Modules::GetClass` finds it by "module.Class" once the module is loaded) and
// in the window class table, which tells the manager whether the class is a single window.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/module/SymbolClasses.h"
#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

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

/// A window class as the manager knows it: what it is called, how to make it, and the slot of
/// its static `mc` when it is a single window. Entries live as long as the program.
struct WinClass {
  /// The symbol whose layout the window has, and its registered name: "uibase.MessageWin".
  std::string symbol;
  /// The class's qualified name, as a record made from the class carries it: "uibase::MessageWin".
  std::string qualifiedname;
  /// The live instance in the class's static `mc`, or null; empty for a class without one.
  std::function<std::shared_ptr<rt::Clip>()> get_mc;
  /// Sets (or, with null, clears) the static `mc`; empty for a class without one.
  std::function<void(const std::shared_ptr<rt::Clip>&)> set_mc;

  bool Single() const { return static_cast<bool>(get_mc); }
};

/// The qualified name of the class of a symbol: "uibase.MessageWin" gives "uibase::MessageWin".
inline std::string QualifiedClassName(const std::string& symbol) {
  const auto dot = symbol.find('.');
  return dot == std::string::npos ? symbol : symbol.substr(0, dot) + "::" + symbol.substr(dot + 1);
}

/// The window class table, by symbol name.
class WinClasses {
 public:
  WinClasses() = delete;

  /// Enters (or replaces) a class; the registration below calls it.
  static const WinClass& Register(WinClass cls);
  /// The class registered for a symbol ("module.Class"), or null.
  static const WinClass* Find(const std::string& symbol);
  /// Every registered symbol, in name order.
  static std::vector<std::string> Symbols();
  /// The entry of a registered class T; throws when T was never registered.
  template <class T>
  static const WinClass& Of() {
    return Require(Slot<T>());
  }

  template <class T>
  static const WinClass*& Slot() {
    static const WinClass* cls = nullptr;
    return cls;
  }

 private:
  static const WinClass& Require(const WinClass* cls);
};

/// A class declares itself a single window by a static `mc` that holds a shared_ptr to it.
template <class T>
concept SingleWin = requires {
  T::mc = std::shared_ptr<T>();
};

/// Registers a window class for its symbol; meant for a static in the class's own file.
template <class T>
struct WinRegistration {
  explicit WinRegistration(const std::string& symbol) {
    rt::SymbolClasses::Register(symbol, [] { return std::make_shared<T>(); });
    WinClass cls;
    cls.symbol = symbol;
    cls.qualifiedname = QualifiedClassName(symbol);
    if constexpr (SingleWin<T>) {
      cls.get_mc = [] { return std::static_pointer_cast<rt::Clip>(T::mc); };
      cls.set_mc = [](const std::shared_ptr<rt::Clip>& clip) { T::mc = std::dynamic_pointer_cast<T>(clip); };
    }
    WinClasses::Slot<T>() = &WinClasses::Register(std::move(cls));
  }
};

}  // namespace syscode
