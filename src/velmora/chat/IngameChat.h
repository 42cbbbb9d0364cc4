// The chat of a running match: the players' lines as bubbles over the game screen and the chat
// window in which I type, with quick texts and emoticons. Texts typed while a question is being
// answered wait until it is over. Static: one chat for the run.
#pragma once

#include "runtime/value/Value.h"

namespace velmora {

class IngameChat {
 public:
  IngameChat() = delete;

  /// Takes a `MESSAGE` tag of the match.
  static void tagproc_MESSAGE(const rt::Value& tag);
  /// Closes the chat window when it is open.
  static void Hide();
  /// Sends the texts queued while a question was being answered, unless one still is.
  static void SendBufferedMessages();
};

}  // namespace velmora
