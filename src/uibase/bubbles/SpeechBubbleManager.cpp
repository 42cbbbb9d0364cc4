/*
 * Runs the story as a chain of events: `Step` makes one bubble and moves `actIndex` past its
 * record, and that bubble's BUBBLE_WAIT_FINISHED, arriving in `OnBubbleEvent`, calls `Step` again.
 * The chain halts when the records run out or the state is Pause, and `PlayMe` resumes it at
 * `actIndex`. Stopped bubbles stay in `bubbles` without a parent, which is how `NextY` tells them
 * from those still shown.
 */
#include "uibase/bubbles/SpeechBubbleManager.h"

#include <stdexcept>

#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/bubbles/SpeechBubble.h"

namespace uibase {

namespace {
const rt::SymbolClasses::Registration<SpeechBubbleManager> REGISTRATION(SpeechBubbleManager::SYMBOL);
}  // namespace

void SpeechBubbleManager::Init(std::vector<BubbleRecord> records) {
  data = std::move(records);
  actIndex = 0;
}

void SpeechBubbleManager::PlayMe() {
  StopMe();
  state = State::Play;
  Step();
}

void SpeechBubbleManager::PauseMe() { state = State::Pause; }

void SpeechBubbleManager::StopMe() {
  // A copy: stopping a bubble takes it off this clip.
  const auto made = bubbles;
  for (const auto& [index, bubble] : made)
    if (bubble) bubble->StopMe();
}

void SpeechBubbleManager::OnBubbleEvent(const std::string& event) {
  if (event == SpeechBubble::BUBBLE_WRITE_END) {
    // `Step` has already moved `actIndex` past the bubble being typed: with 3 records, the third
    // one's end finds 3 < 3 false and goes out as STORY_END instead.
    Send(actIndex < data.size() ? event : STORY_END);
    return;
  }
  Send(event);
  if (event == SpeechBubble::BUBBLE_WAIT_FINISHED) Step();
}

void SpeechBubbleManager::Send(const std::string& event) {
  if (EventCallback callback = callBack) callback(event);
}

double SpeechBubbleManager::NextY(const BubbleRecord& record) const {
  // The newest bubble still shown decides: at y 10 with a background 80 high, the next goes to 10
  // + 80 + 30 = 120.
  for (auto it = bubbles.rbegin(); it != bubbles.rend(); ++it) {
    const SpeechBubble* bubble = it->second.get();
    if (!bubble || bubble->Parent() != this) continue;
    const auto bg = bubble->ChildByName("BG");
    return bubble->Y() + (bg ? bg->Height() : 0) + BUBBLE_GAP;
  }
  return record.y;
}

void SpeechBubbleManager::Step() {
  if (state == State::Pause || actIndex >= data.size()) return;
  const BubbleRecord& record = data[actIndex];
  const double y = NextY(record);
  auto bubble = std::dynamic_pointer_cast<SpeechBubble>(
      syscode::DisplayUtilHost::Current().new_instance("uibase", SpeechBubble::SYMBOL));
  if (!bubble) throw std::runtime_error("SpeechBubbleManager: no class for " + std::string(SpeechBubble::SYMBOL));
  syscode::Imitation::CollectChildrenAll(this);
  const size_t index = actIndex;
  bubbles[index] = bubble;
  bubble->SetMe(record.text, record.x, y, record.direction, record.width, record.time, record.finish,
                rt::Bind(this, &SpeechBubbleManager::OnBubbleEvent));
  AddChild(bubble);
  // Set after the bubble has started, so it still plays out; the `Step` that follows its wait then
  // returns at once.
  if (record.state == BubbleRecord::PAUSE) state = State::Pause;
  ++actIndex;
}

}  // namespace uibase
