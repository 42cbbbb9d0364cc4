// The chat among the three players of a match: a window that the player drags by its header,
// with the lines of the match, a scroll bar and an input field, and the bubbles that show a line
// or an emoticon beside the sender's score box while the window is closed. Every line, the
// player's own included, arrives as a `MESSAGE` tag; the player's texts leave as `MESSAGE`
// commands, held back while a question is being answered. At most one window lives: it is made
// when the match is prepared and lives until the result window takes its lines.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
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

namespace velmora {

class IngameChat : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "velmora.chat_IngameChat";
  static constexpr int ROWS = 6;
  static constexpr int DESKTOP_FRAME = 1;
  static constexpr int MOBILE_FRAME = 2;
  /// Typed texts need at least this many characters once cleaned.
  static constexpr size_t MIN_TEXT = 2;
  /// The view follows a new line while it is within this many lines of the end.
  static constexpr double FOLLOW_LINES = 2;

  /// The live window; null when none.
  static inline std::shared_ptr<IngameChat> mc;
  /// Lines of the first and the second opponent are dropped.
  static inline bool mute1 = false;
  static inline bool mute2 = false;
  /// The player switched the chat off for himself alone (friendly rooms).
  static inline bool disabled = false;

  std::shared_ptr<syscode::ChatMessageBuffer> chatbuf;
  /// Texts held while messages are held, as typed and in typed order.
  std::vector<std::string> msgbuffer;

  /// Makes the window, hidden, when there is none: when the match is prepared or resumed.
  static void Create();
  static void Show();
  static void Hide();
  static void BringToFront();
  static void Remove();
  static void Align();
  static void tagproc_MESSAGE(const rt::Value& tag);
  /// Sends a text as it stands (a quick text); held while messages are held.
  static void SendText(const std::string& text);
  static void SendEmoticon(int number);
  /// Sends the held texts, unless messages are still held.
  static void SendBufferedMessages();
  static void OnGameTagsProcessed();
  static void ShowBubble(int player, const std::string& text, int emoticon = 0);
  static bool IsChatEnabled();
  /// The number of the emoticon that a text is, 0 for none.
  static int EmoticonOf(const std::string& text);

  void DrawChatMessages(bool refresh = false);
  void OnSendClick();
  void UpdateScrollBar();
  void UpdateChatState();
  void SysMsg(const std::string& text);

 private:
  void SetUp();
  void Receive(const rt::Value& tag);
  void Hold(const std::string& text);
  void OnScroll(double position);
  void OnWheel(rt::Event& event);
  void OnPointerMove(rt::Event& event);
  /// Turns the input on and focuses it once the shown chat has drawn.
  void TakeInput();
  void StartDrag();
  void DrawLater();
  std::shared_ptr<rt::TextField> Input() const;
  double MaskHeight() const;

  bool dragging_ = false;
  rt::Point dragoffset_;
  rt::ScopedConnection tagslistener_;
  uibase::ChatPanel panel_;
  syscode::Util::EventHandler movelistener_;
};

}  // namespace velmora
