/*
 * Reads a question file into memory and checks it on the way, so that a bank is returned only when
 * the whole file has passed. Loading fetches the bytes and hands them to the parser, which checks
 * the format number first, then reads the subjects and the four sets, and last looks for repeated
 * questions. The readers of single fields and records share one way to fail: an exception naming
 * the file and, where known, the record, which ends the reading at the first fault.
 */
#include "questions/QuestionBank.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "questions/QuestionError.h"

namespace questions {
namespace {

using nlohmann::json;

constexpr int FORMAT_VERSION = 1;
constexpr size_t HEX_COLOR_DIGITS = 6;
constexpr size_t MAX_SET_SIZE = 100'000;

/// Where a record lies in its file, for the text of an error.
struct Place {
  // Held by reference, so the file name must outlive the place.
  const std::string& file;
  std::string record;
};

// The readers rely on this never returning: they use an iterator or a converted number right after
// the check that calls it.
[[noreturn]] void Fail(const Place& at, std::string_view why) {
  throw QuestionError(at.record.empty() ? fmt::format("{}: {}", at.file, why)
                                        : fmt::format("{}: {}: {}", at.file, at.record, why));
}

// Counts the bytes that do not continue a UTF-8 character, which are those not of the form
// 10xxxxxx. "é" takes two bytes and counts once, so the limits are the same for accented and
// right-to-left texts.
size_t CountChars(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

/// True when the text holds only blanks: such a text would show as an empty box.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The type is checked before the reference is taken, since get_ref throws the library's own
// exception on another type, without the place of the record.
std::string Text(const json& record, const char* key, size_t max_chars, const Place& at) {
  const auto found = record.find(key);
  if (found == record.end() || !found->is_string()) Fail(at, fmt::format("\"{}\" must be a text", key));
  const std::string& text = found->get_ref<const std::string&>();
  if (IsBlank(text)) Fail(at, fmt::format("\"{}\" is empty", key));
  if (CountChars(text) > max_chars) Fail(at, fmt::format("\"{}\" is longer than {} characters", key, max_chars));
  return text;
}

// Only a missing key gives the empty text. A key that is there must pass the full check, so "" or
// null is refused, and an empty field in a question surely means that the file left it out.
std::string OptionalText(const json& record, const char* key, size_t max_chars, const Place& at) {
  return record.contains(key) ? Text(record, key, max_chars, at) : std::string();
}

bool OptionalFlag(const json& record, const char* key, bool fallback, const Place& at) {
  const auto found = record.find(key);
  if (found == record.end()) return fallback;
  if (!found->is_boolean()) Fail(at, fmt::format("\"{}\" must be true or false", key));
  return found->get<bool>();
}

/// A picture address stays below the client's files: plain segments, no way up, no scheme.
bool IsPlainRelativePath(std::string_view path) {
  // The slash at the end has to be caught here: getline yields no empty last segment, so "icons/"
  // would split into "icons" alone and pass the loop below.
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '/';
  });
  if (!plain) return false;
  std::istringstream segments{std::string(path)};
  for (std::string segment; std::getline(segments, segment, '/');) {
    // Whole segments are compared, so "a/../b" and "a//b" are refused while a name such as "a..b"
    // passes.
    if (segment.empty() || segment == "." || segment == "..") return false;
  }
  return true;
}

bool IsHexColor(std::string_view color) {
  return color.size() == HEX_COLOR_DIGITS && std::all_of(color.begin(), color.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

void ReadCommon(const json& record, Question& question, const Place& at) {
  const auto subject = record.find("subject");
  if (subject == record.end() || !subject->is_number_integer()) Fail(at, "\"subject\" must be a whole number");
  // An unsigned number too large for int64_t turns negative here and fails the range check; the
  // message prints the JSON value, so it shows the number as the file has it.
  const int64_t number = subject->get<int64_t>();
  if (number < 1 || number > SUBJECT_COUNT) {
    Fail(at, fmt::format("subject {} is not one of 1 to {}", subject->dump(), SUBJECT_COUNT));
  }
  question.subject = static_cast<int>(number);
  question.text = Text(record, "question", QuestionBank::MAX_TEXT_CHARS, at);
  question.picture = OptionalText(record, "picture", QuestionBank::MAX_TEXT_CHARS, at);
  if (!question.picture.empty() && !IsPlainRelativePath(question.picture)) {
    Fail(at, "\"picture\" must be a plain relative address");
  }
  question.color = OptionalText(record, "color", HEX_COLOR_DIGITS, at);
  if (!question.color.empty() && !IsHexColor(question.color)) Fail(at, "\"color\" must be six hexadecimal digits");
  question.markable = OptionalFlag(record, "markable", true, at);
  question.verified = OptionalFlag(record, "verified", false, at);
}

void ReadAnswers(const json& record, Question& question, const Place& at) {
  const auto answers = record.find("answers");
  // The size is settled before the loop indexes the list, so each of the four positions exists.
  if (answers == record.end() || !answers->is_array() || answers->size() != question.answers.size()) {
    Fail(at, "\"answers\" must list four answers, the right one first");
  }
  for (size_t i = 0; i < question.answers.size(); ++i) {
    const json& answer = (*answers)[i];
    if (!answer.is_string() || IsBlank(answer.get_ref<const std::string&>())) Fail(at, "an answer is empty");
    question.answers[i] = answer.get<std::string>();
    if (CountChars(question.answers[i]) > QuestionBank::MAX_ANSWER_CHARS) {
      Fail(at, fmt::format("an answer is longer than {} characters", QuestionBank::MAX_ANSWER_CHARS));
    }
  }
  // Equality is byte for byte: "Paris" twice is refused, "Paris" beside "paris" is not.
  const std::set<std::string> distinct(question.answers.begin(), question.answers.end());
  if (distinct.size() != question.answers.size()) Fail(at, "two answers are the same");
}

void ReadValue(const json& record, Question& question, const Place& at) {
  const auto value = record.find("answer");
  if (value == record.end() || !value->is_number_integer()) Fail(at, "\"answer\" must be a whole number");
  // The parser stores a number without a minus sign as unsigned, so the upper limit is tested on
  // that type: 18446744073709551615 would become -1 as int64_t. The signed branch meets numbers
  // written with a minus, of which only -0 passes.
  const bool in_range =
      value->is_number_unsigned() ? value->get<uint64_t>() <= MAX_NUMERIC_ANSWER : value->get<int64_t>() >= 0;
  if (!in_range) Fail(at, fmt::format("answer {} is not one of 0 to {}", value->dump(), MAX_NUMERIC_ANSWER));
  question.value = value->get<int64_t>();
  question.unit = OptionalText(record, "unit", QuestionBank::MAX_ANSWER_CHARS, at);
}

// Reads one set in the file's order. A required set must be there and hold a question; an optional
// one may be missing or an empty list, and both give an empty set.
std::vector<Question> ReadSet(const json& root, const char* key, QuestionKind kind, bool required,
                              const std::string& file) {
  std::vector<Question> set;
  const auto found = root.find(key);
  if (found == root.end()) {
    if (required) Fail({file, {}}, fmt::format("the set \"{}\" is missing", key));
    return set;
  }
  if (!found->is_array()) Fail({file, {}}, fmt::format("\"{}\" must be a list of questions", key));
  if (found->size() > MAX_SET_SIZE) Fail({file, {}}, fmt::format("\"{}\" holds too many questions", key));
  // A match needs questions of both kinds: a file without any could serve none.
  if (required && found->empty()) Fail({file, {}}, fmt::format("\"{}\" holds no question", key));
  set.reserve(found->size());
  for (const json& record : *found) {
    // Errors count records from 1 while ids count from 0: the third record of "choice" is called
    // "choice 3" and gets id 2.
    const Place at{file, fmt::format("{} {}", key, set.size() + 1)};
    if (!record.is_object()) Fail(at, "a question must be a record");
    Question question;
    question.kind = kind;
    question.id = static_cast<int>(set.size());
    ReadCommon(record, question, at);
    if (kind == QuestionKind::Choice) {
      ReadAnswers(record, question, at);
    } else {
      ReadValue(record, question, at);
    }
    set.push_back(std::move(question));
  }
  return set;
}

std::vector<Subject> ReadSubjects(const json& root, const std::string& file) {
  std::vector<Subject> subjects;
  const auto found = root.find("subjects");
  if (found == root.end()) return subjects;
  if (!found->is_array()) Fail({file, {}}, "\"subjects\" must be a list");
  std::set<int> seen;
  for (const json& record : *found) {
    const Place at{file, fmt::format("subject {}", subjects.size() + 1)};
    // A record that is no object takes the end iterator too, so it fails with the same message as
    // a missing id.
    const auto id = record.is_object() ? record.find("id") : record.end();
    if (id == record.end() || !id->is_number_integer()) Fail(at, "\"id\" must be a whole number");
    const int64_t number = id->get<int64_t>();
    // The order matters: the number is narrowed and inserted only once it is known to be in range,
    // and the failed insertion is what reveals a second use of an id.
    if (number < 1 || number > SUBJECT_COUNT || !seen.insert(static_cast<int>(number)).second) {
      Fail(at, fmt::format("id {} is not a new one of 1 to {}", id->dump(), SUBJECT_COUNT));
    }
    subjects.push_back({static_cast<int>(number), Text(record, "name", QuestionBank::MAX_ANSWER_CHARS, at)});
  }
  return subjects;
}

/// The same question twice would let a match ask it twice.
void RefuseRepeats(const std::vector<const std::vector<Question>*>& sets, const std::string& file) {
  // The views point into the questions' own texts, so the sets must not change while this runs.
  std::set<std::string_view> texts;
  for (const auto* set : sets) {
    for (const Question& question : *set) {
      if (!texts.insert(question.text).second) Fail({file, {}}, fmt::format("\"{}\" is asked twice", question.text));
    }
  }
}

}  // namespace

QuestionBank QuestionBank::Load(const std::string& path) {
  // Binary mode keeps line ends untranslated, so the size measured below matches the number of
  // bytes read.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw QuestionError(fmt::format("{}: cannot open the question file", path));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, so the sign is tested before the cast, which would make it a huge
  // number.
  if (size < 0 || static_cast<size_t>(size) > MAX_FILE_BYTES) Fail({path, {}}, "too large");
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  // A read that ends before the measured size sets the fail state, so a file that shrank in
  // between is refused.
  if (!in) throw QuestionError(fmt::format("{}: cannot read the question file", path));
  return Parse(text, path);
}

QuestionBank QuestionBank::Parse(std::string_view text, const std::string& name) {
  // Checked here as well because a text can come in without passing through Load.
  if (text.size() > MAX_FILE_BYTES) Fail({name, {}}, "too large");
  json root;
  try {
    // Syntax errors and malformed UTF-8 both throw here and are turned into the one error type
    // that callers expect.
    root = json::parse(text);
  } catch (const json::exception& error) {
    Fail({name, {}}, fmt::format("not a JSON file ({})", error.what()));
  }
  if (!root.is_object()) Fail({name, {}}, "not a question file");
  const auto format = root.find("format");
  // The value must equal the number 1; the text "1" is refused.
  if (format == root.end() || *format != FORMAT_VERSION) Fail({name, {}}, "not a question file of format 1");
  QuestionBank bank;
  bank.subjects_ = ReadSubjects(root, name);
  bank.choice_ = ReadSet(root, "choice", QuestionKind::Choice, true, name);
  bank.numeric_ = ReadSet(root, "numeric", QuestionKind::Numeric, true, name);
  bank.choice_rtl_ = ReadSet(root, "choice_rtl", QuestionKind::Choice, false, name);
  bank.numeric_rtl_ = ReadSet(root, "numeric_rtl", QuestionKind::Numeric, false, name);
  // Both kinds are compared together, so a choice question may not share its text with a numeric
  // one. The right-to-left sets are checked apart and may repeat a text from these.
  RefuseRepeats({&bank.choice_, &bank.numeric_}, name);
  RefuseRepeats({&bank.choice_rtl_, &bank.numeric_rtl_}, name);
  return bank;
}

std::string QuestionBank::SubjectName(int id) const {
  const auto found = std::find_if(subjects_.begin(), subjects_.end(), [id](const Subject& s) { return s.id == id; });
  return found == subjects_.end() ? std::string() : found->name;
}

// Returns a reference into the bank, so it holds only as long as the bank does.
const std::vector<Question>& QuestionBank::Set(QuestionKind kind, Script script) const {
  if (script == Script::RightToLeft) return kind == QuestionKind::Choice ? choice_rtl_ : numeric_rtl_;
  return kind == QuestionKind::Choice ? choice_ : numeric_;
}

}  // namespace questions
