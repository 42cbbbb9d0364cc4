// The chat of the game server: its commands, its channels and the tavern's regulars, who keep
// the main room alive while a player is on the lobby screen.
#include "standin/ChatService.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "matchtags/Element.h"
#include "standin/ChatRegulars.h"
#include "standin/WholeNumber.h"

namespace standin {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr const char* MAIN_ROOM = "0";
/// The regulars talk every few seconds while somebody listens, and now and then one leaves or
/// comes back.
constexpr int64_t TICK_MS = 1000;
constexpr int SPEAK_ONE_IN = 9;
// With one tick a second, these odds give a line about every 9 seconds and a coming or going about
// every 45 seconds on average.
constexpr int COME_OR_GO_ONE_IN = 45;
constexpr int64_t ANSWER_DELAY_MS = 2500;
/// One regular stays away at the start, so that one can come in.
constexpr size_t AWAY_AT_START = 1;

constexpr std::array<const char*, 14> MAIN_ROOM_LINES = {
    "Bonjour la taverne !",
    "Quelqu’un pour une partie entre amis ?",
    "Je viens de prendre la Bretagne en trois questions, quelle bataille !",
    "Qui connaît l’année du sacre de Charlemagne ?",
    "Les questions de géographie sont coriaces aujourd’hui.",
    "Bien joué à tous pour le tournoi d’hier !",
    "Mon château a tenu jusqu’au dernier tour, de justesse.",
    "Vous préférez les règles longues ou normales ?",
    "Une pause, et je reviens conquérir l’Occitanie.",
    "Il me manque trois niveaux pour le donjon doré.",
    "Astuce : la fourchette sauve bien des estimations.",
    "Quelqu’un a vu passer le messager ce matin ?",
    "Ah, une question sur les fromages, enfin mon domaine !",
    "Bonne chance à ceux qui partent au combat !",
};
constexpr std::array<const char*, 6> PRIVATE_ANSWERS = {
    "Avec plaisir, on se fait une partie ?",
    "Ha ha, bien vu !",
    "Je suis d’accord avec toi.",
    "Pas tout de suite, je finis mon tour.",
    "Merci, à toi aussi !",
    "Tu as vu la dernière question ? Je n’en revenais pas.",
};
constexpr const char* PRIVATE_GREETING = "Salut ! Tu voulais me parler ?";

// A missing attribute reads as empty, so the commands treat both alike.
std::string Get(const Attributes& a, const char* name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

/// What a line may hold: no control characters, at most the server's length in characters.
std::string CleanLine(const std::string& text) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Line breaks and tabs are below 0x20 too, so a message always stays on one line.
    if (c < 0x20) continue;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so "é" is two bytes but
    // one character. The limit can only stop the loop at the first byte of a character, which
    // keeps the cut from splitting one.
    if ((c & 0xC0) != 0x80 && ++chars > ChatService::MAX_CHARS) break;
    out += text[i];
  }
  // Leading spaces go after the cut, so they count towards the limit. A line of spaces alone
  // becomes empty, and ChatMsg refuses it.
  const size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first);
}

/// The main room is channel "0" or none; every other channel keeps its own name.
std::string ChannelOf(const Attributes& a) {
  const std::string pch = Get(a, "PCH");
  return pch.empty() || pch == MAIN_ROOM ? MAIN_ROOM : pch;
}

}  // namespace

ChatService::ChatService(Store& store, const rt::Clock& clock, Scheduler& scheduler, News news, FindSession find,
                         Log log, uint64_t seed)
    : store_(store),
      clock_(clock),
      scheduler_(scheduler),
      news_(std::move(news)),
      find_(std::move(find)),
      log_(std::move(log)),
      random_(seed) {
  // With six regulars and one away, the first five are inserted and Solène is the one missing.
  for (size_t i = 0; i + AWAY_AT_START < CHAT_REGULARS.size(); ++i) regulars_.insert(CHAT_REGULARS[i].id);
}

void ChatService::AddCommands(Commands& commands) {
  commands.Add("CHATMSG", [this](GameSession& s, const Attributes& a) { return ChatMsg(s, a); });
  commands.Add("HIDEMSG", [this](GameSession& s, const Attributes& a) { return HideMsg(s, a); });
  commands.Add("CHATADDUSER", [this](GameSession& s, const Attributes& a) { return AddUser(s, a); });
  commands.Add("CHATCLOSE", [this](GameSession& s, const Attributes& a) { return Close(s, a); });
  // The hall command has to be registered before this call; otherwise there is nothing to wrap,
  // and the chat does not follow who enters the lobby.
  const Commands::Handler* hall = commands.Find("CHANGEWAITHALL");
  if (!hall) return;
  // The wrapper holds its own copy of the earlier handler, so it does not depend on the pointer
  // from Find after the name is registered again.
  commands.Add("CHANGEWAITHALL", [this, hall = *hall](GameSession& s, const Attributes& a) {
    const bool was_in = in_lobby_.contains(s.uid);
    CommandAnswer answer = hall(s, a);
    // A refused change leaves the lobby membership as it was.
    if (answer.result != RESULT_OK) return answer;
    // The earlier handler has run by now, so the session's screen is the new one. A player who was
    // already in the lobby goes through Entered again and gets the list and history afresh.
    if (s.screen == LOBBY)
      Entered(s);
    else if (was_in)
      Left(s.uid);
    return answer;
  });
}

