// A line of the match or an emoticon, shown for two seconds beside the sender's score box while
// the chat window is closed, then flying into the chat status bar. Frame 1 is the bubble at
// rest, frame 2 the bubble flying away; `TEXT` holds the line, `EMO` the emoticon's picture.
#pragma once

#include <memory>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClip.h"

namespace velmora {

class ChatBubbleMov : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "velmora.chat_ChatBubbleMov";
  /// Where a bubble stands from its score box, in box units, and its least distance from the
  /// left edge.
  static constexpr double OFFSET_X = 50;
  static constexpr double OFFSET_Y = 70;
  static constexpr double MIN_X = 30;
  static constexpr double GROW_SECONDS = 0.3;
  static constexpr int64_t SHOWN_MS = 2000;
  static constexpr double FLY_SECONDS = 0.25;
  static constexpr double FLY_SCALE = 0.3;

  /// A new bubble for the text or, when `emoticon` is 1 to 3, for that emoticon.
  static std::shared_ptr<ChatBubbleMov> Make(const std::string& text, int emoticon);

  void BubbleIn();
  void BubbleOut();
  void KillMe();

 private:
  void Fill(const std::string& text, int emoticon);
  rt::Timer timer_;
};

}  // namespace velmora
