// The question library's web family, "client_myquestions.php": "list" answers the subjects'
// statistics and the player's own questions, "savequestion" checks a question and stores it, or
// changes one of the player's that still waits. Each player starts with a few questions of
// earlier weeks, in every state the library shows; the subjects' counts are those of the other
// players plus the player's own, so that a stored question counts at once. Kept for the run.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "collation/FrenchCollation.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

// These codes go out through JsonAnswer beside a French message for the player; 0 is the code of
// success in both queries.
constexpr int ERROR_REFUSED = 1;
constexpr int ERROR_NO_SUBJECT = 2;
constexpr int ERROR_LOCKED = 4;
constexpr int ERROR_BAD_TOKEN = 9;
constexpr int THEMES = 10;
constexpr int MULTIPLE_CHOICE = 1;
constexpr int TIP = 2;
constexpr int STATE_WAITING = 11;
// The limits on questions, answers and sources are compared with collation::CharacterCount, while
// MAX_TIP_DIGITS is compared with a byte size, which comes to the same thing for digits.
constexpr size_t MIN_QUESTION = 10;
constexpr size_t MAX_QUESTION = 120;
constexpr size_t MAX_ANSWER = 60;
constexpr size_t MAX_SOURCE = 250;
constexpr size_t MAX_TIP_DIGITS = 12;
constexpr int64_t FIRST_QUESTION_ID = 5001;
constexpr int64_t DAY_SECONDS = 24 * 3600;
constexpr int64_t MS_PER_SECOND = 1000;

// A Question built without further values is a waiting multiple-choice one with no ratings. Save
// relies on these defaults, since it never sets the state or the ratings itself.
struct Question {
  int64_t id = 0;
  int qstate = STATE_WAITING;
  int qtype = MULTIPLE_CHOICE;
  int themeid = 1;
  // Either a1 to a4 or anstip is filled, depending on qtype. Seed names these members in
  // designated initializers, which must follow the order of declaration, so moving a member here
  // can break the build there.
  std::string question, a1, a2, a3, a4, anstip, source;
  int64_t sendtime = 0;
  int ratingcount = 0;
  // Text and not a number, with a decimal comma as in "4,3"; empty while nobody has rated the
  // question.
  std::string avgrating;
};

/// The competition state of each subject, and what the other players have in it: waiting,
/// qualifying and in the final now; closed lately and in all after qualifying, the final, the game.
struct Subject {
  int state;
  // The positions are those of COUNTERS, and CounterOf returns indexes into the same order; all
  // three must change together.
  std::array<int, 9> others;
};
// Indexed by the subject's number less one, so subject 4 is the row {1, {23, ...}}.
constexpr std::array<Subject, THEMES> SUBJECTS = {{
    {0, {12, 0, 0, 9, 3, 2, 140, 52, 31}},
    {2, {0, 18, 0, 11, 4, 1, 96, 40, 22}},
    {0, {7, 0, 0, 14, 6, 3, 188, 75, 49}},
    {1, {23, 0, 0, 10, 5, 2, 171, 68, 40}},
    {0, {5, 0, 0, 6, 2, 1, 83, 30, 17}},
    {4, {0, 0, 8, 7, 2, 2, 64, 21, 12}},
    {0, {9, 0, 0, 8, 3, 1, 77, 29, 15}},
    {3, {0, 15, 0, 12, 5, 3, 132, 55, 33}},
    {0, {11, 0, 0, 9, 4, 2, 118, 46, 28}},
    {0, {6, 0, 0, 5, 2, 1, 58, 20, 11}},
}};
// CounterOf never returns 3, 4 or 5, so "LASTQ", "LASTF" and "LASTG" are sent exactly as SUBJECTS
// holds them.
constexpr std::array<const char*, 9> COUNTERS = {"CURW",  "CURQ", "CURF", "LASTQ", "LASTF",
                                                 "LASTG", "ALLQ", "ALLF", "ALLG"};

