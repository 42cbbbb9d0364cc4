/*
 * Turns incoming bytes into requests, and requests into sealed answers, for players identified by
 * a connection id (CID). HTTP posts and socket bytes meet in ReceiveFrame, which picks the key,
 * parses the text and hands it on by its channel letter: C for commands, L for listens, H for
 * heartbeats. A login creates the session that the other requests look up, and a socket must name
 * that session with IDENTIFY before its other frames are taken. News waits in the session until a
 * listen is there to carry it. The last command answer and the last listen answer are kept, so a
 * repeated message number gets the same text and runs nothing twice.
 */
#include "standin/GameServer.h"

#include <pugixml.hpp>

#include <charconv>

#include "matchtags/Element.h"
#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/codec/XmlAttributes.h"
#include "standin/MatchTags.h"
#include "standin/PlayerTags.h"
#include "standin/WholeNumber.h"
#include "syscode/link/CommMessage.h"

namespace standin {

namespace {

// Drawn at random for each login and written in hex, so 8 bytes give an id of 16 characters.
constexpr size_t CID_BYTES = 8;
constexpr int HEARTBEAT_HOLDS_LISTEN = 1;
constexpr std::string_view CRLF = "\r\n";
/// The name that `result_command` gives a listen, whose answer then carries the result code.
constexpr std::string_view LISTEN_COMMAND = "LISTEN";

// A name that occurs twice keeps its last value, since each assignment overwrites the one before.
Attributes AttributesOf(const pugi::xml_node& node) {
  Attributes attributes;
  for (const auto& a : node.attributes()) attributes[a.name()] = a.value();
  return attributes;
}

}  // namespace

/// One request of the client, read out of its frame.
struct GameServer::Request {
  char channel = 0;
  // Empty in a login, which has no session yet.
  std::string cid;
  // The message number, by which repeats are recognised.
  int64_t mn = 0;
  std::string command;  ///< the body element's name, empty when there is none
  Attributes attributes;

