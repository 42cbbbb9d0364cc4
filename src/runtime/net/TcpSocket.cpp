#include "runtime/net/TcpSocket.h"

#include <algorithm>
#include <asio.hpp>
#include <deque>
#include <vector>

#include "runtime/net/LittleEndian.h"
#include "runtime/net/LocalNetwork.h"

namespace rt {

namespace {
constexpr size_t READ_CHUNK = 64 * 1024;
/// How long the loop may sleep: briefly while connecting or sending, a little longer while an
/// open connection cannot wake it (well within a frame), as long as it likes when closed or
/// when the data that arrives wakes it.
constexpr int64_t BUSY_SLEEP_MS = 2;
constexpr int64_t OPEN_SLEEP_MS = 5;
constexpr int64_t IDLE_SLEEP_MS = 1000;
}  // namespace

/// Lives in a shared_ptr so that the socket's asio handlers and its timers can tell whether it
/// is still there. Handlers run only inside `Poll`; they record events, which are dispatched
/// after the asio work of the turn is done, with the socket pinned.
class TcpSocket::Impl : public LoopSource, public std::enable_shared_from_this<Impl> {
 public:
  enum class Event { Connected, Received, Closed, Failed };

  Impl(Loop& loop, TcpSocket* owner) : loop_(loop), owner_(owner), socket_(io_), resolver_(io_) {}

  void Poll() override;
  int64_t MaxSleepMs() const override {
    if (state_ == SocketState::Closed) return IDLE_SLEEP_MS;
    if (state_ == SocketState::Connecting || unsent_ > 0) return BUSY_SLEEP_MS;
    return WakeDescriptor() >= 0 ? IDLE_SLEEP_MS : OPEN_SLEEP_MS;
  }
  /// The connection's own descriptor while a read waits on it; a full inbox reads nothing more
  /// until it is taken, so it wakes nobody meanwhile.
  int WakeDescriptor() const override {
    return reading_ && !local_ && state_ == SocketState::Open ? read_descriptor_ : -1;
  }

  bool Connect(const std::string& host, uint16_t port);
  void OpenLocally(uint64_t epoch, const LocalNetwork::Acceptor& acceptor);
  void WriteLocally(Bytes bytes);
  void Close();
  void Fail(const std::string& why);
  void StartRead();
  void StartWrite();
  void Dispatch();

