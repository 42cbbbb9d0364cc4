// The tags that the results of the match rules become, as the client's question, tip and result
// readers take them, and the codes that the match state is written in. The game servers around
// the rules (the built-in emulator and the stand-in) write these the same way.
#pragma once

#include <cstdint>
#include <string>

#include "rules/MatchTypes.h"

namespace matchtags {

class ResultTags {
 public:
  ResultTags() = delete;

  /// `ANSWERRESULT`: each seat's answer where it gave one, and the right one.
  static std::string AnswerResult(const rules::AnswerResult& result);
  /// `TIPINFO`: the seats in the order their tips came with their times, and with the values
  /// and accuracies once the question is decided.
  static std::string TipInfo(const rules::TipInfo& info);
  /// `TIPRESULT`: the winner, the second and the right value.
  static std::string TipResult(const rules::TipResult& result);
  /// `LEVELCHANGE` for the level reached: its message, or a gold gift for levels without one.
  static std::string LevelChange(int level);
  /// The message of a level, empty for a level that announces the gold gift.
  static const char* LevelText(int level);
  static constexpr int64_t LEVEL_GIFT_GOLDS = 2000;

  /// Milliseconds as seconds with no trailing zeros: 4100 is "4.1", 7000 is "7".
  static std::string Seconds(int64_t ms);
  /// The lowest 4·digits bits of the value in upper-case hexadecimal, zero-padded.
  static std::string Hex(uint64_t value, int digits);
  /// An area's code in the match state: owner, value code and fortress bit.
  static uint32_t AreaCode(const rules::Area& area);
  /// A seat's castle code: its area, and the hits above it.
  static uint32_t CastleCode(const rules::Seat& seat);
  /// The command's name on the wire; empty for none.
  static const char* CommandName(rules::Command command);
};

}  // namespace matchtags
