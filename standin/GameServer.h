// The stand-in's game server: the protocol of the client's link. It takes frames from the
// socket port and from HTTP posts to "/game", deciphers them, logs players in with their
// per-login key, answers commands, holds listens open until there is news, answers heartbeats,
// and sends every answer back the way its request came, through the fault plan. It owns no
// socket and no thread: the program (or a test) hands it bytes and routes, on one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/loop/Clock.h"
#include "standin/AnswerRoute.h"
#include "standin/Commands.h"
#include "standin/FaultPlan.h"
#include "standin/Frame.h"
#include "standin/GameSession.h"
#include "standin/Scheduler.h"
#include "standin/ServerKeys.h"
#include "standin/Store.h"
#include "standin/WaitHall.h"

namespace standin {

class GameServer {
 public:
  using Log = std::function<void(const std::string&)>;

  /// Keeps references to all four; they outlive the server.
  GameServer(const ServerKeys& keys, Store& store, const rt::Clock& clock, Scheduler& scheduler, Log log);

  /// A frame posted to "/game" with the query values `CID`, `CH`, `MN`, `TRY`, `MLP`.
  void ReceiveHttp(const std::map<std::string, std::string>& query, rt::ByteView body, const AnswerRoute& route);
  /// A new connection on the socket port; its bytes follow with `SocketData`.
  void SocketOpened(AnswerRoute route);
  void SocketData(uint64_t socket, rt::ByteView bytes);
  /// The connection has closed, or the HTTP request has given up waiting.
  void RouteClosed(uint64_t route);

  /// Queues elements for the player's next listen answer, and answers a held listen at once.
  void PushNews(int64_t uid, std::string elements);

  /// Hears every listen with its attributes once it is held, and every accepted login once its
  /// session is made (before its first listen is answered).
  void OnListen(std::function<void(GameSession&, const Attributes&)> hook) { on_listen_ = std::move(hook); }
  void OnLogin(std::function<void(GameSession&)> hook) { on_login_ = std::move(hook); }

  /// Hears the name of every command the server takes, `LOGIN` included, repeats not.
  void ObserveCommands(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }
  /// The names of the commands that the player `uid` has sent while the server runs, in order,
  /// `LOGIN` included and repeats not (at most `MAX_LOGGED_COMMANDS`; later ones are not kept).
  const std::vector<std::string>& CommandsOf(int64_t uid) const;
  static constexpr size_t MAX_LOGGED_COMMANDS = 100000;

  /// Sees the text of every answer before it is sealed, and may change it: tests record what the
  /// server says and feed the client damaged versions of it. The header element comes first.
  void FilterAnswers(std::function<void(char channel, std::string& text)> filter) { filter_ = std::move(filter); }

  FaultPlan& Faults() { return faults_; }
  Commands& CommandTable() { return commands_; }
  /// The waiting hall, where the match start is registered.
  WaitHall& Hall() { return hall_; }
  /// Adds to each listen answer's news what follows from them for that player (a friendly room
  /// with every state tag).
  void DecorateNews(std::function<void(int64_t uid, std::string& elements)> decorate) {
    decorate_ = std::move(decorate);
  }
  /// The user ids logged in now.
  std::vector<int64_t> Players() const;
  const GameSession* FindSession(std::string_view cid) const;
  const GameSession* SessionOf(int64_t uid) const;
  /// The session of a logged-in player, to change, or null.
  GameSession* EditSession(int64_t uid);

 private:
  struct Socket {
    AnswerRoute route;
    FrameReader reader;
    std::string cid;  ///< empty until identified
  };
  struct Request;

  void ReceiveFrame(const Frame& frame, const AnswerRoute& route, std::string_view cid_hint, char channel_hint);
  void HandleIdentify(Socket& socket, const Frame& frame);
  void HandleLogin(const Request& request, const AnswerRoute& route);
  void HandleCommand(GameSession& session, const Request& request, const AnswerRoute& route);
  void HandleListen(GameSession& session, const Request& request, const AnswerRoute& route);
  void HandleHeartbeat(GameSession* session, const Request& request, const AnswerRoute& route);
  void AnswerHeldListen(GameSession& session);
  /// Below the full energy, plans to send the record again when the next unit comes, so that
  /// the client's countdown to it starts afresh instead of standing at zero.
  void PlanEnergyNews(GameSession& session);
  void PushEnergyNews(const std::string& cid, int64_t due_ms);
  void RefuseUnknown(const Request& request, const AnswerRoute& route);

  std::string HeaderTag(char channel, std::string_view cid, int64_t mn, int result, std::string_view extra = "") const;
  rt::Bytes SealFor(const GameSession* session, char channel, std::string_view text) const;
  /// Sends an answer frame through the fault plan.
  void Deliver(const AnswerRoute& route, char channel, rt::Bytes frame);
  void Send(const AnswerRoute& route, rt::Bytes frame, bool split);
  void EndSession(const std::string& cid);

  const ServerKeys& keys_;
  Store& store_;
  const rt::Clock& clock_;
  Scheduler& scheduler_;
  Log log_;
  FaultPlan faults_;
  Commands commands_;
  std::map<std::string, std::unique_ptr<GameSession>> sessions_;
  std::map<uint64_t, Socket> sockets_;
  std::function<void(const std::string&)> observer_;
  void Observe(int64_t uid, const std::string& command);
  std::map<int64_t, std::vector<std::string>> commands_of_;
  std::function<void(GameSession&, const Attributes&)> on_listen_;
  std::function<void(GameSession&)> on_login_;
  std::function<void(int64_t uid, std::string& elements)> decorate_;
  std::function<void(char, std::string&)> filter_;
  WaitHall hall_;
};

}  // namespace standin