  Loop& loop_;
  TcpSocket* owner_;  // null once the socket has been destroyed
  asio::io_context io_;
  asio::ip::tcp::socket socket_;
  asio::ip::tcp::resolver resolver_;
  SocketState state_ = SocketState::Closed;
  uint64_t epoch_ = 0;  // changes at every connect and close; older handlers find a stale value
  int64_t connect_timeout_ms_ = DEFAULT_CONNECT_TIMEOUT_MS;
  Timer connect_timer_;
  Bytes inbox_;
  std::deque<Bytes> outbox_;
  size_t unsent_ = 0;
  bool writing_ = false;
  bool reading_ = false;
  int read_descriptor_ = -1;  // the socket's, while a read waits on it
  std::vector<uint8_t> chunk_ = std::vector<uint8_t>(READ_CHUNK);
  std::vector<std::pair<Event, std::string>> events_;
  bool local_ = false;       // connected to a server of the local network
  LocalNetwork::Peer peer_;  // that server's side of the connection
};

void TcpSocket::Impl::Poll() {
  auto pin = shared_from_this();
  io_.poll();
  io_.restart();
  Dispatch();
}

void TcpSocket::Impl::Dispatch() {
  auto events = std::move(events_);
  events_.clear();
  const uint64_t epoch = epoch_;
  for (const auto& [event, text] : events) {
    // A listener that closed or reconnected the socket hears nothing more of the old connection.
    if (!owner_ || epoch != epoch_) return;
    switch (event) {
      case Event::Connected: owner_->connected.Emit(); break;
      case Event::Received: owner_->received.Emit(); break;
      case Event::Closed: owner_->closed.Emit(); break;
      case Event::Failed: owner_->failed.Emit(text); break;
    }
  }
}

bool TcpSocket::Impl::Connect(const std::string& host, uint16_t port) {
  if (state_ != SocketState::Closed || host.empty()) return false;
  inbox_.clear();
  state_ = SocketState::Connecting;
  const uint64_t epoch = ++epoch_;
  std::weak_ptr<Impl> weak = weak_from_this();
  connect_timer_ = loop_.After(connect_timeout_ms_, Bind(std::weak_ptr<void>(weak), [this, epoch] {
                                 if (epoch == epoch_ && state_ == SocketState::Connecting) {
                                   Fail("connecting timed out");
                                   Dispatch();
                                 }
                               }));
  if (LocalNetwork* local = LocalNetwork::Current()) {
    if (const LocalNetwork::Acceptor* acceptor = local->FindTcp(host, port)) {
      loop_.Post(
          Bind(std::weak_ptr<void>(weak), [this, epoch, acceptor = *acceptor] { OpenLocally(epoch, acceptor); }));
      return true;
    }
  }
  resolver_.async_resolve(host, std::to_string(port), [this, epoch](const asio::error_code& error, auto endpoints) {
    if (epoch != epoch_) return;
    if (error) return Fail("cannot resolve the host: " + error.message());
    asio::async_connect(socket_, endpoints, [this, epoch](const asio::error_code& failure, const auto&) {
      if (epoch != epoch_) return;
      if (failure) return Fail("cannot connect: " + failure.message());
      connect_timer_.Cancel();
      state_ = SocketState::Open;
      asio::error_code ignored;
      socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
      events_.emplace_back(Event::Connected, "");
      StartRead();
      StartWrite();
    });
  });
  return true;
}

void TcpSocket::Impl::OpenLocally(uint64_t epoch, const LocalNetwork::Acceptor& acceptor) {
  if (epoch != epoch_ || state_ != SocketState::Connecting) return;
  connect_timer_.Cancel();
  state_ = SocketState::Open;
  local_ = true;
  std::weak_ptr<void> weak = weak_from_this();
  LocalNetwork::Link link;
  // The peer may call after the socket has gone: reach the loop, which outlives it, not the socket.
  Loop& loop = loop_;
  link.send = [this, weak, epoch, &loop](ByteView bytes) {
    loop.Post(Bind(weak, [this, epoch, data = Bytes(bytes.begin(), bytes.end())] {
      if (epoch != epoch_ || state_ != SocketState::Open) return;
      inbox_.insert(inbox_.end(), data.begin(), data.end());
      events_.emplace_back(Event::Received, "");
      Dispatch();
    }));
  };
  link.close = [this, weak, epoch, &loop] {
    loop.Post(Bind(weak, [this, epoch] {
      if (epoch != epoch_ || state_ != SocketState::Open) return;
      peer_ = {};  // the server closed: it needs no word of it
      Close();
      events_.emplace_back(Event::Closed, "");
      Dispatch();
    }));
  };
  peer_ = acceptor(std::move(link));
  events_.emplace_back(Event::Connected, "");
  Dispatch();
}

void TcpSocket::Impl::WriteLocally(Bytes bytes) {
  loop_.Post([received = peer_.received, bytes = std::move(bytes)] {
    if (received) received(bytes);
  });
}

void TcpSocket::Impl::Close() {
  if (auto closed = std::exchange(peer_, {}).closed; local_ && closed && state_ == SocketState::Open) {
    loop_.Post(closed);
  }
  local_ = false;
  ++epoch_;
  connect_timer_.Cancel();
  resolver_.cancel();
  asio::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  state_ = SocketState::Closed;
  outbox_.clear();
  unsent_ = 0;
  writing_ = false;
  reading_ = false;
}

void TcpSocket::Impl::Fail(const std::string& why) {
  Close();
  events_.emplace_back(Event::Failed, why);
}

void TcpSocket::Impl::StartRead() {
  if (local_ || reading_ || state_ != SocketState::Open || inbox_.size() >= MAX_UNREAD_BYTES) return;
  reading_ = true;
  read_descriptor_ = socket_.native_handle();
  const uint64_t epoch = epoch_;
  socket_.async_read_some(asio::buffer(chunk_), [this, epoch](const asio::error_code& error, size_t size) {
    if (epoch != epoch_) return;
    reading_ = false;
    inbox_.insert(inbox_.end(), chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(size));
    if (size > 0) events_.emplace_back(Event::Received, "");
    if (error == asio::error::eof) {
      Close();
      events_.emplace_back(Event::Closed, "");
    } else if (error) {
      Fail("the connection broke: " + error.message());
    } else {
      StartRead();
    }
  });
}

void TcpSocket::Impl::StartWrite() {
  if (local_ || writing_ || state_ != SocketState::Open || outbox_.empty()) return;
  writing_ = true;
  const uint64_t epoch = epoch_;
  asio::async_write(socket_, asio::buffer(outbox_.front()), [this, epoch](const asio::error_code& error, size_t) {
    if (epoch != epoch_) return;
    writing_ = false;
    if (error) return Fail("sending failed: " + error.message());
    unsent_ -= outbox_.front().size();
    outbox_.pop_front();
    StartWrite();
  });
}

TcpSocket::TcpSocket(Loop& loop) : impl_(std::make_shared<Impl>(loop, this)) { loop.AddSource(impl_.get()); }

TcpSocket::~TcpSocket() {
  impl_->owner_ = nullptr;
  impl_->Close();
  impl_->loop_.RemoveSource(impl_.get());
}

void TcpSocket::SetConnectTimeout(int64_t ms) { impl_->connect_timeout_ms_ = std::max<int64_t>(ms, 1); }

bool TcpSocket::Connect(const std::string& host, uint16_t port) { return impl_->Connect(host, port); }

void TcpSocket::Close() {
  impl_->Close();
  impl_->events_.clear();
}

SocketState TcpSocket::State() const { return impl_->state_; }

bool TcpSocket::Write(ByteView bytes) {
  if (impl_->state_ != SocketState::Open) return false;
  if (bytes.empty()) return true;
  if (impl_->local_) {
    impl_->WriteLocally(Bytes(bytes.begin(), bytes.end()));
    return true;
  }
  impl_->outbox_.emplace_back(bytes.begin(), bytes.end());
  impl_->unsent_ += bytes.size();
  impl_->StartWrite();
  return true;
}

bool TcpSocket::WriteU16(uint16_t n) {
  Bytes b;
  LittleEndian::Put16(b, n);
  return Write(b);
}

bool TcpSocket::WriteU32(uint32_t n) {
  Bytes b;
  LittleEndian::Put32(b, n);
  return Write(b);
}

size_t TcpSocket::Unsent() const { return impl_->unsent_; }

size_t TcpSocket::Available() const { return impl_->inbox_.size(); }

Bytes TcpSocket::Read(size_t max) {
  Bytes& inbox = impl_->inbox_;
  const auto end = inbox.begin() + static_cast<std::ptrdiff_t>(std::min(max, inbox.size()));
  Bytes out(inbox.begin(), end);
  inbox.erase(inbox.begin(), end);
  impl_->StartRead();  // reading may have paused on a full inbox
  return out;
}

ByteView TcpSocket::Peek() const { return impl_->inbox_; }

std::optional<uint16_t> TcpSocket::ReadU16() {
  auto n = LittleEndian::Get16(impl_->inbox_);
  if (n) Read(2);
  return n;
}

std::optional<uint32_t> TcpSocket::ReadU32() {
  auto n = LittleEndian::Get32(impl_->inbox_);
  if (n) Read(4);
  return n;
}

}  // namespace rt
