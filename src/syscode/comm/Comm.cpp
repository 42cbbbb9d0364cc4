/*
 * Keeps the login, the command queue and the listen request of the game connection, and sends
 * incoming messages to the channel they belong to. `Init` has to run before `Connect`, which
 * copies the settings and logs in; the login's answer brings the connection id and opens the first
 * listen. Incoming data passes from `DataReceived`, which decrypts and parses it, to
 * `XMLReceived`, which checks the header and picks the channel `h`, `l` or `c`. `connstate` and
 * `connid` decide throughout what may be sent and what is accepted.
 */
#include "syscode/comm/Comm.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

#include "runtime/codec/XmlAttributes.h"
#include "syscode/comm/CommHandlerApi.h"
#include "syscode/comm/CommLink.h"
#include "syscode/comm/CommandSink.h"
#include "syscode/comm/EmulatorApi.h"
#include "syscode/config/Config.h"
#include "syscode/config/Version.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/CommMessage.h"
#include "syscode/link/ResultCode.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
constexpr int DEFAULT_HTTP_PORT = 80;
/// How much of an unreadable frame's text its debug line shows.
constexpr size_t BAD_TEXT_SHOWN = 200;

std::string MessageText(const pugi::xml_node& root) {
  std::ostringstream out;
  for (const pugi::xml_node& child : root.children()) child.print(out, "", pugi::format_raw);
  return CommMessage::ForLog(out.str());
}
}  // namespace

// Holds null before `Init` and after `Shutdown`, which is why the senders test it before they use
// the link.
std::unique_ptr<CommLink>& Comm::link_() {
  static std::unique_ptr<CommLink> link;
  return link;
}

// Requires an existing link, as there is no test here.
CommLink& Comm::Link() { return *link_(); }

void Comm::Init(rt::HttpClient& http, rt::Loop& loop) {
  link_() = std::make_unique<CommLink>(http, loop);
  // Drawn once per `Init`; `Connect` and `Login` leave it alone, so repeated logins send the same
  // `CC`.
  clientcc = loop.GetRandom().NextInt(1, CLIENTCC_MAX);
  link_()->heartbeattimer = loop.Every(HEARTBEAT_MS, rt::Bind(link_().get(), [] { OnHeartBeatTimer(); }));
  Reset();
}

void Comm::Shutdown() {
  // `Reset` runs while the link still exists; a second call finds none and skips it.
  if (link_()) Reset();
  link_().reset();
  preconnid.clear();
  stoppedconnid_.clear();
  reconnect = false;
  clientcc = loginpsid = 0;
  httpuri.clear();
  ModuleLoadingPhase = false;
}

// The port is written only when it is above 0 and not 80: 0 and 80 both give "host/game", 8080
// gives "host:8080/game". The protocol plays no part in this, so 443 is written out even for
// https.
std::string Comm::MakeHttpUri(const std::string& protocol_, const std::string& address, int port) {
  const bool with_port = port > 0 && port != DEFAULT_HTTP_PORT;
  return protocol_ + "://" + address + (with_port ? ":" + std::to_string(port) : "") + "/game";
}

void Comm::Connect(const std::string& screen) {
  MyTrace::DebugOutput("Comm.Connect " + Config::serveraddress + " " + std::to_string(Config::httpport) + " " +
                       Config::xsocketaddress + " " + Config::protocol);
  CommHandlerApi::Current().ArmFirstData();
  // The settings are copied here, so a later change in `Config` has no effect on these copies
  // until the next `Connect`.
  protocol = Config::protocol.empty() ? "http" : Config::protocol;
  serveraddress = Config::serveraddress;
  httpport = Config::httpport;
  xsocketaddress = Config::xsocketaddress;
  xsocketport = Config::xsocketport;
  // Clamped before the cast, so a setting out of range becomes the nearest existing log level.
  commlog = static_cast<CommLogLevel>(std::clamp(Config::commlog, 0, static_cast<int>(CommLogLevel::Events)));
  httpuri = MakeHttpUri(protocol, serveraddress, httpport);
  reconnect = false;
  Login(screen);
}

