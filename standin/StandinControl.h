// What a scenario may do to the stand-in: give it an account with a level, gold and boosters,
// steer how its robots play, choose how its next match begins, set its fault plan field by
// field, send a server message to whoever is logged in, and read back the error reports and the
// commands that the clients have sent it. The driver calls it directly when the stand-in runs
// inside it, and through the running stand-in's control address (`Handle`, one JSON request and
// answer) when its client plays against a stand-in that other clients share.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace standin {

class StandinCore;

class StandinControl {
 public:
  /// Works on `core`, which must outlive it; `state` is the stand-in's state folder.
  StandinControl(StandinCore& core, std::filesystem::path state) : core_(core), state_(std::move(state)) {}

  /// Makes sure there is an account of that e-mail with that password (and, for a new one,
  /// that name, else the e-mail's first part); false with the reason.
  bool SetPlayer(const std::string& email, const std::string& password, const std::string& name, std::string* error);
  /// Gives the account of that e-mail the experience at the start of `level` (1 to the last
  /// level); false with the reason.
  bool SetLevel(const std::string& email, int level, std::string* error);
  /// Gives the account of that e-mail what a word says: `gold=N` its gold, `NAME=N` its stock of
  /// the booster of that name (`SELHALF=2`); false with the reason.
  bool SetGoods(const std::string& email, const std::string& word, std::string* error);
  /// How the robots of the stand-in's matches play from now on: "right", "wrong", "slow" or
  /// "random"; false with the reason.
  bool SetRobots(const std::string& play, std::string* error);
  /// Gives the account a running win series and no-loss series of `wins` matches, its latest
  /// places as many first places.
  bool SetSeries(const std::string& email, int wins, std::string* error);
  /// Gives every account its full energy, as a long run of matches needs; false with the reason.
  bool RefillEnergy(std::string* error);
  /// The next match that the waiting hall begins starts at the rules' start state `state`, in
  /// `round`, with the seed `seed` (0: the stand-in's own); false with the reason.
  bool SetNextMatch(int state, int round, uint64_t seed, std::string* error);
  /// The next friendly room with a code place gets `code` (four digits).
  bool SetNextRoomCode(const std::string& code, std::string* error);
  /// Sets one field of the fault plan from its text ("3000", "true", "LOGIN"), or empties the
  /// plan for the field "clear"; false with the reason, the plan unchanged.
  bool SetFault(const std::string& field, const std::string& value, std::string* error);
  /// Queues the elements for the next listen answer of the player `uid`, or with 0 of the first
  /// player logged in.
  bool Inject(const std::string& elements, std::string* error, int64_t uid = 0);
  /// One line for every report received from the `from`th on: its kind and message, shortened.
  /// A watcher that asks for the new ones alone reads each report once, however many came.
  std::vector<std::string> Reports(size_t from = 0) const;
  /// The password of the first player, as the stand-in wrote it at its first start.
  std::string Password() const;
  /// The names of the commands that the player `uid` has sent, `LOGIN` included, from the
  /// `from`th on (the stand-in keeps them while it runs).
  std::vector<std::string> CommandsOf(int64_t uid, size_t from) const;

  /// One request by its verb and fields, as the control address takes it: `{"verb": "player",
  /// "email": …, "password": …, "name": …}`, `level` (`email`, `level`), `goods` (`email`,
  /// `word`), `robots` (`play`), `series` (`email`, `wins`), `energy`, `match` (`state`, `round`,
  /// `seed`), `fault` (`field`, `value`), `inject` (`elements`, `uid`), `reports` (`from`), `password`, `sent`
  /// (`uid`, `from`). The answer is `{"ok": true, "value": …}` or `{"ok": false, "error": …}`.
  nlohmann::json Handle(const nlohmann::json& request);

 private:
  StandinCore& core_;
  std::filesystem::path state_;
};

}  // namespace standin
