// A line of the older chat family, the one of the in-game chat and of the result window's chat
// page: coloured markup (the player's own lines in one colour, other senders in another, system
// lines in orange), measured by the height its text takes in the layout's prototype.
#pragma once

#include <memory>

#include "syscode/chat/ChatLine.h"

namespace rt {
class Container;
}

namespace syscode {

class ChatMessageBuffer;

class ChatMessage : public ChatLine {
 public:
  /// The height of an application line, whatever its text.
  static constexpr double SIGNUP_HEIGHT = 90;
  /// Added to the text's height when it takes more than one line.
  static constexpr double MULTILINE_PADDING = 4;

  ChatMessage(ChatMessageBuffer& buffer, const rt::Value& tag);

  std::string FormatMessage() override;
  std::string FormatClanMessage() override;
  /// Measures the line in the prototype's `TEXT`; stores and returns the height.
  double CalculateHeight(rt::Container& prototype);

 private:
  std::string SystemPiece() const;
  std::string TimePiece() const;
  std::string RtlMarkup(const std::string& name, const std::string& separator) const;
};

}  // namespace syscode
