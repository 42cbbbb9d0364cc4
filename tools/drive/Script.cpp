/*
 * Turns the text of a drive script into a list of checked steps, or into one message with file
 * name and line. Text flows from ParseFile through Parse, which splits each line with Words and
 * hands the words to ParseLine; that looks the verb up in a table, checks the word count and then
 * the form of the words. Later stages rely on the earlier ones: CheckArgs indexes its words
 * without testing their number, because the table's limits have already been applied. Parsing
 * stops at the first bad line. The two cut methods work afterwards, on the line numbers that Parse
 * stored in the steps.
 */
#include "Script.h"

#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

#include "Keyboard.h"

namespace drive {

namespace {

// The message for a bad size spells out 16 and 4096, so a change to either bound has to be made in
// that text as well.
constexpr int MIN_SIDE = 16;
constexpr int MAX_SIDE = 4096;

/// Whether the line is the comment `mark`, blanks around it allowed.
bool IsMark(std::string_view line, std::string_view mark) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return false;
  const size_t last = line.find_last_not_of(" \t\r");
  // The whole trimmed line must equal the mark: an indented "# long from here" with a carriage
  // return behind it counts, "# long from here on" does not.
  return line.substr(first, last - first + 1) == mark;
}
/// The comment line that ends a long script's short round.
constexpr std::string_view LONG_FROM_HERE = "# long from here";
/// The comment line after which a script plays on its own drawing path alone.
constexpr std::string_view ONE_PATH_FROM_HERE = "# one path from here";
// Compared like an ordinary maximum, so the count check needs no special case; ParseLine also
// recognises the value to word its message as "N or more".
constexpr size_t NO_LIMIT = 1000;
constexpr int64_t MAX_HOSTILE = 10000;
/// The longest win series that a script may give an account.
constexpr int64_t MAX_SERIES = 1000;

// The limits count the words after the verb, as ParseLine removes the verb before it compares.
// "tap 10 20" therefore has two words.
struct VerbInfo {
  std::string_view name;
  Verb verb;
  size_t min_args;
  size_t max_args;
};

// A new verb needs a row here and the array size raised with it; a size larger than the number of
// rows would add entries with an empty name. If its words must have a certain form, it also needs
// a case in CheckArgs, whose default accepts them as they are.
constexpr std::array<VerbInfo, 32> VERBS = {{
    {"seed", Verb::Seed, 1, 1},         {"size", Verb::Size, 2, 2},
    {"path", Verb::Path, 1, 1},         {"start", Verb::Start, 0, 0},
    {"tap", Verb::Tap, 1, 2},           {"drag", Verb::Drag, 3, 4},
    {"type", Verb::Type, 1, 1},         {"press", Verb::Press, 1, NO_LIMIT},
    {"resize", Verb::Resize, 2, 2},     {"deactivate", Verb::Deactivate, 0, 0},
    {"activate", Verb::Activate, 0, 0}, {"wait", Verb::Wait, 0, 3},
    {"expect", Verb::Expect, 2, 5},     {"player", Verb::Player, 2, NO_LIMIT},
    {"fault", Verb::Fault, 1, 2},       {"inject", Verb::Inject, 1, 1},
    {"open", Verb::Open, 1, NO_LIMIT},  {"picture", Verb::Picture, 1, 1},
    {"allow", Verb::Allow, 2, 2},       {"show", Verb::Show, 1, 1},
    {"params", Verb::Params, 1, 1},     {"robots", Verb::Robots, 1, 1},
    {"home", Verb::Home, 0, 1},         {"hostile", Verb::Hostile, 2, 3},
    {"walk", Verb::Walk, 0, NO_LIMIT},  {"series", Verb::Series, 2, 2},
    {"match", Verb::Match, 1, 3},       {"roomcode", Verb::RoomCode, 1, 1},
    {"withhold", Verb::Withhold, 1, 1}, {"poke", Verb::Poke, 2, 2},
    {"visit", Verb::Visit, 1, 1},       {"signal", Verb::Signal, 1, 1},
}};

/// How the stand-in's robots may be told to play.
constexpr std::array<std::string_view, 4> ROBOT_PLAYS = {"right", "wrong", "slow", "random"};

/// The fields of the stand-in's fault plan that a script may set.
constexpr std::array<std::string_view, 16> FAULT_FIELDS = {
    "drop",         "duplicate",      "split",          "garble",       "close",    "delay_ms",
    "freeze",       "result",         "result_command", "web_error",    "web_path", "channels",
    "web_delay_ms", "weekly_players", "questions_down", "miniquiz_down"};

/// The start states that `match` names, and the rules' numbers for them.
struct MatchStart {
  std::string_view word;
  int state;
};
// MatchState reads this table, and CheckArgs uses the same lookup, so a word added here is
// accepted at once; the message that lists the words is separate text.
constexpr std::array<MatchStart, 7> MATCH_STARTS = {
    {{"opening", 11}, {"castles", 1}, {"spreading", 2}, {"free", 3}, {"war", 4}, {"tiebreak", 5}, {"end", 15}}};
/// The highest round that `match` may start in.
constexpr int64_t MAX_MATCH_ROUND = 7;

// Takes the word only when all of it is a number that fits 64 bits: "12x", "+5", an empty word and
// an overflowing value give nothing. "-5" is accepted, so callers that want no negatives test the
// sign themselves.
std::optional<int64_t> Integer(std::string_view word) {
  int64_t value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end || word.empty()) return std::nullopt;
  return value;
}

