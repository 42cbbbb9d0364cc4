// The chat page of the result window: the three players go on talking after the match. It takes
// over the lines of the match's chat window, so the conversation stays on screen, receives the
// match's `MESSAGE` tags after the match chat had them, and sends the player's lines as `MESSAGE`
// commands. Its layout has `INPUT`, `BTNSEND`, `MASK`, `MESSAGES` (the chat layout of sixteen
// rows) and `SCROLLBAR`. One panel is live at a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/ChatPanel.h"

namespace rt {
class TextField;
}

namespace syscode {
class ChatMessageBuffer;
}

namespace gameover {

class GameOverChat : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "gameover.GameOverChat";
  static constexpr int ROWS = 16;
  /// Typed texts need at least this many characters once cleaned.
  static constexpr size_t MIN_TEXT = 2;
  static constexpr int CHAT_OFF_BIT = 8;
  static constexpr const char* GAMETAGSPROCESSED = "GAMETAGSPROCESSED";

  /// The live panel; null when none.
  static inline std::shared_ptr<GameOverChat> mc;

  std::shared_ptr<syscode::ChatMessageBuffer> chatbuf;
  /// Texts held for later sending, as typed and in typed order.
  std::vector<std::string> msgbuffer;

  /// The lines of the match's chat window when it lives, else null.
  static std::shared_ptr<syscode::ChatMessageBuffer> TakeInGameBuffer();
  /// Ends the match's chat window.
  static void RemoveInGameChat();

  /// Starts the panel with the buffer (a new one when null), unless a panel is live.
  void Init(std::shared_ptr<syscode::ChatMessageBuffer> buffer);
  /// A `MESSAGE` tag of the match.
  static void tagproc_MESSAGE(const rt::Value& tag);
  /// Moves the view to the newest line.
  void GoBottom();
  static void Remove();
  static void Hide();
  static void BringToFront();
  void Show();

  /// Chat is on: a seat, no chat ban, no minitournament, and the player's chat switched on.
  bool IsChatEnabled() const;
  void SendText(const std::string& text);
  void SendEmoticon(int n);
  void SendBufferedMessages();
  void SysMsg(const std::string& text);
  void OnSendClick();

 private:
  void Hold(const std::string& text);
  void ShowChatState();
  void DrawLines(bool refresh);
  void UpdateScrollBar();
  void OnScroll(double position);
  void OnWheel(rt::Event& event);
  void OnGameTagsProcessed();
  void Receive(const rt::Value& tag);
  std::shared_ptr<rt::TextField> Input() const;
  double MaskHeight() const;

  rt::ScopedConnection tagslistener_;
  uibase::ChatPanel panel_;
};

}  // namespace gameover