// ---- Who hears what ----

std::vector<int64_t> ChatService::LobbyPlayers() const {
  std::vector<int64_t> players;
  // in_lobby_ can still name a player whose session has ended or shows another screen, so each
  // entry is checked against the live session.
  for (int64_t uid : in_lobby_) {
    const GameSession* session = find_(uid);
    if (session && session->screen == LOBBY) players.push_back(uid);
  }
  return players;
}

std::vector<int64_t> ChatService::Hearers(const std::string& channel, const GameSession& sender) const {
  if (channel == MAIN_ROOM) return LobbyPlayers();
  const auto id = WholeNumber(channel);
  const auto room = id ? rooms_.find(static_cast<int>(*id)) : rooms_.end();
  // An unknown room and a sender who is not a member both give an empty list, which ChatMsg
  // answers with RESULT_NOT_NOW. Otherwise the sender is among the hearers and gets the line back
  // like everybody else.
  if (room == rooms_.end()) return {};
  const auto& members = room->second.members;
  if (std::find(members.begin(), members.end(), sender.uid) == members.end()) return {};
  return members;
}

bool ChatService::MayTalkInMainRoom(const GameSession& session) const {
  const Player* player = store_.FindById(session.uid);
  if (!player) return false;
  return player->record.Level() >= MAIN_ROOM_LEVEL && (player->record.flags & UF_CHATBANNED) == 0;
}

void ChatService::SendToAll(const std::vector<int64_t>& to, const std::string& elements) {
  for (int64_t uid : to)
    if (!FindChatRegular(uid) && find_(uid)) news_(uid, elements);
}

// ---- Commands ----

CommandAnswer ChatService::ChatMsg(GameSession& session, const Attributes& a) {
  const std::string channel = ChannelOf(a);
  const std::string text = CleanLine(Get(a, "MSG"));
  if (text.empty()) return {RESULT_BAD_REQUEST, ""};
  // A channel with its own handler is served entirely by it: the level, ban and flood checks below
  // do not apply there.
  if (auto it = channels_.find(channel); it != channels_.end()) return it->second(session, text);
  if (channel == MAIN_ROOM) {
    if (!in_lobby_.contains(session.uid) || !MayTalkInMainRoom(session)) return {RESULT_NOT_NOW, ""};
    const int64_t now = clock_.NowMs();
    auto last = last_main_line_ms_.find(session.uid);
    if (last != last_main_line_ms_.end() && now - last->second < FLOOD_MS) return {RESULT_NOT_NOW, ""};
    // Only a line that passed the check sets the time, so refused attempts do not lengthen the
    // wait.
    last_main_line_ms_[session.uid] = now;
  }
  const std::vector<int64_t> to = Hearers(channel, session);
  if (to.empty()) return {RESULT_NOT_NOW, ""};
  Post(channel, session.uid, session.name, text, to);
  // The player's line is posted first, then each regular in the room schedules an answer of its
  // own.
  if (const auto id = WholeNumber(channel); id && rooms_.contains(static_cast<int>(*id))) {
    for (int64_t member : rooms_[static_cast<int>(*id)].members)
      if (FindChatRegular(member)) RegularAnswers(static_cast<int>(*id), member);
  }
  return {RESULT_OK, ""};
}

void ChatService::Post(const std::string& channel, int64_t uid, const std::string& name, const std::string& message,
                       const std::vector<int64_t>& to) {
  matchtags::Element line("CHATMSG");
  // TS is in whole seconds. Each line takes the next UUID, the number by which HIDEMSG later names
  // it.
  line.Attr("TS", clock_.EpochMs() / 1000).Attr("UID", uid).Attr("NAME", name).Attr("UUID", next_uuid_++);
  line.Attr("MSG", message);
  if (channel != MAIN_ROOM) line.Attr("PCH", channel);
  const std::string element = line.Text() + CRLF;
  if (channel == MAIN_ROOM) {
    // Only main room lines are kept, already complete with their line end, so that Entered can
    // append them as they are. The oldest go first.
    history_.push_back(element);
    while (history_.size() > HISTORY) history_.pop_front();
  }
  SendToAll(to, element);
}

