// The default answers of the shared state's host.
#include "syscode/state/SysHost.h"

#include "runtime/loop/Loop.h"
#include "syscode/util/MirrorApi.h"

namespace syscode {

// Keeps one host, built on first use, and routes global events to the display mirroring when it
// exists, else to the host's own signal.
SysHost& SysHost::Current() {
  static SysHost host;
  return host;
}

// Assigns in place, so references from Current stay valid.
void SysHost::Reset() { Current() = SysHost(); }

int64_t SysHost::NowMs() { return rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0; }

void SysHost::DispatchGlobalEvent(const std::string& name) const {
  if (MirrorApi* mirror = MirrorApi::Get()) {
    mirror->DispatchGlobalEvent(name);
  } else {
    global_events.Emit(name);
  }
}

}  // namespace syscode
