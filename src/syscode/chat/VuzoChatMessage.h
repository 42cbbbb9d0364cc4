// A line of the newer chat family, the one of the chat rooms, the clan chat, the friendly-game
// waiting room and the tournament chat: markup without colours, a height from the number of text
// lines, a hidden state that the player may reveal again, and the friendly-game invitation
// (`FG` not 0, or a four-digit `FGCODE`) that gives the line a join button.
#pragma once

#include "syscode/chat/ChatLine.h"

namespace rt {
class Container;
}

namespace syscode {

class VuzoChatMessageBuffer;

class VuzoChatMessage : public ChatLine {
 public:
  /// The text lines counted for application and invitation lines.
  static constexpr double TALL_LINE_COUNT = 4;

  VuzoChatMessage(VuzoChatMessageBuffer& buffer, const rt::Value& tag);

  /// Hidden by the player or by the server; never cleared once set.
  bool hidden = false;
  /// A hidden line that the player shows again.
  bool revealed = false;
  /// Number of text lines the line takes; -1 until counted.
  double linecount = -1;
  /// An invitation to a friendly game without a code.
  bool fg = false;
  /// The code of a friendly game; empty for none.
  std::string fgcode;

  std::string FormatMessage() override;
  std::string FormatClanMessage() override;
  /// The number of lines the markup takes in the prototype's text field.
  double CalculateLineCount(rt::Container& prototype);
  /// Application and invitation lines are always tall.
  bool IsTall() const { return signup || fg || !fgcode.empty(); }

 private:
  std::string Join(const std::string& name, const std::string& separator, bool clan) const;
};

}  // namespace syscode
