// The emulator's command channel: login with its start modes, the rooms and screens of the
// waiting hall, boosters, tax, missions, settings, the look-up of users and the in-game chat.
#include <pugixml.hpp>

#include "syscode/config/Config.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/emulator/RuzaTag.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
void Debug(const std::string& line) { MyTrace::DebugOutput(line); }

// The fallback lets a caller tell a missing field from a real 0, as ProcessCmdSetData does with
// -1.
int64_t Number(const rt::Value& value, const rt::Value& fallback = 0) {
  return ToInt<int64_t>(Util::NumberVal(value, fallback));
}
std::string Text(const rt::Value& value) { return Util::StringVal(value); }
const rt::Value& Setting(const char* name) { return Config::semuparams[name]; }

// The booster ids of `HELP`, their record flag and their bit of `usedhelps`.
constexpr int USED_HALF = 1, USED_ANSWERS = 2, USED_AVERAGE = 4, USED_RANGE = 8;
}  // namespace

// Tries chat, login, match and hall commands in turn, then the remaining names. Each path sends
// one command answer, and an unknown name is logged but still answered with result 0. Changes to
// the player that only set sendmydata reach the client with the next prepared listen answer.
void Ruza::ProcessCommand(const pugi::xml_node& request) {
  const pugi::xml_node body = request.first_child().next_sibling();
  const std::string name = body.name();
  if (command_observer) command_observer(name);
  const rt::Value tag = Util::XMLTagToObject(body);
  if (RuzaChat::IsChatCommand(name)) {
    AnswerCommand(request);  // first: the client's callback sees the chat as it was
    const std::string tags = ruza_chat.Apply(name, tag, ChatUser());
    instantanswer = true;
    return SendChatAnswer(tags);
  }
  if (name == "LOGIN") return ProcessCmdLogin(request);
  if (ProcessMatchCommand(request, name, tag) || ProcessHallCommand(request, name, tag)) return;
  if (name == "HELP") return AnswerCommand(request, 0, ProcessCmdHelp(Text(tag["HELP"])));
  if (name == "MISSION") return AnswerCommand(request, 0, ProcessCmdMission(Number(tag["ID"]), Text(tag["CMD"])));
  if (name == "SETDATA") return AnswerCommand(request, 0, ProcessCmdSetData(tag));
  if (name == "GETEXTDATA") return AnswerCommand(request, 0, ProcessCmdExtData(tag));
  if (name == "COLLECTHELP") {
    const auto it = Config::helpindexes().find(Text(tag["HELP"]));
    if (mydata && it != Config::helpindexes().end()) {  // a name outside the table changes nothing
      // The table counts boosters from 1 and the array from 0, so index 1 raises freehelps[0].
      ++mydata->freehelps[static_cast<size_t>(it->second - 1)];
      sendmydata = true;
    }
  } else if (name == "COLLECTTAX") {
    if (mydata) mydata->golds += TAX_GOLD;
    sendmydata = true;
  } else if (name == "UPGRADEFORGE") {
    sendmydata = true;
  } else {
    Debug("Ruza: unknown command: " + name);
  }
  AnswerCommand(request);
}

// Returns true when the name was a match command and has been answered, so the caller must not
// answer again. A move from a client without a seat is answered but changes nothing.
bool Ruza::ProcessMatchCommand(const pugi::xml_node& request, const std::string& name, const rt::Value& tag) {
  const int seat = OwnSeat();
  const bool moving = match && seat;
  if (name == "STARTROBOT") {
    StartGame();
    if (match) match->HandleGamePhase();
  } else if (name == "READY") {
    isready = true;
    if (match) match->HandleGamePhase();
  } else if (name == "SELECT") {
    if (moving) match->Select(seat, static_cast<int>(Number(tag["AREA"])));
  } else if (name == "SELECTMH") {
    if (moving) match->SelectMapHelp(tag);
  } else if (name == "TIP") {
    if (moving) match->Tip(seat, static_cast<int>(Number(tag["TIP"])));
  } else if (name == "ANSWER") {
    if (moving) match->Answer(seat, static_cast<int>(Number(tag["ANSWER"])));
  } else if (name == "MESSAGE") {
    if (!seat) {
      AnswerCommand(request);  // no match has seated the client yet: the line goes nowhere
      return true;
    }
    tag_messages = RuzaTag("MESSAGE").Attr("FROM", seat).Attr("MSG", Text(tag["TEXT"])).Text();
    // The line is queued before this, so an answer that the match prepares next can carry it.
    AnswerCommand(request);
    if (match) match->AnswerAllPlayers();
    return true;
  } else {
    return false;
  }
  AnswerCommand(request);
  return true;
}

