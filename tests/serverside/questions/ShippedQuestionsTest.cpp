// The question files that ship: they load, they hold enough questions of every subject, and their
// French reads right in the question windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "questions/QuestionBank.h"

namespace questions {
namespace {

const std::string DIR = VELMORA_QUESTIONS_DIR;
constexpr const char* NBSP = "\u00a0";

/// What the question windows hold without shrinking the text: two or three lines of question,
/// one line of answer on a button.
constexpr size_t MAX_SHOWN_QUESTION_CHARS = 90;
constexpr size_t MAX_SHOWN_ANSWER_CHARS = 26;
constexpr size_t MAX_TIP_DIGITS = 9;

// Counts code points instead of bytes: UTF-8 continuation bytes have 10 as their top two bits and
// are skipped. "été" is five bytes and counts as 3.
size_t Chars(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

/// The mistakes of French typography that a plain keyboard makes.
std::vector<std::string> TypographyFaults(const std::string& text) {
  // The text must not be empty, since front and back are read below. One text can gather several
  // faults, and an empty result means none was found.
  std::vector<std::string> faults;
  if (text.find('\'') != std::string::npos) faults.push_back("straight apostrophe");
  for (const char mark : {'?', '!', ':', ';'}) {
    // Looks for the plain space alone. A no-break space before the mark passes, as its last byte
    // is not 0x20.
    if (text.find(std::string(" ") + mark) != std::string::npos) faults.push_back(std::string("space before ") + mark);
  }
  if (text.find(" \u00bb") != std::string::npos || text.find("\u00ab ") != std::string::npos) {
    faults.push_back("breaking space inside guillemets");
  }
  if (text.find("  ") != std::string::npos || text.front() == ' ' || text.back() == ' ') faults.push_back("spaces");
  if (text.find('"') != std::string::npos) faults.push_back("straight quotes");
  return faults;
}

/// Two texts that differ only in case, spaces or punctuation ask the same thing.
std::string Folded(const std::string& text) {
  std::string folded;
  for (const char c : text) {
    // Bytes with the high bit set are kept, so accented letters still tell two texts apart: "Rome
    // ?" folds to "rome", while "pâte" and "pate" stay different.
    if (std::isalnum(static_cast<unsigned char>(c)) || (c & 0x80)) folded += static_cast<char>(std::tolower(c));
  }
  const std::string nbsp = NBSP;
  // The no-break space is made of two such bytes and survives the loop above. Without this step a
  // text with a no-break space would differ from the same text with a plain one.
  for (size_t at; (at = folded.find(nbsp)) != std::string::npos;) folded.erase(at, nbsp.size());
  return folded;
}

void ExpectReadsRight(const Question& question) {
  const std::string where = question.text;
  EXPECT_LE(Chars(question.text), MAX_SHOWN_QUESTION_CHARS) << where;
  EXPECT_TRUE(question.text.ends_with(std::string(NBSP) + "?")) << where;
  for (const std::string& fault : TypographyFaults(question.text)) ADD_FAILURE() << where << ": " << fault;
  if (question.kind == QuestionKind::Choice) {
    // Answers are compared folded, so "Rome" and "rome" collapse into one entry and the set ends
    // up with fewer than four.
    std::set<std::string> folded;
    for (const std::string& answer : question.answers) {
      EXPECT_LE(Chars(answer), MAX_SHOWN_ANSWER_CHARS) << where << " / " << answer;
      for (const std::string& fault : TypographyFaults(answer)) ADD_FAILURE() << answer << ": " << fault;
      folded.insert(Folded(answer));
    }
    EXPECT_EQ(folded.size(), 4u) << where << ": answers that read alike";
  } else {
    // A minus sign counts towards the length along with the digits.
    EXPECT_LE(std::to_string(question.value).size(), MAX_TIP_DIGITS) << where;
    EXPECT_LE(Chars(question.unit), 8u) << where;
  }
}

void ExpectNoQuestionTwice(const QuestionBank& bank) {
  // One set serves both kinds, so a numeric question that repeats the wording of a multiple-choice
  // one is caught too.
  std::set<std::string> seen;
  for (const QuestionKind kind : {QuestionKind::Choice, QuestionKind::Numeric}) {
    for (const Question& question : bank.Set(kind)) {
      EXPECT_TRUE(seen.insert(Folded(question.text)).second) << "asked twice: " << question.text;
    }
  }
}

TEST(ShippedQuestions, TheStandinBankCoversEverySubject) {
  const QuestionBank bank = QuestionBank::Load(DIR + "/bank.json");
  EXPECT_GE(bank.Set(QuestionKind::Choice).size(), 200u);
  EXPECT_GE(bank.Set(QuestionKind::Numeric).size(), 100u);
  for (int subject = 1; subject <= SUBJECT_COUNT; ++subject) {
    EXPECT_FALSE(bank.SubjectName(subject).empty()) << subject;
    const auto of = [&](QuestionKind kind) {
      const auto& set = bank.Set(kind);
      return std::count_if(set.begin(), set.end(), [&](const Question& q) { return q.subject == subject; });
    };
    // Enough of each for several matches that ask for the subject.
    EXPECT_GE(of(QuestionKind::Choice), 20) << "subject " << subject;
    EXPECT_GE(of(QuestionKind::Numeric), 10) << "subject " << subject;
  }
  ExpectNoQuestionTwice(bank);
  for (const QuestionKind kind : {QuestionKind::Choice, QuestionKind::Numeric}) {
    for (const Question& question : bank.Set(kind)) ExpectReadsRight(question);
  }
}

TEST(ShippedQuestions, TheCannedSetsHaveTheirSizes) {
  const QuestionBank canned = QuestionBank::Load(DIR + "/canned.json");
  EXPECT_EQ(canned.Set(QuestionKind::Choice).size(), 17u);
  EXPECT_EQ(canned.Set(QuestionKind::Numeric).size(), 36u);
  // The size checks stop the test on failure, so that the [0] below does not index an empty set.
  ASSERT_EQ(canned.Set(QuestionKind::Choice, Script::RightToLeft).size(), 1u);
  ASSERT_EQ(canned.Set(QuestionKind::Numeric, Script::RightToLeft).size(), 1u);
  EXPECT_EQ(canned.Set(QuestionKind::Numeric, Script::RightToLeft)[0].value, 6);
  ExpectNoQuestionTwice(canned);
  for (const QuestionKind kind : {QuestionKind::Choice, QuestionKind::Numeric}) {
    for (const Question& question : canned.Set(kind)) ExpectReadsRight(question);
  }
}

TEST(ShippedQuestions, TheNeutralPictureIsInstalledWhereItsAddressPoints) {
  // Binary mode keeps the bytes as they are; the signature holds a carriage return and a line
  // feed, which text mode may translate on Windows.
  std::ifstream in(std::string(VELMORA_BUILD_DIR) + "/" + NEUTRAL_PICTURE, std::ios::binary);
  ASSERT_TRUE(in) << NEUTRAL_PICTURE;
  // The signature, then the header chunk whose first fields are the width and the height.
  std::array<unsigned char, 24> head{};
  // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk type and 4 each for width and
  // height. A shorter file sets the fail bit, which the next check catches.
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  ASSERT_TRUE(in);
  const std::array<unsigned char, 8> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  EXPECT_TRUE(std::equal(png.begin(), png.end(), head.begin()));
  EXPECT_EQ(std::string(head.begin() + 12, head.begin() + 16), "IHDR");
  // Reads four bytes with the most significant first, as PNG stores them: 00 00 00 40 gives 64.
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | head[at + i];
    return value;
  };
  EXPECT_EQ(word(16), 64u);
  EXPECT_EQ(word(20), 64u);
}

}  // namespace
}  // namespace questions
