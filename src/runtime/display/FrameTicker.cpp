/*
 * Keeps weak lists of playing clips and of frame listeners, and walks both on each loop frame.
 * Switching an object on first hooks the current loop, if there is one, then adds the object at
 * most once. Tick walks pinned copies, so callbacks may change either list.
 */
#include "runtime/display/FrameTicker.h"

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"

namespace rt {

FrameTicker& FrameTicker::Instance() {
  static FrameTicker ticker;
  return ticker;
}

void FrameTicker::Attach(Loop& loop) {
  auto life = loop.Life();
  // Compares ownership, not addresses, so a new loop built where a dead one stood still counts as
  // new.
  const bool same = !loop_life_.expired() && !loop_life_.owner_before(life) && !life.owner_before(loop_life_);
  if (same) return;
  loop_life_ = life;
  frame_ = loop.AddFrameListener([this] { Tick(); });
}

void FrameTicker::Detach() {
  frame_.Disconnect();
  loop_life_.reset();
}

void FrameTicker::AttachToCurrentLoop() {
  if (Loop::HasCurrent()) Attach(Loop::Current());
}

namespace {
template <class T>
void Toggle(std::vector<std::weak_ptr<T>>& list, T& object, bool on) {
  std::erase_if(list, [&](const std::weak_ptr<T>& w) { return w.expired(); });
  auto it =
      std::find_if(list.begin(), list.end(), [&](const std::weak_ptr<T>& w) { return w.lock().get() == &object; });
  if (on && it == list.end()) {
    auto self = std::dynamic_pointer_cast<T>(object.shared_from_this());
    if (self) list.push_back(self);
  } else if (!on && it != list.end()) {
    list.erase(it);
  }
}

template <class T>
std::vector<std::shared_ptr<T>> Pin(const std::vector<std::weak_ptr<T>>& list) {
  std::vector<std::shared_ptr<T>> out;
  for (const auto& w : list) {
    if (auto s = w.lock()) out.push_back(std::move(s));
  }
  return out;
}
}  // namespace

void FrameTicker::Watch(DisplayObject& object, bool on) {
  // Objects made on the stack or before shared ownership cannot be watched.
  if (object.weak_from_this().expired()) return;
  if (on) AttachToCurrentLoop();
  Toggle(listeners_, object, on);
}

void FrameTicker::SetPlaying(Clip& clip, bool on) {
  // Without an owning shared_ptr, shared_from_this in Toggle would throw.
  if (clip.weak_from_this().expired()) return;
  if (on) AttachToCurrentLoop();
  Toggle(playing_, clip, on);
}

void FrameTicker::Tick() {
  for (const auto& clip : Pin(playing_)) {
    // Asked again because a clip advanced earlier in this walk may have stopped this one.
    if (clip->IsPlaying()) clip->AdvanceFrame();
  }
  // Pinned only after the clips advance, so an object that starts listening during that step gets
  // this frame's event.
  for (const auto& object : Pin(listeners_)) {
    Event e(events::ENTER_FRAME);
    object->Dispatch(e);
  }
}

}  // namespace rt
