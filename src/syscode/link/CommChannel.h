// One logical channel of the game-server link: "C" carries commands and their answers, "L" the
// listen request that the server answers when it has news, "H" the heartbeat. A channel
// numbers its messages, keeps one request in flight (the heartbeat excepted), enciphers and
// frames it, sends it by its socket or as an HTTP POST, keeps the frame for repeats, and
// accepts the answer that carries its message number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/loop/Callback.h"
#include "runtime/net/HttpClient.h"
#include "syscode/link/BinarySocket.h"
#include "syscode/link/LinkSession.h"

namespace syscode {

class CommChannel : public rt::Owner {
 public:
  /// `id` is "C", "L" or "H". The socket, session, HTTP client and loop must outlive the channel.
  CommChannel(std::string id, BinarySocket& socket, LinkSession& session, rt::HttpClient& http,
              rt::Loop& loop = rt::Loop::Current());

  const std::string& Id() const { return id_; }
  /// No request in flight.
  bool Ready() const { return ready_; }
  /// The loop's clock when the current request was first sent.
  int64_t MsgTime() const { return msgtime_; }
  int64_t MsgNum() const { return msgnum_; }
  int TryNum() const { return trynum_; }
  size_t OutstandingHttp() const { return http_requests_.size(); }

  /// Ready, message number 0, outstanding HTTP requests cancelled, the request forgotten.
  void Reset();
  /// Sends a request with `body` (may be empty) and header `extra` attributes. False while a
  /// request is in flight on C or L, or when the text is too long for a frame.
  bool SendRequest(const std::string& body, const std::string& extra = "");
  /// Transmits the current frame again: a repeat always goes by HTTP. Nothing once answered.
  void TransmitRequest();
  /// An answer that the session routed here; `message` is the wrapping root. Accepted when its
  /// `MN` is 0 or the current number and, on C and L, a request is in flight.
  void XMLReceived(const pugi::xml_node& message);
  std::string CreateHeader(const std::string& extra) const;

 private:
  void SendHTTP();
  void OnHttpReply(uint64_t request, const rt::HttpResponse& response);
  void LogSend(const std::string& transport, const std::string& prefix = "");
  std::string LoggedText() const;

  std::string id_;
  BinarySocket& socket_;
  LinkSession& session_;
  rt::HttpClient& http_;
  rt::Loop& loop_;
  bool encrypted_;
  bool ignoreready_;
  bool ready_ = true;
  int64_t msgnum_ = 0;
  int trynum_ = 0;
  std::string rqbody_, rqtext_;
  rt::Bytes rqtextenc_;
  int64_t rqmsgnum_ = 0;  // the number the current request went out with
  int64_t msgtime_ = 0;
  uint64_t next_request_ = 0;
  std::map<uint64_t, rt::Transfer> http_requests_;
};

}  // namespace syscode
