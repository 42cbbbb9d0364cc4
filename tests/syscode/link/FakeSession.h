// A session for the tests of the channels and sockets: it holds the state and endpoints they
// read, routes received frames to its channels as the real session does, and records what
// reaches it.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "syscode/link/CommChannel.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/CommMessage.h"
#include "syscode/link/LinkSession.h"

namespace syscode {

// Tests set the public fields directly, and the getters return them as they stand, so a change
// takes effect at the next read, even with a request in flight.
class FakeSession : public LinkSession {
 public:
  int ConnState() const override { return state; }
  const std::string& ConnectionId() const override { return connid; }
  int64_t ClientCc() const override { return cc; }
  const std::string& HttpUri() const override { return uri; }
  const std::string& SocketAddress() const override { return address; }
  int SocketPort() const override { return port; }
  bool ModuleLoadingPhase() const override { return loading; }
  CommLogLevel CommLog() const override { return commlog; }
  void Trace(const std::string& line) override { traces.push_back(line); }
  void Debug(const std::string& line) override { debugs.push_back(line); }
  std::string TimeStamp() const override { return "2026-06-01 12:00:00.000"; }
  bool EmulatorOn() const override { return emulator; }
  void EmulatorMessage(const std::string& text, const std::string& channel) override {
    emulated.push_back(channel + ":" + text);
  }

  // Follows one frame: choose the key, decipher, record, run the hook, parse, then route by
  // element name.
  void DataReceived(rt::Bytes body, const std::string& type, uint8_t flags, const std::string& transport) override {
    // Must come before deciphering, because the first flagged frame is itself under the login key.
    if (flags & 1) CommCrypt::StartEncryption();
    // An unflagged frame is read with the default key even while a login key is in force.
    const std::string text = CommCrypt::BinaryDecrypt(body, (flags & 1) == 0);
    // Recorded before anything can fail or answer, so text that does not parse is counted too, and
    // Transport() finds this frame last in the list.
    received.push_back(type + "/" + transport);
    if (on_data) on_data();
    pugi::xml_document doc;
    if (!CommMessage::Parse(text, doc)) return;
    const pugi::xml_node root = CommMessage::Root(doc);
    // The first child of the root names the channel: a C element goes to channel C. A name not in
    // the map is dropped.
    if (auto it = channels.find(root.first_child().name()); it != channels.end()) it->second->XMLReceived(root);
  }
  // Called back by a channel that accepts an answer; ignored repeats leave a mark in received but
  // not here.
  void ProcessCommandAnswer(const pugi::xml_node& m) override { answers.push_back("C:" + Transport(m)); }
  void ProcessListenAnswer(const pugi::xml_node& m) override { answers.push_back("L:" + Transport(m)); }
  void ProcessHeartBeatAnswer(const pugi::xml_node& m) override { answers.push_back("H:" + Transport(m)); }

  // Matches part of any line since the session was built, so an earlier event can satisfy a later
  // check.
  bool TraceHolds(const std::string& part) const {
    for (const std::string& line : traces) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  // Starts stopped, so a test must set a state before it expects replies to be taken.
  int state = STATE_STOPPED;
  std::string connid;
  int64_t cc = 42;
  std::string uri;
  std::string address = "127.0.0.1";
  // Port 0 keeps the sockets closed until a test sets a real one.
  int port = 0;
  bool loading = false;
  CommLogLevel commlog = CommLogLevel::Off;
  bool emulator = false;
  std::map<std::string, CommChannel*> channels;
  std::function<void()> on_data;  ///< runs at each frame, as a session that stops and reconnects
  std::vector<std::string> traces, debugs, emulated, received, answers;

 private:
  // The node is not used: the answer is credited to the frame received last, which is the one
  // being routed.
  std::string Transport(const pugi::xml_node&) const { return received.empty() ? "" : received.back(); }
};

}  // namespace syscode
