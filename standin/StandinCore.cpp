#include "standin/StandinCore.h"

#include "matchtags/Element.h"
#include "questions/QuestionError.h"
#include "rules/Match.h"
#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/device/AtomicFile.h"
#include "standin/ClanQueries.h"
#include "standin/ClientParams.h"
#include "standin/MailQueries.h"
#include "standin/SeededFace.h"

namespace standin {

namespace {

// Hex doubles the length: 6 random bytes become a password of 12 digits.
constexpr size_t PASSWORD_BYTES = 6;
constexpr const char* CLAN_CHAT_CHANNEL = "-3";
constexpr const char* AD_APP_ID = "velmora-standin";
constexpr size_t AD_TOKEN_DIGITS = 32;

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, so the word is
// needed to reach the definition elsewhere.
extern const std::string_view BANK_QUESTIONS;

// The steps build on each other: the first player needs the store, the game server needs keys and
// store, and the clans need the matches and the chat. Each failure drops the half-built core and
// returns null, with the reason left in error.
std::unique_ptr<StandinCore> StandinCore::Open(const std::filesystem::path& dir, const rt::Clock& clock,
                                               Scheduler& scheduler, Log log, std::string* error, uint64_t seed) {
  std::unique_ptr<StandinCore> core(new StandinCore());
  core->dir_ = dir;
  core->clock_ = &clock;
  core->scheduler_ = &scheduler;
  core->log_ = std::move(log);
  core->keys_ = ServerKeys::LoadOrCreate(dir, error);
  if (!core->keys_) return nullptr;
  std::string notice;
  core->store_ = Store::Open(dir / STORE_FILE, error, &notice);
  if (!notice.empty() && core->log_) core->log_(notice);
  if (!core->store_ || !core->MakeFirstPlayer(error)) return nullptr;
  core->game_ = std::make_unique<GameServer>(*core->keys_, *core->store_, clock, scheduler, core->log_);
  if (!core->StartMatches(scheduler, seed, error)) return nullptr;
  core->StartClans(scheduler);
  return core;
}

bool StandinCore::StartMatches(Scheduler& scheduler, uint64_t seed, std::string* error) {
  try {
    bank_ = questions::QuestionBank::Parse(BANK_QUESTIONS, "data/questions/bank.json");
  } catch (const questions::QuestionError& e) {
    *error = e.what();
    return false;
  }
  // Folds eight random bytes into the seed, first byte highest. The loop draws again if they all
  // come out zero, since 0 is the value that means no seed was given. The same seed then goes to
  // the chat, the friendly rooms and the mini tournaments.
  while (seed == 0)
    for (uint8_t byte : rt::SecureRandom::Draw(sizeof seed)) seed = (seed << 8) | byte;
  // A reference to the object behind game_, not to the pointer. Lambdas that capture it refer to
  // the server itself and stay valid after this method returns.
  GameServer& game = *game_;
  matches_ = std::make_unique<StandinMatch>(
      *store_, *clock_, scheduler, *bank_,
      [&game](int64_t uid, std::string elements) { game.PushNews(uid, std::move(elements)); }, log_, seed);
  StandinMatch& matches = *matches_;
  matches.AddCommands(game.CommandTable());
  game.Hall().OnMatchStart([&matches](GameSession& session, const GameRoom& room) { matches.Begin(session, room); });
  game.OnListen([&matches](GameSession& session, const Attributes& listen) { matches.Listened(session, listen); });
  game.OnLogin([&matches](GameSession& session) { matches.LoggedIn(session); });
  chat_ = std::make_unique<ChatService>(
      *store_, *clock_, scheduler,
      [&game](int64_t uid, std::string elements) { game.PushNews(uid, std::move(elements)); },
      [&game](int64_t uid) { return game.SessionOf(uid); }, log_, seed);
  chat_->AddCommands(game.CommandTable());
  // These three dereference matches_ and chat_, so they can start only once both exist.
  StartTournaments(scheduler);
  StartFriendlyRooms(scheduler, seed);
  StartMiniTournaments(scheduler, seed);
  return true;
}

void StandinCore::StartMiniTournaments(Scheduler& scheduler, uint64_t seed) {
  GameServer& game = *game_;
  StandinMatch& matches = *matches_;
  mini_ = std::make_unique<MiniTournaments>(
      *store_, *clock_, scheduler,
      [&game](int64_t uid, std::string elements) { game.PushNews(uid, std::move(elements)); }, log_, seed);
  MiniTournaments& mini = *mini_;
  mini.SetMatches(
      [&game](int64_t uid) { return game.EditSession(uid); },
      [&matches](GameSession& session, const GameRoom& room) { matches.Begin(session, room); },
      [&matches](int64_t uid, MiniTournaments::Game& bracket) { return FollowMatch(matches, uid, bracket); });
  // The hall knows this room only through its id, its energy and these three callbacks: one for
  // the room's element, one for entering and one for leaving.
  game.Hall().SetMiniTournament(
      {MiniTournaments::ROOM_ID, MiniTournaments::ENERGY, [&mini] { return mini.RoomElement(); },
       [&mini](GameSession& s) { return mini.Enter(s); }, [&mini](const GameSession& s) { mini.Leave(s); }});
  // Runs while a player's game over is being written, with the place of each seat. MatchOver comes
  // before Tags, so that the tags can already show this result.
  matches.OnRoomOver(MiniTournaments::ROOM_ID, [&mini](int64_t uid, const std::array<int, 3>& placings) {
    const MiniTournaments::Over over = mini.MatchOver(uid, placings);
    return StandinMatch::RoomOver{{over.round, over.finished, over.prize_xp}, mini.Tags(uid)};
  });
  // When this returns true, closing the result stops there and the usual way back to the hall is
  // not taken.
  matches.OnBackFromResult([&mini](GameSession& s) { return mini.BackFromResult(s); });
}

// Returns false and leaves the bracket untouched when the player is in no match. Otherwise it
// copies the match's present state, so the caller has to ask again to see later moves.
bool StandinCore::FollowMatch(const StandinMatch& matches, int64_t uid, MiniTournaments::Game& bracket) {
  const rules::Match* match = matches.MatchOf(uid);
  const std::array<MatchEntrant, 3>* seats = matches.SeatsOf(uid);
  if (!match || !seats) return false;
  bracket.state = static_cast<int>(match->state());
  bracket.gameround = match->round();
  bracket.linplayer = bracket.curplayer = match->nextplayer();
  bracket.own_seat = matches.SeatOf(uid);
  // Seats count from 1 in the match but from 0 in the arrays: seat 3 is read with seat(3) and
  // stored at index 2.
  for (int n = 1; n <= 3; ++n) {
    MiniTournaments::Seat& seat = bracket.seats[size_t(n - 1)];
    const MatchEntrant& entrant = (*seats)[size_t(n - 1)];
    seat.id = entrant.id;
    seat.name = entrant.name;
    seat.points = match->seat(n).points;
    seat.basestate = match->seat(n).basestate;
  }
  return true;
}

void StandinCore::StartTournaments(Scheduler& scheduler) {
  GameServer& game = *game_;
  ChatService& chat = *chat_;
  tournaments_ = std::make_unique<Tournaments>(
      *store_, *clock_, scheduler,
      [&game](int64_t uid, std::string elements) { game.PushNews(uid, std::move(elements)); },
      [&chat](int64_t uid, const std::string& name, const std::string& text, const std::vector<int64_t>& to) {
        chat.Post(Tournaments::CHANNEL, uid, name, text, to);
      },
      log_);
  Tournaments& tournaments = *tournaments_;
  tournaments.AddCommands(game.CommandTable());
  // The hall asks both callbacks by session: whether this player has joined, and which element to
  // show for it.
  game.Hall().SetTournament([&tournaments](const GameSession& s) { return tournaments.Joined(s.uid); },
                            [&tournaments](const GameSession& s) { return tournaments.Element(s.uid); });
  StandinMatch& matches = *matches_;
  // EditSession gives the tournament a session it can change, as beginning a match sets the
  // session's screen.
  tournaments.SetMatches([&game](int64_t uid) { return game.EditSession(uid); },
                         [&matches](GameSession& session, const GameRoom& room) { matches.Begin(session, room); });
  matches.OnFinished([&tournaments](int64_t uid, int place) { tournaments.MatchFinished(uid, place); });
  chat.SetChannel(Tournaments::CHANNEL, [&tournaments](GameSession& session, const std::string& text) {
    return tournaments.Say(session, text);
  });
}

void StandinCore::StartFriendlyRooms(Scheduler& scheduler, uint64_t seed) {
  GameServer& game = *game_;
  ChatService& chat = *chat_;
  StandinMatch& matches = *matches_;
  friendly_ = std::make_unique<FriendlyRooms>(
      *store_, *clock_, scheduler,
      [&game](int64_t uid, std::string elements) { game.PushNews(uid, std::move(elements)); },
      [&game](int64_t uid) { return game.EditSession(uid); },
      [&chat](const std::string& channel, int64_t uid, const std::string& name, const std::string& text,
              const std::vector<int64_t>& to) { chat.Post(channel, uid, name, text, to); },
      [&chat] { return chat.InLobby(); }, [&game] { return game.Players(); }, log_, seed);
  FriendlyRooms& friendly = *friendly_;
  friendly.AddCommands(game.CommandTable());
  friendly.OnMatchStart(
      [&matches](const std::vector<GameSession*>& people, const GameRoom& room) { matches.Begin(people, room); });
  chat.SetChannel(FriendlyRooms::CHANNEL,
                  [&friendly](GameSession& session, const std::string& text) { return friendly.Say(session, text); });
  // The question subjects go out with the village's and the hall's states, for the friendly
  // window's subject buttons.
  std::string subjects;
  // Joins the subjects as id^name with a bar between them. Subjects 1 Histoire and 2 Sport would
  // give "1^Histoire|2^Sport", and the first gets no bar because the text is still empty.
  for (const questions::Subject& subject : bank_->Subjects())
    subjects += (subjects.empty() ? "" : "|") + std::to_string(subject.id) + "^" + subject.name;
  // Built once, as the bank does not change after it is parsed. The callback below captures it by
  // value, since this local is gone when news is sent.
  const std::string qcats = matchtags::Element("QCATS").Attr("CATEGORIES", subjects).Text() + "\r\n";
  game.DecorateNews([&friendly, qcats](int64_t uid, std::string& elements) {
    // This is a plain text search, so it depends on SCR being the first attribute of STATE and on
    // the exact quoting. A change in how the state element is written would silently stop the
    // subjects from going out.
    const bool hall = elements.find("<STATE SCR=\"VILLAGE\"") != std::string::npos ||
                      elements.find("<STATE SCR=\"WAIT\"") != std::string::npos;
    if (hall) elements += qcats;
    // Runs for all news that passes through here, not just the two screens above.
    friendly.Decorate(uid, elements);
  });
}

void StandinCore::StartClans(Scheduler& scheduler) {
  clans_ = std::make_unique<ClanStore>(*store_, *clock_, scheduler, dir_ / ClanStore::FILE_NAME, log_);
  GameServer& game = *game_;
  clans_->SetNews([&game](int64_t uid, std::string elements) { game.PushNews(uid, std::move(elements)); });
  AddClanCommands(game.CommandTable(), *clans_);
  // The chat's command carries the clan's lines too: they go to the clan's store.
  ClanStore& clans = *clans_;
  // The player is both asker and subject, so these are the facts of its own clan as it sees them.
  // The level decides the clan bonus when a match is over.
  matches_->OnClanLevel([&clans](int64_t uid) { return clans.Facts(uid, uid).level; });
  chat_->SetChannel(CLAN_CHAT_CHANNEL, [&clans](GameSession& session, const std::string& text) {
    return CommandAnswer{clans.Say(session.uid, text) ? RESULT_OK : RESULT_NOT_NOW, ""};
  });
}

// Does nothing when the default address is already in the store, so a later start keeps the
// existing player and its password.
bool StandinCore::MakeFirstPlayer(std::string* error) {
  if (store_->FindByEmail(DEFAULT_EMAIL)) return true;
  Player player;
  player.name = "Joueur";
  player.email = DEFAULT_EMAIL;
  const int64_t id = store_->AddPlayer(player);
  // The face is made from the id, which exists only once AddPlayer has returned it.
  store_->Edit(id)->record.customavatar = SeededFace::Of(id);
  // The password is made here, never built in; the person trying the game reads it from the file.
  const std::string password = rt::Hex::Encode(rt::SecureRandom::Draw(PASSWORD_BYTES));
  // The file is written only after the store has taken the password, so it never names one that
  // the store refused. A failure of either makes Open fail.
  if (!store_->SetPassword(id, password) ||
      !rt::AtomicFile::Write(dir_ / PASSWORD_FILE, rt::AsBytes(password + "\n"))) {
    *error = (dir_ / STORE_FILE).string() + ": cannot write the store or the first player's password";
    return false;
  }
  log_("store: made the player " + std::string(DEFAULT_EMAIL) + "; its password is in " +
       (dir_ / PASSWORD_FILE).string());
  return true;
}

// Sets up the web side, the clan and mail queries and last the params file, so that a failure to
// open the mails leaves no new file pointing at a half-ready server.
bool StandinCore::Serve(uint16_t https_port, uint16_t socket_port, std::string* error) {
  ClientParams params{https_port,
                      socket_port,
                      rt::Hex::Encode(keys_->DefaultKey()),
                      keys_->PublicKeyText(),
                      keys_->StorePublicKeyBase64(),
                      keys_->StorePrivateKeyBase64(),
                      AD_APP_ID,
                      keys_->Seal("ads", AD_APP_ID).substr(0, AD_TOKEN_DIGITS),
                      keys_->CertificateFile().string(),
                      DEFAULT_EMAIL};
  web_ = std::make_unique<WebQueries>(WebContext{*keys_, *store_, *clock_, log_, params, {}, {}});
  GameServer& game = *game_;
  // Must be set before AddMailQueries below, which takes its news callback from this same context.
  web_->Context().news = [&game](int64_t uid, std::string elements) { game.PushNews(uid, std::move(elements)); };
  AddClanQueries(*web_, *clans_);
  ClanStore& clans = *clans_;
  // Passes the asker along with the player asked about, unlike the clan level callback, where the
  // two are one.
  web_->Context().clan_of = [&clans](int64_t asker, int64_t uid) { return clans.Facts(asker, uid); };
  Scheduler& scheduler = *scheduler_;
  std::string notice;
  std::optional<MailStore> mails = MailStore::Open(dir_ / MAIL_FILE, error, &notice);
  if (!notice.empty() && log_) log_(notice);
  if (!mails) return false;
  AddMailQueries(*web_,
                 MailWiring{web_->Context().news,
                            [&scheduler](int64_t delay_ms, std::function<void()> fn) {
                              scheduler.After(delay_ms, std::move(fn));
                            }},
                 std::move(*mails));
  if (!params.Write(ParamsFile())) {
    *error = ParamsFile().string() + ": cannot write the client params file";
    return false;
  }
  return true;
}

}  // namespace standin
