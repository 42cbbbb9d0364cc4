// A game server of the local network for the session's tests: it deciphers every request with
// cipher instances of its own, takes the per-login key out of `LOGIN` with its RSA key, and
// answers each channel as the test tells it: at once, later, twice or never.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../link/TestGameCodec.h"
#include "../link/TestServerKey.h"
#include "runtime/codec/Hex.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/link/ChaCha.h"
#include "syscode/link/Frame.h"
#include "syscode/link/FrameReader.h"

namespace syscode {

class TestGameServer {
 public:
  static constexpr const char* PREFIX = "http://game.local/game";
  static constexpr const char* HOST = "game.local";
  static constexpr uint16_t SOCKET_PORT = 2019;

  /// One request as the server saw it.
  struct Request {
    std::string channel;    ///< "C", "L" or "H"
    std::string transport;  ///< "HTTP" or "TCP"
    int trynum = 0;         ///< `TRY` of an HTTP request; 0 by socket
    uint8_t flags = 0;
    std::string text;  ///< the deciphered text, header tag first
    int64_t at_ms = 0;
    rt::LocalNetwork::Reply reply;
    /// The body's element name ("LOGIN", "LISTEN", a command), "" for a heartbeat.
    std::string Command() const {
      const size_t body = text.find("\r\n<");
      if (body == std::string::npos) return "";
      const size_t end = text.find_first_of(" />", body + 3);
      return text.substr(body + 3, end - body - 3);
    }
    /// The `MN` of the header.
    std::string Mn() const {
      const size_t at = text.find("MN=\"") + 4;
      return text.substr(at, text.find('"', at) - at);
    }
  };
  /// Gives the answer text of a request, or nothing to leave it unanswered; the request's
  /// `reply` stays available for a later answer.
  using Responder = std::function<std::optional<std::string>(const Request&)>;

  TestGameServer(rt::LocalNetwork& network, const TestServerKey& key, rt::Loop& loop)
      : codec(TEST_DEFAULT_KEY), key_(key), loop_(loop) {
    network.ServeHttp(PREFIX, [this](const rt::HttpRequest& request, rt::LocalNetwork::Reply reply) {
      OnRequest(request, std::move(reply));
    });
    network.ServeTcp(HOST, SOCKET_PORT, [this](const rt::LocalNetwork::Link& link) {
      auto reader = std::make_shared<FrameReader>();
      links.push_back(link);
      rt::LocalNetwork::Peer peer;
      peer.received = [this, link, reader](rt::ByteView bytes) {
        reader->Append(bytes);
        while (std::optional<ReceivedFrame> frame = reader->Next()) OnFrame(link, *frame);
      };
      return peer;
    });
  }

  /// The answer header of a request with a result code and more elements after it.
  std::string Answer(const Request& r, int result, const std::string& rest = "", const std::string& extra = "") const {
    return "<" + r.channel + " CID=\"" + cid + "\" MN=\"" + r.Mn() + "\" R=\"" + std::to_string(result) + "\" " +
           extra + "/>" + rest;
  }
  /// Answers a request now, under the per-login key once it is switched on.
  void Reply(const Request& r, const std::string& text) const {
    rt::HttpResponse answer;
    answer.status = 200;
    answer.body = Seal(text, login_key && r.channel != "H");
    r.reply(answer);
  }

  /// The default behaviour: the login gives `cid`, a heartbeat says that the listen is held,
  /// commands succeed, listens wait for the test.
  std::optional<std::string> Default(const Request& r) const {
    if (r.channel == "H") return Answer(r, 0, "", "S=\"1\" ");
    if (r.channel == "L") return std::nullopt;
    return Answer(r, 0);
  }

  std::vector<const Request*> Of(const std::string& command) const {
    std::vector<const Request*> found;
    for (const Request& r : requests) {
      if (r.Command() == command) found.push_back(&r);
    }
    return found;
  }
  const Request* Last(const std::string& command) const {
    const auto found = Of(command);
    return found.empty() ? nullptr : found.back();
  }

  TestGameCodec codec;
  std::string cid = "V1";
  /// The socket connections, oldest first.
  std::vector<rt::LocalNetwork::Link> links;
  /// Answers on C and L go under the per-login key, with flag bit 0.
  bool login_key = false;
  Responder respond = [this](const Request& r) { return Default(r); };
  std::vector<Request> requests;
  /// The texts of the sockets' `IDENTIFY` requests.
  std::vector<std::string> identified;

 private:
  void OnRequest(const rt::HttpRequest& request, rt::LocalNetwork::Reply reply) {
    const std::optional<FrameHeader> header = Frame::ReadHeader(request.body);
    if (!header) return;
    Request r;
    r.flags = header->flags;
    r.text = codec.Open(r.flags, rt::Bytes(request.body.begin() + Frame::HEADER_BYTES, request.body.end()));
    const size_t at = request.url.find("TRY=");
    r.trynum = at == std::string::npos ? 0 : std::stoi(request.url.substr(at + 4));
    r.transport = "HTTP";
    r.reply = std::move(reply);
    Take(std::move(r));
  }

  void OnFrame(const rt::LocalNetwork::Link& link, const ReceivedFrame& frame) {
    Request r;
    r.flags = frame.flags;
    r.text = codec.Open(frame.flags, frame.body);
    if (r.text.starts_with("<IDENTIFY")) {
      identified.push_back(r.text);
      return link.send(codec.Seal(codec.Answer(r.text)));
    }
    r.transport = "TCP";
    r.reply = [link](const rt::HttpResponse& answer) { link.send(answer.body); };
    Take(std::move(r));
  }

  void Take(Request r) {
    r.channel = r.text.substr(1, 1);
    r.at_ms = loop_.NowMs();
    if (r.Command() == "LOGIN") TakeLoginKey(r.text);
    requests.push_back(r);
    if (std::optional<std::string> text = respond(requests.back())) Reply(requests.back(), *text);
  }

  void TakeLoginKey(const std::string& text) {
    const size_t at = text.find("KD=\"") + 4;
    if (std::optional<rt::Bytes> k = key_.Open(text.substr(at, text.find('"', at) - at))) {
      codec.login_key_hex = rt::Hex::Encode(*k);
    }
  }

  rt::Bytes Seal(const std::string& text, bool with_login_key) const {
    if (!with_login_key) return codec.Seal(text);
    rt::Bytes body = rt::ToBytes(std::string(CommCrypt::NONCE_BYTES, '\x22') + text);
    ChaCha cipher;
    cipher.KeySetup(*rt::Hex::Decode(codec.login_key_hex));
    cipher.IvSetup(body);
    cipher.EncryptByteArray(body, CommCrypt::NONCE_BYTES);
    return *Frame::Pack(body, Frame::FLAG_LOGIN_KEY);
  }

  const TestServerKey& key_;
  rt::Loop& loop_;
};

}  // namespace syscode
