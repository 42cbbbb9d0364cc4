/*
 * Reads the question file into records, draws questions, scores answers and makes up the rival's
 * moves. The functions of DuelRules keep no state and take their chance from the generator passed
 * in; a running score lives in a DuelSide.
 */
#include "knightgame/DuelRules.h"

#include <cmath>

#include "runtime/loop/Random.h"
#include "runtime/value/Value.h"

namespace knightgame {

namespace {

/// Of the six faces of the rival's die, the ones on which it lets the question go.
constexpr int64_t DIE_FACES = 6;
constexpr int64_t SKIPPING_FACES = 2;
/// A rival's answer is wrong when a quarter-step draw rounds to nothing: one time in eight.
constexpr double WRONG_SCALE = 4;

// Text and numbers both serve as a field; any other kind of value reads as empty.
std::string Field(const rt::Value& record, const char* name) {
  const rt::Value& value = record[name];
  if (value.IsText()) return value.Text();
  if (value.IsNumber()) return rt::Value::FormatNumber(value.Number());
  return {};
}

}  // namespace

int DuelSide::Play(const DuelMove& move) {
  if (move.skip) return 0;
  if (!move.right) {
    streak_ = 0;
    return 0;
  }
  // Three right answers earn 5, 10 and 15, so 30 points. A skip then keeps the streak at 15, and
  // the next right answer earns 20.
  streak_ += STREAK_STEP;
  points_ += streak_;
  return streak_;
}

std::optional<std::vector<DuelQuestion>> DuelRules::ReadQuestions(std::string_view text) {
  const std::optional<rt::Value> parsed = rt::Value::ParseJson(text);
  if (!parsed || !(parsed->IsList() || parsed->IsRecord())) return std::nullopt;
  std::vector<DuelQuestion> questions;
  for (const rt::Value& record : parsed->Items()) {
    if (!record.IsRecord()) continue;
    questions.push_back({Field(record, "question"), Field(record, "a1"), Field(record, "a2"), Field(record, "a3"),
                         Field(record, "a4")});
  }
  return questions;
}

size_t DuelRules::PickQuestion(size_t count, rt::Random& random) {
  if (count <= 1) return 0;
  // Five questions give an index from 0 to 4. Earlier draws are not remembered, so a question can
  // come again.
  return static_cast<size_t>(random.NextInt(0, static_cast<int64_t>(count) - 1));
}

Leader DuelRules::Lead(int left_points, int right_points) {
  if (left_points == right_points) return Leader::Equal;
  return left_points > right_points ? Leader::Left : Leader::Right;
}

std::vector<DuelMove> DuelRules::RivalMoves(rt::Random& random) {
  std::vector<DuelMove> moves;
  for (int k = 1; k <= RIVAL_MOVES; ++k) {
    DuelMove move{.time = static_cast<double>(k * RIVAL_PACE_SECONDS)};
    // Of the draws 0 to 5, 0 and 1 skip. A skipped move makes no second draw.
    move.skip = random.NextInt(0, DIE_FACES - 1) < SKIPPING_FACES;
    move.right = !move.skip && std::round(random.NextDouble() * WRONG_SCALE) != 0;
    moves.push_back(move);
  }
  return moves;
}

}  // namespace knightgame