CommandAnswer ChatService::HideMsg(GameSession& session, const Attributes& a) {
  const std::string channel = ChannelOf(a);
  const std::string uuid = Get(a, "UUID");
  // The number is checked for form only and not looked up; history_ keeps the line.
  if (!WholeNumber(uuid)) return {RESULT_BAD_REQUEST, ""};
  matchtags::Element hide("HIDEMSG");
  hide.Attr("UUID", uuid);
  if (channel != MAIN_ROOM) hide.Attr("PCH", channel);
  // Hiding is the player's own view: only the one who asked sees the line go.
  news_(session.uid, hide.Text() + CRLF);
  return {RESULT_OK, ""};
}

CommandAnswer ChatService::AddUser(GameSession& session, const Attributes& a) {
  const auto uid = WholeNumber(Get(a, "UID"));
  const auto chatid = WholeNumber(Get(a, "CHATID"));
  if (!uid || !chatid || *uid == session.uid) return {RESULT_BAD_REQUEST, ""};
  if (!FindChatRegular(*uid) && !store_.FindById(*uid)) return {RESULT_BAD_REQUEST, ""};
  int id = static_cast<int>(*chatid);
  // CHATID 0 opens a new room with the two users; any other id must be an existing room that the
  // caller belongs to.
  if (id == 0) {
    id = next_room_++;
    rooms_[id].members = {session.uid, *uid};
  } else {
    auto room = rooms_.find(id);
    if (room == rooms_.end()) return {RESULT_BAD_REQUEST, ""};
    auto& members = room->second.members;
    if (std::find(members.begin(), members.end(), session.uid) == members.end()) return {RESULT_NOT_NOW, ""};
    // Inviting somebody who is already in is no error: the member list stays free of duplicates
    // and the room lists are simply sent again.
    if (std::find(members.begin(), members.end(), *uid) == members.end()) members.push_back(*uid);
  }
  for (int64_t member : rooms_[id].members) SendRooms(member);
  if (const ChatRegular* regular = FindChatRegular(*uid)) {
    const std::string channel = std::to_string(id);
    // The room may be closed during the delay, so the greeting looks it up again by id. The
    // regular's pointer stays valid because it points into the constant table.
    scheduler_.After(ANSWER_DELAY_MS, [this, id, channel, regular] {
      if (rooms_.contains(id)) Post(channel, regular->id, regular->name, PRIVATE_GREETING, rooms_[id].members);
    });
  }
  return {RESULT_OK, ""};
}

CommandAnswer ChatService::Close(GameSession& session, const Attributes& a) {
  const auto id = WholeNumber(Get(a, "ID"));
  auto room = id ? rooms_.find(static_cast<int>(*id)) : rooms_.end();
  if (room == rooms_.end()) return {RESULT_BAD_REQUEST, ""};
  auto& members = room->second.members;
  const auto me = std::find(members.begin(), members.end(), session.uid);
  if (me == members.end()) return {RESULT_NOT_NOW, ""};
  members.erase(me);
  // Regulars alone do not keep a room: when the player leaves a room shared only with Bertille,
  // the room is erased.
  const bool players_left = std::any_of(members.begin(), members.end(), [](int64_t m) { return !FindChatRegular(m); });
  // The copy is needed because members refers into the room, which the next step may erase, while
  // the remaining members still have to be told.
  std::vector<int64_t> rest = members;
  if (!players_left) rooms_.erase(room);
  // Sent after the removal, so the new list no longer names the room.
  SendRooms(session.uid);
  for (int64_t member : rest) SendRooms(member);
  return {RESULT_OK, ""};
}

// ---- The lobby screen ----

std::string ChatService::UserEntry(int64_t uid) const {
  // An entry is id, name and level, as in "900001^Bertille^31". A user found in neither place
  // gives an empty entry, which FullUserList leaves out.
  if (const ChatRegular* regular = FindChatRegular(uid))
    return std::to_string(uid) + "^" + regular->name + "^" + std::to_string(regular->level);
  const Player* player = store_.FindById(uid);
  if (!player) return {};
  return std::to_string(uid) + "^" + player->name + "^" + std::to_string(player->record.Level());
}

std::string ChatService::FullUserList() const {
  std::string full;
  auto add = [&](int64_t uid) {
    const std::string entry = UserEntry(uid);
    if (entry.empty()) return;
    // The separator goes only between entries, so a skipped user leaves no gap.
    if (!full.empty()) full += "|";
    full += entry;
  };
  for (int64_t uid : regulars_) add(uid);
  for (int64_t uid : LobbyPlayers()) add(uid);
  return full;
}

std::string ChatService::RoomsOf(int64_t uid) const {
  std::string ids;
  for (const auto& [id, room] : rooms_) {
    if (std::find(room.members.begin(), room.members.end(), uid) == room.members.end()) continue;
    if (!ids.empty()) ids += ",";
    ids += std::to_string(id);
  }
  return ids;
}

