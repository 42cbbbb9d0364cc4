/*
 * Keeps the program's single host in a function-local static; a reset assigns over it, so
 * references taken earlier stay valid.
 */
#include "syscode/modules/ModulesHost.h"

namespace syscode {

namespace {
ModulesHost& Instance() {
  static ModulesHost host;
  return host;
}
}  // namespace

ModulesHost& ModulesHost::Current() { return Instance(); }

void ModulesHost::Reset() { Instance() = ModulesHost(); }

}  // namespace syscode
