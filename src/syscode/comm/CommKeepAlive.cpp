// The keep-alive half of the session: heartbeats, repeats of late requests, the connection
// check with its overlay, the stop and the reconnect.
#include <pugixml.hpp>

#include <algorithm>

#include "runtime/codec/XmlAttributes.h"
#include "syscode/comm/Comm.h"
#include "syscode/comm/CommHandlerApi.h"
#include "syscode/comm/CommLink.h"
#include "syscode/comm/EmulatorApi.h"
#include "syscode/diag/DBG.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/CommMessage.h"

namespace syscode {

namespace {
constexpr int HEARTBEAT_RECONNECT = 3;

int64_t Now(const CommLink& link) {
  // 0 means "no answer yet", so a clock that starts at 0 counts from 1.
  return std::max<int64_t>(link.loop.NowMs(), 1);
}
}  // namespace

void Comm::OnHeartBeatTimer() {
  // The emulator answers in-process: no heartbeat, and a request it leaves unanswered stays so.
  if (!link_() || EmulatorApi::Running()) return;
  CommLink& link = Link();
  const int64_t now = Now(link);
  if (connstate >= LinkSession::STATE_LOGIN_SENT && !link.c.Ready() && now - link.c.MsgTime() > COMMAND_LATE_MS) {
    StartConnCheckAnim();
    if (connstate == LinkSession::STATE_LISTENING) {
      link.game.MarkSuspect();
      link.c.TransmitRequest();
    }
  }
  if (connstate < LinkSession::STATE_LOGGED_IN) return;
  if (!ModuleLoadingPhase && last_hb_recv != 0 && now - last_hb_recv > HEARTBEAT_LATE_MS) {
    StartConnCheckAnim();
    link.heart.MarkSuspect();
  }
  if (last_hb_recv == 0) last_hb_recv = now;
  link.h.SendRequest("", ModuleLoadingPhase ? rt::XmlAttributes{{"MLP", 1}}.Text() : "");
}

void Comm::ProcessHeartBeatAnswer(const pugi::xml_node& xml) {
  const pugi::xml_node header = xml.first_child();
  const int64_t result = CommMessage::NumberAttr(header, "R");
  if (result == HEARTBEAT_RECONNECT) {
    StopCommunication("ProcessHeartBeatAnswer", "AutoReconnect from testing signal, connid:" + connid +
                                                    ", connstate:" + std::to_string(connstate));
    ReConnect(CommHandlerApi::Current().Screen());
    return;
  }
  if (result != 0) return;
  CommLink& link = Link();
  const int64_t now = Now(link);
  last_hb_recv = now;
  if (ModuleLoadingPhase) return StopConnCheckAnim();
  const bool held = (CommMessage::NumberAttr(header, "S") & HOLDS_LISTEN) != 0;
  if (connstate >= LinkSession::STATE_LOGGED_IN && listening && !held && now - link.l.MsgTime() > LISTEN_LATE_MS) {
    StartConnCheckAnim();
    link.game.MarkSuspect();
    link.l.TransmitRequest();
    return;
  }
  StopConnCheckAnim();
}

void Comm::StartConnCheckAnim(bool nodelay) {
  if (!link_() || CommHandlerApi::Current().ConnectionLostVisible()) return;
  if (nodelay) return OnConnCheckTimer();
  if (Link().connchecktimer.Active() || CommHandlerApi::Current().ConnectWaitShown()) return;
  Link().connchecktimer = Link().loop.After(CONNCHECK_MS, rt::Bind(link_().get(), [] { OnConnCheckTimer(); }));
}

void Comm::OnConnCheckTimer() {
  if (!link_() || CommHandlerApi::Current().ConnectionLostVisible()) return;
  CommLink& link = Link();
  link.connchecktimer.Cancel();
  if (!link.connbreaktimer.Active()) {
    link.connbreaktimer = link.loop.After(CONNBREAK_MS, rt::Bind(link_().get(), [] { OnConnBreakTimer(); }));
  }
  CommHandlerApi::Current().ShowConnectWait();
}

void Comm::OnConnBreakTimer() {
  StopCommunication("OnConnBreakTimer");
  CommHandlerApi::Current().CommunicationStopped(Lang::Get("server_connect_error"));
}

void Comm::StopConnCheckAnim() {
  if (link_()) {
    Link().connchecktimer.Cancel();
    Link().connbreaktimer.Cancel();
  }
  CommHandlerApi::Current().HideConnectWait();
}

bool Comm::ConnCheckRunning() { return link_() && Link().connchecktimer.Active(); }
bool Comm::ConnBreakRunning() { return link_() && Link().connbreaktimer.Active(); }

void Comm::StopCommunication(const std::string& reason, const std::string& info) {
  DBG::Trace("Stopping communication...");
  // Made before the reset, so that the report shows the state of the moment of the stop.
  DBG::SendCustomLog(reason, info, "LOGOUT");
  StopConnCheckAnim();
  Reset();
}

void Comm::Reset() {
  connstate = LinkSession::STATE_STOPPED;
  // Kept for the reconnect that follows a stop, which reports the connection it replaces.
  if (!connid.empty()) stoppedconnid_ = connid;
  connid.clear();
  listening = iamready = false;
  cmdqueue.clear();
  lastcmd.clear();
  lastcmdobj.reset();
  last_hb_recv = 0;
  unreadable_.clear();
  if (link_()) {
    CommLink& link = Link();
    link.game.Reset();
    link.heart.Reset();
    link.c.Reset();
    link.l.Reset();
    link.h.Reset();
  }
  StopConnCheckAnim();
  // A stop drops the users' command without its answer: they wait again for the next batch.
  Extdata::OnConnectionStopped();
}

void Comm::ReConnect(const std::string& screen) {
  reconnect = true;
  preconnid = connid.empty() ? stoppedconnid_ : connid;
  Login(screen);
}

}  // namespace syscode
