// One public port for both kinds of web request: each connection goes to the HTTPS side or to
// the plain HTTP side by its first byte, the opening of a secure handshake or not. So the one
// address of the client params file serves the builds that speak HTTPS to the game server and
// the local test runs that speak plain HTTP.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace asio {
class io_context;
}

namespace standin {

class PortSplitter {
 public:
  /// Runs on `io`, which outlives it.
  explicit PortSplitter(asio::io_context& io);
  ~PortSplitter();
  PortSplitter(const PortSplitter&) = delete;
  PortSplitter& operator=(const PortSplitter&) = delete;

  /// Opens a free port on `host` that passes connections on to the two local ports; the port,
  /// or 0 with the reason in `error`.
  uint16_t Open(const std::string& host, uint16_t secure_port, uint16_t plain_port, std::string* error);
  /// Closes the port and every connection passed on; call on the thread that runs `io`.
  void Close();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace standin
