// The chat status bar under the score boxes: it opens and closes the chat window, shows the
// lines of the match one at a time with arrows to page through them, lets desktop players type
// in the bar itself, offers three emoticons and three quick texts that follow the phase of the
// match, and the switches that mute each opponent or turn the player's chat off. It is the
// child `STATUS` of the score boxes' clip and is rebuilt from the match after every batch of
// tags. Frames: 1 home with typing, 2 compact home, 3 emoticons, 4 quick texts, 5 settings,
// 6 chat turned off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/util/Util.h"

namespace rt {
class Clip;
class DisplayObject;
class Event;
}  // namespace rt

namespace velmora {

class ChatStatusBar {
 public:
  ChatStatusBar() = delete;

  enum Frame : int { HOME = 1, COMPACT = 2, EMOTICONS = 3, QUICKTEXTS = 4, SETTINGS = 5, CHAT_OFF = 6 };
  /// The switch's thumb stands here when on and when off.
  static constexpr double SLIDE_ON_Y = 50;
  static constexpr double SLIDE_OFF_Y = 35;
  static constexpr double SLIDE_SECONDS = 0.2;
  static constexpr int64_t BACK_HOME_MS = 400;
  static constexpr int64_t REBUILD_OFF_MS = 600;
  static constexpr double BOTTOM_MARGIN = 64;
  static constexpr double RIGHT_MARGIN = 4;

  /// The bar's home frame, 1 or 2; kept from one match to the next.
  static inline int firstframe = HOME;
  /// The word of the quick-text set: "base", "spreading", "war" or "end".
  static inline std::string chatstate = "base";
  /// Lines seen in the chat window's list, and the one the bar shows.
  static inline int chatlength = 0;
  static inline int current_pos = 0;

  /// The bar: the score boxes' `STATUS`; null while there is none.
  static std::shared_ptr<rt::Clip> Bar();
  /// Rebuilds the bar from the match.
  static void UpdateChatButtons();
  /// Sends the text typed in the bar.
  static void OnSendClick();
  static void OnChatEnableClick();
  /// Sets a switch on or off; animated once it has been set before.
  static void UpdateSlide(rt::Clip& clip, bool on);

  /// The quick text n (1 to 3) of the word's set.
  static std::string QuickTextId(const std::string& word, int n);
  /// The word of a match state, empty for a state that keeps the last word.
  static std::string WordOfState(int state);

 private:
  static void OnChatClick(syscode::TouchEvent& event);
  static void OnEmotionClick(syscode::TouchEvent& event);
  static void OnChatMute(syscode::TouchEvent& event);
  static void OnArrowClick(syscode::TouchEvent& event);
  static void OnInputKey(rt::Event& event);
  static void StartTyping();
  static void BuildHome(rt::Clip& bar, bool question);
  static void BuildLines(rt::Clip& bar);
  static void BuildQuickTexts(rt::Clip& bar);
  static void BuildSettings(rt::Clip& bar);
  static void GoTo(int frame);

  static inline syscode::Util::EventHandler inputlistener_;
  static inline rt::Timer later_;
  /// The thumbs of the switches that have been set once.
  static inline std::vector<std::weak_ptr<rt::DisplayObject>> setswitches_;
};

}  // namespace velmora
