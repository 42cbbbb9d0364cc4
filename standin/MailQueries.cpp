// The mail queries under "client_messages.php": "list", "set", "send" and "prior", each for the
// player whose login token the query carries and for nobody else. Every player finds a seeded
// mailbox at its first query: mails of the game itself, threads with the robots, a riddle whose
// title holds "<", and enough older mails to page through. The robots answer a mail within its
// thread a few seconds later; one of them, Fulbert, has a full mailbox. A new mail tells its
// recipient at once with the server's notification "MESSAGESUPDATE".
#include "standin/MailQueries.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <memory>

#include "standin/MailEscape.h"
#include "standin/Robots.h"
#include "standin/WholeNumber.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_TOKEN = 9;
constexpr int ERROR_NOT_OFFERED = 4;
constexpr int ERROR_BAD_REQUEST = 5;
constexpr int ERROR_MAILBOX_FULL = 7;
/// A list without `lines` gets this many mails: more than any screen asks for, so that the
/// answer of a "set" never cuts a list short.
constexpr size_t DEFAULT_LINES = 501;
// The upper limit for a `lines` that the client names itself.
constexpr size_t MAX_LINES = 1000;
constexpr size_t MAX_TITLE = 120;
constexpr size_t MAX_MESSAGE = 4000;
constexpr int64_t ANSWER_DELAY_MS = 4000;
// Send refuses mail to this one whatever its inbox really holds.
constexpr int64_t FULL_MAILBOX_ROBOT = 900006;
/// The robots that write and answer; the last of the roster has the full mailbox.
constexpr size_t WRITING_ROBOTS = 5;
constexpr int OLDER_MAILS = 104;
constexpr int64_t MINUTE_MS = 60 * 1000;
constexpr const char* GAME_NAME = "Velmora";
constexpr const char* NEWS = "<NOTIFICATIONS DATA=\"MESSAGESUPDATE\" />";

// None both for a missing key and for a value that is not a whole number, so callers treat the two
// alike.
std::optional<int64_t> QueryNumber(const WebRequest& request, const char* key) {
  auto it = request.query.find(key);
  return it == request.query.end() ? std::nullopt : WholeNumber(it->second);
}

/// The box a "list" or "set" names; none when it names none or a wrong one.
std::optional<MailBox> BoxOf(const WebRequest& request) {
  // `postbox` goes before `partnerid`: with a wrong `postbox` the request names no box, even if a
  // partner is given too.
  auto postbox = request.query.find("postbox");
  if (postbox != request.query.end()) {
    if (postbox->second == "to") return MailBox{MailBox::Kind::INBOX, 0};
    if (postbox->second == "from") return MailBox{MailBox::Kind::OUTBOX, 0};
    return std::nullopt;
  }
  if (auto partner = QueryNumber(request, "partnerid")) return MailBox{MailBox::Kind::PARTNER, *partner};
  return std::nullopt;
}

std::string DisplayTime(int64_t epoch_ms) {
  const std::time_t seconds = static_cast<std::time_t>(epoch_ms / 1000);
  std::tm parts{};
  // The time is shown in UTC, so it does not depend on the machine's time zone.
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%d/%m/%Y %H:%M", &parts);
  return text;
}

