#include "runtime/device/MemoryAtRest.h"

#include <utility>

#include "runtime/device/ProcessMemory.h"
#include "runtime/device/Window.h"
#include "runtime/loop/Loop.h"

namespace rt {

MemoryAtRest::MemoryAtRest(Loop& loop, const Window& window, std::function<void()> give_back)
    : loop_(loop),
      window_(window),
      give_back_(give_back ? std::move(give_back) : std::function<void()>(&ProcessMemory::GiveBackFreed)),
      shown_(window.ShownPictures()),
      last_ms_(loop.NowMs()) {
  frame_ = loop_.AddFrameListener([this] { OnFrame(); });
}

void MemoryAtRest::OnFrame() {
  const uint64_t shown = window_.ShownPictures();
  if (ProcessMemory::TakeGiveBackRequest()) worked_ = true;
  if (shown != std::exchange(shown_, shown)) {
    worked_ = true;
    return;
  }
  // Unless something has been shown or let go of since the last giving back, nothing much can
  // have been freed.
  if (!worked_ || loop_.NowMs() - last_ms_ < INTERVAL_MS) return;
  worked_ = false;
  last_ms_ = loop_.NowMs();
  give_back_();
}

}  // namespace rt
