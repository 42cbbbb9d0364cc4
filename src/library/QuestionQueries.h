// The query texts of the library's web family, "client_myquestions.php": the list of the
// player's questions and the save of one question. Keys come in a fixed order, and every value
// is percent-encoded exactly once, so that no typed text, token or id can add or change a key.
#pragma once

#include <string>
#include <string_view>

namespace library {

/// What a save sends; the answers of the kind not saved are left out.
struct SavedQuestion {
  std::string stoc;
  int platform = 1;
  long long id = -1;
  int qtype = 1;
  int themeid = 1;
  std::string question, source;
  std::string a1, a2, a3, a4;  ///< multiple choice: the right answer, then the three wrong ones
  std::string anstip;          ///< tip question: the right value's digits
};

class QuestionQueries {
 public:
  QuestionQueries() = delete;
  static constexpr int MULTIPLE_CHOICE = 1;
  static constexpr int TIP = 2;

  /// UTF-8 bytes as "%XX" with upper-case digits, except the ASCII letters and digits and
  /// - _ . ! ~ * ' ( ), which stand for themselves.
  static std::string Encode(std::string_view text);
  static std::string ListQuery(const std::string& stoc, int themeid);
  static std::string SaveQuery(const SavedQuestion& q);
};

}  // namespace library