rt::XmlAttributes Comm::LoginParameters(const std::string& kv, const std::string& kd, const std::string& screen) {
  // Every value that comes from the page, the web login or the server is escaped, so that none
  // can end its attribute; ordinary values stay as they are.
  return rt::XmlAttributes{{"UID", Config::loginuserid},
                           {"NAME", Config::loginusername},
                           {"KV", kv},
                           {"KD", kd},
                           {"LOGINSYSTEM", Config::loginsystem},
                           {"CLIENTTYPE", Config::clienttype},
                           {"CLIENTVER", Version::value},
                           {"PAGEMODE", Config::pagemode},
                           {"EXTID", Config::loginextid},
                           {"TIME", Config::logintime},
                           {"GUID", Config::loginguid},
                           {"SIGN", Config::loginsign},
                           {"PSID", loginpsid},
                           {"CC", clientcc},
                           {"WH", screen}};
}

// The state has to be set before the send, since `SendCommand` refuses anything while it is below
// `STATE_LOGIN_SENT`. The old encryption state is dropped before a new key is offered.
void Comm::Login(const std::string& screen) {
  connstate = LinkSession::STATE_LOGIN_SENT;
  CommCrypt::Reset();
  loginpsid = IdVal(Config::pageparams["psid"], 0);
  const std::optional<SharedKeyOffer> offer = CommCrypt::GenerateSharedKey();
  if (offer) {
    SendCommand("LOGIN", LoginParameters(offer->key_id, offer->key_hex, screen));
  } else if (EmulatorApi::Running()) {
    SendCommand("LOGIN", LoginParameters("", "", screen));  // the emulator needs no key
  } else {
    // Without the server's key no login can be made; the connection check ends in the window
    // whose button tries again.
    DBG::Trace("Comm.Login: the game server's key is missing or unusable");
  }
  // A login answered inside the send (the emulator's) has nothing left to wait for.
  if (connstate < LinkSession::STATE_LOGGED_IN) StartConnCheckAnim(!reconnect);
}

// A sink takes the command before the connection is looked at, so it works without a link. A
// command refused for lack of a connection is not queued, and its `onresult` is not called.
void Comm::SendCommand(const std::string& cmd, const rt::XmlAttributes& attributes, CommResult onresult) {
  if (CommandSink* sink = CommandSink::Current()) return sink->Take(cmd, attributes.Text(), std::move(onresult));
  if (connstate < LinkSession::STATE_LOGIN_SENT || !link_()) {
    DBG::Trace("Comm.SendCommand \"" + cmd + "\", not connected, state:" + std::to_string(connstate) + " at " +
               Util::FormatTimeStamp(true, true));
    return;
  }
  cmdqueue.push_back(CommCommand{cmd, attributes.Text(), std::move(onresult)});
  RunQueue();
}

// Sends at most one command and then returns; `ProcessCommandAnswer` calls again for the next,
// which keeps the commands in order. `lastcmdobj` keeps the command in flight so that its answer
// finds the callback. A command the channel refuses is dropped without calling its `onresult`, and
// the loop tries the next.
void Comm::RunQueue() {
  while (link_() && Link().c.Ready() && !cmdqueue.empty()) {
    lastcmdobj = std::move(cmdqueue.front());
    cmdqueue.pop_front();
    lastcmd = lastcmdobj->command;
    if (Link().c.SendRequest(lastcmdobj->Body())) return;
    lastcmdobj.reset();  // too long for a frame: dropped, with the channel's debug line
  }
}

