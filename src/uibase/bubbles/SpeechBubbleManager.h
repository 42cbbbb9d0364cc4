// Plays a story: a list of bubble records shown one after another, each new bubble 30 units
// below the one before it, the next starting once the last has been read. The owner follows
// the story through one callback, which receives every bubble's events and "STORY_END" once the
// last text is complete. A record marked "pause" stops the story after its bubble; `PlayMe`
// clears the bubbles shown and goes on with the next record.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "uibase/bubbles/BubbleRecord.h"

namespace uibase {

class SpeechBubble;

class SpeechBubbleManager : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.SpeechBubbleManager";
  static constexpr const char* STORY_END = "STORY_END";
  /// The gap between a bubble's background and the next bubble.
  static constexpr double BUBBLE_GAP = 30;

  enum class State { Play, Pause };
  using EventCallback = std::function<void(const std::string& event)>;

  std::vector<BubbleRecord> data;
  /// The index of the next record to show.
  size_t actIndex = 0;
  State state = State::Pause;
  EventCallback callBack;
  /// The bubbles made so far, by record index; they are also the manager's children while shown.
  std::map<size_t, std::shared_ptr<SpeechBubble>> bubbles;

  void Init(std::vector<BubbleRecord> records);
  /// Removes the bubbles shown and plays on from the next record.
  void PlayMe();
  /// The bubble shown finishes; no further one starts.
  void PauseMe();
  /// Stops and removes every bubble made.
  void StopMe();

 private:
  void OnBubbleEvent(const std::string& event);
  void Step();
  double NextY(const BubbleRecord& record) const;
  void Send(const std::string& event);
};

}  // namespace uibase
