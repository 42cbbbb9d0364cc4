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
  const int64_t now = loop_.NowMs();
  if (ProcessMemory::TakeGiveBackRequest() && !asked_ms_) asked_ms_ = now;
  const uint64_t shown = window_.ShownPictures();
  const bool moving = shown != std::exchange(shown_, shown);
  if (moving) worked_ = true;
  if (moving && !(asked_ms_ && now - *asked_ms_ >= LONGEST_WAIT_MS)) return;
  // Unless something has been shown or let go of since the last giving back, nothing much can
  // have been freed.
  if ((!worked_ && !asked_ms_) || now - last_ms_ < INTERVAL_MS) return;
  worked_ = false;
  asked_ms_.reset();
  last_ms_ = now;
  give_back_();
}

}  // namespace rt