// Tests the form alone and drops the value, as the step keeps its words as text. Unlike Integer it
// lets fractions through, such as "12.5" for a coordinate.
bool IsNumber(std::string_view word) {
  if (word.empty()) return false;
  double value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end;
}

// Used for names of pictures and signals. Dots and slashes are refused, so a name can carry
// neither a folder nor an extension.
bool SafeName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  // The cast matters: isalnum is undefined for negative values, which bytes above 127 have where
  // char is signed.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// Returns false in every case, so that a check can store its message and leave in one statement.
bool Fail(std::string* error, std::string reason) {
  *error = std::move(reason);
  return false;
}

}  // namespace

// Accepts a whole number directly followed by ms, s or m: "500ms" is 500, "2s" is 2000. A bare
// "30" has no unit and gives nothing, which also lets ParseSubject tell a time from a subject
// word.
std::optional<int64_t> ScriptParser::ParseDuration(std::string_view word) {
  struct Unit {
    std::string_view suffix;
    int64_t ms;
  };
  // "ms" has to be tried before "s": "500ms" ends with both, and with "s" first the rest "500m"
  // would fail as a number.
  for (const Unit unit : {Unit{"ms", 1}, Unit{"s", 1000}, Unit{"m", 60000}}) {
    if (word.size() <= unit.suffix.size() || !word.ends_with(unit.suffix)) continue;
    const auto number = Integer(word.substr(0, word.size() - unit.suffix.size()));
    // The limit is divided by the unit instead of the number being multiplied, so a huge number is
    // refused before the product could overflow.
    if (!number || *number < 0 || *number > MAX_WAIT_MS / unit.ms) return std::nullopt;
    return *number * unit.ms;
  }
  return std::nullopt;
}

// Splits at blanks, keeps a quoted text as one word without its quotes, and drops everything from
// a # outside quotes. A blank or comment line gives an empty list, which is no error; nothing is
// returned only for a malformed quoted text, with the reason in error.
std::optional<std::vector<std::string>> ScriptParser::Words(std::string_view line, std::string* error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as a blank, so lines ending in CR LF split the same way.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      for (++i;; ++i) {
        if (i >= line.size()) {
          *error = "a text without its closing quote";
          return std::nullopt;
        }
        // Tested before the escape, while an escaped quote is added below without coming back to
        // this test; that is how \" stays part of the text.
        if (line[i] == '"') break;
        if (line[i] == '\\') {
          if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
            *error = "only \\\" and \\\\ may follow a backslash";
            return std::nullopt;
          }
          // Steps over the backslash, so the line below adds the character behind it.
          ++i;
        }
        word += line[i];
      }
      ++i;
      // Pushed even when empty: "" is a word of its own and counts towards the verb's limits.
      words.push_back(std::move(word));
    } else {
      // A quote or a # ends a bare word even without a blank: ab"c d" gives the two words ab and c
      // d, and tap#x gives tap alone.
      const size_t end = line.find_first_of(" \t\r#\"", i);
      words.emplace_back(line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      i = end == std::string_view::npos ? line.size() : end;
    }
  }
  return words;
}

