/*
 * Checks how a question bank is read from JSON text or from a file, and how bad input is refused.
 * Most tests assemble a small valid file with Tiny, swap in one damaged record, and look at the
 * message of the QuestionError that Parse throws. Messages must begin with the name given to the
 * parser, so that a failure points at its file. The last test goes through Load with real paths in
 * the temporary directory and expects the same prefix.
 */
#include "questions/QuestionBank.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "questions/QuestionError.h"

namespace questions {
namespace {

constexpr const char* NAME = "tiny.json";

/// A valid file with one question of each kind; each case below damages one thing in it.
std::string Tiny(const std::string& choice_record, const std::string& numeric_record = "") {
  // The choice record is spliced in raw between the list brackets, so a caller can pass two
  // records joined by a comma, or something that is no record, such as 7. An empty numeric record
  // selects the valid default.
  return std::string(R"({"format": 1, "subjects": [{"id": 3, "name": "Géographie"}], "choice": [)") + choice_record +
         R"(], "numeric": [)" +
         (numeric_record.empty() ? R"({"subject": 4, "question": "En quelle année ?", "answer": 1515})"
                                 : numeric_record) +
         "]}";
}

const std::string GOOD_CHOICE =
    R"({"subject": 3, "question": "Quel fleuve ?", "answers": ["La Loire", "La Seine", "Le Rhône", "La Garonne"]})";

// Gives the refusal message, or a marker when Parse accepts the text, so that a wrongly accepted
// file shows up readably in the failed comparison. Exceptions of other types pass through and fail
// the test.
std::string ErrorOf(const std::string& text) {
  try {
    QuestionBank::Parse(text, NAME);
  } catch (const QuestionError& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(QuestionBank, ReadsEveryFieldOfBothKinds) {
  const QuestionBank bank = QuestionBank::Parse(
      Tiny(R"({"subject": 3, "question": "Quel fleuve ?", "answers": ["La Loire", "La Seine", "Le Rhône", "La Garonne"],
               "picture": "client/assets/icons/a.png", "color": "F3c5C3", "markable": false, "verified": true})",
           R"({"subject": 6, "question": "Combien de degrés ?", "answer": 999999999, "unit": "°C"})"),
      NAME);
  ASSERT_EQ(bank.Set(QuestionKind::Choice).size(), 1u);
  const Question& choice = bank.Set(QuestionKind::Choice)[0];
  EXPECT_EQ(choice.kind, QuestionKind::Choice);
  EXPECT_EQ(choice.subject, 3);
  EXPECT_EQ(choice.answers[0], "La Loire");
  EXPECT_EQ(choice.answers[3], "La Garonne");
  EXPECT_EQ(choice.picture, "client/assets/icons/a.png");
  EXPECT_EQ(choice.color, "F3c5C3");
  EXPECT_FALSE(choice.markable);
  EXPECT_TRUE(choice.verified);
  const Question& numeric = bank.Set(QuestionKind::Numeric)[0];
  EXPECT_EQ(numeric.kind, QuestionKind::Numeric);
  // 999999999 is the largest answer of nine digits; the damaged cases below show 1000000000 being
  // refused.
  EXPECT_EQ(numeric.value, 999'999'999);
  EXPECT_EQ(numeric.unit, "°C");
  // The numeric record leaves out both flags, so these are the defaults: markable true, verified
  // false. The choice record sets the opposite of each, which proves that the flags are really
  // read.
  EXPECT_TRUE(numeric.markable);
  EXPECT_FALSE(numeric.verified);
  EXPECT_EQ(bank.SubjectName(3), "Géographie");
  // A subject the file does not name gives an empty name, not an error.
  EXPECT_EQ(bank.SubjectName(5), "");
  EXPECT_TRUE(bank.Set(QuestionKind::Choice, Script::RightToLeft).empty());
}

struct Damage {
  const char* what;
  std::string text;
  // A part of the expected message, not the whole of it.
  const char* error;
};

TEST(QuestionBank, RefusesADamagedFileNamingIt) {
  const std::string three = R"({"subject": 3, "question": "Q ?", "answers": ["A", "B", "C"]})";
  const std::string twice = R"({"subject": 3, "question": "Q ?", "answers": ["A", "B", "A", "D"]})";
  const std::string blank = R"({"subject": 3, "question": "Q ?", "answers": ["A", " ", "C", "D"]})";
  // Left open on purpose: each case appends its number and the closing brace.
  const std::string Tip = R"({"subject": 4, "question": "Combien ?", "answer": )";
  // Some cases also fix the order of the checks. The file naming subject 2 twice has no question
  // sets either, yet the subject must be reported; with both sets empty, "choice" is named first.
  // Numbers must be judged before any narrowing: 4294967299 is 2^32 + 3 and would turn into the
  // valid subject 3 in 32 bits, and 18446744073709551615 is 2^64 - 1, too large for a signed
  // 64-bit integer. Records are counted from 1 in messages.
  const std::vector<Damage> cases = {
      {"not JSON", "choice: none", "not a JSON file"},
      {"cut short", Tiny(GOOD_CHOICE).substr(0, 60), "not a JSON file"},
      {"not an object", "[1, 2]", "not a question file"},
      {"no format", R"({"choice": [], "numeric": []})", "format 1"},
      {"later format", R"({"format": 2, "choice": [], "numeric": []})", "format 1"},
      {"no numeric set", R"({"format": 1, "choice": [)" + GOOD_CHOICE + "]}", "\"numeric\" is missing"},
      {"no question of a kind", R"({"format": 1, "choice": [], "numeric": []})", "\"choice\" holds no question"},
      {"set not a list", R"({"format": 1, "choice": {}, "numeric": []})", "must be a list"},
      {"record not an object", Tiny("7"), "choice 1: a question must be a record"},
      {"three answers", Tiny(three), "four answers"},
      {"same answer twice", Tiny(twice), "two answers are the same"},
      {"blank answer", Tiny(blank), "an answer is empty"},
      {"no question", Tiny(R"({"subject": 3, "answers": ["A", "B", "C", "D"]})"), "\"question\" must be a text"},
      {"subject 0", Tiny(R"({"subject": 0, "question": "Q ?", "answers": ["A", "B", "C", "D"]})"), "subject 0"},
      {"subject 11", Tiny(R"({"subject": 11, "question": "Q ?", "answers": ["A", "B", "C", "D"]})"), "subject 11"},
      {"huge subject", Tiny(R"({"subject": 4294967299, "question": "Q ?", "answers": ["A", "B", "C", "D"]})"),
       "subject 4294967299"},
      {"subject as text", Tiny(R"({"subject": "3", "question": "Q ?", "answers": ["A", "B", "C", "D"]})"),
       "\"subject\" must be"},
      {"negative tip", Tiny(GOOD_CHOICE, Tip + "-1}"), "numeric 1: answer -1"},
      {"ten digits", Tiny(GOOD_CHOICE, Tip + "1000000000}"), "answer 1000000000"},
      {"beyond 64 bits", Tiny(GOOD_CHOICE, Tip + "18446744073709551615}"), "answer 18446744073709551615"},
      {"fraction", Tiny(GOOD_CHOICE, Tip + "3.5}"), "must be a whole number"},
      {"bad colour", Tiny(R"({"subject": 3, "question": "Q ?", "answers": ["A", "B", "C", "D"], "color": "F3C5CZ"})"),
       "\"color\""},
      {"picture above the files",
       Tiny(R"({"subject": 3, "question": "Q ?", "answers": ["A", "B", "C", "D"], "picture": "icons/../../x.png"})"),
       "\"picture\""},
      {"picture elsewhere",
       Tiny(R"({"subject": 3, "question": "Q ?", "answers": ["A", "B", "C", "D"], "picture": "https://x/y.png"})"),
       "\"picture\""},
      {"asked twice", Tiny(GOOD_CHOICE + "," + GOOD_CHOICE), "\"Quel fleuve ?\" is asked twice"},
      {"subject named twice", R"({"format": 1, "subjects": [{"id": 2, "name": "A"}, {"id": 2, "name": "B"}]})",
       "subject 2: id 2"},
  };
  for (const Damage& damage : cases) {
    const std::string error = ErrorOf(damage.text);
    EXPECT_TRUE(error.starts_with(std::string(NAME) + ": ")) << damage.what << ": " << error;
    EXPECT_NE(error.find(damage.error), std::string::npos) << damage.what << ": " << error;
  }
}

TEST(QuestionBank, RefusesOversizedTextsAndFiles) {
  const std::string long_question(QuestionBank::MAX_TEXT_CHARS + 1, 'x');
  EXPECT_NE(ErrorOf(Tiny(R"({"subject": 3, "question": ")" + long_question + R"(", "answers": ["A", "B", "C", "D"]})"))
                .find("longer than"),
            std::string::npos);
  // Characters, not bytes, count: a question of accented letters at the limit passes.
  std::string accented;
  // "é" takes two bytes in UTF-8, so this text has twice the limit in bytes and exactly the limit
  // in characters.
  for (size_t i = 0; i < QuestionBank::MAX_TEXT_CHARS; ++i) accented += "é";
  EXPECT_EQ(ErrorOf(Tiny(R"({"subject": 3, "question": ")" + accented + R"(", "answers": ["A", "B", "C", "D"]})")),
            "(accepted)");
  // Blanks alone are not JSON either, so getting "too large" shows that the size is checked before
  // parsing.
  EXPECT_NE(ErrorOf(std::string(QuestionBank::MAX_FILE_BYTES + 1, ' ')).find("too large"), std::string::npos);
}

TEST(QuestionBank, LoadNamesTheFileItCannotRead) {
  const std::string missing = (std::filesystem::temp_directory_path() / "no-such-questions.json").string();
  // Caught by hand because the message matters as well as the type; FAIL ends the test if nothing
  // is thrown.
  try {
    QuestionBank::Load(missing);
    FAIL() << "a missing file loaded";
  } catch (const QuestionError& error) {
    EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
  }
  const std::string truncated = (std::filesystem::temp_directory_path() / "truncated-questions.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load opens it. The 90 bytes stop inside the first choice record.
  std::ofstream(truncated) << Tiny(GOOD_CHOICE).substr(0, 90);
  try {
    QuestionBank::Load(truncated);
    FAIL() << "a truncated file loaded";
  } catch (const QuestionError& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with(truncated + ": ")) << error.what();
  }
  std::filesystem::remove(truncated);
}

}  // namespace
}  // namespace questions
