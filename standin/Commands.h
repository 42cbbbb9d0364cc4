// The commands of the game server by name. Each family of commands registers its handlers in
// its own file; a handler sees the session and the command's attributes and gives the result
// code and the elements of the answer.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "runtime/loop/Clock.h"
#include "standin/GameSession.h"
#include "syscode/link/ResultCode.h"

namespace standin {

/// Result codes of the header tag `R`.
using Result = syscode::ResultCode;
using enum syscode::ResultCode;

using Attributes = std::map<std::string, std::string>;

struct CommandAnswer {
  int result = RESULT_OK;
  std::string elements;  ///< the answer's elements after the header tag, each ending in CR LF
};

class Commands {
 public:
  using Handler = std::function<CommandAnswer(GameSession&, const Attributes&)>;

  void Add(std::string name, Handler handler) { handlers_[std::move(name)] = std::move(handler); }
  const Handler* Find(const std::string& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Handler> handlers_;
};

class Store;

/// `READY`: the client has shown the last news.
void AddSessionCommands(Commands& commands);
/// The screen that a login which asks for `asked` returns to.
std::string ReturnScreen(const std::string& asked);
/// The elements of the first listen answer after a login: the screen and the player record.
/// Settles the record's energy at the clock's time.
std::string WelcomeElements(const GameSession& session, Store& store, const rt::Clock& clock);
/// The commands of the village's windows that change the player's record: `BUYENERGY`,
/// `BUYHELP`, `COLLECTHELP`, `UPGRADEFORGE`, `COLLECTTAX`, and `SETDATA` with the sound
/// volumes and the player's own flags. Each answers with the new record.
void AddVillageCommands(Commands& commands, Store& store, const rt::Clock& clock);
/// `SEENWINDOW` (a tutorial, a mission or the shop's first visit seen) and `GETREWARD`; `news`
/// delivers what the web side changes to the player's game while the command table lives.
void AddProgressCommands(Commands& commands, Store& store, const rt::Clock& clock,
                         std::function<void(int64_t uid, std::string elements)> news);
/// The profile's attributes of `SETDATA`: `SOLDIER`, a skin the player owns, and `COUNTRY`, a
/// country of the table. 0 when both are taken, else the refusal, and nothing changes.
struct ProfileState;
int SetProfileData(ProfileState& profile, const Attributes& attributes);
/// The soldier skin catalogue ("GETSTOREITEMS ") and the purchase of a skin (`BUYITEM`, which
/// answers with the new record, or 77 when the gold does not reach).
void AddProfileCommands(Commands& commands, Store& store, const rt::Clock& clock);
/// `GETEXTDATA`: names and pictures of other users.
void AddExtDataCommands(Commands& commands, const Store& store);

}  // namespace standin
