/*
 * Sends one channel's numbered requests and matches the answers to them. SendRequest builds the
 * text, packs it into a frame and keeps both, so that TransmitRequest can send the same request
 * again. The first try uses the TCP socket if that is identified; otherwise, and on repeats, the
 * frame goes by HTTP. Answers reach the session as raw bodies, and XMLReceived takes the parsed
 * message, frees the channel and passes it on by channel id. Except on the heartbeat channel, one
 * request is in flight at a time.
 */
#include "syscode/link/CommChannel.h"

#include <pugixml.hpp>

#include "runtime/codec/PercentEncoding.h"
#include "runtime/codec/XmlAttributes.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/CommMessage.h"
#include "syscode/link/Frame.h"
#include "syscode/link/FrameReader.h"

namespace syscode {

namespace {
constexpr const char* CRLF = "\r\n";
constexpr std::string_view LOGIN_BODY = "<LOGIN ";
constexpr const char* HEARTBEAT = "H";
}  // namespace

CommChannel::CommChannel(std::string id, BinarySocket& socket, LinkSession& session, rt::HttpClient& http,
                         rt::Loop& loop)
    : id_(std::move(id)),
      socket_(socket),
      session_(session),
      http_(http),
      loop_(loop),
      encrypted_(id_ != HEARTBEAT),
      ignoreready_(id_ == HEARTBEAT) {
  Reset();
}

// Emptying the stored frame also makes a later TransmitRequest do nothing, so a repeat that is
// still due cannot send a request from before the reset.
void CommChannel::Reset() {
  ready_ = true;
  msgnum_ = 0;
  trynum_ = 0;
  http_requests_.clear();  // each handle cancels its request
  rqbody_.clear();
  rqtext_.clear();
  rqtextenc_.clear();
}

std::string CommChannel::CreateHeader(const std::string& extra) const {
  return "<" + id_ + " " + rt::XmlAttributes{{"CID", session_.ConnectionId()}, {"MN", msgnum_}}.Text() + " " + extra +
         " />";
}

bool CommChannel::SendRequest(const std::string& body, const std::string& extra) {
  if (!ready_ && !ignoreready_) {
    session_.Debug("ERROR: Channel " + id_ + " is not ready!");
    return false;
  }
  std::string text = CreateHeader(extra) + CRLF;
  if (!body.empty()) text += body + CRLF;
  // The heartbeat never carries the login key flag; its text is encrypted with the same argument,
  // true, as the socket's identify request.
  const bool login_key = encrypted_ && CommCrypt::Encrypted();
  std::optional<rt::Bytes> frame =
      Frame::Pack(CommCrypt::BinaryEncrypt(text, !encrypted_), login_key ? Frame::FLAG_LOGIN_KEY : 0);
  // Tested before any request field changes, so a request that is too long leaves the channel
  // ready and its number unused.
  if (!frame) {
    session_.Debug("ERROR: Channel " + id_ + " request of " + std::to_string(text.size()) + " bytes is too long");
    return false;
  }
  rqbody_ = body;
  rqtext_ = std::move(text);
  rqtextenc_ = std::move(*frame);
  // Keeps the number that the header was built with. An answer advances msgnum_, and a heartbeat
  // may still be repeated after that, so the URL must use this copy.
  rqmsgnum_ = msgnum_;
  trynum_ = 0;
  ready_ = false;
  // Time of the request, not of the try: repeats through TransmitRequest leave it as it is.
  msgtime_ = loop_.NowMs();
  TransmitRequest();
  return true;
}

void CommChannel::TransmitRequest() {
  if (rqtextenc_.empty() || (ready_ && !ignoreready_)) return;  // answered meanwhile
  ++trynum_;
  if (session_.EmulatorOn()) {
    LogSend("RUZA");
    // The emulator gets the plain text, not the encrypted frame.
    session_.EmulatorMessage(rqtext_, id_);
    return;
  }
  socket_.Update();
  const auto suspect = static_cast<int>(BinarySocket::State::Suspect);
  // Only the first try goes by socket. A suspect link gets the frame and HTTP sends it too;
  // XMLReceived drops the second answer by its number.
  if (trynum_ == 1 && static_cast<int>(socket_.GetState()) >= suspect) {
    LogSend("TCP");
    socket_.Send(rqtextenc_);
    // Asked again after sending, because a failed write closes the socket, and then the request
    // must still go out by HTTP.
    if (socket_.GetState() == BinarySocket::State::Working) return;
  }
  SendHTTP();
}

void CommChannel::SendHTTP() {
  const bool mlp = id_ == HEARTBEAT && session_.ModuleLoadingPhase();
  const std::string url = session_.HttpUri() + "?CID=" + rt::PercentEncoding::Encode(session_.ConnectionId()) +
                          "&CH=" + id_ + "&MN=" + std::to_string(rqmsgnum_) + "&TRY=" + std::to_string(trynum_) +
                          (mlp ? "&MLP=1" : "");
  LogSend("HTTP", url + "\n");
  const uint64_t request = next_request_++;
  // The empty entry is made first because Send may call back before it returns. OnHttpReply then
  // erases the entry, and the lookup below finds nothing to store the transfer in.
  http_requests_.emplace(request, rt::Transfer());
  rt::HttpRequest post = rt::HttpRequest::PostBytes(url, rqtextenc_);
  post.max_response_bytes = FrameReader::DEFAULT_MAX_FRAME_BYTES;  // the same cap as on the sockets
  rt::Transfer transfer =
      http_.Send(std::move(post),
                 rt::Bind(this, [this, request](const rt::HttpResponse& response) { OnHttpReply(request, response); }));
  // A request that cannot start has already called back and left the list.
  if (auto it = http_requests_.find(request); it != http_requests_.end()) it->second = std::move(transfer);
}

void CommChannel::OnHttpReply(uint64_t request, const rt::HttpResponse& response) {
  if (auto it = http_requests_.find(request); it != http_requests_.end()) {
    // Dropping a handle cancels its request, so it is released before the erase: this request has
    // already finished.
    it->second.Release();
    http_requests_.erase(it);
  }
  // The channel stays not ready and keeps its frame, so the same request can be transmitted again.
  if (!response.Answered()) {
    if (session_.CommLog() >= CommLogLevel::Events) {
      session_.Trace("HTTPError(" + id_ + "), event:" + response.error_text);
    }
    return;
  }
  const std::optional<FrameHeader> header = Frame::ReadHeader(response.body);
  if (!header) return;
  // The header's length counts the header itself, so it must equal the size of the whole body; a
  // cut-off or overlong answer is dropped.
  if (header->length != response.body.size()) {
    session_.Debug("OnHTTPData(" + id_ + "/HTTP, length: " + std::to_string(header->length) +
                   " , datalength: " + std::to_string(response.body.size()));
    return;
  }
  if (session_.ConnState() == LinkSession::STATE_STOPPED) return;
  session_.DataReceived(rt::Bytes(response.body.begin() + Frame::HEADER_BYTES, response.body.end()), id_, header->flags,
                        "HTTP");
}

void CommChannel::XMLReceived(const pugi::xml_node& message) {
  const pugi::xml_node header = message.first_child();
  const int64_t mn = CommMessage::NumberAttr(header, "MN");
  const int64_t result = CommMessage::NumberAttr(header, "R");
  // With msgnum_ at 5, the first answer numbered 5 is taken and moves it to 6; a second one
  // numbered 5 no longer matches. An answer numbered 0 passes this test whatever the count, hence
  // the next one.
  if (mn != 0 && mn != msgnum_) return;  // a second answer to a repeated request, or an older one
  // Commands and listens are only ever answered: with nothing in flight, this is a second
  // answer to a request numbered 0, which must not be handled twice.
  if (ready_ && !ignoreready_) return;
  // Freed and counted up before the session handles the answer, so that a handler can send the
  // next request on this channel at once.
  ready_ = true;
  ++msgnum_;
  if (result != 0) session_.Debug(std::string(header.name()) + " result: " + std::to_string(result));
  if (id_ == "C") {
    session_.ProcessCommandAnswer(message);
  } else if (id_ == "L") {
    session_.ProcessListenAnswer(message);
  } else {
    session_.ProcessHeartBeatAnswer(message);
  }
}

std::string CommChannel::LoggedText() const {
  // The login request carries the user's credentials: only its command is named.
  const size_t body_at = rqtext_.find(CRLF);
  // The test uses the stored body, and the cut at the first line break keeps only the header line.
  if (rqbody_.starts_with(LOGIN_BODY) && body_at != std::string::npos) return rqtext_.substr(0, body_at) + "\nLOGIN";
  return CommMessage::ForLog(rqtext_);
}

void CommChannel::LogSend(const std::string& transport, const std::string& prefix) {
  if (session_.CommLog() < CommLogLevel::Messages) return;
  session_.Trace("SendXML(" + id_ + "/" + transport + ") at " + session_.TimeStamp() + ":\n" + prefix + LoggedText());
}

}  // namespace syscode
