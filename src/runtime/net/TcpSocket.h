// A non-blocking TCP client connection, polled from the loop: it never blocks the one thread.
// Bytes written are queued and sent as the peer takes them; bytes received wait in the socket
// until read. Events come from the loop's turn, never from inside a call on the socket, and a
// listener may destroy the socket. An address that the local network serves is reached
// without any socket.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/codec/Bytes.h"
#include "runtime/loop/Loop.h"

namespace rt {

enum class SocketState { Closed, Connecting, Open };

class TcpSocket {
 public:
  static constexpr int64_t DEFAULT_CONNECT_TIMEOUT_MS = 5000;
  /// Received bytes beyond this wait in the kernel until the owner reads some.
  static constexpr size_t MAX_UNREAD_BYTES = 32 * 1024 * 1024;

  /// The socket belongs to `loop`, which must outlive it.
  explicit TcpSocket(Loop& loop = Loop::Current());
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  /// Time allowed from `Connect` until the connection is made, on the loop's clock.
  void SetConnectTimeout(int64_t ms);
  /// Starts connecting to a host name or address. False, with nothing started, when the socket
  /// is not closed or the host is empty; every later failure comes as a `failed` event.
  /// Unread bytes of an earlier connection are dropped.
  bool Connect(const std::string& host, uint16_t port);
  /// Closes the connection; unsent and unread bytes are dropped and no event follows.
  void Close();
  SocketState State() const;

  /// Queues bytes for sending; false when the socket is not open.
  bool Write(ByteView bytes);
  bool WriteU16(uint16_t n);
  bool WriteU32(uint32_t n);
  /// Bytes written and not yet taken by the peer.
  size_t Unsent() const;

  /// Bytes received and not yet read.
  size_t Available() const;
  /// Up to `max` of the received bytes, removed from the socket.
  Bytes Read(size_t max = SIZE_MAX);
  /// The received bytes without removing them.
  ByteView Peek() const;
  std::optional<uint16_t> ReadU16();
  std::optional<uint32_t> ReadU32();

  /// The connection has been made.
  Signal<> connected;
  /// New bytes have arrived.
  Signal<> received;
  /// The peer closed the connection. Bytes it sent before remain readable.
  Signal<> closed;
  /// Connecting failed, timed out, or the connection broke; the socket is closed.
  Signal<const std::string&> failed;

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace rt
