// The class registry: which C++ class the library makes for a symbol. A symbol with no class
// registered is made as a plain clip.
//
//   static const rt::SymbolClasses::Registration<Energy> ENERGY("energy.Energy");
//
// A static registration is linked only with the object file around it: in a static library, put
// it beside code that something calls (the class itself, or a module's registering function).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"

namespace rt {

class SymbolClasses {
 public:
  using Maker = std::function<std::shared_ptr<SymbolClip>()>;

  /// Registers (or replaces) the class of a symbol ("module.Name").
  static void Register(const std::string& symbol, Maker maker);
  static void Unregister(const std::string& symbol);
  /// The maker for a symbol, or null when none is registered.
  static const Maker* Find(const std::string& symbol);

  /// Registers T for a symbol when constructed; meant for a static in T's own file.
  template <class T>
  struct Registration {
    explicit Registration(const std::string& symbol) {
      Register(symbol, [] { return std::make_shared<T>(); });
    }
  };
};

}  // namespace rt