// Returns true once the command is answered. SendWaitHallAnswerNow merely starts a 50 ms timer, so
// the command answer at the end still arrives before the new screen.
bool Ruza::ProcessHallCommand(const pugi::xml_node& request, const std::string& name, const rt::Value& tag) {
  if (name == "ENTERROOM") {
    roomsel = Number(tag["ROOM"]);
    // In the lobby the chosen room also becomes the tournament's room. An unknown number is stored
    // as 0, and MinitournamentStart uses room 10 when it cannot find the stored one.
    if (screen == "LOBBY")
      minitour.current_room = minitour.FindRoom(static_cast<int>(roomsel)) ? static_cast<int>(roomsel) : 0;
    AddSmallUserListTag();
    SendWaitHallAnswerNow();
  } else if (name == "EXITROOM" || name == "CLOSEGAME") {
    roomsel = 0;
    if (name == "CLOSEGAME") {
      // Left in the middle of a match, the player sees the result of that moment on the screen
      // of a left match; after the result, the hall comes back.
      std::string left;
      if (screen.starts_with("MAP")) {
        left = QuitMatch();
      } else {
        LeaveMatch();
      }
      // Leaving a running match gives result tags and LEFTGAME. A second CLOSEGAME from that
      // screen no longer matches MAP, leaves `left` empty and leads to WAIT.
      screen = left.empty() ? "WAIT" : LEFT_GAME_SCREEN;
      // Queued before the hall answer is prepared below, so the result and the new screen arrive
      // together.
      tag_messages += left;
    }
    SendWaitHallAnswerNow();
  } else if (name == "CHANGEWAITHALL") {
    AnswerCommand(request);  // first: the client's callback sees the screen it leaves
    // This test and the next need the old screen, so both must stay ahead of the assignment to
    // `screen`.
    if (screen == "LOBBY") ruza_chat.EndVisit(ChatUser());
    if (screen.starts_with("MAP")) LeaveMatch();
    const std::string hall = Text(tag["WH"]);
    // The hall that the client calls GAME is the screen WAIT here; other names are taken over
    // unchanged.
    screen = hall == "GAME" ? "WAIT" : hall;
    roomsel = 0;
    SendWaitHallAnswerNow();
    return true;
  } else if (name == "SEMUSTARTMINITOUR") {
    AnswerCommand(request);  // first
    screen = "MINITOUR";
    MinitournamentStart();
    instantanswer = true;
    SendMinitournamentAnswer();
    return true;
  } else {
    return false;
  }
  AnswerCommand(request);
  return true;
}

void Ruza::ProcessCmdLogin(const pugi::xml_node& request) {
  // Must come before `mydata` is replaced. StopRobots recognises the client's seat by comparing
  // pointers, and with a new record it would treat the old one as a robot.
  LeaveMatch();
  // A new object on every login, so OwnSeat gives 0 until a match seats this record.
  mydata = std::make_shared<RuzaPlayer>(Text(Setting("IAM")));
  sendmydata = sendfeatures = instantanswer = true;
  // Done before the command answer, whose header already carries the new connection id.
  NextConnId();
  InitConfig();  // what a connect reads first
  const std::string mode = Text(Setting("TESTMODE"));
  // The default, which the test modes below can replace.
  screen = "VILLAGE";
  if (mode == "MINITOURNAMENT") {
    Debug("!!!! minitournament test  !!!!");
    minitour.current_room = MINITOUR_TEST_ROOM;
    screen = "MINITOUR";
    MinitournamentStart();
  } else if (mode == "MTGAME" || mode == "GAME" || Text(Setting("SKIPWAITHALL")) == "1") {
    if (mode == "MTGAME") {
      // The tournament has to exist before its round can be started and the match begun.
      MinitournamentStart();
      minitour.StartRound([] { return TheLoop().GetRandom().NextDouble(); });
    }
    StartGame();
  }
  AnswerCommand(request);
}