void Comm::Listen(bool isready) {
  // Before the login has given a connection id a listen could never be answered, and the one
  // that the login's answer sends would then be refused.
  if (listening || !link_() || connstate < LinkSession::STATE_LOGGED_IN) return;
  // A refused send leaves `listening` false, so that a later call can try again.
  if (!Link().l.SendRequest("<LISTEN " + rt::XmlAttributes{{"READY", isready ? 1 : 0}}.Text() + " />")) return;
  listening = true;
  iamready = isready;
}

// A listen already sent can't be changed, so readiness then goes out as a command of its own;
// otherwise it travels with a new listen. Does nothing before the login or when readiness has
// already been told.
void Comm::Ready() {
  if (connstate < LinkSession::STATE_LOGGED_IN || iamready) return;
  if (listening) {
    iamready = true;
    SendCommand("READY");
  } else {
    Listen(true);
  }
}

void Comm::DataReceived(rt::Bytes adata, const std::string& atype, uint8_t flags, const std::string& prot) {
  const bool login_key = (flags & Frame::FLAG_LOGIN_KEY) != 0;
  // A frame marked with the login key switches encryption on before it is decrypted, and the same
  // mark tells the decryption which way to read it.
  if (login_key) CommCrypt::StartEncryption();
  const std::string text = CommCrypt::BinaryDecrypt(adata, !login_key);
  pugi::xml_document doc;
  std::string error;
  // Counted per channel, and set back to 0 by the first readable frame, so only failures in a row
  // add up.
  int& unreadable = unreadable_[atype];
  if (!CommMessage::Parse(text, doc, &error)) {
    MyTrace::DebugOutput("XML format error: " + error + "\n" + text.substr(0, BAD_TEXT_SHOWN));
    // The request stays unanswered, so it is sent again, and a server that repeats its answer
    // would be asked for ever: after a few in a row the connection counts as broken.
    if (++unreadable < UNREADABLE_LIMIT) return;
    // The connection is stopped before the handler is told, so the handler already finds it
    // stopped.
    StopCommunication("XMLFormatError", "channel:" + atype + ", " + error);
    CommHandlerApi::Current().CommunicationStopped(Lang::Get("server_connect_error"));
    return;
  }
  unreadable = 0;
  XMLReceived(CommMessage::Root(doc), atype, prot);
}

// The checks go from general to specific: an `ERROR` header ends the connection, a damaged number
// or a foreign connection id drops the message, and only then is a channel chosen.
void Comm::XMLReceived(const pugi::xml_node& xml, const std::string& type, const std::string& prot) {
  if (commlog >= CommLogLevel::Messages) {
    DBG::Trace("ReceiveXML(" + type + "/" + prot + ") at " + Util::FormatTimeStamp(true, true) + ":\n" +
               MessageText(xml));
  }
  const pugi::xml_node header = xml.first_child();
  if (!header) return;
  const std::string name = header.name();
  // The emulator's answers name their channel by their header alone.
  const std::string& channeltype = EmulatorApi::Running() ? name : type;
  if (name == "ERROR") {
    StopCommunication("XMLERROR");
    CommHandlerApi::Current().CommunicationStopped(Lang::Get("server_connect_error"));
    return;
  }
  // A result or message number that does not read as a number is a damaged header, not a
  // success of whatever is in flight: the request stays unanswered and is asked again.
  if (!CommMessage::HasNumberAttr(header, "R") || !CommMessage::HasNumberAttr(header, "MN")) {
    MyTrace::DebugOutput(std::string("Error in received XML. Error code: ") +
                         (CommMessage::HasNumberAttr(header, "R") ? "6" : "2"));
    return;
  }
  const std::string cid = header.attribute("CID").value();
  // Compared only when both ids are known: `connid` is still empty during a login, and a header
  // may come without `CID`.
  if (!connid.empty() && !cid.empty() && cid != connid) {
    MyTrace::DebugOutput("Connection id mismatch! message ignored.");
    return;
  }
  // A message needs our connection id after the login; before it, only a command answer is let
  // through, as that is what brings the id.
  const bool ours = connstate >= LinkSession::STATE_LOGGED_IN && cid == connid;
  const bool login_answer = connstate == LinkSession::STATE_LOGIN_SENT && connid.empty();
  CommChannel* channel = nullptr;
  if (name == "H" && channeltype == "H" && ours) channel = &Link().h;
  // `G` carries both listen and command messages, so there the header name decides: `C` goes to
  // `c` and `L` to `l`, while `H` finds no channel and is only logged.
  if (name == "L" && (channeltype == "L" || channeltype == "G") && ours) channel = &Link().l;
  if (name == "C" && (channeltype == "C" || channeltype == "G") && (ours || login_answer)) channel = &Link().c;
  if (channel) return channel->XMLReceived(xml);
  if (commlog >= CommLogLevel::Messages) {
    DBG::Trace("ReceiveXML(" + type + "/" + prot + ") HTAGNAME error, htagname:" + name +
               ", connstate:" + std::to_string(connstate) + ", cid:" + cid + ", connid:" + connid);
  }
}

