// The built-in server emulator as the session reaches it: while it stands in for the game server
// every request text goes to it with its channel instead of the network, and the keep-alive
// rests. The emulator provides it when it starts; before that the session speaks to the network.
#pragma once

#include <string>

namespace syscode {

class EmulatorApi {
 public:
  virtual ~EmulatorApi() = default;

  /// True while the emulator stands in for the game server.
  virtual bool On() const = 0;
  virtual void Message(const std::string& text, const std::string& channel) = 0;

  /// The emulator, or null before it has started.
  static EmulatorApi* Get() { return provided_; }
  /// Set by the emulator (null withdraws it); not owned: it must outlive its provision.
  static void Provide(EmulatorApi* emulator) { provided_ = emulator; }

  /// Whether an emulator stands in for the game server now.
  static bool Running() { return provided_ && provided_->On(); }

 private:
  static inline EmulatorApi* provided_ = nullptr;
};

}  // namespace syscode
