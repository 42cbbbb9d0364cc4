/*
 * Joins the channels and sockets to the static session. Their questions about state are answered
 * from the current `Comm` fields, while received bodies and parsed answers are forwarded to the
 * `Comm` method of the same name. The link keeps no copy of that state, so a reset in `Comm` shows
 * at the next call.
 */
#include "syscode/comm/CommLink.h"

#include "syscode/comm/Comm.h"
#include "syscode/comm/EmulatorApi.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/util/Util.h"

namespace syscode {

// Commands and listens share `game`, while heartbeats have `heart`, so each socket can be marked
// suspect on its own. Members are built in declaration order, so the class must declare both
// sockets before the channels that receive them.
CommLink::CommLink(rt::HttpClient& http, rt::Loop& loop_)
    : loop(loop_),
      game("G", *this, loop_),
      heart("H", *this, loop_),
      c("C", game, *this, http, loop_),
      l("L", game, *this, http, loop_),
      h("H", heart, *this, http, loop_) {}

int CommLink::ConnState() const { return Comm::connstate; }
// Refers to the live string, which `Comm::Reset` empties; copy it to keep the id past a stop.
const std::string& CommLink::ConnectionId() const { return Comm::connid; }
int64_t CommLink::ClientCc() const { return Comm::clientcc; }
const std::string& CommLink::HttpUri() const { return Comm::httpuri; }
const std::string& CommLink::SocketAddress() const { return Comm::xsocketaddress; }
int CommLink::SocketPort() const { return Comm::xsocketport; }
bool CommLink::ModuleLoadingPhase() const { return Comm::ModuleLoadingPhase; }
CommLogLevel CommLink::CommLog() const { return Comm::commlog; }
void CommLink::Trace(const std::string& line) { DBG::Trace(line); }
void CommLink::Debug(const std::string& line) { MyTrace::DebugOutput(line); }
std::string CommLink::TimeStamp() const { return Util::FormatTimeStamp(true, true); }
bool CommLink::EmulatorOn() const { return EmulatorApi::Running(); }
void CommLink::EmulatorMessage(const std::string& text, const std::string& channel) {
  // With no emulator provided, the text is dropped.
  if (EmulatorApi* emulator = EmulatorApi::Get()) emulator->Message(text, channel);
}

void CommLink::DataReceived(rt::Bytes body, const std::string& type, uint8_t flags, const std::string& transport) {
  Comm::DataReceived(std::move(body), type, flags, transport);
}
void CommLink::ProcessCommandAnswer(const pugi::xml_node& message) { Comm::ProcessCommandAnswer(message); }
void CommLink::ProcessListenAnswer(const pugi::xml_node& message) { Comm::ProcessListenAnswer(message); }
void CommLink::ProcessHeartBeatAnswer(const pugi::xml_node& message) { Comm::ProcessHeartBeatAnswer(message); }

// The names are the ids given to the channels in the constructor, matched with exact case.
CommChannel* CommLink::Channel(const std::string& name) {
  if (name == "C") return &c;
  if (name == "L") return &l;
  if (name == "H") return &h;
  return nullptr;
}

}  // namespace syscode