bool Script::CutToShortRound() {
  if (long_from == 0) return false;
  std::erase_if(steps, [this](const Step& step) { return step.line > long_from; });
  return true;
}

// Works like CutToShortRound with the other mark. Both only filter by line number, so they can be
// combined in either order.
bool Script::CutToBothPaths() {
  if (one_path_from == 0) return false;
  std::erase_if(steps, [this](const Step& step) { return step.line > one_path_from; });
  return true;
}

// Gives the steps in script order, each with its line number, or nothing with "name:line: reason"
// in error. Blank and comment lines yield no step but are counted, so the numbers match the file.
std::optional<Script> ScriptParser::Parse(std::string_view text, const std::string& name, std::string* error) {
  Script script{name, {}};
  int line_number = 0;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    ++line_number;
    // Marks are looked for in the raw line, since Words throws comments away. The test for 0 makes
    // the first mark count when one is repeated.
    if (script.long_from == 0 && IsMark(line, LONG_FROM_HERE)) script.long_from = line_number;
    if (script.one_path_from == 0 && IsMark(line, ONE_PATH_FROM_HERE)) script.one_path_from = line_number;
    std::string reason;
    auto words = Words(line, &reason);
    std::optional<Step> step;
    if (words && !words->empty()) step = ParseLine(std::move(*words), &reason);
    // The reason, not the missing step, signals failure, because a blank line has no step either.
    // Words and ParseLine must therefore set a reason whenever they fail.
    if (!reason.empty()) {
      *error = name + ":" + std::to_string(line_number) + ": " + reason;
      return std::nullopt;
    }
    if (!step) continue;
    step->line = line_number;
    script.steps.push_back(std::move(*step));
  }
  return script;
}

std::optional<Script> ScriptParser::ParseFile(const std::string& path, std::string* error) {
  constexpr std::streamsize MAX_BYTES = 1 << 20;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot be read";
    return std::nullopt;
  }
  // One byte more than allowed is asked for, so a file that is too long shows itself without being
  // read whole.
  std::string text(MAX_BYTES + 1, '\0');
  file.read(text.data(), MAX_BYTES + 1);
  // A shorter file ends the read early; gcount tells how much of the buffer is real, and the rest
  // must go before the search for NUL bytes.
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > static_cast<size_t>(MAX_BYTES)) {
    *error = path + ": longer than 1 MiB, no script";
    return std::nullopt;
  }
  if (text.find('\0') != std::string::npos) {
    *error = path + ": holds a NUL byte, no script";
    return std::nullopt;
  }
  std::string stem = path;
  if (const size_t slash = stem.find_last_of('/'); slash != std::string::npos) stem = stem.substr(slash + 1);
  // Cuts at the first dot, not the last: "plays/login.long.txt" becomes "login". A name that
  // begins with a dot is kept whole.
  if (const size_t dot = stem.find('.'); dot != std::string::npos && dot > 0) stem = stem.substr(0, dot);
  // Parse gets the full path so that its messages name the file; the short name replaces it once
  // parsing has succeeded.
  auto script = Parse(text, path, error);
  if (script) script->name = stem;
  return script;
}

std::optional<int> ScriptParser::MatchState(std::string_view word) {
  for (const MatchStart& start : MATCH_STARTS)
    if (start.word == word) return start.state;
  return std::nullopt;
}

