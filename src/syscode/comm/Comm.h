// The connection to the game server. It logs in with the per-login key, keeps a long-poll
// listen outstanding so that the server can push its news, tells the server when the client
// has shown the last news, sends the commands of every screen one at a time, and routes every
// received frame to the command, listen or heartbeat channel. It also proves every second
// that the server is reachable, repeats late requests, shows the connect-wait overlay after a
// second of trouble, declares the connection lost eight seconds later, and logs in again to
// the screen that was shown. Static, as the client has one game server.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/codec/XmlAttributes.h"
#include "syscode/comm/CommCommand.h"
#include "syscode/link/LinkSession.h"

namespace rt {
class HttpClient;
class Loop;
}  // namespace rt

namespace syscode {

class CommLink;

class Comm {
 public:
  Comm() = delete;

  static constexpr int64_t HEARTBEAT_MS = 1000;
  static constexpr int64_t CONNCHECK_MS = 1000;
  static constexpr int64_t CONNBREAK_MS = 8000;
  /// A command is late once its request was first sent longer ago than this.
  static constexpr int64_t COMMAND_LATE_MS = 1000;
  /// Heartbeat answers are late, and an unheld listen is repeated, beyond this.
  static constexpr int64_t HEARTBEAT_LATE_MS = 1500;
  static constexpr int64_t LISTEN_LATE_MS = 1500;
  /// Bit 0 of a heartbeat answer's `S`: the server holds a listen of this client.
  static constexpr int64_t HOLDS_LISTEN = 1;
  static constexpr int CLIENTCC_MAX = 1000000000;
  /// Answers in a row on one channel that are not well-formed XML, at which the connection
  /// counts as broken.
  static constexpr int UNREADABLE_LIMIT = 3;

  // ---- State read by others ----
  static inline int connstate = LinkSession::STATE_STOPPED;
  static inline std::string connid;
  static inline std::string preconnid;
  static inline bool reconnect = false;
  static inline bool listening = false;
  static inline bool iamready = false;
  static inline std::deque<CommCommand> cmdqueue;
  static inline std::string lastcmd;
  static inline std::optional<CommCommand> lastcmdobj;
  static inline CommLogLevel commlog = CommLogLevel::Off;
  static inline int64_t clientcc = 0;
  static inline int64_t loginpsid = 0;
  static inline std::string protocol, serveraddress, xsocketaddress;
  static inline int httpport = 0;
  static inline int xsocketport = 0;
  static inline std::string httpuri;
  /// True while module files load; set by the module loader.
  static inline bool ModuleLoadingPhase = false;
  /// The loop's clock at the last heartbeat answer with result 0; 0 when none since the reset.
  static inline int64_t last_hb_recv = 0;

  // ---- Session ----
  /// Once, at the start of the run: draws `clientcc`, makes the sockets, channels and timers on
  /// `http` and `loop`, which must outlive the session (until `Shutdown`), and resets.
  static void Init(rt::HttpClient& http, rt::Loop& loop);
  /// Closes everything and forgets the state, as before `Init`.
  static void Shutdown();
  /// Logs in with fresh endpoints from the configuration.
  static void Connect(const std::string& screen = "");
  /// Queues a command with its attributes (`{{"ID", 12}, {"NAME", name}}`, each value escaped
  /// once as it is written); refused, with a trace line, while not connected.
  static void SendCommand(const std::string& cmd, const rt::XmlAttributes& attributes = {}, CommResult onresult = {});
  static void Listen(bool isready);
  static void Ready();
  static void StopCommunication(const std::string& reason, const std::string& info = "");
  static void ReConnect(const std::string& screen = "");
  static void Reset();
  static void StartConnCheckAnim(bool nodelay = false);
  static void StopConnCheckAnim();
  /// The connection check's timers, for the overlay's state.
  static bool ConnCheckRunning();
  static bool ConnBreakRunning();

  // ---- Entries of the link ----
  static void DataReceived(rt::Bytes adata, const std::string& atype, uint8_t flags, const std::string& prot);
  static void XMLReceived(const pugi::xml_node& xml, const std::string& type, const std::string& prot);
  static void ProcessCommandAnswer(const pugi::xml_node& xml);
  static void ProcessListenAnswer(const pugi::xml_node& xml);
  static void ProcessHeartBeatAnswer(const pugi::xml_node& xml);
  static void OnHeartBeatTimer();
  static void OnConnCheckTimer();
  static void OnConnBreakTimer();
  static void ClientTrace(const std::string& code, const std::string& message);

  /// The HTTP endpoint for these values: the port only when above 0 and not 80.
  static std::string MakeHttpUri(const std::string& protocol, const std::string& address, int port);
  /// The `LOGIN` attributes for the key offer.
  static rt::XmlAttributes LoginParameters(const std::string& kv, const std::string& kd, const std::string& screen);

 private:
  static void Login(const std::string& screen);
  static void RunQueue();
  static CommLink& Link();
  /// Unreadable answers in a row, by channel type; emptied by the reset.
  static inline std::map<std::string, int> unreadable_;
  /// The link's objects; null before `Init` and after `Shutdown`.
  static std::unique_ptr<CommLink>& link_();
  /// The connection id that the last reset dropped.
  static inline std::string stoppedconnid_;
};

}  // namespace syscode
