/*
 * Keeps one map for the whole program, built on first use; registering a name again overwrites it,
 * and lookup follows a single step.
 */
#include "runtime/text/FontRegistry.h"

#include <map>

namespace rt {

namespace {
std::map<std::string, std::string>& Names() {
  static std::map<std::string, std::string> names;
  return names;
}
}  // namespace

void FontRegistry::Register(const std::string& name, const std::string& font) { Names()[name] = font; }

std::string FontRegistry::Resolve(const std::string& name) {
  auto it = Names().find(name);
  return it == Names().end() ? name : it->second;
}

}  // namespace rt
