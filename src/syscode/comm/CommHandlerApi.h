// What the game-server session tells the shared state above it and asks of it: the screen the
// server last put up, the connect-wait overlay and the connection-lost window, the messages it
// hands on, and the hook that runs once after the tags of the next listen answer. The shared
// state provides it when it starts; before that the answers are dropped and no window shows.
#pragma once

#include <string>

namespace pugi {
class xml_node;
}

namespace syscode {

class CommHandlerApi {
 public:
  virtual ~CommHandlerApi() = default;

  /// The screen that the server last put up; "" before the first one.
  virtual std::string Screen() const = 0;
  /// True while the connection-lost window is shown.
  virtual bool ConnectionLostVisible() const = 0;
  virtual void ShowConnectWait() = 0;
  virtual void HideConnectWait() = 0;
  virtual bool ConnectWaitShown() const = 0;
  /// Opens the connection-lost window with a translated message.
  virtual void CommunicationStopped(const std::string& message) = 0;
  /// A listen answer with the result 0, and every command answer handed on; `message` is the
  /// wrapping root whose first child is the header tag.
  virtual void ProcessData(const pugi::xml_node& message) = 0;
  virtual void ProcessCommandAnswer(const pugi::xml_node& message) = 0;
  /// Arms the hook that runs once after the tags of the next listen answer.
  virtual void ArmFirstData() = 0;

  /// The shared state, or null before it has started.
  static CommHandlerApi* Get() { return provided_; }
  /// The shared state, or before it has started a handler that drops everything, shows nothing
  /// and answers "" and false.
  static CommHandlerApi& Current();
  /// Set by the shared state (null withdraws it); not owned: it must outlive its provision.
  static void Provide(CommHandlerApi* handler) { provided_ = handler; }

 private:
  static inline CommHandlerApi* provided_ = nullptr;
};

}  // namespace syscode
