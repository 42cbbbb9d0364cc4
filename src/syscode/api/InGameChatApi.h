// What the result window may do with the chat of the match that has just ended: take over its
// list of lines, so that the conversation goes on on the chat page, and then remove the chat
// window. The game module provides it while its chat window lives.
#pragma once

#include <memory>

namespace syscode {

class ChatMessageBuffer;

class InGameChatApi {
 public:
  virtual ~InGameChatApi() = default;

  /// The live window's list of lines, or null without a window.
  virtual std::shared_ptr<ChatMessageBuffer> Buffer() = 0;
  /// Ends the window: it stops listening and leaves the screen.
  virtual void Remove() = 0;
  virtual void Hide() = 0;

  /// The chat of the game module, or null while the module is not loaded or has none.
  static InGameChatApi* Get();
  /// Set by the game module (null withdraws it); not owned.
  static void Provide(InGameChatApi* chat);

 private:
  static inline InGameChatApi* provided_ = nullptr;
};

}  // namespace syscode
