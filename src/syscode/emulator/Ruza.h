// The server emulator: with its switch on in the client params file, the server link hands it
// every request text instead of sending it, and it answers in-process through the link's own
// receive entry, as the game server would: login to the village or to a test start mode, the
// village, waiting-hall and lobby screens, the progression and settings commands, the lobby
// chat, and the match through its flow. Command answers come at once; listen answers come
// from one reply timer, and a newer answer replaces one not yet delivered. Static, as the
// client has one server.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/value/Value.h"
#include "syscode/emulator/RuzaChat.h"
#include "syscode/emulator/RuzaMatchFlow.h"
#include "syscode/emulator/RuzaMatchState.h"
#include "syscode/emulator/RuzaMinitour.h"
#include "syscode/emulator/RuzaPlayer.h"

namespace pugi {
class xml_node;
}
namespace rt {
class Loop;
}

namespace syscode {

class Ruza {
 public:
  Ruza() = delete;

  // ---- Delays of the reply timer, in milliseconds ----
  static constexpr int64_t MATCH_DELAY_MS = 10;
  static constexpr int64_t INSTANT_DELAY_MS = 50;
  static constexpr int64_t WAITING_DELAY_MS = 2000;
  /// The booster workshop's fresh player record after an emulated purchase.
  static constexpr int64_t WORKSHOP_DELAY_MS = 100;
  static constexpr int64_t ROBOT_MIN_MS = 3000;
  static constexpr int64_t ROBOT_SPREAD_MS = 5000;
  static constexpr int64_t FASTBOT_MS = 50;
  static constexpr int64_t PAUSEBOT_MS = 100000000;
  /// Gold that a booster costs in an emulated match, and what a collected tax and a closed
  /// mission give.
  static constexpr int64_t HELP_PRICE = 1000;
  static constexpr int64_t TAX_GOLD = 4500;
  static constexpr int64_t MISSION_GOLD = 10000;
  /// The room of the mini tournament's test start: "2k".
  static constexpr int MINITOUR_TEST_ROOM = 10;
  /// The screen of a player who has left a running match, with its result shown.
  static constexpr const char* LEFT_GAME_SCREEN = "LEFTGAME";

  // ---- State ----
  static inline std::string screen;
  static inline std::string connid;
  static inline int connidnum = 1;
  static inline int64_t lmsgnum = 0;
  static inline bool isready = false;
  /// The prepared answer; one at a time.
  static inline std::string answer;
  static inline bool instantanswer = true;
  static inline bool sendmydata = true, sendfeatures = true;
  /// Tags queued for the next prepared answer.
  static inline std::string tag_messages;
  static inline int64_t roomsel = 0;
  /// The client's own record, made at each `LOGIN`; null before the first.
  static inline std::shared_ptr<RuzaPlayer> mydata;
  /// Seats 1 to 3 of the current match; index 0 holds nothing.
  static inline std::array<std::shared_ptr<RuzaPlayer>, 4> players;
  static inline int64_t activemissions = 255, shownmissions = 255, completedmissions = 0;
  static inline int64_t levelflags = 0;
  /// The map of the next match: its id, its number of areas and each area's neighbours.
  static inline std::string map_id;
  static inline int map_areanum = 0;
  static inline std::vector<std::string> map_neighbours;
  static inline RuzaChat ruza_chat;
  /// The mini tournament and its rooms.
  static inline RuzaMinitour minitour;
  /// Robots answer after 0.05 s, or wait for ever; nothing sets them but a test.
  static inline bool fastbots = false, pausebots = false;
  /// The match flow, which `Init` installs; null before it, or when a test takes it away.
  static inline std::unique_ptr<RuzaMatchFlow> match;
  /// Told the name of every command that the emulator takes, as a server's log would be; a
  /// test's witness of what the client sent. `Shutdown` leaves it in place.
  static inline std::function<void(const std::string&)> command_observer;

  /// The switch: the client params file's emulator element with `ENABLED` "1".
  static bool Enabled();

  // ---- Start-up ----
  /// Once at start-up, whether or not the emulator is on: the timers run on `loop`, which must
  /// outlive the emulator (until `Shutdown`); no player, the default map. With the switch on,
  /// the server link's hand-over goes here.
  static void Init(rt::Loop& loop);
  /// Forgets every state, as before `Init`.
  static void Shutdown();
  /// The built-in map: its id, its areas and neighbours; the match replaces it with its own.
  static void SetMap(const std::string& id, int areanum, std::vector<std::string> neighbours);

