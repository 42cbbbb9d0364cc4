// The mini quiz's queries under "client_qprgame.php": the offer ("qprgame", posted), the quiz's
// state, answers, ratings and its abort (GET by "act"), and its close ("close_game", posted), each
// for the player whose login token the query carries. A quiz is five questions that other players
// sent to the library, of both kinds, dealt anew for every quiz; the offer stands from level 11,
// while the player has not declined the quiz in the settings and has not played, skipped or
// declined one on the same day. Every answer, late answer (after the 15-second clock), rating and
// report is counted for its question (`MiniQuizCounts`). The fault plan's `miniquiz_down` makes
// every query of the family answer with an error while it is set.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "standin/FaultPlan.h"
#include "standin/MiniQuizSeeds.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr const char* PATH = "client_qprgame.php";
constexpr int ERROR_BAD_TOKEN = 9;
constexpr int ERROR_BAD_REQUEST = 5;
constexpr int ERROR_NO_GAME = 4;
constexpr int ERROR_DOWN = 1;
constexpr int OFFER_LEVEL = 11;
constexpr uint32_t UF_NOQPRGAME = 2;
constexpr size_t QUIZ_LENGTH = 5;
constexpr int64_t CLOCK_MS = 15000;
constexpr int64_t DAY_MS = 24 * 3600 * 1000;
constexpr const char* DOWN_MESSAGE = "La bibliothèque est fermée pour inventaire. Reviens un peu plus tard !";

struct Quiz {
  std::string gameid;
  std::vector<size_t> questions;  ///< indexes into the seed
  size_t next = 0;                ///< the question being answered or rated
  bool answered = false;          ///< its answer has come
};

struct QuizState {
  std::map<int64_t, Quiz> running;
  std::map<int64_t, int64_t> done_day;  ///< the day of the last quiz played, skipped or declined
  int64_t games = 0;
  std::vector<MiniQuizCounts> counts = std::vector<MiniQuizCounts>(MiniQuizSeed().size());
};

std::optional<int64_t> Whole(const std::map<std::string, std::string>& query, const char* key) {
  auto it = query.find(key);
  if (it == query.end()) return std::nullopt;
  int64_t value = 0;
  auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
  if (ec != std::errc() || end != it->second.data() + it->second.size()) return std::nullopt;
  return value;
}

std::string Text(const std::map<std::string, std::string>& query, const char* key) {
  auto it = query.find(key);
  return it == query.end() ? "" : it->second;
}

nlohmann::json Question(size_t index) {
  const MiniQuizQuestion& q = MiniQuizSeed()[index];
  nlohmann::json j = {{"ID", q.id}, {"QTYPE", q.type}, {"QUESTION", q.text}};
  if (q.type == 1)
    for (size_t i = 0; i < q.answers.size(); ++i) j["A" + std::to_string(i + 1)] = q.answers[i];
  return j;
}

nlohmann::json GameState(const Quiz& quiz) {
  nlohmann::json state = {
      {"GAMEID", quiz.gameid}, {"QCNT", quiz.questions.size()}, {"OPENQCNT", quiz.questions.size() - quiz.next}};
  if (quiz.next < quiz.questions.size()) state["NEXTQUESTION"] = Question(quiz.questions[quiz.next]);
  return nlohmann::json{{"GAMESTATE", state}};
}

class MiniQuizQueries {
 public:
  explicit MiniQuizQueries(WebContext& c) : c_(c) {}

  WebAnswer Answer(const WebRequest& request) {
    if (request.faults && request.faults->miniquiz_down) return JsonAnswer(ERROR_DOWN, DOWN_MESSAGE);
    auto stoc = request.query.find("stoc");
    const auto uid = stoc == request.query.end() ? std::nullopt : c_.PlayerOfToken(stoc->second);
    if (!uid) {
      c_.log(std::string("web: ") + PATH + " with a missing or wrong login token");
      return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
    }
    if (request.method == "POST") {
      const auto body = nlohmann::json::parse(request.body, nullptr, false);
      const std::string cmd = body.is_object() ? body.value("cmd", "") : "";
      if (cmd == "qprgame") return JsonAnswer(0, "", nlohmann::json{{"status", Offered(*uid) ? 1 : 0}}.dump());
      if (cmd == "close_game") return Close(*uid, body.contains("gameid") ? body["gameid"].dump() : "");
      return JsonAnswer(ERROR_BAD_REQUEST, "Commande inconnue.");
    }
    const std::string act = Text(request.query, "act");
    if (act == "getgamestate") return JsonAnswer(0, "", GameState(Start(*uid)).dump());
    if (act == "questionanswer") return AnswerQuestion(*uid, request.query);
    if (act == "questionrating") return Rate(*uid, request.query);
    if (act == "abortgame") return Abort(*uid);
    return JsonAnswer(ERROR_BAD_REQUEST, "Commande inconnue.");
  }

 private:
  int64_t Today() const { return c_.clock.EpochMs() / DAY_MS; }

