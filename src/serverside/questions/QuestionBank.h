// The questions of a question file, read and checked once: the subjects' names and the sets of
// multiple-choice and numeric questions, with the sets that the right-to-left site asks instead.
// A damaged file is refused as a whole, so a match never meets half a record.
//
// The file is JSON: {"format": 1, "subjects": [{"id": 3, "name": "Géographie"}, …],
// "choice": [{"subject": 3, "question": "…", "answers": ["right", "wrong", "wrong", "wrong"]}],
// "numeric": [{"subject": 4, "question": "…", "answer": 1515, "unit": "km"}],
// "choice_rtl": […], "numeric_rtl": […]}. "subjects", "unit" and the two right-to-left sets are
// optional; any record may add "picture" (an address below the client's files), "color"
// (RRGGBB), "markable" (default true) and "verified" (default false).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "questions/Question.h"

namespace questions {

struct Subject {
  int id = 0;
  std::string name;
};

enum class Script { Latin, RightToLeft };

class QuestionBank {
 public:
  /// Files larger than this are refused before they are parsed.
  static constexpr size_t MAX_FILE_BYTES = 4 * 1024 * 1024;
  /// Longest question and answer texts accepted, in characters; the windows need far less.
  static constexpr size_t MAX_TEXT_CHARS = 300;
  static constexpr size_t MAX_ANSWER_CHARS = 80;

  /// Reads and checks the file at `path`; throws QuestionError naming it.
  static QuestionBank Load(const std::string& path);
  /// Checks `text` as the contents of a question file called `name` (used in errors).
  static QuestionBank Parse(std::string_view text, const std::string& name);

  /// The name the file gives the subject, empty when it names none.
  std::string SubjectName(int id) const;
  /// The subjects in the file's order.
  const std::vector<Subject>& Subjects() const { return subjects_; }

  /// The questions of one kind; the right-to-left set is empty when the file has none.
  const std::vector<Question>& Set(QuestionKind kind, Script script = Script::Latin) const;

 private:
  std::vector<Subject> subjects_;
  std::vector<Question> choice_, numeric_, choice_rtl_, numeric_rtl_;

  friend class QuestionReader;
};

}  // namespace questions