// Needs at least one word, which Parse ensures. The order is fixed: count, then subject, then
// form, each relying on the one before.
std::optional<Step> ScriptParser::ParseLine(std::vector<std::string> words, std::string* error) {
  const VerbInfo* info = nullptr;
  for (const VerbInfo& candidate : VERBS)
    if (candidate.name == words[0]) info = &candidate;
  if (!info) {
    *error = "unknown command \"" + words[0] + "\"";
    return std::nullopt;
  }
  Step step;
  step.verb = info->verb;
  words.erase(words.begin());
  if (words.size() < info->min_args || words.size() > info->max_args) {
    *error = std::string(info->name) + " takes " +
             (info->min_args == info->max_args ? std::to_string(info->min_args)
              : info->max_args == NO_LIMIT     ? std::to_string(info->min_args) + " or more"
                                           : std::to_string(info->min_args) + " to " + std::to_string(info->max_args)) +
             " words, not " + std::to_string(words.size());
    return std::nullopt;
  }
  // Runs before the words are moved into the step, as it takes out those it understands. "wait
  // window login 30s" leaves only "login" in args, with the subject and 30000 ms in their own
  // fields.
  if ((step.verb == Verb::Wait || step.verb == Verb::Expect) && !ParseSubject(step, words, error)) return std::nullopt;
  step.args = std::move(words);
  if (!CheckArgs(step, error)) return std::nullopt;
  return step;
}

// Reads what a wait or expect is about and removes those words from rest. Afterwards rest holds
// the one thing to look for, or nothing for a plain time.
bool ScriptParser::ParseSubject(Step& step, std::vector<std::string>& rest, std::string* error) {
  const bool expect = step.verb == Verb::Expect;
  // The table lets a bare "wait" through with no words, so that it gets the fuller message here.
  if (!expect && (rest.empty() || ParseDuration(rest[0]))) {
    step.subject = Subject::Time;
    if (rest.empty()) return Fail(error, "wait takes a time, or window, text, command, child or sound and what");
    if (rest.size() > 1) return Fail(error, "a plain wait takes one time, such as 2s");
    step.timeout_ms = *ParseDuration(rest[0]);
    rest.clear();
    return true;
  }
  if (expect && rest[0] == "no") {
    step.negated = true;
    rest.erase(rest.begin());
  }
  struct Name {
    std::string_view word;
    Subject subject;
  };
  // "command" and "sent" share one subject; the checks below tie the first to wait and the second
  // to expect.
  constexpr std::array<Name, 7> SUBJECTS = {{{"window", Subject::Window},
                                             {"text", Subject::Text},
                                             {"command", Subject::Command},
                                             {"sent", Subject::Command},
                                             {"child", Subject::Child},
                                             {"sound", Subject::Sound},
                                             {"signal", Subject::Signal}}};
  const Name* found = nullptr;
  for (const Name& name : SUBJECTS)
    if (!rest.empty() && name.word == rest[0]) found = &name;
  if (!found)
    return Fail(error, expect ? "expect takes window, text, sent, child or sound"
                              : "wait takes a time, or window, text, command, child or sound");
  if (expect && found->word == "command") return Fail(error, "expect takes sent, not command: expect sent LOGIN");
  if (!expect && found->word == "sent") return Fail(error, "wait takes command, not sent: wait command LOGIN");
  if (expect && found->subject == Subject::Signal) return Fail(error, "a signal is waited for, not expected");
  if (step.negated && found->subject == Subject::Command)
    return Fail(error, "a sent command cannot be expected absent");
  if (step.negated && found->subject == Subject::Sound) return Fail(error, "a sound cannot be expected unheard");
  step.subject = found->subject;
  rest.erase(rest.begin());
  if (rest.empty()) return Fail(error, "what to " + std::string(expect ? "expect" : "wait for") + " is missing");
  // "expect sent ANSWER 1" sets the count to 1 and drops the number, so the check for a single
  // word further down passes. Without a number, count keeps its default.
  if (expect && found->subject == Subject::Command && rest.size() == 2) {
    const auto count = Integer(rest[1]);
    if (!count || *count < 0)
      return Fail(error, "expect sent takes a command and how many times: expect sent ANSWER 1");
    step.count = static_cast<int>(*count);
    rest.pop_back();
  }
  // "expect no text Hello in panel" is the longest form, and its five words are the table's
  // maximum for expect. Here rest is down to Hello, in, panel; panel goes to within and only Hello
  // stays.
  if (expect && found->subject == Subject::Text && rest.size() == 3 && rest[1] == "in") {
    step.within = rest[2];
    rest.resize(1);
  }
  if (expect && rest.size() > 1) return Fail(error, "expect takes one thing; quote a text with blanks");
  if (rest.size() > 2) return Fail(error, "wait takes one thing and a time; quote a text with blanks");
  if (found->subject == Subject::Signal && !SafeName(rest[0]))
    return Fail(error, "a signal's name is letters, digits, - and _");
  // An expectation always ends up with this default, since a second word was refused above; only a
  // wait can replace it.
  step.timeout_ms = DEFAULT_TIMEOUT_MS;
  if (rest.size() == 2) {
    const auto timeout = ParseDuration(rest[1]);
    if (!timeout) return Fail(error, "\"" + rest[1] + "\" is no time (30s, 500ms, 2m)");
    step.timeout_ms = *timeout;
    rest.pop_back();
  }
  return true;
}