void Comm::ProcessCommandAnswer(const pugi::xml_node& xml) {
  StopConnCheckAnim();
  const pugi::xml_node header = xml.first_child();
  const int result = ToInt<int>(CommMessage::NumberAttr(header, "R"));
  // Taken out before any callback runs, because a callback may send a command that fills
  // `lastcmdobj` anew. The move alone would leave the optional set, hence the reset.
  std::optional<CommCommand> record = std::move(lastcmdobj);
  lastcmdobj.reset();
  if (result == RESULT_OK && record && record->command == "LOGIN") {
    // Reported for a first login only, so this has to come before `reconnect` is cleared below. A
    // missing `prostat` parameter counts as 1.
    if (loginpsid > 0 && !reconnect && Util::NumberVal(Config::pageparams["prostat"], 1) == 1) {
      Util::ExtraRequest("prostat.php?op=client_login&psid=" + std::to_string(loginpsid));
    }
    connid = header.attribute("CID").value();
    reconnect = false;
    // Must come before `Listen`, which refuses to send in any lower state.
    connstate = LinkSession::STATE_LOGGED_IN;
    Listen(true);
  } else if (result == RESULT_ALREADY_LOGGED_IN && connstate >= LinkSession::STATE_LOGGED_IN) {
    MyTrace::DebugOutput("already logged in error for already established connection?");
  } else {
    // A successful login and a repeated "already logged in" don't get here; every other answer
    // does, failed logins included.
    CommHandlerApi::Current().ProcessCommandAnswer(xml);
  }
  // Runs after the state has changed, so a login's callback already finds the connection made. The
  // queue goes on only after that.
  if (record && record->onresult) record->onresult(result, xml);
  RunQueue();
}

void Comm::ProcessListenAnswer(const pugi::xml_node& xml) {
  StopConnCheckAnim();
  // Cleared before the answer is handled, so that the handler can open the next listen; while
  // `listening` is set, `Listen` does nothing.
  listening = false;
  iamready = false;
  const int result = ToInt<int>(CommMessage::NumberAttr(xml.first_child(), "R"));
  if (result == 0) {
    connstate = LinkSession::STATE_LISTENING;
    // Only a result of 0 carries data to pass on. No news and a replaced listen are normal endings
    // and change nothing more; any other result stops the connection and starts a new one.
    CommHandlerApi::Current().ProcessData(xml);
  } else if (result != RESULT_LISTEN_NO_NEWS && result != RESULT_LISTEN_REPLACED) {
    StopCommunication("ListenResultError",
                      "AutoReconnect, res:" + std::to_string(result) + ", connstate:" + std::to_string(connstate));
    ReConnect("");
  }
}

void Comm::ClientTrace(const std::string& code, const std::string& message) {
  // Within a browser nothing is written.
  if (Config::inbrowser) return;
  MyTrace::DebugOutput("ClientTrace " + code + ": " + message);
}

}  // namespace syscode
