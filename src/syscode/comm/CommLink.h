// The parts of the game-server session that are objects: the two sockets, the three channels
// and the three timers of the keep-alive, and the view of the session that the channels and
// sockets read. The static session owns one for the whole run.
#pragma once

#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "syscode/link/BinarySocket.h"
#include "syscode/link/CommChannel.h"
#include "syscode/link/LinkSession.h"

namespace syscode {

class CommLink : public LinkSession, public rt::Owner {
 public:
  /// `http` and `loop` must outlive the link.
  CommLink(rt::HttpClient& http, rt::Loop& loop);

  int ConnState() const override;
  const std::string& ConnectionId() const override;
  int64_t ClientCc() const override;
  const std::string& HttpUri() const override;
  const std::string& SocketAddress() const override;
  int SocketPort() const override;
  bool ModuleLoadingPhase() const override;
  CommLogLevel CommLog() const override;
  void Trace(const std::string& line) override;
  void Debug(const std::string& line) override;
  std::string TimeStamp() const override;
  bool EmulatorOn() const override;
  void EmulatorMessage(const std::string& text, const std::string& channel) override;
  void DataReceived(rt::Bytes body, const std::string& type, uint8_t flags, const std::string& transport) override;
  void ProcessCommandAnswer(const pugi::xml_node& message) override;
  void ProcessListenAnswer(const pugi::xml_node& message) override;
  void ProcessHeartBeatAnswer(const pugi::xml_node& message) override;

  /// The channel of a header tag's name, or null.
  CommChannel* Channel(const std::string& name);

  rt::Loop& loop;
  BinarySocket game;
  BinarySocket heart;
  CommChannel c, l, h;
  rt::Timer heartbeattimer, connchecktimer, connbreaktimer;
};

}  // namespace syscode