// Checks the form of the words for the verb, and for home and hostile also fills in timeout_ms or
// count, which is why the step is not const.
bool ScriptParser::CheckArgs(Step& step, std::string* error) {
  const auto& a = step.args;
  auto side = [&](const std::string& word) {
    const auto value = Integer(word);
    return value && *value >= MIN_SIDE && *value <= MAX_SIDE;
  };
  switch (step.verb) {
    case Verb::Seed:
      if (!Integer(a[0]) || *Integer(a[0]) < 0) return Fail(error, "the seed is a whole number of 0 or more");
      return true;
    case Verb::Size:
    case Verb::Resize:
      if (!side(a[0]) || !side(a[1])) return Fail(error, "a size is two whole numbers from 16 to 4096");
      return true;
    case Verb::Path:
      if (a[0] != "gpu" && a[0] != "bitmap") return Fail(error, "the path is gpu or bitmap");
      return true;
    case Verb::Tap:
      if (a.size() == 2 && (!IsNumber(a[0]) || !IsNumber(a[1]))) return Fail(error, "tap takes a path or X Y");
      return true;
    case Verb::Drag: {
      // With four words all are numbers (X Y DX DY); with three the first is a path, and checking
      // starts at the second.
      const size_t first = a.size() == 4 ? 0 : 1;
      if (a.size() == 4 && !IsNumber(a[1])) return Fail(error, "drag takes PATH DX DY or X Y DX DY");
      for (size_t i = first; i < a.size(); ++i)
        if (!IsNumber(a[i])) return Fail(error, "drag takes PATH DX DY or X Y DX DY");
      return true;
    }
    case Verb::Press:
      for (const std::string& key : a)
        if (!Keyboard::Known(key)) return Fail(error, "no key \"" + key + "\" (" + Keyboard::NAMES + ")");
      return true;
    case Verb::Fault:
      if (a.size() == 1 && a[0] == "clear") return true;
      if (a.size() != 2) return Fail(error, "fault takes FIELD VALUE, or clear");
      for (std::string_view field : FAULT_FIELDS)
        if (field == a[0]) return true;
      return Fail(error, "the fault plan has no field \"" + a[0] + "\"");
    case Verb::Player:
      if (a.size() > 3 && (!Integer(a[3]) || *Integer(a[3]) < 1))
        return Fail(error, "the level is a whole number from 1");
      // Words from the fifth on are NAME=NUMBER pairs: "gold=200" passes, while "gold", "=5" and
      // "gold=" do not. The name itself is not looked up here.
      for (size_t i = 4; i < a.size(); ++i) {
        const size_t equals = a[i].find('=');
        if (equals == 0 || equals == std::string::npos || !Integer(a[i].substr(equals + 1)) ||
            *Integer(a[i].substr(equals + 1)) < 0)
          return Fail(error, "after the level come gold=N and BOOSTER=N (SELHALF=2), not \"" + a[i] + "\"");
      }
      return true;
    case Verb::Robots:
      for (std::string_view play : ROBOT_PLAYS)
        if (play == a[0]) return true;
      return Fail(error, "robots play right, wrong, slow or random, not \"" + a[0] + "\"");
    case Verb::Series:
      if (!Integer(a[1]) || *Integer(a[1]) < 0 || *Integer(a[1]) > MAX_SERIES)
        return Fail(error, "a series is a whole number of matches from 0 to " + std::to_string(MAX_SERIES));
      return true;
    case Verb::Match: {
      if (!MatchState(a[0]))
        return Fail(error, "a match starts at opening, castles, spreading, free, war, tiebreak or end");
      if (a.size() > 1 && (!Integer(a[1]) || *Integer(a[1]) < 1 || *Integer(a[1]) > MAX_MATCH_ROUND))
        return Fail(error, "a match's round is a whole number from 1 to 7");
      if (a.size() > 2 && (!Integer(a[2]) || *Integer(a[2]) < 1))
        return Fail(error, "a match's seed is a whole number of 1 or more");
      return true;
    }
    case Verb::RoomCode:
      // The length is taken from the word because the value loses leading zeros: 0042 is a valid
      // code.
      if (a[0].size() != 4 || !Integer(a[0])) return Fail(error, "a room's code is four digits");
      return true;
    case Verb::Allow:
      if (a[0] != "report" || a[1].empty()) return Fail(error, "allow takes report and a text it holds");
      return true;
    case Verb::Home:
      if (!a.empty()) {
        const auto timeout = ParseDuration(a[0]);
        if (!timeout) return Fail(error, "home takes a time (30s, 2m), or nothing");
        step.timeout_ms = *timeout;
      } else {
        step.timeout_ms = DEFAULT_HOME_MS;
      }
      return true;
    case Verb::Hostile: {
      // `hostile next answers|web N` arms the damage without waiting for it.
      const bool next = a.size() == 3;
      const std::string& kind = a[next ? 1 : 0];
      const auto count = Integer(a[next ? 2 : 1]);
      const bool known = next ? a[0] == "next" && (kind == "answers" || kind == "web")
                              : kind == "news" || kind == "answers" || kind == "web";
      if (!known || !count || *count < 1 || *count > MAX_HOSTILE)
        return Fail(error, "hostile takes news, answers or web (or next answers, next web) and how many, 1 to " +
                               std::to_string(MAX_HOSTILE));
      // The cast cannot lose anything, as the count was just held to MAX_HOSTILE.
      step.count = static_cast<int>(*count);
      return true;
    }
    case Verb::Walk:
      if (!a.empty() && (a[0] != "except" || a.size() < 2))
        return Fail(error, "walk takes nothing, or except and names");
      return true;
    case Verb::Poke:
      if (a[0].find('/') != std::string::npos || !Integer(a[1]) || *Integer(a[1]) < 0)
        return Fail(error, "poke takes one name (a * at its end allowed) and a whole number");
      return true;
    case Verb::Visit:
      if (!Integer(a[0]) || *Integer(a[0]) < 0) return Fail(error, "visit takes a whole number");
      return true;
    case Verb::Picture:
      if (!SafeName(a[0])) return Fail(error, "a picture's name is letters, digits, - and _");
      return true;
    case Verb::Signal:
      if (!SafeName(a[0])) return Fail(error, "a signal's name is letters, digits, - and _");
      return true;
    // Verbs without a case need no more than their word count; wait and expect were already
    // checked in ParseSubject.
    default: return true;
  }
}

}  // namespace drive
