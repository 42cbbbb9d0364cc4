// The plug: the hand-over from the link, the reading of requests, the listen dispatch, the one
// prepared answer with its reply timer, and the delivery back into the link.
#include "syscode/emulator/Ruza.h"

#include <pugixml.hpp>

#include "runtime/loop/Loop.h"
#include "syscode/comm/Comm.h"
#include "syscode/comm/EmulatorApi.h"
#include "syscode/config/Config.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/emulator/RuzaMatch.h"
#include "syscode/emulator/RuzaTag.h"
#include "syscode/link/CommMessage.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
constexpr const char* TRANSPORT = "RUZA";
/// The type of a listen answer from the reply timer: the link takes the header's name instead.
constexpr const char* TIMER_TYPE = "?";
constexpr const char* CONNID_PREFIX = "0001";
constexpr int CONNID_DIGITS = 8;

/// What the prepared answer took of the general tags, queued again if it is replaced unsent.
struct Carried {
  bool mydata = false;
  bool features = false;
  std::string messages;
};

// Exists from Init to Shutdown. It is also the owner handed to rt::Bind for the reply callback, so
// that callback is tied to this object and not to the static class.
struct Runtime : rt::Owner {
  explicit Runtime(rt::Loop& l) : loop(l) {}
  rt::Loop& loop;
  rt::Timer reply;
  Carried carried;
};

// The pointer is null before Init and after Shutdown, and several functions use that as their test
// for a running emulator.
std::unique_ptr<Runtime>& Run() {
  static std::unique_ptr<Runtime> run;
  return run;
}

void Debug(const std::string& line) { MyTrace::DebugOutput(line); }
}  // namespace

bool Ruza::Enabled() { return Config::EmulatorEnabled(); }

namespace {

/// The emulator as the server session reaches it.
class BuiltInEmulator : public EmulatorApi {
 public:
  // Evaluated at each call, so the object can be provided to the link even while the switch is
  // off. Both the setting and a finished Init are needed.
  bool On() const override { return Ruza::Enabled() && Run() != nullptr; }
  void Message(const std::string& text, const std::string& channel) override { Ruza::ProcessMessage(text, channel); }
};

}  // namespace

// Dereferences Run() without a test, so callers must run between Init and Shutdown. Life() may be
// called at any time and gives null outside that span.
rt::Loop& Ruza::TheLoop() { return Run()->loop; }
rt::Owner* Ruza::Life() { return Run().get(); }

void Ruza::Init(rt::Loop& loop) {
  // Makes a repeated Init start from the default values instead of keeping the state of the
  // earlier run.
  Shutdown();
  Run() = std::make_unique<Runtime>(loop);
  SetMap("WD", 20, {});
  match = std::make_unique<RuzaMatch>(loop);
  // Static because EmulatorApi is given its address, which must stay valid after Init returns.
  static BuiltInEmulator emulator;
  EmulatorApi::Provide(&emulator);
}

// The map fields and command_observer are not touched here; the next Init sets the map again. With
// Run() null, On() reports false, although the provided object stays registered.
void Ruza::Shutdown() {
  Run().reset();
  match.reset();
  screen.clear();
  connid.clear();
  connidnum = 1;
  lmsgnum = 0;
  isready = false;
  answer.clear();
  instantanswer = sendmydata = sendfeatures = true;
  tag_messages.clear();
  roomsel = 0;
  mydata.reset();
  players = {};
  // 255 has the eight lowest bits set. Mission `id` uses bit `id - 1`, so missions 1 to 8 start as
  // active and shown.
  activemissions = shownmissions = 255;
  completedmissions = levelflags = 0;
  ruza_chat = RuzaChat();
  minitour = RuzaMinitour();
  fastbots = pausebots = false;
}

void Ruza::SetMap(const std::string& id, int areanum, std::vector<std::string> neighbours) {
  map_id = id;
  map_areanum = areanum;
  map_neighbours = std::move(neighbours);
}

// The tag name of the first child picks the handler; `channel` only labels an error answer. Text
// that does not parse is logged and gets no answer, while parsed text of the wrong shape gets
// ERROR.
void Ruza::ProcessMessage(const std::string& text, const std::string& channel) {
  Debug("Ruza.ProcessMessage\n" + CommMessage::ForLog(text));
  pugi::xml_document doc;
  std::string error;
  if (!CommMessage::Parse(text, doc, &error)) {
    Debug("Ruza XML format error: " + error);
    return;
  }
  const pugi::xml_node root = CommMessage::Root(doc);
  const pugi::xml_node header = root.first_child();
  // Both a header and a body are required here, which lets the two handlers take
  // header.next_sibling() without testing it.
  if (!header || !header.next_sibling()) {
    Debug("Ruza: Error in message format!");
    return ErrorAnswer(channel);
  }
  const std::string name = header.name();
  if (name == "L") return ProcessListen(root);
  if (name == "C") return ProcessCommand(root);
  Debug("Ruza: Error: L or C tag is missing!");
  ErrorAnswer(channel);
}