void Ruza::StartGame() {
  if (!match) {
    Debug("Ruza: no match flow is installed, the match cannot start");
    return;
  }
  match->StartGame();
}

// Passes over empty seats and the client's own. Both steps are needed: a command left pending
// would get a new timer after the next delivered answer, and a timer left running would still
// fire.
void Ruza::StopRobots() {
  for (size_t seat = 1; seat < players.size(); ++seat) {
    if (!players[seat] || players[seat] == mydata) continue;
    players[seat]->ClearCommand();
    players[seat]->robotcommandtimer.Cancel();
  }
}

// Like LeaveMatch, but ends the match through Quit and passes on its tags; the text is empty when
// no match flow is installed.
std::string Ruza::QuitMatch() {
  StopRobots();
  return match ? match->Quit() : "";
}

void Ruza::LeaveMatch() {
  StopRobots();
  if (match) match->Leave();
}

int Ruza::OwnSeat() {
  // Needed because empty seats are null too: without this test a null `mydata` would match the
  // first empty seat.
  if (!mydata) return 0;
  for (size_t seat = 1; seat < players.size(); ++seat) {
    if (players[seat] == mydata) return static_cast<int>(seat);
  }
  return 0;
}

// All checks come before the first change, so a refused purchase leaves gold and boosters as they
// were. A price equal to the gold in hand is accepted. Booster 1 is stored in freehelps[0].
bool Ruza::BuyHelps(int booster, int64_t amount, int64_t price, bool listening) {
  if (!mydata || booster < 1 || booster > RuzaPlayer::BOOSTERS || amount < 0 || price < 0) return false;
  if (mydata->golds < price) return false;
  mydata->golds -= price;
  mydata->freehelps[static_cast<size_t>(booster - 1)] += static_cast<int>(amount);
  sendmydata = true;
  if (listening) SendAnswerDelayed(WORKSHOP_DELAY_MS);
  return true;
}

std::string Ruza::ProcessCmdHelp(const std::string& help) {
  RuzaTag tag("HELP");
  // Boosters work only for a seated client. Otherwise the reply names NONE, and no gold is taken.
  if (!match || !mydata || !OwnSeat()) return tag.Attr("HELP", "NONE").Attr("RESULT", "0").Text();
  std::string result;
  if (help == "AVERAGE") {
    result = std::to_string(match->TipRightValue());
    mydata->help_used_average = true;
    // Each booster sets its own bit, so they add up: HALF and RANGE together give 1 + 8 = 9.
    mydata->usedhelps |= USED_AVERAGE;
  } else if (help == "RANGE") {
    const int64_t right = match->TipRightValue();
    // Five neighbouring values with the right one second: 40 gives 39,40,41,42,43.
    for (int64_t offset = -1; offset <= 3; ++offset) {
      result += (result.empty() ? "" : ",") + std::to_string(right + offset);
    }
    mydata->help_used_range = true;
    mydata->usedhelps |= USED_RANGE;
  } else if (help == "HALF") {
    result = match->HalfRemoved();
    mydata->help_used_half = true;
    mydata->usedhelps |= USED_HALF;
  } else if (help == "ANSWERS") {
    result = match->AnswerPercents();
    mydata->help_used_answers = true;
    mydata->usedhelps |= USED_ANSWERS;
  } else {
    // Returns ahead of the payment, so an unknown booster costs nothing.
    return tag.Attr("HELP", "NONE").Attr("RESULT", "0").Text();
  }
  mydata->golds -= HELP_PRICE;
  sendmydata = true;
  return tag.Attr("HELP", help).Attr("RESULT", result).Text();
}