  // ---- The plug ----
  /// Every request text of the link's channel `channel` ("C", "L" or "H").
  static void ProcessMessage(const std::string& text, const std::string& channel);
  static void ProcessListen(const pugi::xml_node& request);
  static void ProcessCommand(const pugi::xml_node& request);
  /// Delivers a command answer at once: `C` with the connection id, the request's `MN` and `R`.
  static void AnswerCommand(const pugi::xml_node& request, int result = 0, const std::string& data = "");
  /// The listen header of the next prepared answer.
  static std::string AnswerHeader(int result = 0);
  /// Starts a new prepared answer with the listen header. Player data and queued tags that a
  /// replaced answer carried and that never went out are queued again.
  static void BeginAnswer();
  /// Appends the pending player-data, feature and queued tags to the prepared answer.
  static void AddGeneralTags();
  /// (Re)starts the single reply timer; the prepared answer goes out when it fires.
  static void SendAnswerDelayed(int64_t ms);
  /// Parses an answer text and hands it to the link, as the channel `type`.
  static void SendAnswer(const std::string& text, const std::string& type);
  static void SendWaitHallAnswer();
  static void SendWaitHallAnswerNow();
  /// True while a prepared answer waits for the reply timer.
  static bool AnswerPending();

  // ---- The mini tournament ----
  /// Starts a tournament from the settings `STARTSTATE` and `MTSTARTROUND`; without a room the
  /// tournament is that of the "2k" room.
  static void MinitournamentStart();
  /// Prepares the answer of the screen "MINITOUR": the tournament moves on first.
  static void SendMinitournamentAnswer();
  /// The settings read when a client connects: the mission sets of `SEMUMISSIONS`.
  static void InitConfig();

  // ---- Commands ----
  static void ProcessCmdLogin(const pugi::xml_node& request);
  static std::string ProcessCmdHelp(const std::string& help);
  /// A workshop purchase against the emulator's player: the amount of booster `booster` (1 to 12)
  /// for `price` gold, false with nothing changed when the gold is short or the booster unknown.
  /// A fresh player record follows, 0.1 s later while the link `listening`.
  static bool BuyHelps(int booster, int64_t amount, int64_t price, bool listening);
  static std::string ProcessCmdMission(int64_t id, const std::string& action);
  static std::string ProcessCmdSetData(const rt::Value& tag);
  static std::string ProcessCmdExtData(const rt::Value& tag);
  /// Starts an emulated match through the flow; the players are made first.
  static void StartGame();
  /// The client has left the match: the robots stop.
  static void LeaveMatch();
  /// The client leaves a match with its leave button: as `LeaveMatch`, and the game over tags of
  /// the standing of that moment when the match was still running (else empty).
  static std::string QuitMatch();
  static void StopRobots();

  // ---- Tags ----
  /// `GAMEPARAMS` followed by `MYDATA` of the client's record.
  static std::string Tag_MYDATA();
  static std::string Tag_GAMEPARAMS();
  static std::string Tag_QCATS();
  static std::string Tag_FEATURES();
  static std::string Tag_GAMEROOMS();
  static std::string Tag_WAITSTATE();
  static std::string Tag_PLAYERS(int seat);
  /// The match's `STATE`, with the seats' scores, picks and castles from `players`.
  static std::string Tag_STATE(const RuzaMatchState& match);
  /// Queues the small user list of the configured players.
  static void AddSmallUserListTag();
  /// The chat tags of a lobby answer.
  static void AddChatTags();
  static void SendChatAnswer(const std::string& tags);

  // ---- Robots ----
  /// Gives a seat its pending command, with the `CMD` tag's attributes between `CMD` and `TO`.
  static void SetPlayerCmd(int seat, const std::string& command, const rt::XmlAttributes& attributes = {});
  /// After each delivered answer: starts a robot timer for every robot with a pending command.
  static void StartRobotActions();
  static void RobotAction(int seat);
  /// The seat of the client in the current match; 0 outside one.
  static int OwnSeat();
  /// The rule set of the settings' `RULES`, its first field read as a number: 0 (the long rules)
  /// when absent or empty, 1 when it is no number.
  static int GameRule();

 private:
  /// The match's and the waiting hall's commands; false for any other name.
  static bool ProcessMatchCommand(const pugi::xml_node& request, const std::string& name, const rt::Value& tag);
  static bool ProcessHallCommand(const pugi::xml_node& request, const std::string& name, const rt::Value& tag);
  static void OnSendAnswer();
  static void NextConnId();
  static void ErrorAnswer(const std::string& channel);
  static RuzaChat::User ChatUser();
  static rt::Loop& TheLoop();
  /// The owner of the emulator's timers; null before `Init`.
  static rt::Owner* Life();
};

}  // namespace syscode
