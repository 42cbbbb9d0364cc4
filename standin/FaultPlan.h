// Faults that tests ask the stand-in to commit on its answers: dropping, delaying, repeating,
// splitting and garbling them, closing the socket instead of answering, freezing altogether,
// and answering a command with a chosen result code. Counted faults apply to the next answers
// and then wear off. The plan is settable while the stand-in runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

struct FaultPlan {
  std::string channels = "CLH";  ///< the channels whose answers the faults touch
  int drop = 0;                  ///< answers sent nowhere
  int duplicate = 0;             ///< answers sent twice
  int split = 0;                 ///< socket answers written in two pieces, the second later
  int garble = 0;                ///< answers with one enciphered byte flipped
  int close = 0;                 ///< connections closed (or requests ended) instead of answered
  int64_t delay_ms = 0;          ///< every answer held back this long
  bool freeze = false;           ///< no answer at all, on any channel, until unfrozen
  int result = -1;               ///< at 0 or above: the next command is answered with this code
  /// Only this command (or "LISTEN", the next listen) takes `result`; empty for any command.
  std::string result_command;
  int web_error = 0;         ///< web queries answered with the error 500 instead of their answer
  std::string web_path;      ///< only queries of this path take `web_error`; empty for any
  int64_t web_delay_ms = 0;  ///< every web answer held back this long (the in-process stand-in)
  /// Above 0: the weekly challenge lists only this many players (below five it is not held).
  int weekly_players = 0;
  /// While set, the question library's queries are answered with the error 500 (not counted).
  bool questions_down = false;
  /// While set, every query of the mini quiz answers with the back end's error (not counted).
  bool miniquiz_down = false;

  bool Touches(char channel) const { return channels.find(channel) != std::string::npos; }

  /// Reads a plan from a JSON record of the fields above; nothing for a text that is not one.
  static std::optional<FaultPlan> FromJson(std::string_view text, std::string* error);
  std::string ToJson() const;
};

}  // namespace standin
