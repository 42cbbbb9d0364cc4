// The list of the older chat family: the in-game chat's lines and those of the result window's
// chat page. Its rows carry `TEXT`, `AVATAR` and `DOT`, and where the layout has them `DAY`, the
// backgrounds `ODD`, `EVEN`, `MYCOLOR` and `EVENT`, `MANAGE` with its `BTN`, and `BTNHIDE`. Inside
// a match every text of a row is painted in the colour of its sender's seat.
#pragma once

#include <memory>

#include "syscode/chat/ChatBuffer.h"
#include "syscode/chat/ChatMessage.h"

namespace syscode {

class ChatMessageBuffer : public ChatBuffer {
 public:
  static constexpr int DEFAULT_ROWS = 16;
  /// The opacity of a hide button before it is used.
  static constexpr double HIDE_BUTTON_ALPHA = 0.2;

  ChatMessageBuffer() : ChatBuffer(DEFAULT_ROWS) {}

  /// Adds the line of a chat line record, measured in the prototype when one is given; null
  /// when the line is dropped.
  std::shared_ptr<ChatMessage> AddChatMessage(const rt::Value& tag, rt::Container* prototype = nullptr);
  /// The line at an index of `allmsg`.
  ChatMessage& Line(size_t index) const { return static_cast<ChatMessage&>(*allmsg.at(index)); }

 protected:
  std::shared_ptr<ChatLine> MakeLine(const rt::Value& tag) override;
  bool TakesDayRow(const rt::Value& tag) const override;
  void MeasureAdded(ChatLine& line, rt::Container& prototype) override;
  void MeasureAtDraw(ChatLine& line, rt::Container* prototype) override;
  void DrawRow(rt::Clip& row, ChatLine& line) override;

 private:
  void DrawDayRow(rt::Clip& row, const ChatLine& line);
  void DrawBackgrounds(rt::Clip& row, const ChatLine& line);
  void DrawAvatar(rt::Clip& row, const ChatLine& line);
};

}  // namespace syscode
