// Stands in for the network inside one process. While a local network exists, HTTP requests
// and TCP connections to the addresses it serves go to handlers of the program instead of the
// network: this is how a server's own code runs behind the client's usual interface, in tests
// and in headless runs on the virtual clock. Other addresses still use the network.
//
// Everything a local peer says reaches the other side from a later turn of the loop, as it
// would over a socket.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codec/Bytes.h"
#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"

namespace rt {

class LocalNetwork {
 public:
  /// Answers a request; may be kept and called later (a long poll). Calling it after the
  /// request was cancelled or timed out does nothing.
  using Reply = std::function<void(HttpResponse)>;
  using HttpHandler = std::function<void(const HttpRequest&, Reply)>;

  /// What a server may do on one local connection. Both do nothing once the client has gone.
  struct Link {
    std::function<void(ByteView)> send;
    std::function<void()> close;
  };
  /// The server's side of one local connection.
  struct Peer {
    std::function<void(ByteView)> received;  ///< bytes the client wrote
    std::function<void()> closed;            ///< the client closed the connection
  };
  using Acceptor = std::function<Peer(Link)>;

  /// Becomes the local network of the process; only one exists at a time.
  LocalNetwork();
  ~LocalNetwork();
  LocalNetwork(const LocalNetwork&) = delete;
  LocalNetwork& operator=(const LocalNetwork&) = delete;

  /// The local network, or null when there is none.
  static LocalNetwork* Current();

  /// Serves every request whose address begins with `prefix` ("http://127.0.0.1:8080/").
  void ServeHttp(std::string prefix, HttpHandler handler);
  /// Serves connections to `host` and `port`.
  void ServeTcp(std::string host, uint16_t port, Acceptor acceptor);

  /// The handler for an address, or null.
  const HttpHandler* FindHttp(std::string_view url) const;
  const Acceptor* FindTcp(std::string_view host, uint16_t port) const;

  /// The processor time the calling thread has spent inside the servers' handlers (requests,
  /// connections accepted, bytes received and closes), in milliseconds: what a measure of the
  /// client alone leaves out, since the servers answer in the client's own thread.
  double ServedCpuMs() const { return double(*served_ns_) / NS_PER_MS; }

 private:
  static constexpr double NS_PER_MS = 1e6;
  struct HttpRoute {
    std::string prefix;
    HttpHandler handler;
  };
  struct TcpRoute {
    std::string host;
    uint16_t port;
    Acceptor acceptor;
  };
  std::vector<HttpRoute> http_;
  std::vector<TcpRoute> tcp_;
  /// Shared with the handlers, which may be copied out and outlive the network.
  std::shared_ptr<int64_t> served_ns_ = std::make_shared<int64_t>(0);
};

}  // namespace rt