/// Where a question of that state counts among a subject's counters; -1 for nowhere.
int CounterOf(int qstate) {
  // Of the seeded questions, state 11 gives 0 ("CURW"), 31 gives 1 ("CURQ"), 41 gives 2 ("CURF"),
  // 35 gives 6 ("ALLQ") and 61 gives 8 ("ALLG").
  if (qstate == STATE_WAITING) return 0;
  if (qstate == 21 || qstate == 31) return 1;
  if (qstate == 41) return 2;
  if (qstate >= 32 && qstate <= 39) return 6;
  if (qstate >= 42 && qstate <= 49) return 7;
  if (qstate == 61 || qstate == 62) return 8;
  return -1;
}

// Holds every player's questions in memory. The handler made in AddQuestionQueries shares
// ownership of the single book, so the questions last as long as that handler.
class QuestionBook {
 public:
  explicit QuestionBook(WebContext& c) : c_(c) {}

  WebAnswer List(const WebRequest& request) {
    const auto uid = Player(request);
    if (!uid) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    // The first query of a player seeds the book here, so even a first "list" answers five
    // questions.
    const auto& own = Own(*uid);
    nlohmann::json stats = nlohmann::json::object();
    for (int t = 1; t <= THEMES; ++t) {
      // A copy, so that the player's own questions are added afresh for each answer and never pile
      // up in the table. For a player with only the seeded questions, subject 4 goes from 23 to 24
      // in "CURW" and from 40 to 41 in "ALLG".
      std::array<int, 9> counts = SUBJECTS[t - 1].others;
      for (const Question& q : own)
        if (q.themeid == t && CounterOf(q.qstate) >= 0) ++counts[static_cast<size_t>(CounterOf(q.qstate))];
      // Both times are fixed whatever the clock says: 259200 seconds since the last start and
      // 345600 until the next, a week in all.
      nlohmann::json record = {
          {"USQSTATE", SUBJECTS[t - 1].state}, {"FROMLASTQSTART", 3 * DAY_SECONDS}, {"TONEXTSTART", 4 * DAY_SECONDS}};
      for (size_t i = 0; i < COUNTERS.size(); ++i) record[COUNTERS[i]] = counts[i];
      stats[std::to_string(t)] = record;
    }
    nlohmann::json questions = nlohmann::json::array();
    for (const Question& q : own) questions.push_back(ToJson(q));
    return JsonAnswer(0, "", nlohmann::json{{"THEMESTATS", stats}, {"QUESTIONS", questions}}.dump());
  }

  // All checks of the content come before the book is touched, so a refused question changes
  // nothing and uses up no id.
  WebAnswer Save(const WebRequest& request) {
    const auto uid = Player(request);
    if (!uid) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    Question q;
    // Any value but 2, a missing one included, makes the question a multiple-choice one.
    q.qtype = Number(request, "qtype") == TIP ? TIP : MULTIPLE_CHOICE;
    q.themeid = static_cast<int>(Number(request, "themeid"));
    q.question = Text(request, "question");
    q.source = Text(request, "source");
    // Only the answers of the chosen type are read; those of the other type stay empty even if the
    // request carries them.
    if (q.qtype == TIP) {
      q.anstip = Text(request, "anstip");
    } else {
      q.a1 = Text(request, "a1");
      q.a2 = Text(request, "a2");
      q.a3 = Text(request, "a3");
      q.a4 = Text(request, "a4");
    }
    if (q.themeid < 1 || q.themeid > THEMES) return JsonAnswer(ERROR_NO_SUBJECT, "Ce thème n’existe pas.");
    if (auto refusal = Refusal(q); !refusal.empty()) return JsonAnswer(ERROR_REFUSED, refusal);
    auto& own = Own(*uid);
    // A missing, unreadable, zero or negative id asks for a new question; a positive one asks to
    // change that question.
    const int64_t id = Number(request, "id");
    // Set for a change as well, so an edited question carries the time of its last edit.
    q.sendtime = c_.clock.EpochMs() / MS_PER_SECOND;
    if (id > 0) {
      auto it = std::find_if(own.begin(), own.end(), [id](const Question& kept) { return kept.id == id; });
      // Only the player's own list is searched, so another player's id gets the same answer as an
      // unknown one or one that no longer waits.
      if (it == own.end() || it->qstate != STATE_WAITING)
        return JsonAnswer(ERROR_LOCKED, "Cette question ne peut plus être modifiée.");
      // The new content replaces the whole entry in its old place in the list. `q` still has id 0
      // at this point, so the id must be put back first.
      q.id = id;
      *it = q;
    } else {
      // The counter is shared by all players and by the seeding: the first player's seeded
      // questions take 5001 to 5005, and a question they then store gets 5006.
      q.id = next_id_++;
      own.push_back(q);
    }
    c_.log("web: client_myquestions.php stored question " + std::to_string(q.id));
    return JsonAnswer(0, "", nlohmann::json{{"id", q.id}}.dump());
  }