void Ruza::ErrorAnswer(const std::string& channel) { SendAnswer(R"(<ERROR RESULT="1" />)", channel); }

void Ruza::ProcessListen(const pugi::xml_node& request) {
  const pugi::xml_node header = request.first_child();
  // Kept for AnswerHeader: the answer is prepared now or later, but must carry the number of the
  // latest listen request.
  lmsgnum = CommMessage::NumberAttr(header, "MN");
  // A missing READY attribute reads as an empty string and so counts as not ready.
  isready = std::string(header.next_sibling().attribute("READY").value()) == "1";
  if (screen == "VILLAGE" || screen == "WAIT" || screen == "LOBBY" || screen == "MTROOMS" || screen == LEFT_GAME_SCREEN)
    return SendWaitHallAnswer();
  if (screen == "MINITOUR") return SendMinitournamentAnswer();
  // During a match no hall answer is prepared. The listen stays open until the match flow prepares
  // something, and only a ready client moves the phase on from here.
  if (screen.starts_with("MAP")) {
    if (isready && match) match->HandleGamePhase();
    return;
  }
  Debug("Ruza: ProcessListen unhandled screen: " + screen);
}

// Goes out immediately and leaves the prepared listen answer and its timer alone. MN is copied as
// text from the request, so the client can pair the answer with its command.
void Ruza::AnswerCommand(const pugi::xml_node& request, int result, const std::string& data) {
  const std::string mn = request.first_child().attribute("MN").value();
  const std::string header = RuzaTag("C").Attr("CID", connid).Attr("MN", mn).Attr("R", result).Text();
  SendAnswer(header + data, "C");
}

std::string Ruza::AnswerHeader(int result) {
  return RuzaTag("L").Attr("CID", connid).Attr("MN", lmsgnum).Attr("R", result).Text();
}

bool Ruza::AnswerPending() { return Run() && Run()->reply.Active(); }

// Must come before anything is appended to `answer`, as it overwrites the text. Example: an unsent
// answer took MYDATA, so sendmydata is false and carried.mydata true; replacing it sets sendmydata
// again and the new answer includes the record.
void Ruza::BeginAnswer() {
  if (Run() && AnswerPending()) {
    // The answer that this one replaces never went out: what it carried goes with this one.
    Carried& carried = Run()->carried;
    sendmydata = sendmydata || carried.mydata;
    sendfeatures = sendfeatures || carried.features;
    // Older messages go in front, so the client reads them in the order they were queued.
    tag_messages = carried.messages + tag_messages;
  }
  // Whatever was carried is back in the flags and the queue now. Left in place, it would be queued
  // again at the next replacement.
  if (Run()) Run()->carried = Carried{};
  answer = AnswerHeader(0);
}

// Moves the pending flags and messages into the answer and notes them in Run()->carried, so that
// BeginAnswer can restore them if the answer is replaced before the timer fires.
void Ruza::AddGeneralTags() {
  Carried took;
  if (sendmydata) {
    answer += Tag_MYDATA();
    sendmydata = false;
    took.mydata = true;
  }
  if (sendfeatures) {
    answer += Tag_QCATS() + Tag_FEATURES() + Tag_GAMEPARAMS();
    sendfeatures = false;
    took.features = true;
  }
  answer += tag_messages;
  took.messages = std::move(tag_messages);
  // A moved-from string has no guaranteed content, so it is emptied explicitly.
  tag_messages.clear();
  if (!Run()) return;
  Carried& carried = Run()->carried;
  // Merged and not assigned, so a second call for the same answer keeps the record of what the
  // first one took.
  carried.mydata = carried.mydata || took.mydata;
  carried.features = carried.features || took.features;
  carried.messages += took.messages;
}

// The delay counts from the latest call: a timer that is already running is dropped and starts
// over with `ms`.
void Ruza::SendAnswerDelayed(int64_t ms) {
  if (!Run()) return;
  Run()->reply.Cancel();
  Run()->reply = TheLoop().After(ms, rt::Bind(Run().get(), [] { OnSendAnswer(); }));
}

void Ruza::OnSendAnswer() {
  // Emptied before the delivery, because from here on the content counts as sent. A handler that
  // calls BeginAnswer while the answer is being read must not queue it again.
  Run()->carried = Carried{};
  // Readiness holds for one answer; the client states it again with its next listen or with READY.
  isready = false;
  const std::string text = answer;  // a handler may prepare the next answer while this one is read
  SendAnswer(text, TIMER_TYPE);
  StartRobotActions();
}

// Takes a run of tags with the header first and hands over the parsed root. Text that does not
// parse is logged and nothing reaches the link.
void Ruza::SendAnswer(const std::string& text, const std::string& type) {
  pugi::xml_document doc;
  std::string error;
  if (!CommMessage::Parse(text, doc, &error)) {
    Debug("Ruza error in answer xml: " + error);
    Debug("Ruza answer: \"" + text + "\"");
    return;
  }
  Comm::XMLReceived(CommMessage::Root(doc), type, TRANSPORT);
}

