#include "standin/PortSplitter.h"

#include <array>
#include <asio.hpp>
#include <functional>
#include <map>

namespace standin {

namespace {

/// The first byte of every secure handshake record.
constexpr uint8_t HANDSHAKE_RECORD = 0x16;
constexpr size_t PUMP_CHUNK = 16 * 1024;

using asio::ip::tcp;

/// One client connection and the local connection it is passed on to.
struct Pipe : std::enable_shared_from_this<Pipe> {
  explicit Pipe(asio::io_context& io) : client(io), local(io) {}
  tcp::socket client;
  tcp::socket local;
  std::array<uint8_t, PUMP_CHUNK> up{};
  std::array<uint8_t, PUMP_CHUNK> down{};
  bool closed = false;
  std::function<void()> on_close;

  void Close() {
    if (closed) return;
    closed = true;
    asio::error_code ignored;
    client.close(ignored);
    local.close(ignored);
    if (on_close) on_close();
  }
  /// Copies everything `from` sends to `to` until either side ends.
  void Pump(tcp::socket& from, tcp::socket& to, std::array<uint8_t, PUMP_CHUNK>& buffer) {
    auto self = shared_from_this();
    from.async_read_some(asio::buffer(buffer), [self, &from, &to, &buffer](const asio::error_code& ec, size_t n) {
      if (ec || self->closed) return self->Close();
      asio::async_write(to, asio::buffer(buffer.data(), n),
                        [self, &from, &to, &buffer](const asio::error_code& e, size_t) {
                          if (e || self->closed) return self->Close();
                          self->Pump(from, to, buffer);
                        });
    });
  }
};

}  // namespace

struct PortSplitter::Impl : std::enable_shared_from_this<Impl> {
  explicit Impl(asio::io_context& context) : io(context), acceptor(context) {}
  asio::io_context& io;
  tcp::acceptor acceptor;
  tcp::endpoint secure;
  tcp::endpoint plain;
  std::map<Pipe*, std::weak_ptr<Pipe>> pipes;

  void Accept() {
    auto pipe = std::make_shared<Pipe>(io);
    auto self = shared_from_this();
    acceptor.async_accept(pipe->client, [self, pipe](const asio::error_code& ec) {
      if (ec) return;  // the port has closed
      self->pipes[pipe.get()] = pipe;
      std::weak_ptr<Impl> weak = self;
      pipe->on_close = [weak, raw = pipe.get()] {
        if (auto alive = weak.lock()) alive->pipes.erase(raw);
      };
      self->Route(pipe);
      self->Accept();
    });
  }
  void Route(const std::shared_ptr<Pipe>& pipe) {
    auto self = shared_from_this();
    pipe->client.async_receive(asio::buffer(pipe->up.data(), 1), tcp::socket::message_peek,
                               [self, pipe](const asio::error_code& ec, size_t n) {
                                 if (ec || n == 0) return self->Forget(pipe);
                                 const bool secured = pipe->up[0] == HANDSHAKE_RECORD;
                                 pipe->local.async_connect(secured ? self->secure : self->plain,
                                                           [self, pipe](const asio::error_code& e) {
                                                             if (e) return self->Forget(pipe);
                                                             pipe->Pump(pipe->client, pipe->local, pipe->up);
                                                             pipe->Pump(pipe->local, pipe->client, pipe->down);
                                                           });
                               });
  }
  void Forget(const std::shared_ptr<Pipe>& pipe) { pipe->Close(); }
};

PortSplitter::PortSplitter(asio::io_context& io) : impl_(std::make_shared<Impl>(io)) {}

PortSplitter::~PortSplitter() = default;

uint16_t PortSplitter::Open(const std::string& host, uint16_t secure_port, uint16_t plain_port, std::string* error) {
  asio::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  const tcp::endpoint endpoint(address, 0);
  if (!ec) impl_->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    *error = "cannot open the web port on " + host + ": " + ec.message();
    return 0;
  }
  impl_->secure = tcp::endpoint(address, secure_port);
  impl_->plain = tcp::endpoint(address, plain_port);
  impl_->Accept();
  return impl_->acceptor.local_endpoint().port();
}

void PortSplitter::Close() {
  asio::error_code ignored;
  impl_->acceptor.close(ignored);
  const auto open = impl_->pipes;
  for (const auto& [raw, weak] : open)
    if (auto pipe = weak.lock()) pipe->Close();
}

}  // namespace standin