/// UTF-8 text cut to at most `bytes`, never inside a character.
std::string Cut(std::string text, size_t bytes) {
  if (text.size() <= bytes) return text;
  // A byte of the form 10xxxxxx continues a character, so the cut moves back until it stands
  // before a first byte. "aé" has three bytes; cut to 2, it would split the "é", so it becomes
  // "a".
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// The record as `owner` sees it: the flag says whether this player has read the mail.
nlohmann::json Record(const Mail& mail, int64_t owner) {
  return {{"id", mail.id},
          {"fromid", mail.fromid},
          {"toid", mail.toid},
          {"fromname", mail.fromname},
          {"toname", mail.toname},
          {"title", mail.title},
          {"text", mail.text},
          {"time", mail.time},
          {"flag", MailStore::ReadBy(mail, owner) ? 1 : 0},
          {"priorid", mail.priorid}};
}

nlohmann::json Page(const std::vector<const Mail*>& mails, int64_t owner, size_t first, size_t lines) {
  nlohmann::json page = nlohmann::json::array();
  // A `first` beyond the end gives an empty array, which is how paging ends.
  for (size_t i = first; i < mails.size() && page.size() < lines; ++i) page.push_back(Record(*mails[i], owner));
  return page;
}

const char* const ROBOT_ANSWERS[] = {
    "Merci pour ton mot ! On se retrouve sur la carte ce soir ?",
    "Bien reçu. Je garde ma Bretagne, mais je te laisse la Provence… pour l’instant !",
    "Ha ! Tu as de la chance que je révise encore mes fleuves.",
    "Avec plaisir. Prépare tes questions de géographie, je suis en forme.",
    "Je lis ça entre deux batailles. Réponse complète au château !",
};

// Answers the mail queries and lets the robots reply. It has to be owned by a shared_ptr, because
// AnswerLater takes a weak pointer to it.
class MailService : public std::enable_shared_from_this<MailService> {
 public:
  MailService(WebContext& context, MailWiring wiring, MailStore mails)
      : c_(context), wiring_(std::move(wiring)), mails_(std::move(mails)) {}

  WebAnswer Answer(const WebRequest& request) {
    auto stoc = request.query.find("stoc");
    // The owner comes from the token alone; every command below works on this player's mails and
    // takes no other owner from the request.
    const auto owner = stoc == request.query.end() ? std::nullopt : c_.PlayerOfToken(stoc->second);
    if (!owner) {
      c_.log("web: client_messages.php with a missing or wrong login token");
      return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    }
    // Before the command is looked at, so that even a "send" as the first query finds the seeded
    // mailbox in place.
    Seed(*owner);
    auto cmd = request.query.find("cmd");
    const std::string command = cmd == request.query.end() ? "" : cmd->second;
    if (command == "list") return List(*owner, request);
    if (command == "set") return Set(*owner, request);
    if (command == "send") return Send(*owner, request);
    if (command == "prior") return Prior(*owner, request);
    return JsonAnswer(ERROR_NOT_OFFERED, "mail_error_refused");
  }

  MailStore& Mails() { return mails_; }

 private:
  WebAnswer List(int64_t owner, const WebRequest& request) {
    const auto box = BoxOf(request);
    if (!box) return JsonAnswer(ERROR_BAD_REQUEST, "mail_error_refused");
    // A negative start counts as 0; the cast to an unsigned type below would otherwise turn it
    // into a huge index.
    const int64_t first = std::max<int64_t>(0, QueryNumber(request, "first").value_or(0));
    const auto asked = QueryNumber(request, "lines");
    // 5000 lines become 1000 and -3 become 0, which gives an empty page; without `lines` the
    // default holds.
    const size_t lines = asked ? static_cast<size_t>(std::clamp<int64_t>(*asked, 0, MAX_LINES)) : DEFAULT_LINES;
    return JsonAnswer(0, "", Page(mails_.List(owner, *box), owner, static_cast<size_t>(first), lines).dump());
  }

  // Applies the flag to one mail and answers with the box as it then stands, from its first mail
  // on.
  WebAnswer Set(int64_t owner, const WebRequest& request) {
    const auto box = BoxOf(request);
    const auto id = QueryNumber(request, "msgid");
    const auto flag = QueryNumber(request, "flag");
    if (!box || !id || !flag || (*flag != 1 && *flag != 2)) return JsonAnswer(ERROR_BAD_REQUEST, "mail_error_refused");
    mails_.Set(owner, *box, *id, static_cast<int>(*flag));
    return JsonAnswer(0, "", Page(mails_.List(owner, *box), owner, 0, DEFAULT_LINES).dump());
  }

  WebAnswer Prior(int64_t owner, const WebRequest& request) {
    const auto priorid = QueryNumber(request, "priorid");
    if (!priorid) return JsonAnswer(ERROR_BAD_REQUEST, "mail_error_refused");
    nlohmann::json list = nlohmann::json::array();
    for (const Mail* mail : mails_.Thread(owner, *priorid)) list.push_back(Record(*mail, owner));
    return JsonAnswer(0, "", list.dump());
  }

  // Checks the recipient, the text and the room in the recipient's inbox, in this order, and
  // stores nothing unless all three pass. The sender is the token's owner, whatever the body says.
  WebAnswer Send(int64_t owner, const WebRequest& request) {
    // Parsing without exceptions: a broken body gives a discarded value, which is no object and so
    // is refused below.
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) return JsonAnswer(ERROR_BAD_REQUEST, "mail_error_refused");
    // Takes a field as a string or a number, so "to" may come as "12" or as 12. Other kinds count
    // as empty. The check for the key is needed because operator[] on a const object must not be
    // called with a missing one.
    auto text_of = [&body](const char* key) {
      const auto& value = body.contains(key) ? body[key] : nlohmann::json();
      return value.is_string() ? value.get<std::string>() : value.is_number() ? value.dump() : std::string();
    };
    const auto to = WholeNumber(text_of("to"));
    const std::string recipient = to ? NameOf(*to) : "";
    // An empty name means that neither a player nor a robot has this id. Mail to oneself is
    // refused too.
    if (!to || recipient.empty() || *to == owner) return JsonAnswer(ERROR_BAD_REQUEST, "mail_error_recipient");
    const std::string title = Cut(text_of("title"), MAX_TITLE);
    const std::string message = Cut(text_of("message"), MAX_MESSAGE);
    if (title.empty() || message.empty()) return JsonAnswer(ERROR_BAD_REQUEST, "mail_error_empty");
    if (*to == FULL_MAILBOX_ROBOT || mails_.InboxCount(*to) >= MailStore::INBOX_CAPACITY)
      return JsonAnswer(ERROR_MAILBOX_FULL, "warn_partner_full");
    const int64_t priorid = WholeNumber(text_of("priorid")).value_or(0);
    // Find gives null for an unknown mail; the new one then starts a thread of its own with
    // `priorid` 0.
    const Mail* prior = mails_.Find(priorid);
    Mail mail;
    mail.fromid = owner;
    mail.toid = *to;
    mail.fromname = NameOf(owner);
    mail.toname = recipient;
    mail.title = title;
    mail.text = message;
    mail.time = DisplayTime(c_.clock.EpochMs());
    // Only a mail the sender took part in can be the one answered.
    mail.priorid = prior && (prior->fromid == owner || prior->toid == owner) ? priorid : 0;
    // The id is kept for the robot's answer, which names this mail as its prior one.
    const int64_t id = mails_.Add(std::move(mail));
    Tell(*to);
    if (FindRobot(*to)) AnswerLater(*to, owner, id);
    return JsonAnswer(0, "", nlohmann::json::object().dump());
  }

  // Players are looked up before robots. Send relies on the empty result to recognise an unknown
  // id.
  std::string NameOf(int64_t uid) const {
    if (const Player* player = c_.store.FindById(uid)) return player->name;
    if (const RobotKind* robot = FindRobot(uid)) return robot->name;
    return "";
  }

  // Without a `news` function the mail is stored all the same, only not announced.
  void Tell(int64_t uid) const {
    if (wiring_.news) wiring_.news(uid, NEWS);
  }

  /// The robot answers the mail within its thread, in its own words.
  void AnswerLater(int64_t robot, int64_t player, int64_t mailid) {
    // Without a scheduler the robots do not answer.
    if (!wiring_.after) return;
    std::weak_ptr<MailService> weak = shared_from_this();
    wiring_.after(ANSWER_DELAY_MS, [weak, robot, player, mailid] {
      auto self = weak.lock();
      // The mail is looked up again by its id when the timer fires; if it or the service has gone
      // by then, no answer is written.
      const Mail* asked = self ? self->mails_.Find(mailid) : nullptr;
      if (!asked) return;
      Mail answer;
      answer.fromid = robot;
      answer.toid = player;
      answer.fromname = self->NameOf(robot);
      answer.toname = self->NameOf(player);
      // This mail goes in through AddRaw, so the bracket is written as an entity and the text is
      // escaped here. Reply, whose mails go through Add, uses a plain ">".
      answer.title = "&gt;" + asked->title;
      // The mail's id picks the text: with five answers, id 112 gives index 2, the third.
      answer.text = EscapeMailText(ROBOT_ANSWERS[static_cast<size_t>(mailid) % std::size(ROBOT_ANSWERS)]);
      answer.time = DisplayTime(self->c_.clock.EpochMs());
      answer.priorid = mailid;
      self->mails_.AddRaw(std::move(answer));
      self->Tell(player);
    });
  }

  // Builds a mail to `owner` without storing it, dated `minutes_ago` before now. A `fromid` of 0
  // stands for the game itself.
  Mail From(int64_t fromid, int64_t owner, std::string title, std::string text, int64_t minutes_ago) const {
    Mail mail;
    mail.fromid = fromid;
    mail.toid = owner;
    mail.fromname = fromid == 0 ? GAME_NAME : NameOf(fromid);
    mail.toname = NameOf(owner);
    mail.title = std::move(title);
    mail.text = std::move(text);
    mail.time = DisplayTime(c_.clock.EpochMs() - minutes_ago * MINUTE_MS);
    return mail;
  }

  // Turns `to` around: its recipient becomes the sender. `priorid` is passed separately, since the
  // id of a stored mail is what Add returned.
  Mail Reply(const Mail& to, std::string text, int64_t minutes_ago, int64_t priorid) const {
    Mail mail = From(to.toid, to.fromid, ">" + to.title, std::move(text), minutes_ago);
    mail.fromname = NameOf(to.toid);
    // From looks a recipient up among players and robots only, so the game's own name is put in
    // here.
    mail.toname = to.fromid == 0 ? GAME_NAME : NameOf(to.fromid);
    mail.priorid = priorid;
    return mail;
  }

  /// What every player finds at its first mail query, oldest first.
  void Seed(int64_t owner) {
    if (mails_.Seeded(owner)) return;
    // The seeded mails are written to the file once, together.
    mails_.Batch([this, owner] { SeedMails(owner); });
  }

  void SeedMails(int64_t owner) {
    // Marked within the same batch as the mails, so that both are written together and a later
    // query does not seed again.
    mails_.MarkSeeded(owner);
    // Counts down so that the oldest goes in first: number 104 is dated 2880 + 6240 = 9120 minutes
    // back, number 1 only 2940, or 49 hours.
    for (int n = OLDER_MAILS; n >= 1; --n) {
      // The remainder runs from 0 to 4, so the writing robots take turns and the one with the full
      // mailbox is left out.
      const int64_t robot = ROBOTS[static_cast<size_t>(n) % WRITING_ROBOTS].id;
      Mail old = From(robot, owner, "Chronique du royaume n° " + std::to_string(n),
                      "Des nouvelles des quatre coins de la carte.\nÀ bientôt sur le champ de bataille !",
                      2 * 24 * 60 + n * 60);
      // The older mails count as read, so they do not hide the few new ones.
      old.read = true;
      mails_.Add(std::move(old));
    }
    Mail welcome = From(0, owner, "Bienvenue à Velmora !",
                        "Le royaume t’attend.\nGagne des batailles, bâtis ton village et écris à tes amis.", 24 * 60);
    welcome.read = true;
    mails_.Add(welcome);
    mails_.Add(
        From(0, owner, "Ta récompense du jour", "Ton coffre t’attend au village.\nN’oublie pas de l’ouvrir !", 90));

    // A thread with Bertille: her challenge, the player's answer and her reply, still unread.
    Mail challenge = From(ROBOTS[0].id, owner, "Une revanche ?",
                          "Tu m’as prise de court hier.\nJe veux ma revanche sur la carte de France !", 240);
    challenge.read = true;
    // Each mail of the thread needs the id of the one before, so they are added in order.
    const int64_t first = mails_.Add(challenge);
    Mail answer = Reply(challenge, "Quand tu veux ! Je garde la Bretagne.", 200, first);
    const int64_t second = mails_.Add(answer);
    mails_.Add(Reply(answer, "Alors ce soir, après le dîner. Prépare-toi !", 30, second));

    mails_.Add(From(ROBOTS[1].id, owner, "Devinette : 3 < 5 ?", "Vrai ou faux ? Et combien font 2 > 1 ?", 20));
    mails_.Add(From(ROBOTS[2].id, owner, "Le tournoi de samedi",
                    "On cherche un troisième joueur.\nTu viens ?\nRéponds-moi vite !", 10));
  }

  // Held by reference, so the context has to outlive the service.
  WebContext& c_;
  // Either function may be empty; Tell and AnswerLater check before calling.
  MailWiring wiring_;
  MailStore mails_;
};

}  // namespace

void AddMailQueries(WebQueries& queries, MailWiring wiring, MailStore mails) {
  // The two handlers below share the service and so keep it, with its mails and pending answers,
  // alive as long as `queries` holds them.
  auto service = std::make_shared<MailService>(queries.Context(), std::move(wiring), std::move(mails));
  queries.Add("client_messages.php", [service](const WebRequest& request) { return service->Answer(request); });
  // Lets the web side see mail writes that failed, which the answers to the queries do not report.
  queries.WatchWrites([service] { return service->Mails().FailedWrites(); });
}

}  // namespace standin
