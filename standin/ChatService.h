// The chat of the game server: the lobby's main room, shared by every player on the lobby
// screen and by the tavern's regulars; private rooms that a player opens with a friend and that
// others join; and the channels of other families (the clan "-3", the tournament "-4", the
// friendly-game room "-2"), whose lines those families carry. A line shows only once the server
// sends it back: `CHATMSG` goes to every member of its channel, the sender included, with its
// time, sender and message id, and the main room keeps a short history for who comes in. The
// main room is closed below level 20 and to banned players here too, whatever the client shows.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "standin/Commands.h"
#include "standin/GameSession.h"
#include "standin/Scheduler.h"
#include "standin/Store.h"

namespace standin {

class ChatService {
 public:
  using News = std::function<void(int64_t uid, std::string elements)>;
  /// The session of a user id, or null while the user is not logged in.
  using FindSession = std::function<const GameSession*(int64_t uid)>;
  /// Carries a line of another family's channel ("-3" the player's clan, "-4" the tournament):
  /// checks the sender, keeps the line and sends it to the channel's members.
  using Say = std::function<CommandAnswer(GameSession& sender, const std::string& text)>;
  using Log = std::function<void(const std::string&)>;

  static constexpr const char* LOBBY = "LOBBY";
  static constexpr int MAIN_ROOM_LEVEL = 20;
  static constexpr uint32_t UF_CHATBANNED = 256;
  static constexpr size_t HISTORY = 20;
  static constexpr size_t MAX_CHARS = 200;
  /// A second line in the main room within this time is refused.
  static constexpr int64_t FLOOD_MS = 3000;

  ChatService(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, FindSession find, Log log,
              uint64_t seed);

  /// `CHATMSG`, `HIDEMSG`, `CHATADDUSER`, `CHATCLOSE`, and the lobby's side of `CHANGEWAITHALL`
  /// (wrapping the hall's handler, which must be registered first).
  void AddCommands(Commands& commands);
  /// Hands the lines of a channel to the family that owns it.
  void SetChannel(const std::string& channel, Say say) { channels_[channel] = std::move(say); }
  /// Sends a line from the server or a scripted player to a channel's members.
  void Post(const std::string& channel, int64_t uid, const std::string& name, const std::string& message,
            const std::vector<int64_t>& to);

  /// The players in the lobby's main room now.
  std::vector<int64_t> InLobby() const { return LobbyPlayers(); }
  /// The regulars in the main room now.
  const std::set<int64_t>& RegularsPresent() const { return regulars_; }

 private:
  struct PrivateRoom {
    std::vector<int64_t> members;
  };

  CommandAnswer ChatMsg(GameSession& session, const Attributes& a);
  CommandAnswer HideMsg(GameSession& session, const Attributes& a);
  CommandAnswer AddUser(GameSession& session, const Attributes& a);
  CommandAnswer Close(GameSession& session, const Attributes& a);
  void Entered(const GameSession& session);
  void Left(int64_t uid);

  std::vector<int64_t> LobbyPlayers() const;
  std::vector<int64_t> Hearers(const std::string& channel, const GameSession& sender) const;
  bool MayTalkInMainRoom(const GameSession& session) const;
  std::string UserEntry(int64_t uid) const;
  std::string FullUserList() const;
  void SendToAll(const std::vector<int64_t>& to, const std::string& elements);
  void SendRooms(int64_t uid);
  std::string RoomsOf(int64_t uid) const;
  std::string MembersElement(int id) const;

  void Tick();
  void RegularSpeaks();
  void RegularComesOrGoes();
  void RegularAnswers(int room, int64_t regular);

  Store& store_;
  const rt::Clock& clock_;
  Scheduler& scheduler_;
  News news_;
  FindSession find_;
  Log log_;
  std::mt19937_64 random_;
  std::map<std::string, Say> channels_;
  std::set<int64_t> in_lobby_;
  std::set<int64_t> regulars_;
  std::deque<std::string> history_;
  std::map<int, PrivateRoom> rooms_;
  std::map<int64_t, int64_t> last_main_line_ms_;
  int next_room_ = 101;
  int64_t next_uuid_ = 1;
  bool ticking_ = false;
};

}  // namespace standin
