// The window class table: every window class of every module, by the symbol it was registered
// for, and whether it is a single window. A registration enters the class in rt::SymbolClasses
// (so the module library makes it for its symbol and `Modules::GetClass` finds it by
// "module.Class" once the module is loaded) and in this table, which the window manager reads.
#pragma once

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "runtime/module/SymbolClasses.h"

namespace rt {
class Clip;
}

namespace syscode {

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
  /// Symbols that the window makes of its own as it prepares, beside those its layout places:
  /// their drawings are parsed ahead with the window's own.
  std::vector<std::string> makes;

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

/// A class names the symbols it makes as it prepares by a static `MAKES`, a list of names.
template <class T>
concept MakesSymbols = requires {
  std::begin(T::MAKES);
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
    if constexpr (MakesSymbols<T>) cls.makes.assign(std::begin(T::MAKES), std::end(T::MAKES));
    WinClasses::Slot<T>() = &WinClasses::Register(std::move(cls));
  }
};

}  // namespace syscode
