// One TCP connection of the game-server link: "G" carries the command and listen channels,
// "H" the heartbeat. It connects on demand, identifies itself with the connection id that the
// login gave, writes frames and cuts the incoming stream back into frames for the session. It
// is never required: until it is identified the channels go by HTTP.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/TcpSocket.h"
#include "syscode/link/FrameReader.h"
#include "syscode/link/LinkSession.h"

namespace syscode {

class BinarySocket : public rt::Owner {
 public:
  /// The order matters: the channels send by socket only above `Identifying`.
  enum class State {
    Failed = -1,  ///< starting a connection failed at once; the socket is not used again
    Closed = 0,
    Connecting = 1,
    Connected = 2,    ///< not identified
    Identifying = 3,  ///< `IDENTIFY` sent, its answer awaited
    Suspect = 4,      ///< identified, but an answer on one of its channels is late
    Working = 5,
  };

  static constexpr int64_t CONNECT_TIMEOUT_MS = 5000;

  /// `session` and `loop` must outlive the socket.
  BinarySocket(std::string type, LinkSession& session, rt::Loop& loop = rt::Loop::Current());
  ~BinarySocket();
  BinarySocket(const BinarySocket&) = delete;
  BinarySocket& operator=(const BinarySocket&) = delete;

  const std::string& Type() const { return type_; }
  State GetState() const { return state_; }
  /// Called by the session when an answer on one of the socket's channels is late.
  void MarkSuspect();

  /// Called by a channel before each transmission: connects when closed, identifies when
  /// connected and logged in. Does nothing while the session's socket port is 0.
  void Update();
  void Connect(const std::string& address, int port);
  void Identify();
  /// Writes a whole frame; a failed write closes the socket. False when it failed.
  bool Send(rt::ByteView frame);
  void Close();
  /// The same as `Close`, as the session's reset calls it.
  void Reset();
  void ProcessIdentify(rt::Bytes body);

 private:
  void OnConnect();
  void OnClose();
  void OnData();
  void OnError(const std::string& error);
  void Deliver(ReceivedFrame frame);
  bool Stale() const;
  void Log(const std::string& event);
  void LogLine(const std::string& line);
  bool Above(State s) const { return static_cast<int>(state_) > static_cast<int>(s); }

  std::string type_;
  LinkSession& session_;
  std::unique_ptr<rt::TcpSocket> socket_;
  FrameReader reader_;
  State state_ = State::Closed;
  uint64_t connection_ = 0;  // counts connects, so that a handler can tell when one began
  rt::ScopedConnection on_connect_, on_data_, on_close_, on_fail_;
};

}  // namespace syscode
