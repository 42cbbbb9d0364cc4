// A scenario script: one command a line, words separated by blanks, texts with blanks in
// double quotes (\" and \\ inside), `#` to the end of the line a comment. The parser checks
// every line before anything runs, so a typo fails at once with its line and not after a
// minute of play. docs/scenarios.md lists the commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

enum class Verb {
  Seed,        ///< seed N: the random source's seed
  Size,        ///< size W H: the window's first size
  Path,        ///< path gpu|bitmap: the drawing path
  Params,      ///< params ELEMENTS: elements added to the client params file
  Withhold,    ///< withhold ADDRESS: a file of the application's folder that opens as missing
  Start,       ///< start: boots the client (the first other command does it too)
  Tap,         ///< tap PATH | tap X Y
  Drag,        ///< drag PATH DX DY | drag X Y DX DY
  Type,        ///< type TEXT: typed into the focused input field
  Press,       ///< press KEY...
  Resize,      ///< resize W H
  Deactivate,  ///< deactivate: the window is minimised
  Activate,    ///< activate: and restored
  Wait,        ///< wait DURATION | wait window|text|command|child WHAT [DURATION]
  Expect,      ///< expect [no] text|child TEXT | expect sent|window NAME
  Player,      ///< player EMAIL PASSWORD [NAME [LEVEL [GOODS...]]]: an account of the stand-in
  Robots,      ///< robots right|wrong|slow|random: how the stand-in's robots play
  Series,      ///< series EMAIL WINS: the win series that the account has run so far
  Fault,       ///< fault FIELD VALUE | fault clear: the stand-in's fault plan
  Inject,      ///< inject ELEMENTS: a server message to the logged-in player
  Match,       ///< match STATE [ROUND] [SEED]: where and with which seed the next match begins
  RoomCode,    ///< roomcode CODE: the code of the next friendly room that has a code place
  Open,        ///< open NAME: asks the window manager for a window
  Show,        ///< show NAME: loads the module of a window that shows itself and shows it
  Picture,     ///< picture NAME: saves the screen and checks it
  Allow,       ///< allow report TEXT: error reports that hold the text fail nothing from here on
  Home,        ///< home [DURATION]: back to the village the way a player would go
  Hostile,     ///< hostile news|answers|web N: damaged server messages or answers
  Walk,        ///< walk [except NAME...]: opens and closes every registered window in turn
  Poke,        ///< poke NAME N: taps the N-th shown child of that name (counted round), if any
  Visit,       ///< visit N: opens a registered window that the run has not shown yet
  Signal,      ///< signal NAME: tells the other clients of the shared stand-in that NAME happened
};

/// What a `wait` or an `expect` looks at.
enum class Subject { Time, Window, Text, Command, Child, Sound, Signal };

/// One command of a script, checked.
struct Step {
  int line = 0;
  Verb verb = Verb::Start;
  Subject subject = Subject::Time;
  /// `expect no …`: the subject must be absent.
  bool negated = false;
  /// The words after the verb (and after the subject and `no`), quotes removed.
  std::vector<std::string> args;
  /// The time-out of a wait on the virtual clock, or the time of a plain wait.
  int64_t timeout_ms = 0;
  /// `expect sent NAME N`: how many times the command must have been sent since the last check on
  /// sent commands; -1 when the script asks for at least one.
  int count = -1;
  /// `expect text TEXT in PATH`: the child below which the text must be shown; empty for anywhere.
  std::string within;
};

struct Script {
  std::string name;  ///< the file's stem, which prefixes its pictures
  std::vector<Step> steps;
  /// The line "# long from here", where the script's short round ends and the rest of a long
  /// story begins (0 when it has none).
  int long_from = 0;

  /// The line "# one path from here", after which the script shows what only its own drawing
  /// path needs to (0 when it has none).
  int one_path_from = 0;

  /// Keeps only the short round: the steps before the line "# long from here". False, and the
  /// script as it was, when it has no such line.
  bool CutToShortRound();
  /// Keeps only the steps before the line "# one path from here", which the other drawing path
  /// plays as well. False, and the script as it was, when it has no such line.
  bool CutToBothPaths();
};

class ScriptParser {
 public:
  /// How long a wait for something waits when the script names no time.
  static constexpr int64_t DEFAULT_TIMEOUT_MS = 30000;
  /// How long the way home may take when the script names no time.
  static constexpr int64_t DEFAULT_HOME_MS = 300000;
  /// The longest wait a script may ask for.
  static constexpr int64_t MAX_WAIT_MS = 3600000;

  /// Parses a whole script; nothing, with "NAME:LINE: reason" in `error`, at the first bad line.
  static std::optional<Script> Parse(std::string_view text, const std::string& name, std::string* error);
  /// Reads and parses a file; the error names the file.
  static std::optional<Script> ParseFile(const std::string& path, std::string* error);

  /// "30s", "500ms", "2m" in milliseconds; nothing for anything else.
  static std::optional<int64_t> ParseDuration(std::string_view word);
  /// The rules' state that a word of `match` names ("war" is 4); nothing for another word.
  static std::optional<int> MatchState(std::string_view word);
  /// The words of one line; nothing, with the reason, for an unclosed quote or bad escape.
  static std::optional<std::vector<std::string>> Words(std::string_view line, std::string* error);

 private:
  static std::optional<Step> ParseLine(std::vector<std::string> words, std::string* error);
  static bool CheckArgs(Step& step, std::string* error);
  static bool ParseSubject(Step& step, std::vector<std::string>& rest, std::string* error);
};

}  // namespace drive