  bool Offered(int64_t uid) const {
    const Player* player = c_.store.FindById(uid);
    if (!player || player->record.Level() < OFFER_LEVEL || (player->record.flags & UF_NOQPRGAME) != 0) return false;
    auto done = state_.done_day.find(uid);
    return done == state_.done_day.end() || done->second != Today();
  }

  /// The player's running quiz, or a new one of questions of both kinds that others wrote.
  Quiz& Start(int64_t uid) {
    auto it = state_.running.find(uid);
    if (it != state_.running.end()) return it->second;
    Quiz quiz;
    quiz.gameid = std::to_string(uid) + "-" + std::to_string(++state_.games);
    const size_t count = MiniQuizSeed().size();
    size_t index = static_cast<size_t>(state_.games * 3) % count;
    while (quiz.questions.size() < std::min(QUIZ_LENGTH, count)) {
      if (MiniQuizSeed()[index].author != uid) quiz.questions.push_back(index);
      index = (index + 1) % count;
      if (quiz.questions.empty() && index == 0) break;
    }
    return state_.running[uid] = quiz;
  }

  Quiz* Current(int64_t uid, const std::map<std::string, std::string>& query) {
    auto it = state_.running.find(uid);
    if (it == state_.running.end() || it->second.next >= it->second.questions.size()) return nullptr;
    if (Text(query, "qid") != MiniQuizSeed()[it->second.questions[it->second.next]].id) return nullptr;
    return &it->second;
  }

  WebAnswer AnswerQuestion(int64_t uid, const std::map<std::string, std::string>& query) {
    Quiz* quiz = Current(uid, query);
    if (!quiz) return JsonAnswer(ERROR_NO_GAME, "Cette question n’est plus en jeu.");
    const auto answer = Whole(query, "answer");
    const auto atime = Whole(query, "atime");
    if (!answer || !atime || *atime < 0 || quiz->answered) return JsonAnswer(ERROR_BAD_REQUEST, "Réponse illisible.");
    const size_t index = quiz->questions[quiz->next];
    const MiniQuizQuestion& q = MiniQuizSeed()[index];
    MiniQuizCounts& counts = state_.counts[index];
    ++counts.answers;
    if (*atime > CLOCK_MS) ++counts.late;
    if (*answer == q.right) ++counts.right;
    quiz->answered = true;
    c_.log("miniquiz: " + q.id + " answered " + std::to_string(*answer) + " in " + std::to_string(*atime) + " ms");
    return JsonAnswer(0, "", nlohmann::json{{"GOODANSWER", q.right}}.dump());
  }

  WebAnswer Rate(int64_t uid, const std::map<std::string, std::string>& query) {
    Quiz* quiz = Current(uid, query);
    if (!quiz) return JsonAnswer(ERROR_NO_GAME, "Cette question n’est plus en jeu.");
    const auto rating = Whole(query, "rating");
    const auto mark = Whole(query, "wrmark");
    static const std::set<int64_t> MARKS = {0, 1, 2, 11, 12};
    if (!rating || (*rating != 1 && *rating != 5) || !mark || !MARKS.contains(*mark))
      return JsonAnswer(ERROR_BAD_REQUEST, "Avis illisible.");
    // A report may come instead of an answer, never a rating without one.
    if (!quiz->answered && *mark < 11) return JsonAnswer(ERROR_BAD_REQUEST, "Réponds d’abord à la question.");
    MiniQuizCounts& counts = state_.counts[quiz->questions[quiz->next]];
    if (*rating == 5)
      ++counts.wanted;
    else
      ++counts.unwanted;
    if (*mark == 1 || *mark == 2) ++counts.errors;
    if (*mark == 11) ++counts.nonsense;
    if (*mark == 12) ++counts.offensive;
    if (!Text(query, "comment").empty()) counts.comments.push_back(Text(query, "comment"));
    c_.log("miniquiz: " + MiniQuizSeed()[quiz->questions[quiz->next]].id + " rated " + std::to_string(*rating) +
           " with mark " + std::to_string(*mark) + "; " + std::to_string(counts.answers) + " answers, " +
           std::to_string(counts.late) + " late, " + std::to_string(counts.wanted) + " wanted");
    ++quiz->next;
    quiz->answered = false;
    const nlohmann::json state = GameState(*quiz);
    if (quiz->next >= quiz->questions.size()) Finish(uid);
    return JsonAnswer(0, "", state.dump());
  }

  void Finish(int64_t uid) {
    state_.running.erase(uid);
    state_.done_day[uid] = Today();
  }

  WebAnswer Abort(int64_t uid) {
    Finish(uid);
    return JsonAnswer(0, "");
  }

  WebAnswer Close(int64_t uid, const std::string&) {
    state_.done_day[uid] = Today();
    return JsonAnswer(0, "");
  }

  WebContext& c_;
  QuizState state_;
};

}  // namespace

void AddMiniQuizQueries(WebQueries& queries) {
  auto family = std::make_shared<MiniQuizQueries>(queries.Context());
  queries.Add(PATH, [family](const WebRequest& request) { return family->Answer(request); });
}

}  // namespace standin