std::string Ruza::ProcessCmdMission(int64_t id, const std::string& action) {
  Debug("Ruza.ProcessCmdMission(" + std::to_string(id) + "," + action + ")");
  // A number outside the mission table names no mission: nothing changes and nothing is told.
  if (id < 1 || id >= static_cast<int64_t>(Config::missionnames.size())) return "";
  // Mission 3 has bit 4. CLOSE then turns an active set of 255 into 251, while SHOWN adds the bit
  // to the shown set. Index 0 of the name table belongs to no mission.
  const int64_t bit = int64_t{1} << (id - 1);
  bool changed = false;
  if (action == "SHOWN") {
    shownmissions |= bit;
    changed = true;
  } else if (action == "CLOSE") {
    if (mydata) mydata->golds += MISSION_GOLD;
    activemissions &= ~bit;
    changed = true;
  }
  std::string data = RuzaTag("MISSION")
                         .Attr("ID", id)
                         .Attr("TXTID", Config::missionnames[static_cast<size_t>(id)])
                         .Attr("GOLDS", MISSION_GOLD)
                         .Text();
  // Another action still gets the MISSION tag, but no player record, as nothing changed.
  if (changed) data += Tag_MYDATA();
  return data;
}

// Each field changes only when the request brings a usable value, so a partial request leaves the
// rest alone. The whole record goes back inside the command answer itself instead of waiting for a
// listen answer.
std::string Ruza::ProcessCmdSetData(const rt::Value& tag) {
  if (!mydata) return "";
  RuzaPlayer& me = *mydata;
  if (Number(tag["SEX"]) > 0) me.sex = static_cast<int>(Number(tag["SEX"]));
  // 0 is a valid volume, so the fallback -1 marks a missing field. SEX and MYCATEGORY instead
  // treat 0 as not given.
  if (Number(tag["SNDVOL"], -1) >= 0) me.sndvol = static_cast<int>(Number(tag["SNDVOL"], -1));
  if (Number(tag["FLAGS"], -1) >= 0) me.flags = static_cast<int>(Number(tag["FLAGS"], -1));
  if (!Text(tag["COUNTRY"]).empty()) me.country = Text(tag["COUNTRY"]);
  if (tag.Has("SOLDIER")) me.soldier = static_cast<int>(Number(tag["SOLDIER"], 1));
  if (tag.Has("SMSR")) {
    // Two hexadecimal numbers: "1F,A" gives 31 and 10. A missing part is passed on as an empty
    // string.
    const std::vector<std::string> parts = Sys::Split(Text(tag["SMSR"]), ',');
    me.shieldmission = static_cast<int>(Util::HexToInt(parts.empty() ? "" : parts[0]));
    me.shieldmission_rt = static_cast<int>(Util::HexToInt(parts.size() > 1 ? parts[1] : ""));
  }
  if (!Text(tag["CUSTOMAVATAR"]).empty()) me.customavatar = Text(tag["CUSTOMAVATAR"]);
  if (Number(tag["USECUSTOMAVATAR"], -1) >= 0)
    me.usecustomavatar = static_cast<int>(Number(tag["USECUSTOMAVATAR"], -1));
  if (Number(tag["MYCATEGORY"]) > 0) me.mycategory = static_cast<int>(Number(tag["MYCATEGORY"]));
  return Tag_MYDATA();
}

std::string Ruza::ProcessCmdExtData(const rt::Value& tag) {
  const std::string own = std::to_string(Sys::mydata.id);
  std::string users;
  for (const std::string& id : Sys::Split(Text(tag["IDLIST"]), ',')) {
    // The settings are keyed by name, so the id is found by a scan of all records. An id without a
    // record adds no USER tag.
    for (const auto& [name, record] : Config::semuplayers) {
      if (Text(record["ID"]) != id) continue;
      const int64_t usecustom = Number(record["USECUSTOM"]);
      RuzaTag user("USER");
      user.Attr("ID", id).Attr("NAME", Text(record["NAME"])).Attr("USECUSTOM", usecustom);
      // USECUSTOM 2 or more sends CUSTOM, 0 or less sends IMGURL, and 1 sends neither. The
      // client's own id gets both in every case.
      if (usecustom > 1 || id == own) user.Attr("CUSTOM", Text(record["CUSTOM"]));
      if (usecustom <= 0 || id == own) user.Attr("IMGURL", Text(record["IMGURL"]));
      users += user.Text();
    }
  }
  return "<EXTDATA>" + users + "</EXTDATA>";
}

}  // namespace syscode
