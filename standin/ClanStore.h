// The stand-in's clans: every clan with its members, applicants, invitations, history and chat,
// the scripted players who people them, and the commands of the web query family
// "client_clans.php" with the clan chat of the game server. Each request is checked against the
// player whom the login token names and that player's rank in the clan. The clans are seeded at
// the first start and kept in a file of the state folder beside the accounts, so that the next
// start finds them as they were; they close their week every Monday at 00:00 UTC.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/loop/Clock.h"
#include "standin/ClanFacts.h"
#include "standin/Scheduler.h"
#include "standin/Store.h"

namespace standin {

class ClanStore {
 public:
  /// Sends elements to a player who is logged in (nothing for one who is not).
  using News = std::function<void(int64_t uid, std::string elements)>;

  struct Answer {
    int error = 0;
    std::string errormsg;
    std::string data;  ///< a JSON text, or empty for none
  };

  /// Result codes of the family that the client tells apart (others carry their message).
  static constexpr int ERROR_NAME_RULES = 11;
  static constexpr int ERROR_ALREADY_MEMBER = 13;
  static constexpr int ERROR_NAME_TAKEN = 14;
  static constexpr int ERROR_REFUSED = 20;
  static constexpr int ERROR_UNKNOWN = 21;
  /// The level a founder needs.
  static constexpr int FOUNDING_LEVEL = 10;
  static constexpr int MIN_NAME = 4, MAX_NAME = 24, MAX_INTRO = 750, MAX_CHAT = 200;
  /// The highest clan level, from which it has no next one.
  static constexpr int TOP_LEVEL = 50;
  /// The first id of the scripted players who people the clans.
  static constexpr int64_t FOLK_FIRST_ID = 900101;

  /// The file of the state folder that keeps the clans.
  static constexpr const char* FILE_NAME = "clans.json";

  /// Keeps references to all three; the scheduler runs the scripted players' answers. With a
  /// file, the clans are read from it (seeded when there is none) and every change is written
  /// back; a damaged file is set aside with the suffix ".damaged" (".damaged.2" and on when
  /// that is taken), the clans are seeded anew and `log` is told.
  ClanStore(const Store& store, const rt::Clock& clock, Scheduler& scheduler, std::filesystem::path file = {},
            const std::function<void(const std::string&)>& log = {});
  ~ClanStore();
  ClanStore(const ClanStore&) = delete;
  ClanStore& operator=(const ClanStore&) = delete;

  void SetNews(News news);
  /// One request of "client_clans.php" (its JSON body) for the player.
  Answer Query(int64_t uid, std::string_view body);
  /// The clan chat's lines that `STARTCLANCHAT` sends the player, oldest first; empty without a clan.
  std::string ChatLines(int64_t uid);
  /// Sends the player the clan chat's lines as news, as the server does after `STARTCLANCHAT`.
  void SendChatLines(int64_t uid);
  /// A line the player says on the clan channel: sent to every member who is logged in.
  /// False when the player has no clan or the line is empty.
  bool Say(int64_t uid, std::string_view msg);

  /// The clan of `uid` as `asker` sees it: the asker's clan's applications show as `signup_uts`.
  ClanFacts Facts(int64_t asker, int64_t uid);

  /// The name of a scripted clan member, or null.
  static const char* FolkName(int64_t id);
  /// Clan levels: the points at which a level begins, and the level of a number of points.
  static int64_t LevelStart(int level);
  static int LevelOf(int64_t xp);

  /// How many writes of the clans' file have failed since the store was opened.
  uint64_t FailedWrites() const;

 private:
  Answer Respond(int64_t uid, std::string_view body);

  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace standin
