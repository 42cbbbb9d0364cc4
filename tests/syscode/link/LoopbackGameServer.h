// A game server made up for the tests, on the loopback address: its sockets are served from
// the loop's turn, its HTTP endpoint "/game" on a thread of its own. It records what the client
// sends and answers each request, unless told to misbehave.
#pragma once

#include <httplib.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestGameCodec.h"
#include "runtime/loop/Loop.h"
#include "syscode/link/FrameReader.h"

namespace syscode {

struct SeenRequest {
  std::string transport;  ///< "TCP" or "HTTP"
  uint8_t flags = 0;
  std::string text;
  std::string query;  ///< the HTTP query text, "" for TCP
  std::string content_type;
  std::string Param(const std::string& name) const {
    const std::string key = name + "=";
    for (size_t at = 0; at < query.size();) {
      size_t end = query.find('&', at);
      if (end == std::string::npos) end = query.size();
      if (query.compare(at, key.size(), key) == 0) return query.substr(at + key.size(), end - at - key.size());
      at = end + 1;
    }
    return "<none>";
  }
};

class LoopbackGameServer : public rt::LoopSource {
 public:
  /// How long a held HTTP answer waits for its repeat at most, so that no test can hang.
  static constexpr auto HOLD_LIMIT = std::chrono::seconds(10);
  static constexpr int64_t SPLIT_DELAY_MS = 30;

  LoopbackGameServer(rt::Loop& loop, const std::string& default_key_hex)
      : codec(default_key_hex), loop_(loop), acceptor_(io_) {
    asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
    acceptor_.open(endpoint.protocol());
    acceptor_.set_option(asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen();
    Accept();
    loop_.AddSource(this);
    http_.Post("/game", [this](const httplib::Request& req, httplib::Response& res) { ServeHttp(req, res); });
    http_port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::yield();
  }
  ~LoopbackGameServer() override {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
      wake_.notify_all();
    }
    http_.stop();
    thread_.join();
    loop_.RemoveSource(this);
  }

  uint16_t SocketPort() const { return acceptor_.local_endpoint().port(); }
  std::string HttpUri() const { return "http://127.0.0.1:" + std::to_string(http_port_) + "/game"; }

  void Poll() override {
    io_.poll();
    io_.restart();
  }
  int64_t MaxSleepMs() const override { return 1; }

  std::vector<SeenRequest> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  size_t SeenCount() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
  }
  /// Closes every accepted connection, as a server that went away.
  void KillSockets() {
    later_.clear();
    for (auto& peer : peers_) peer.socket.close();
    peers_.clear();
  }

  // Behaviour, set by the test before the client sends.
  TestGameCodec codec;  ///< the keys, connection id and identification result
  bool garble_identify = false;
  bool answer_tcp = true;
  bool duplicate_tcp = false;  ///< each TCP answer twice, in one write
  bool close_after_answer = false;
  bool split_tcp = false;                    ///< each TCP answer in two writes, a turn apart
  size_t http_padding = 0;                   ///< blanks added to HTTP answers, to make them large
  int http_length_error = 0;                 ///< added to the length field of HTTP answers
  std::atomic<bool> hold_first_http{false};  ///< the answer to TRY=1 waits for TRY=2 of its MN
  rt::Bytes greeting;                        ///< bytes sent to every new connection at once
  std::atomic<int> accepted{0};

 private:
  struct Peer {
    explicit Peer(asio::ip::tcp::socket s) : socket(std::move(s)) {}
    asio::ip::tcp::socket socket;
    FrameReader reader;
    std::array<uint8_t, 4096> buffer{};
  };

  std::string Open(uint8_t flags, const rt::Bytes& body) const { return codec.Open(flags, body); }
  rt::Bytes Seal(const std::string& text) const { return codec.Seal(text); }
  std::string Answer(const std::string& text) const { return codec.Answer(text); }
  void Record(SeenRequest r) {
    std::lock_guard lock(mutex_);
    seen_.push_back(std::move(r));
    wake_.notify_all();
  }

  void Accept() {
    acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
      if (error) return;
      peers_.emplace_back(std::move(socket));
      ++accepted;
      if (!greeting.empty()) asio::write(peers_.back().socket, asio::buffer(greeting));
      Read(peers_.back());
      Accept();
    });
  }
  void Read(Peer& peer) {
    peer.socket.async_read_some(asio::buffer(peer.buffer), [this, &peer](const asio::error_code& error, size_t n) {
      if (error) return;
      peer.reader.Append(rt::ByteView(peer.buffer.data(), n));
      while (std::optional<ReceivedFrame> frame = peer.reader.Next()) ServeTcp(peer, *frame);
      Read(peer);
    });
  }
  void ServeTcp(Peer& peer, const ReceivedFrame& frame) {
    const std::string text = Open(frame.flags, frame.body);
    Record({"TCP", frame.flags, text, "", ""});
    const bool identify = text.starts_with("<IDENTIFY");
    if (!answer_tcp && !identify) return;
    rt::Bytes answer = identify && garble_identify ? Seal("<IDENTIFY R=") : Seal(Answer(text));
    if (split_tcp && !identify) {
      const size_t half = answer.size() / 2;
      asio::write(peer.socket, asio::buffer(answer.data(), half));
      auto rest = std::make_shared<rt::Bytes>(answer.begin() + static_cast<std::ptrdiff_t>(half), answer.end());
      // The rest goes a while later, so that the client surely reads the first half alone.
      later_.push_back(loop_.After(SPLIT_DELAY_MS, [&peer, rest] { asio::write(peer.socket, asio::buffer(*rest)); }));
      return;
    }
    if (duplicate_tcp && !identify) answer.insert(answer.end(), answer.begin(), answer.end());
    asio::write(peer.socket, asio::buffer(answer));
    if (close_after_answer && !identify) peer.socket.shutdown(asio::ip::tcp::socket::shutdown_send);
  }

  void ServeHttp(const httplib::Request& req, httplib::Response& res) {
    const rt::Bytes frame(req.body.begin(), req.body.end());
    const std::optional<FrameHeader> header = Frame::ReadHeader(frame);
    if (!header || header->length != frame.size()) {
      res.status = 400;
      return;
    }
    SeenRequest seen{"HTTP", header->flags, Open(header->flags, rt::Bytes(frame.begin() + 4, frame.end())),
                     req.target.substr(req.target.find('?') + 1), req.get_header_value("Content-Type")};
    const std::string tries = seen.Param("TRY"), mn = seen.Param("MN");
    const std::string text = seen.text;
    Record(std::move(seen));
    if (hold_first_http && tries == "1") {
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, HOLD_LIMIT, [this, &mn] {
        if (released_) return true;
        for (const SeenRequest& r : seen_) {
          if (r.Param("TRY") == "2" && r.Param("MN") == mn) return true;
        }
        return false;
      });
    }
    rt::Bytes answer = Seal(Answer(text) + std::string(http_padding, ' '));
    const uint32_t word = static_cast<uint32_t>(static_cast<int>(answer.size()) + http_length_error) << 8;
    for (int i = 0; i < 4; ++i) answer[static_cast<size_t>(i)] = static_cast<uint8_t>(word >> (8 * i));
    res.set_content(std::string(answer.begin(), answer.end()), "application/octet-stream");
  }

  rt::Loop& loop_;
  asio::io_context io_;
  asio::ip::tcp::acceptor acceptor_;
  std::list<Peer> peers_;
  std::vector<rt::Timer> later_;
  httplib::Server http_;
  int http_port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool released_ = false;
  std::vector<SeenRequest> seen_;
};

}  // namespace syscode