void Ruza::SendWaitHallAnswer() {
  BeginAnswer();
  answer += RuzaTag("STATE").Attr("SCR", screen).Text();
  if (screen == "WAIT") {
    answer += Tag_GAMEROOMS() + Tag_WAITSTATE();  // the wrong-question tag writes nothing
  } else if (screen == "LOBBY") {
    // Has to run before the delay is chosen below, since a private chat line sets instantanswer.
    AddChatTags();
    answer += Tag_WAITSTATE();
  } else if (screen == "MTROOMS") {
    answer += minitour.RoomTags(TheLoop().NowMs(), [] { return TheLoop().GetRandom().NextDouble(); });
    const RuzaMinitour::Room* selected = minitour.FindRoom(static_cast<int>(roomsel));
    if (selected && !selected->open) roomsel = 0;  // a closed room cannot stay chosen
    answer += Tag_WAITSTATE();
  }
  AddGeneralTags();
  // instantanswer works once: after a login the first hall answer leaves after 50 ms, and later
  // ones after 2000 ms until something sets the flag again.
  SendAnswerDelayed(instantanswer ? INSTANT_DELAY_MS : WAITING_DELAY_MS);
  instantanswer = false;
}

void Ruza::MinitournamentStart() {
  // Reads a setting as a number and uses the fallback when it is absent or empty.
  const auto number = [](const char* name, int fallback) {
    const rt::Value& v = Config::semuparams[name];
    return v.IsAbsent() || Util::StringVal(v).empty() ? fallback : IntVal(v, fallback);
  };
  if (!minitour.FindRoom(minitour.current_room)) minitour.current_room = MINITOUR_TEST_ROOM;
  // Without a login there is no record yet, so the player enters with id 0 and an empty name.
  const RuzaMinitour::Player own{mydata ? IntVal<int64_t>(rt::Value(mydata->id)) : 0, mydata ? mydata->name : ""};
  minitour.Start(TheLoop().NowMs(), number("STARTSTATE", 1), number("MTSTARTROUND", 1), own,
                 [] { return TheLoop().GetRandom().NextDouble(); });
}

void Ruza::SendMinitournamentAnswer() {
  // Time moves on before the room is looked up and written, so the tags show the state of this
  // moment. Without a known room the answer holds just STATE and the general tags.
  minitour.Update(TheLoop().NowMs(), [] { return TheLoop().GetRandom().NextDouble(); });
  const RuzaMinitour::Room* room = minitour.FindRoom(minitour.current_room);
  BeginAnswer();
  answer += RuzaTag("STATE").Attr("SCR", screen).Text();
  if (room) answer += minitour.Tags(*room);
  AddGeneralTags();
  SendAnswerDelayed(instantanswer ? INSTANT_DELAY_MS : WAITING_DELAY_MS);
  instantanswer = false;
}

void Ruza::InitConfig() {
  const std::vector<std::string> sets = Sys::Split(Util::StringVal(Config::semumissions["MISSIONS"]), ',');
  // The setting is a list of active, shown and completed sets. "255,3,1" gives 255, 3 and 1; with
  // fewer than three parts all fields keep their values, and further parts are ignored.
  if (sets.size() < 3) return;
  int64_t* fields[] = {&activemissions, &shownmissions, &completedmissions};
  for (size_t i = 0; i < 3; ++i) *fields[i] = IntVal<int64_t>(rt::Value(sets[i]));
}

void Ruza::SendWaitHallAnswerNow() {
  // The answer not yet delivered is replaced; what it carried comes along (BeginAnswer).
  instantanswer = true;
  SendWaitHallAnswer();
}

void Ruza::NextConnId() {
  // Counts up before use: from the starting value 1, the first login gets 2, padded to eight
  // digits behind the prefix as 000100000002.
  ++connidnum;
  connid = CONNID_PREFIX + Util::PaddingLeft(std::to_string(connidnum), "0", CONNID_DIGITS);
}

// Uses the client's shared record in Sys, not the emulator's own `mydata`, so it does not depend
// on an emulated login.
RuzaChat::User Ruza::ChatUser() { return RuzaChat::User{std::to_string(Sys::mydata.id), Sys::mydata.name}; }

void Ruza::AddChatTags() {
  bool wrote_private = false;
  answer += ruza_chat.Tags(ChatUser(), wrote_private);
  if (wrote_private) instantanswer = true;
}

// `tags` is what RuzaChat::Apply returned. AddChatTags is not called here, so lines still unsent
// in the rooms wait for the next lobby answer.
void Ruza::SendChatAnswer(const std::string& tags) {
  BeginAnswer();
  answer += RuzaTag("STATE").Attr("SCR", screen).Text() + tags;
  Debug("Ruza chat answer: " + answer);
  AddGeneralTags();
  SendAnswerDelayed(instantanswer ? INSTANT_DELAY_MS : WAITING_DELAY_MS);
  instantanswer = false;
}

}  // namespace syscode
