// A speech bubble: one text in a parchment frame with a tail towards the speaker, typed word by
// word on a timer, then held for a while. It tells its owner each stage of its life through a
// callback, so that a story of several bubbles can move on when one has been read. The frame's
// pieces (BG, the corners TL TR BL BR, the edges TLINE BLINE LLINE RLINE, the tail PIPE) and the
// text FIELD come from the layout; the bubble sizes them around the text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClip.h"

namespace rt {
class TextField;
}

namespace uibase {

class SpeechBubble : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.SpeechBubble";
  /// The events handed to the callback.
  static constexpr const char* BUBBLE_START = "BUBBLE_START";
  static constexpr const char* BUBBLE_WRITE_END = "BUBBLE_WRITE_END";
  static constexpr const char* BUBBLE_WAIT_FINISHED = "BUBBLE_WAIT_FINISHED";
  /// On the right-to-left site the whole text shows at once, and is ready this much later.
  static constexpr int64_t RTL_READY_MS = 100;
  static constexpr double HIDE_SECONDS = 0.5;

  /// Receives the name of each event.
  using EventCallback = std::function<void(const std::string& event)>;
  enum class State { Transparent, Typing, Waiting, Finished, Stopped };

  /// The text after preparation, and its words.
  std::string actText;
  std::vector<std::string> textArray;
  /// "left", "right", "top", "bottom", "bottomleft" or "bottomright"; anything else keeps the tail.
  std::string pipeDir;
  /// Milliseconds per word, and the wait after the text is complete.
  int64_t time = 0;
  int64_t finishWait = 0;
  EventCallback callBack;

  void Init() override;

  /// Shows the bubble at (x, y) and starts it; the callback receives "BUBBLE_START" before this
  /// returns.
  void SetMe(const std::string& text = "", double x = 20, double y = 10, const std::string& pipe = "left",
             double width = 300, int64_t time = 300, int64_t finishWait = 3000, EventCallback callback = {});
  /// Stops the timers and takes the bubble off its parent at once; no event follows.
  void StopMe();
  /// Fades the bubble out and then takes it off its parent.
  void HideMe();
  /// Takes the bubble off its parent when it is a child there.
  void HideComplete();

  State GetState() const { return state_; }
  /// The text field, null when the layout has none.
  const std::shared_ptr<rt::TextField>& Field() const { return field_; }

  /// The text as the bubble shows it: the first line break removed, the first "$1" replaced by
  /// the name.
  static std::string PrepareText(std::string text, const std::string& name);
  /// The words of a text split at every blank; two blanks in a row give an empty word.
  static std::vector<std::string> SplitWords(const std::string& text);

 private:
  void OnTick();
  void Ready();
  void OnWaitFinished();
  void SizeFrame();
  void PlacePipe(double w, double h);
  void Send(const char* event);
  rt::DisplayObject* Piece(const char* name) const;

  std::shared_ptr<rt::TextField> field_;
  State state_ = State::Transparent;
  size_t nextword_ = 0;
  /// The timer running now: typing, or the wait after typing.
  rt::Timer ttimer_;
};

}  // namespace uibase