 private:
  // A request without "stoc" ends like one whose token is not recognised: no player, and the
  // callers answer ERROR_BAD_TOKEN.
  std::optional<int64_t> Player(const WebRequest& request) const {
    auto stoc = request.query.find("stoc");
    return stoc == request.query.end() ? std::nullopt : c_.PlayerOfToken(stoc->second);
  }

  static std::string Text(const WebRequest& request, const char* key) {
    auto it = request.query.find(key);
    return it == request.query.end() ? std::string() : it->second;
  }

  static int64_t Number(const WebRequest& request, const char* key) {
    const std::string text = Text(request, key);
    try {
      // std::stoll reads the leading number and ignores what follows, so "12abc" gives 12. Text
      // without a number, or a number too large for the type, throws and becomes 0.
      return text.empty() ? 0 : std::stoll(text);
    } catch (const std::exception&) {
      return 0;
    }
  }

  static std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of accented letters can be in a plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
  }

  /// Why the back end would not take the question; empty when it does.
  static std::string Refusal(const Question& q) {
    const size_t length = collation::CharacterCount(q.question);
    if (length < MIN_QUESTION) return "Ta question est trop courte : écris-en au moins 10 caractères.";
    if (length > MAX_QUESTION) return "Ta question est trop longue : 120 caractères au plus.";
    if (q.qtype == TIP) {
      // One to twelve digits and nothing else, so "-5", "1,5" and "10 km" are refused. The answer
      // is kept as text, so leading zeros survive.
      const bool digits =
          !q.anstip.empty() && q.anstip.size() <= MAX_TIP_DIGITS &&
          std::all_of(q.anstip.begin(), q.anstip.end(), [](unsigned char ch) { return std::isdigit(ch); });
      if (!digits) return "La réponse d’une question d’estimation est un nombre entier.";
    } else {
      const std::array<const std::string*, 4> answers = {&q.a1, &q.a2, &q.a3, &q.a4};
      for (const std::string* a : answers)
        if (a->empty() || collation::CharacterCount(*a) > MAX_ANSWER)
          return "Remplis les quatre réponses, 60 caractères au plus chacune.";
      // Compares each of the six pairs once, without regard to case, so "Paris" and "PARIS" count
      // as the same answer.
      for (size_t i = 0; i < answers.size(); ++i)
        for (size_t j = i + 1; j < answers.size(); ++j)
          if (Lower(*answers[i]) == Lower(*answers[j])) return "Les quatre réponses doivent être différentes.";
    }
    if (q.source.empty()) return "Indique ta source : un livre, un site, un journal…";
    if (collation::CharacterCount(q.source) > MAX_SOURCE) return "Ta source est trop longue : 250 caractères au plus.";
    return "";
  }

  static nlohmann::json ToJson(const Question& q) {
    nlohmann::json j = {{"ID", q.id},
                        {"QSTATE", q.qstate},
                        {"QTYPE", q.qtype},
                        {"THEMEID", q.themeid},
                        {"QUESTION", q.question},
                        {"SOURCE", q.source},
                        {"SENDTIME", q.sendtime},
                        {"RATINGCOUNT", q.ratingcount},
                        {"AVGRATING", q.avgrating}};
    if (q.qtype == TIP) {
      j["ANSTIP"] = q.anstip;
    } else {
      j["A1"] = q.a1;
      j["A2"] = q.a2;
      j["A3"] = q.a3;
      j["A4"] = q.a4;
    }
    return j;
  }

  /// A player's questions, begun with those of earlier weeks at the first query.
  std::vector<Question>& Own(int64_t uid) {
    // try_emplace tells whether the entry is new, so the seeding happens once per player. The
    // returned reference stays valid when other players are added, because a std::map does not
    // move its entries.
    auto [it, fresh] = books_.try_emplace(uid);
    if (fresh) Seed(it->second);
    return it->second;
  }

  void Seed(std::vector<Question>& own) {
    const int64_t now = c_.clock.EpochMs() / MS_PER_SECOND;
    // Overwrites the id, subject, state, ratings and time of the question it is given, so the
    // calls below spell out only its texts and, where it is not multiple choice, its type.
    auto add = [&](int theme, int qstate, int ratings, const char* average, int days, Question q) {
      q.id = next_id_++;
      q.themeid = theme;
      q.qstate = qstate;
      q.ratingcount = ratings;
      q.avgrating = average;
      // `days` counts back from the moment of the player's first query: 45 days is 3888000 seconds
      // earlier.
      q.sendtime = now - days * DAY_SECONDS;
      own.push_back(std::move(q));
    };
    add(4, STATE_WAITING, 0, "", 1,
        {.question = "En quelle année a eu lieu la prise de la Bastille ?",
         .a1 = "1789",
         .a2 = "1792",
         .a3 = "1776",
         .a4 = "1815",
         .source = "Manuel d’histoire de 4e"});
    add(4, 61, 14, "4,3", 45,
        {.question = "Quel roi de France était surnommé le Roi-Soleil ?",
         .a1 = "Louis XIV",
         .a2 = "Louis XIII",
         .a3 = "Henri IV",
         .a4 = "François Ier",
         .source = "Encyclopédie de la bibliothèque"});
    add(3, 31, 3, "3,7", 12,
        {.qtype = TIP,
         .question = "Combien de kilomètres mesure la Loire ?",
         .anstip = "1012",
         .source = "Atlas des fleuves de France"});
    add(3, 41, 4, "4,0", 20,
        {.question = "Quelle est la plus haute montagne des Pyrénées ?",
         .a1 = "L’Aneto",
         .a2 = "Le Vignemale",
         .a3 = "Le pic du Midi",
         .a4 = "Le Canigou",
         .source = "Guide des montagnes"});
    add(8, 35, 6, "2,1", 30,
        {.qtype = TIP,
         .question = "En quelle année a eu lieu le premier Tour de France ?",
         .anstip = "1903",
         .source = "Histoire du cyclisme"});
  }

  // Kept by reference, here and in the handler's capture, so the context must outlive the handler.
  WebContext& c_;
  std::map<int64_t, std::vector<Question>> books_;
  int64_t next_id_ = FIRST_QUESTION_ID;
};

}  // namespace

void AddQuestionQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  auto book = std::make_shared<QuestionBook>(c);
  queries.Add("client_myquestions.php", [&c, book](const WebRequest& request) {
    // Tested before "act" is read, so a planned failure hits both queries and leaves the book as
    // it was.
    if (request.faults && request.faults->questions_down) {
      c.log("faults: client_myquestions.php answered with the error 500");
      return WebAnswer{500, "text/plain", "fault plan\n"};
    }
    auto act = request.query.find("act");
    if (act != request.query.end() && act->second == "list") return book->List(request);
    if (act != request.query.end() && act->second == "savequestion") return book->Save(request);
    return JsonAnswer(ERROR_REFUSED, "Demande inconnue.");
  });
}

}  // namespace standin
