// The questions that other players sent to the library and that the mini quiz deals out: both
// kinds, multiple choice (four answers, the right one's place) and guess (a whole number).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct MiniQuizQuestion {
  std::string id;
  int64_t author = 0;  ///< the player who wrote it
  int type = 1;        ///< 1 multiple choice, 2 guess
  std::string text;
  std::vector<std::string> answers;  ///< multiple choice only
  int64_t right = 0;                 ///< the right answer's place, or the right value
};

/// What the players made of a question in the quizzes of this run.
struct MiniQuizCounts {
  int answers = 0, late = 0, right = 0;
  int wanted = 0, unwanted = 0, errors = 0, nonsense = 0, offensive = 0;
  std::vector<std::string> comments;
};

const std::vector<MiniQuizQuestion>& MiniQuizSeed();

}  // namespace standin