  // Expects the header element first and the body as its next sibling, not its child. Elements
  // after the body are ignored.
  static std::optional<Request> Parse(std::string_view text) {
    pugi::xml_document doc;
    if (!syscode::CommMessage::Parse(text, doc)) return std::nullopt;
    const pugi::xml_node header = syscode::CommMessage::Root(doc).first_child();
    const std::string_view name = header.name();
    // The length is tested first, so that name[0] is read only from a name of exactly one
    // character.
    if (name.size() != 1 || std::string_view("CLH").find(name[0]) == std::string_view::npos) return std::nullopt;
    if (!header.attribute("MN")) return std::nullopt;
    Request request;
    request.channel = name[0];
    request.cid = header.attribute("CID").value();
    request.mn = syscode::CommMessage::NumberAttr(header, "MN", -1);
    if (const pugi::xml_node body = header.next_sibling(); body) {
      request.command = body.name();
      request.attributes = AttributesOf(body);
    }
    return request;
  }
};

// The hall's callbacks capture this server and use its sessions and log. Members are initialised
// in the order the class declares them, so hall_ must stay declared after those it uses.
GameServer::GameServer(const ServerKeys& keys, Store& store, const rt::Clock& clock, Scheduler& scheduler, Log log)
    : keys_(keys),
      store_(store),
      clock_(clock),
      scheduler_(scheduler),
      log_(std::move(log)),
      hall_(
          store, clock, scheduler, [this](int64_t uid, std::string elements) { PushNews(uid, std::move(elements)); },
          [this](const std::string& cid) {
            auto it = sessions_.find(cid);
            return it == sessions_.end() ? nullptr : it->second.get();
          },
          log_) {
  AddSessionCommands(commands_);
  AddExtDataCommands(commands_, store_);
  AddVillageCommands(commands_, store_, clock_);
  AddProfileCommands(commands_, store_, clock_);
  hall_.AddCommands(commands_);
  AddProgressCommands(commands_, store_, clock_, [this](int64_t uid, std::string e) { PushNews(uid, std::move(e)); });
}

const GameSession* GameServer::FindSession(std::string_view cid) const {
  auto it = sessions_.find(std::string(cid));
  return it == sessions_.end() ? nullptr : it->second.get();
}

// The order follows the connection ids, which are random, and not the user ids or the time of
// login.
std::vector<int64_t> GameServer::Players() const {
  std::vector<int64_t> players;
  for (const auto& [cid, session] : sessions_) players.push_back(session->uid);
  return players;
}

// Sessions are keyed by connection id, so finding one by player walks through them all.
const GameSession* GameServer::SessionOf(int64_t uid) const {
  for (const auto& [cid, session] : sessions_)
    if (session->uid == uid) return session.get();
  return nullptr;
}

GameSession* GameServer::EditSession(int64_t uid) {
  for (auto& [cid, session] : sessions_)
    if (session->uid == uid) return session.get();
  return nullptr;
}

// The CID in the query serves only to choose the key, and may be missing for a frame under the
// default key. CH must be a single character and must match the channel letter inside the
// deciphered text.
void GameServer::ReceiveHttp(const std::map<std::string, std::string>& query, rt::ByteView body,
                             const AnswerRoute& route) {
  auto channel = query.find("CH");
  auto cid = query.find("CID");
  auto frame = FrameCodec::Parse(body);
  if (!frame || channel == query.end() || channel->second.size() != 1) {
    log_("game/HTTP: a post that is no frame, or names no channel, is dropped");
    route.close();
    return;
  }
  ReceiveFrame(*frame, route, cid == query.end() ? "" : cid->second, channel->second[0]);
}

void GameServer::SocketOpened(AnswerRoute route) {
  // Copied first, because the route is moved into the table on the next line.
  const uint64_t id = route.id;
  sockets_[id] = Socket{std::move(route), FrameReader{}, ""};
}

// The bytes may end in the middle of a frame or hold several. The reader keeps what is incomplete,
// and the loop takes out each frame that is whole.
void GameServer::SocketData(uint64_t id, rt::ByteView bytes) {
  auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  it->second.reader.Append(bytes);
  while (true) {
    it = sockets_.find(id);  // a handler may have closed the connection
    if (it == sockets_.end()) return;
    Socket& socket = it->second;
    auto frame = socket.reader.Next();
    // Tested before the missing frame below, since a damaged reader without a frame would
    // otherwise look like one that waits for more bytes.
    if (socket.reader.Damaged()) {
      log_("game/TCP: a header word that describes no frame; closing the connection");
      socket.route.close();
      return;
    }
    if (!frame) return;
    // A refused IDENTIFY leaves the cid empty, so the next frame is tried as IDENTIFY again.
    if (socket.cid.empty()) {
      HandleIdentify(socket, *frame);
    } else {
      // A copy, because handling the frame may remove this socket from the table while its route
      // is still needed for the answer. The channel hint 0 means that there is no query value to
      // compare with.
      const AnswerRoute route = socket.route;
      ReceiveFrame(*frame, route, socket.cid, 0);
    }
  }
}

// Serves socket connections and waiting HTTP requests alike, as both have a route id. A held
// listen that loses its last route stays held under its number, but the heartbeat then reports
// none.
void GameServer::RouteClosed(uint64_t id) {
  if (auto it = sockets_.find(id); it != sockets_.end()) {
    if (auto session = sessions_.find(it->second.cid); session != sessions_.end()) session->second->sockets.erase(id);
    sockets_.erase(it);
  }
  for (auto& [cid, session] : sessions_) {
    if (!session->held) continue;
    std::erase_if(session->held->routes, [id](const AnswerRoute& r) { return r.id == id; });
  }
}

// Uses the default key both ways, as the connection belongs to no session until this succeeds. The
// CC must equal the one given at login.
void GameServer::HandleIdentify(Socket& socket, const Frame& frame) {
  auto text = FrameCodec::Open(frame.body, keys_.DefaultKey());
  pugi::xml_document doc;
  const bool parsed = text && doc.load_buffer(text->data(), text->size());
  const pugi::xml_node tag = doc.first_child();
  if (!parsed || std::string_view(tag.name()) != "IDENTIFY") {
    log_("game/TCP: a frame before IDENTIFY is dropped");
    return;
  }
  auto session = sessions_.find(tag.attribute("CID").value());
  const bool known = session != sessions_.end() && session->second->cc == tag.attribute("CC").value();
  const int result = known ? RESULT_OK : RESULT_NO_SESSION;
  if (known) {
    // From here on this connection's frames are opened with the session's key, and EndSession
    // knows to close it.
    socket.cid = session->first;
    session->second->sockets.insert(socket.route.id);
  }
  log_("game/TCP: IDENTIFY " + std::string(known ? "accepted" : "refused"));
  Send(socket.route, FrameCodec::Seal(matchtags::Element("IDENTIFY").Attr("R", result).Text(), keys_.DefaultKey(), 0),
       false);
}

void GameServer::ReceiveFrame(const Frame& frame, const AnswerRoute& route, std::string_view cid_hint,
                              char channel_hint) {
  auto hinted = sessions_.find(std::string(cid_hint));
  GameSession* keyed = hinted == sessions_.end() ? nullptr : hinted->second.get();
  // The session must be known before deciphering, because it holds the key. The CID inside the
  // text cannot be read yet, hence the hint.
  if ((frame.flags & FLAG_LOGIN_KEY) && !keyed) {
    log_("game: a frame under a per-login key without a session is dropped");
    return;
  }
  const FrameKey& key = (frame.flags & FLAG_LOGIN_KEY) ? keyed->key : keys_.DefaultKey();
  auto text = FrameCodec::Open(frame.body, key);
  auto request = text ? Request::Parse(*text) : std::nullopt;
  if (!request || (channel_hint && request->channel != channel_hint)) {
    log_("game: a request that does not decipher or parse is dropped");
    return;
  }
  if (request->channel == 'C' && request->command == "LOGIN" && request->cid.empty()) {
    HandleLogin(*request, route);
    return;
  }
  auto it = sessions_.find(request->cid);
  // The CID in the text must lead to the same session as the hint, if that found one. A frame
  // hinted for session A whose text names session B is refused like an unknown connection.
  if (it == sessions_.end() || (keyed && keyed != it->second.get())) {
    RefuseUnknown(*request, route);
    return;
  }
  GameSession& session = *it->second;
  switch (request->channel) {
    case 'C': HandleCommand(session, *request, route); break;
    case 'L': HandleListen(session, *request, route); break;
    default: HandleHeartbeat(&session, *request, route); break;
  }
}

// Sealed with the default key for want of a session. The channel, CID and number are echoed from
// the request.
void GameServer::RefuseUnknown(const Request& request, const AnswerRoute& route) {
  log_(std::string("game: ") + request.channel + " of an unknown connection; answered " +
       std::to_string(RESULT_NO_SESSION));
  const std::string text = HeaderTag(request.channel, request.cid, request.mn, RESULT_NO_SESSION);
  Deliver(route, request.channel, FrameCodec::Seal(text, keys_.DefaultKey(), 0));
}

void GameServer::Observe(int64_t uid, const std::string& command) {
  std::vector<std::string>& commands = commands_of_[uid];
  // Past the limit the name is no longer stored, but the observer still hears it.
  if (commands.size() < MAX_LOGGED_COMMANDS) commands.push_back(command);
  if (observer_) observer_(command);
}

const std::vector<std::string>& GameServer::CommandsOf(int64_t uid) const {
  // Static, so that the returned reference stays valid for a player with no commands.
  static const std::vector<std::string> none;
  const auto it = commands_of_.find(uid);
  return it == commands_of_.end() ? none : it->second;
}

void GameServer::HandleLogin(const Request& request, const AnswerRoute& route) {
  const Attributes& a = request.attributes;
  auto get = [&a](const char* name) {
    auto it = a.find(name);
    return it == a.end() ? std::string() : it->second;
  };
  // A missing or unreadable UID becomes 0. The attempt is still recorded under that number, since
  // Observe runs before the refusal.
  const int64_t uid = WholeNumber(get("UID")).value_or(0);
  const Player* player = store_.FindById(uid);
  // The signature covers the attribute texts as sent, joined by bars: UID 7, TIME 50 and GUID x
  // give "7|50|x".
  const bool signed_ok =
      player && keys_.Verify("sign", get("UID") + "|" + get("TIME") + "|" + get("GUID"), get("SIGN"));
  auto key = keys_.DecryptLoginKey(get("KV"), get("KD"));
  Observe(uid, "LOGIN");
  // A planned result of 0 or more replaces the real outcome once and is then set back to -1. With
  // no command named, it strikes whichever command comes first, login included.
  const bool forced = faults_.result >= 0 && (faults_.result_command.empty() || faults_.result_command == "LOGIN");
  if (!signed_ok || !key || forced) {
    const int result = forced ? faults_.result : RESULT_LOGIN_REFUSED;
    if (forced) faults_.result = -1;
    log_("game: LOGIN of user " + std::to_string(uid) + " refused (" +
         (forced       ? "fault plan"
          : !signed_ok ? "unknown user or bad signature"
                       : "bad key") +
         ")");
    Deliver(route, 'C', FrameCodec::Seal(HeaderTag('C', "", request.mn, result), keys_.DefaultKey(), 0));
    return;
  }
  // Done only after the checks, so a refused login leaves the running session alone. It keeps each
  // player to one session, on which the lookups by uid and PushNews rely.
  if (const GameSession* old = SessionOf(uid)) EndSession(old->cid);
  auto session = std::make_unique<GameSession>();
  session->cid = rt::Hex::Encode(rt::SecureRandom::Draw(CID_BYTES));
  session->uid = uid;
  session->name = player->name;
  session->cc = get("CC");
  session->screen = ReturnScreen(get("WH"));
  session->key = *key;
  // The login counts as the session's first command. A following command with the same number
  // would get this answer again, so it needs another one.
  session->command = {request.mn, HeaderTag('C', session->cid, request.mn, RESULT_OK)};
  log_("game: LOGIN of user " + std::to_string(uid) + " accepted");
  // The reference survives the move below, because only the owning pointer moves and the session
  // stays where it is.
  GameSession& s = *session;
  sessions_[s.cid] = std::move(session);
  // The session is already in the table, so news the hook pushes for this player is queued for the
  // first listen.
  if (on_login_) on_login_(s);
  Deliver(route, 'C', SealFor(&s, 'C', s.command.answer));
}

void GameServer::HandleCommand(GameSession& session, const Request& request, const AnswerRoute& route) {
  // Only the latest command is remembered, so a repeat is recognised only until another number is
  // handled.
  if (request.mn == session.command.last_mn) {
    log_("game: command " + std::to_string(request.mn) + " repeated; the same answer again");
    Deliver(route, 'C', SealFor(&session, 'C', session.command.answer));
    return;
  }
  Observe(session.uid, request.command);
  CommandAnswer answer;
  const Commands::Handler* handler = commands_.Find(request.command);
  // The planned fault goes first, so a struck command is answered without its handler running and
  // changes nothing.
  const bool forced =
      faults_.result >= 0 && (faults_.result_command.empty() || faults_.result_command == request.command);
  if (forced) {
    answer.result = faults_.result;
    faults_.result = -1;
  } else if (request.command.empty()) {
    answer.result = RESULT_BAD_REQUEST;
  } else if (!handler) {
    answer.result = RESULT_UNKNOWN_COMMAND;
  } else {
    answer = (*handler)(session, request.attributes);
  }
  log_("game: " + (request.command.empty() ? std::string("(no command)") : request.command) + " answered " +
       std::to_string(answer.result));
  // Stored before it is sent, so that a client whose answer got lost can ask again with the same
  // number.
  session.command = {request.mn, HeaderTag('C', session.cid, request.mn, answer.result) + answer.elements};
  Deliver(route, 'C', SealFor(&session, 'C', session.command.answer));
}

void GameServer::HandleListen(GameSession& session, const Request& request, const AnswerRoute& route) {
  // This listen has been answered already; its news has left the queue and lives on only in the
  // stored answer.
  if (request.mn == session.listen.last_mn) {
    Deliver(route, 'L', SealFor(&session, 'L', session.listen.answer));
    return;
  }
  // The same listen has come again while still waiting. Its new route joins the others, and each
  // gets the answer.
  if (session.held && session.held->mn == request.mn) {
    session.held->routes.push_back(route);
    return;
  }
  // Unlike for commands, the plan must name LISTEN: an empty name does not strike listens.
  if (faults_.result >= 0 && faults_.result_command == LISTEN_COMMAND) {
    log_("game: listen " + std::to_string(request.mn) + " answered " + std::to_string(faults_.result));
    session.listen = {request.mn, HeaderTag('L', session.cid, request.mn, faults_.result)};
    faults_.result = -1;
    Deliver(route, 'L', SealFor(&session, 'L', session.listen.answer));
    return;
  }
  // A new number replaces an older held listen together with its routes.
  session.held = GameSession::HeldListen{request.mn, {route}};
  // The first listen is answered at once even without queued news, because it brings the welcome
  // elements. The listen may thus be gone again when the hook below runs.
  if (!session.first_listen_answered || !session.news.empty()) AnswerHeldListen(session);
  if (on_listen_) on_listen_(session, request.attributes);
  PlanEnergyNews(session);
}

void GameServer::PlanEnergyNews(GameSession& session) {
  const Player* player = store_.Edit(session.uid);
  if (!player) return;
  const int64_t now = clock_.EpochMs();
  // Settles a copy, so that planning leaves the stored record as it is.
  PlayerRecord settled = player->record;
  settled.Settle(now);
  if (settled.energy >= PlayerRecord::ENERGY_MAX) return;
  const int64_t due = settled.energy_since_ms + PlayerRecord::ENERGY_UNIT_MS;
  // Several listens before the same due time share one timer.
  if (session.energy_news_ms == due) return;
  session.energy_news_ms = due;
  // With a unit of 60000 ms, energy_since_ms at 100000 and now at 130000, due is 160000 and the
  // delay 30000. The timer takes the cid and not the session, which may have ended by then.
  scheduler_.After(std::max<int64_t>(0, due - now), [this, cid = session.cid, due] { PushEnergyNews(cid, due); });
}

void GameServer::PushEnergyNews(const std::string& cid, int64_t due_ms) {
  const auto it = sessions_.find(cid);
  // A timer counts only while its due time is the one the session remembers; one overtaken by a
  // later plan does nothing.
  if (it == sessions_.end() || it->second->energy_news_ms != due_ms) return;
  GameSession& session = *it->second;
  // Cleared so that the next listen can plan the following unit.
  session.energy_news_ms = 0;
  // A match shows no energy, and its end brings the record; the next listen plans again.
  if (session.screen.starts_with(MatchTags::SCREEN_PREFIX)) return;
  Player* player = store_.Edit(session.uid);
  if (!player) return;
  const int64_t now = clock_.EpochMs();
  player->record.Settle(now);
  store_.Save();
  PushNews(session.uid, PlayerTags::Both(*player, now));
}

// Needs a held listen, which the callers check. The text is the header, then the welcome on the
// first listen, the queued news in order, and last what the decorator adds after seeing all of
// that news.
void GameServer::AnswerHeldListen(GameSession& session) {
  std::string text = HeaderTag('L', session.cid, session.held->mn, RESULT_OK);
  std::string news;
  if (!session.first_listen_answered) news += WelcomeElements(session, store_, clock_);
  for (const auto& item : session.news) news += item;
  if (decorate_) decorate_(session.uid, news);
  text += news;
  session.news.clear();
  session.first_listen_answered = true;
  session.listen = {session.held->mn, text};
  // The routes are taken out and the listen is cleared before anything is sent, so that news
  // pushed during delivery is queued and not put into this finished answer.
  const auto routes = std::move(session.held->routes);
  session.held.reset();
  for (const auto& route : routes) Deliver(route, 'L', SealFor(&session, 'L', text));
}

void GameServer::HandleHeartbeat(GameSession* session, const Request& request, const AnswerRoute& route) {
  // A listen whose routes have all closed counts as not held, so the client learns that nothing is
  // waiting for it.
  const bool holds = session->held && !session->held->routes.empty();
  const std::string status = rt::XmlAttributes{{"S", holds ? HEARTBEAT_HOLDS_LISTEN : 0}};
  Deliver(route, 'H', SealFor(session, 'H', HeaderTag('H', session->cid, request.mn, RESULT_OK, status)));
}

// News for a player who is not logged in is dropped. Without a held listen that has a route, it
// stays queued.
void GameServer::PushNews(int64_t uid, std::string elements) {
  for (auto& [cid, session] : sessions_) {
    if (session->uid != uid) continue;
    session->news.push_back(std::move(elements));
    if (session->held && !session->held->routes.empty()) AnswerHeldListen(*session);
    return;
  }
}

// The extra text follows R inside the header element. Body elements are appended after the line
// break, as siblings of the header, the same layout that requests have.
std::string GameServer::HeaderTag(char channel, std::string_view cid, int64_t mn, int result,
                                  std::string_view extra) const {
  std::string tag =
      std::string("<") + channel + " " + rt::XmlAttributes{{"CID", cid}, {"MN", mn}, {"R", result}}.Text();
  if (!extra.empty()) tag += " " + std::string(extra);
  return tag + " />" + std::string(CRLF);
}

rt::Bytes GameServer::SealFor(const GameSession* session, char channel, std::string_view text) const {
  // Declared outside the block because text is only a view and must still point to living
  // characters when sealed. The stored answer stays unfiltered, so a repeat passes through the
  // filter anew.
  std::string filtered;
  if (filter_) {
    filtered = text;
    filter_(channel, filtered);
    text = filtered;
  }
  // Heartbeats use the default key even with a session. The flag tells the receiver which key was
  // used.
  if (session && channel != 'H') return FrameCodec::Seal(text, session->key, FLAG_LOGIN_KEY);
  return FrameCodec::Seal(text, keys_.DefaultKey(), 0);
}

void GameServer::EndSession(const std::string& cid) {
  auto it = sessions_.find(cid);
  if (it == sessions_.end()) return;
  // The hall hears of it while the session still exists.
  hall_.SessionEnded(*it->second);
  // Copied because the erase destroys the session and its set. The cid argument may belong to that
  // session too, as it does in HandleLogin, so it must not be read after the erase.
  const auto sockets = it->second->sockets;
  sessions_.erase(it);
  for (uint64_t id : sockets)
    if (auto s = sockets_.find(id); s != sockets_.end()) s->second.route.close();
}

}  // namespace standin
