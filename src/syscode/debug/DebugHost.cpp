#include "syscode/debug/DebugHost.h"

namespace syscode {

namespace {
DebugHost& Instance() {
  static DebugHost host;
  return host;
}
}  // namespace

DebugHost& DebugHost::Current() { return Instance(); }

void DebugHost::Reset() { Instance() = DebugHost(); }

}  // namespace syscode