std::string ChatService::MembersElement(int id) const {
  std::string uids;
  // at() throws for an unknown id; SendRooms passes only ids it has just read from rooms_.
  for (int64_t member : rooms_.at(id).members) uids += (uids.empty() ? "" : ",") + std::to_string(member);
  return matchtags::Element("PCHUSERS").Attr("PCH", id).Attr("UIDS", uids).Text() + CRLF;
}

void ChatService::SendRooms(int64_t uid) {
  if (FindChatRegular(uid) || !find_(uid)) return;
  // The id list goes out even when it is empty, which is how a player learns that the last room is
  // gone. The member lists follow in the same message.
  std::string elements = matchtags::Element("PCHATS").Attr("IDS", RoomsOf(uid)).Text() + CRLF;
  for (const auto& [id, room] : rooms_)
    if (std::find(room.members.begin(), room.members.end(), uid) != room.members.end()) elements += MembersElement(id);
  news_(uid, elements);
}

void ChatService::Entered(const GameSession& session) {
  // Inserted before the list is built, so the full list includes the player who enters. The result
  // tells a first entry from a repeated one, which is not announced again.
  const bool first = in_lobby_.insert(session.uid).second;
  std::string elements = matchtags::Element("MCUL").Attr("FULL", FullUserList()).Text() + CRLF;
  for (const std::string& line : history_) elements += line;
  news_(session.uid, elements);
  SendRooms(session.uid);
  if (first) {
    const std::string change = matchtags::Element("MCUL").Attr("CH", "+" + UserEntry(session.uid)).Text() + CRLF;
    std::vector<int64_t> others = LobbyPlayers();
    // The player already stands in the full list just received, so only the others get the "+"
    // entry.
    std::erase(others, session.uid);
    SendToAll(others, change);
  }
  // The flag keeps a single chain of ticks; a second one would make the regulars talk twice as
  // often.
  if (!ticking_) {
    ticking_ = true;
    scheduler_.After(TICK_MS, [this] { Tick(); });
  }
}

void ChatService::Left(int64_t uid) {
  // Erased first, so the one who leaves is not among the hearers. A "-" change carries only the
  // id, a "+" change the whole entry.
  in_lobby_.erase(uid);
  SendToAll(LobbyPlayers(), matchtags::Element("MCUL").Attr("CH", "-" + std::to_string(uid)).Text() + CRLF);
}

// ---- The regulars ----

void ChatService::Tick() {
  // With nobody listening the chain ends here, and the next Entered starts it again.
  if (LobbyPlayers().empty()) {
    ticking_ = false;
    return;
  }
  // Two separate draws, so one tick can bring both a line and a coming or going.
  if (random_() % SPEAK_ONE_IN == 0) RegularSpeaks();
  if (random_() % COME_OR_GO_ONE_IN == 0) RegularComesOrGoes();
  scheduler_.After(TICK_MS, [this] { Tick(); });
}

void ChatService::RegularSpeaks() {
  // Every regular may be away, and the remainder below needs a size above zero.
  if (regulars_.empty()) return;
  auto who = regulars_.begin();
  std::advance(who, static_cast<long>(random_() % regulars_.size()));
  const ChatRegular* regular = FindChatRegular(*who);
  Post(MAIN_ROOM, regular->id, regular->name, MAIN_ROOM_LINES[random_() % MAIN_ROOM_LINES.size()], LobbyPlayers());
}

void ChatService::RegularComesOrGoes() {
  // Drawn from all the regulars, present or not: erase reports whether this one was there, and so
  // decides between leaving and coming back.
  const ChatRegular& regular = CHAT_REGULARS[random_() % CHAT_REGULARS.size()];
  std::string change;
  if (regulars_.erase(regular.id)) {
    change = "-" + std::to_string(regular.id);
  } else {
    regulars_.insert(regular.id);
    change = "+" + UserEntry(regular.id);
  }
  SendToAll(LobbyPlayers(), matchtags::Element("MCUL").Attr("CH", change).Text() + CRLF);
}

void ChatService::RegularAnswers(int room, int64_t regular) {
  // The answer is chosen now but posted after the delay, to whoever is in the room by then; if the
  // room has closed meanwhile, it is dropped.
  const std::string answer = PRIVATE_ANSWERS[random_() % PRIVATE_ANSWERS.size()];
  scheduler_.After(ANSWER_DELAY_MS, [this, room, regular, answer] {
    auto it = rooms_.find(room);
    const ChatRegular* who = FindChatRegular(regular);
    if (it == rooms_.end() || !who) return;
    Post(std::to_string(room), who->id, who->name, answer, it->second.members);
  });
}

}  // namespace standin
