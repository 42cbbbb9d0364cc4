/*
 * Holds the window classes in one map by symbol, built on first use because registrations run from
 * statics whose order across files is not fixed.
 */
#include "syscode/windows/WinClasses.h"

#include <map>
#include <stdexcept>

namespace syscode {

namespace {
// Node-based, so an entry keeps its address for the whole run.
std::map<std::string, WinClass, std::less<>>& Table() {
  static std::map<std::string, WinClass, std::less<>> table;
  return table;
}
}  // namespace

const WinClass& WinClasses::Register(WinClass cls) {
  WinClass& entry = Table()[cls.symbol];
  // Assigned into the existing node, so pointers kept from an earlier registration of the symbol
  // stay valid and see the new contents.
  entry = std::move(cls);
  return entry;
}

const WinClass* WinClasses::Find(const std::string& symbol) {
  const auto found = Table().find(symbol);
  return found == Table().end() ? nullptr : &found->second;
}

std::vector<std::string> WinClasses::Symbols() {
  std::vector<std::string> symbols;
  for (const auto& [symbol, cls] : Table()) symbols.push_back(symbol);
  return symbols;
}

// A null slot means that no `WinRegistration` has run for the class yet.
const WinClass& WinClasses::Require(const WinClass* cls) {
  if (!cls) throw std::logic_error("WinClasses: window class used before its registration");
  return *cls;
}

}  // namespace syscode
