// What the channels and sockets of the game-server link need of the session that owns them:
// its state and endpoints, its log, and the entries that received frames and accepted answers
// go to. The session implements it; tests put a small fake in its place.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/codec/Bytes.h"

namespace pugi {
class xml_node;
}

namespace syscode {

/// How much the communication log writes.
enum class CommLogLevel { Off = 0, Messages = 1, Events = 2 };

class LinkSession {
 public:
  /// The session's connection states; 1 and 2 are not used.
  static constexpr int STATE_STOPPED = 0;
  static constexpr int STATE_LOGIN_SENT = 3;
  static constexpr int STATE_LOGGED_IN = 4;
  static constexpr int STATE_LISTENING = 5;

  virtual ~LinkSession() = default;

  virtual int ConnState() const = 0;
  /// The connection id that the `LOGIN` answer gave; empty when not logged in.
  virtual const std::string& ConnectionId() const = 0;
  /// The client's random number of this run, sent as `CC`.
  virtual int64_t ClientCc() const = 0;
  /// The game server's HTTP endpoint, ending in "/game".
  virtual const std::string& HttpUri() const = 0;
  virtual const std::string& SocketAddress() const = 0;
  /// 0 keeps the sockets closed, so that everything goes by HTTP.
  virtual int SocketPort() const = 0;
  /// True while module files load: heartbeats then say so.
  virtual bool ModuleLoadingPhase() const = 0;

  virtual CommLogLevel CommLog() const = 0;
  /// A line of the trace log.
  virtual void Trace(const std::string& line) = 0;
  /// A line of the debug output only.
  virtual void Debug(const std::string& line) = 0;
  /// The UTC time stamp with milliseconds that log lines carry.
  virtual std::string TimeStamp() const = 0;

  /// With the server emulator on, requests go to it as plain text instead of the network.
  virtual bool EmulatorOn() const = 0;
  virtual void EmulatorMessage(const std::string& text, const std::string& channel) = 0;

  /// A frame body from an HTTP reply (`type` the channel id, `transport` "HTTP") or from a
  /// socket (`type` "G" or "H", `transport` "TCP").
  virtual void DataReceived(rt::Bytes body, const std::string& type, uint8_t flags, const std::string& transport) = 0;
  /// Answers accepted by the channels C, L and H; `message` is the wrapping root whose first
  /// child is the header tag.
  virtual void ProcessCommandAnswer(const pugi::xml_node& message) = 0;
  virtual void ProcessListenAnswer(const pugi::xml_node& message) = 0;
  virtual void ProcessHeartBeatAnswer(const pugi::xml_node& message) = 0;
};

}  // namespace syscode
