// The stand-in without its transport: its keys and store from the state folder, its game
// server and its web back end, and the client params file that names its endpoints. The
// program puts it behind real ports; a test or the driver puts it behind the local network.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "questions/QuestionBank.h"
#include "runtime/loop/Clock.h"
#include "standin/ChatService.h"
#include "standin/ClanStore.h"
#include "standin/FriendlyRooms.h"
#include "standin/GameServer.h"
#include "standin/MiniTournaments.h"
#include "standin/Scheduler.h"
#include "standin/ServerKeys.h"
#include "standin/StandinMatch.h"
#include "standin/Store.h"
#include "standin/Tournaments.h"
#include "standin/WebQueries.h"

namespace standin {

class StandinCore {
 public:
  using Log = std::function<void(const std::string&)>;

  static constexpr const char* PARAMS_FILE = "clientparams.xml";
  static constexpr const char* STORE_FILE = "store.json";
  static constexpr const char* MAIL_FILE = "mail.json";
  static constexpr const char* PASSWORD_FILE = "player-password.txt";
  /// Written by the running stand-in: its control address's port and the token it asks for.
  static constexpr const char* CONTROL_FILE = "control.json";
  static constexpr const char* DEFAULT_EMAIL = "joueur@velmora.local";

  /// Loads or makes the keys and the store of `dir`, with the first player at a first start.
  /// Keeps references to the clock and the scheduler. Nothing, with a reason naming the file,
  /// when the state cannot be read or written. The matches draw their chance from `seed`, so
  /// that a run on a virtual clock repeats them; 0 draws a seed of its own.
  static std::unique_ptr<StandinCore> Open(const std::filesystem::path& dir, const rt::Clock& clock,
                                           Scheduler& scheduler, Log log, std::string* error, uint64_t seed = 0);

  /// Starts the web side for these ports and writes the client params file that leads to them.
  bool Serve(uint16_t https_port, uint16_t socket_port, std::string* error);

  GameServer& Game() { return *game_; }
  /// The matches that the waiting hall's rooms lead to.
  StandinMatch& Matches() { return *matches_; }
  ChatService& Chat() { return *chat_; }
  FriendlyRooms& Friendly() { return *friendly_; }
  WebQueries& Web() { return *web_; }
  /// The clans, their members and their chat.
  ClanStore& Clans() { return *clans_; }
  /// The tournament, its entries and its chat.
  Tournaments& TournamentsOf() { return *tournaments_; }
  MiniTournaments& MiniTournamentsOf() { return *mini_; }
  const ServerKeys& Keys() const { return *keys_; }
  std::filesystem::path ParamsFile() const { return dir_ / PARAMS_FILE; }
  /// The value of the header "X-Standin-Control" that setting the fault plan asks for.
  std::string ControlToken() const { return keys_->Seal("control", "faults"); }
  void Write(const std::string& line) const { log_(line); }

 private:
  StandinCore() = default;
  bool MakeFirstPlayer(std::string* error);
  /// Seeds the clans and plugs their chat into the game server.
  void StartClans(Scheduler& scheduler);
  /// Reads the built-in question bank and plugs the matches into the game server.
  bool StartMatches(Scheduler& scheduler, uint64_t seed, std::string* error);
  /// Opens the tournament and plugs its commands, screen, chat and matches in.
  void StartTournaments(Scheduler& scheduler);
  /// Plugs the friendly rooms into the game server, its chat and its matches.
  void StartFriendlyRooms(Scheduler& scheduler, uint64_t seed);
  /// Opens the mini tournament's room in the hall and plugs its rounds into the matches.
  void StartMiniTournaments(Scheduler& scheduler, uint64_t seed);
  /// The bracket's record of the player's game, from its running match.
  static bool FollowMatch(const StandinMatch& matches, int64_t uid, MiniTournaments::Game& bracket);

  std::filesystem::path dir_;
  const rt::Clock* clock_ = nullptr;
  Scheduler* scheduler_ = nullptr;
  Log log_;
  std::optional<ServerKeys> keys_;
  std::optional<Store> store_;
  std::unique_ptr<GameServer> game_;
  std::optional<questions::QuestionBank> bank_;
  std::unique_ptr<StandinMatch> matches_;
  std::unique_ptr<ChatService> chat_;
  std::unique_ptr<FriendlyRooms> friendly_;
  std::unique_ptr<ClanStore> clans_;
  std::unique_ptr<Tournaments> tournaments_;
  std::unique_ptr<MiniTournaments> mini_;
  std::unique_ptr<WebQueries> web_;
};

}  // namespace standin
