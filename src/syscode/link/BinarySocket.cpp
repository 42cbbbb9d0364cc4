/*
 * Runs one TCP connection as a state machine driven by socket events and by the channels' calls to
 * Update. Update opens a closed connection and, once the login has given an id, sends the identify
 * request; the answer moves the state to Working. Incoming bytes gather in reader_, which cuts
 * them into frames, and Deliver hands each to ProcessIdentify or to the session, depending on the
 * state. Handlers in the session may close or reopen the connection during such a call, so the
 * state is checked again afterwards.
 */
#include "syscode/link/BinarySocket.h"

#include <pugixml.hpp>

#include <limits>

#include "runtime/codec/XmlAttributes.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/CommMessage.h"
#include "syscode/link/ResultCode.h"

namespace syscode {

namespace {
constexpr int MAX_PORT = std::numeric_limits<uint16_t>::max();
}  // namespace

BinarySocket::BinarySocket(std::string type, LinkSession& session, rt::Loop& loop)
    : type_(std::move(type)), session_(session), socket_(std::make_unique<rt::TcpSocket>(loop)) {
  socket_->SetConnectTimeout(CONNECT_TIMEOUT_MS);
  on_connect_ = socket_->connected.Add(rt::Bind(this, &BinarySocket::OnConnect));
  on_data_ = socket_->received.Add(rt::Bind(this, &BinarySocket::OnData));
  on_close_ = socket_->closed.Add(rt::Bind(this, &BinarySocket::OnClose));
  on_fail_ = socket_->failed.Add(rt::Bind(this, &BinarySocket::OnError));
}

BinarySocket::~BinarySocket() = default;

void BinarySocket::Log(const std::string& event) { LogLine("BinarySocket(" + type_ + ")" + event); }

void BinarySocket::LogLine(const std::string& line) {
  if (session_.CommLog() >= CommLogLevel::Events) session_.Trace(line);
}

void BinarySocket::MarkSuspect() {
  // Only a working link is lowered; one that is still identifying keeps its state. The next frame
  // received lifts it back to Working in Deliver.
  if (state_ == State::Working) state_ = State::Suspect;
}

void BinarySocket::Update() {
  if (session_.SocketPort() <= 0) return;
  if (state_ == State::Closed) {
    Connect(session_.SocketAddress(), session_.SocketPort());
  } else if (state_ == State::Connected && !session_.ConnectionId().empty() && session_.ClientCc() > 0) {
    Identify();
  }
}

void BinarySocket::Connect(const std::string& address, int port) {
  if (state_ != State::Closed) return;
  state_ = State::Connecting;
  ++connection_;
  reader_.Clear();
  Log(", CONNECT");
  // The range is tested before the cast, since 65536 would wrap to port 0 in 16 bits.
  if (port <= 0 || port > MAX_PORT || !socket_->Connect(address, static_cast<uint16_t>(port))) {
    state_ = State::Failed;
    Log(", CONNECT ERROR:cannot connect to \"" + address + "\" port " + std::to_string(port));
  }
}

void BinarySocket::OnConnect() {
  if (state_ != State::Connecting) return;
  state_ = State::Connected;
  LogLine("BinarySocketConnected(" + type_ + "), event:connect");
  // Without a login there is nothing to identify with yet; the connection then stays Connected
  // until a later Update finds the id.
  if (session_.ConnState() >= LinkSession::STATE_LOGGED_IN && !session_.ConnectionId().empty()) Identify();
}

void BinarySocket::Identify() {
  if (state_ != State::Connected) return;
  // Set before sending: a failed Send closes the socket, and a later assignment would overwrite
  // that Closed state.
  state_ = State::Identifying;
  const std::string request =
      "<IDENTIFY " + rt::XmlAttributes{{"CID", session_.ConnectionId()}, {"CC", session_.ClientCc()}}.Text() + " />";
  Log(", IDENTIFY");
  const std::optional<rt::Bytes> frame = Frame::Pack(CommCrypt::BinaryEncrypt(request, true), 0);
  if (frame) Send(*frame);
}

bool BinarySocket::Send(rt::ByteView frame) {
  if (!socket_->Write(frame)) {
    Log(", SEND ERROR:the socket is not open");
    Close();
    return false;
  }
  Log(", SEND:" + std::to_string(frame.size()) + ", PENDING:" + std::to_string(socket_->Unsent()));
  return true;
}

void BinarySocket::Close() {
  // Failed lies below Closed, so it returns here as well and stays Failed: neither Close nor Reset
  // makes such a socket connect again.
  if (!Above(State::Closed)) return;
  Log(" CLOSE");
  state_ = State::Closed;
  socket_->Close();
  reader_.Clear();  // an unfinished frame cannot belong to the next connection's stream
}

void BinarySocket::Reset() {
  Log(", RESET");
  Close();
}

bool BinarySocket::Stale() const {
  // A close or failure is reported with the platform socket already closed. One that finds it
  // connecting again belongs to the connection that a handler has just replaced.
  return socket_->State() != rt::SocketState::Closed;
}

void BinarySocket::OnClose() {
  if (Stale()) return;
  // Read before Close below, which resets the state that this is judged by.
  const bool identified = Above(State::Identifying);
  const uint64_t connection = connection_;
  if (socket_->Available() > 0) OnData();  // what the server sent before closing still counts
  // If connection_ was 4 and a handler reconnected, it is now 5, and Close would cut the new
  // connection instead of the one that ended.
  if (connection != connection_) return;   // handling it stopped the link and connected anew
  Close();
  if (!identified) {
    session_.Trace("BinarySocketClosed(" + type_ +
                   ") BEFORE IDENTIFY. CHECK THE XSOCKETPORT VALUE IN clientparams.xml");
  }
}

void BinarySocket::OnError(const std::string& error) {
  if (Stale()) return;
  LogLine("BinarySocketIOError(" + type_ + ")");
  session_.Debug("BinarySocket(" + type_ + ") error: " + error);
  Close();
}

void BinarySocket::OnData() {
  reader_.Append(socket_->Read());
  // One read may hold several frames or part of one; a part stays in reader_ until more bytes
  // come. Delivering a frame can close the socket, so the state is tested before each next one.
  while (Above(State::Closed)) {
    std::optional<ReceivedFrame> frame = reader_.Next();
    if (!frame) break;
    Deliver(std::move(*frame));
  }
  if (reader_.Damaged()) {
    Log(", damaged stream, frame length:" + std::to_string(reader_.DamagedLength()));
    Close();
  }
}

void BinarySocket::Deliver(ReceivedFrame frame) {
  switch (state_) {
    case State::Identifying: ProcessIdentify(std::move(frame.body)); return;
    // Any frame shows that the link is alive again, so the suspicion ends and the frame is
    // delivered as usual.
    case State::Suspect: state_ = State::Working; [[fallthrough]];
    case State::Working: session_.DataReceived(std::move(frame.body), type_, frame.flags, "TCP"); return;
    default: Log(", data received in wrong state:" + std::to_string(static_cast<int>(state_))); return;
  }
}

void BinarySocket::ProcessIdentify(rt::Bytes body) {
  if (state_ != State::Identifying) return;
  pugi::xml_document doc;
  // Decrypted with the same flag, true, that Identify encrypts with; the two must change together.
  if (!CommMessage::Parse(CommCrypt::BinaryDecrypt(body, true), doc)) {
    Log(", xml error in process identify");
    Close();
    return;
  }
  const int64_t result = CommMessage::NumberAttr(CommMessage::Root(doc).first_child(), "R");
  if (result == RESULT_OK) {
    state_ = State::Working;
    Log(", successfully identified");
  } else {
    // A refusal keeps the connection open and steps back to Connected, so the next Update can
    // identify again. An unreadable answer closes it instead.
    state_ = State::Connected;
    Log(", identify result error:" + std::to_string(result));
  }
}

}  // namespace syscode
