/*
 * Keeps one map from symbol names to makers, shared by all callers without locking.
 */
#include "runtime/module/SymbolClasses.h"

#include <map>

namespace rt {

namespace {
std::map<std::string, SymbolClasses::Maker>& Registry() {
  // Being local, the map is constructed on first use, whichever file's statics register first.
  static std::map<std::string, SymbolClasses::Maker> registry;  // filled by statics before main
  return registry;
}
}  // namespace

void SymbolClasses::Register(const std::string& symbol, Maker maker) { Registry()[symbol] = std::move(maker); }

void SymbolClasses::Unregister(const std::string& symbol) { Registry().erase(symbol); }

const SymbolClasses::Maker* SymbolClasses::Find(const std::string& symbol) {
  auto it = Registry().find(symbol);
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace rt
