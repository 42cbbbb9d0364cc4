// A countdown to a moment given as the seconds left at a reading of the client's millisecond
// clock, redrawn once a second. The name it is placed under picks what it draws: "BIG" the
// title, the hours and the days (rankings, clans), "SMALL" two numbers with unit icons (the
// mission rows), "ONE" the hours and the days alone. A key word counts only after the first
// character of the name.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClip.h"

namespace uibase {

class VuzoWeeklyTimer : public rt::SymbolClip {
 public:
  static constexpr int64_t TICK_MS = 1000;
  static constexpr const char* TITLE_ID = "weekly_reset_remaining2";

  /// The parts of a count of seconds.
  struct Parts {
    int32_t days = 0, hours = 0, minutes = 0, seconds = 0;
  };
  static Parts Split(int32_t remaining);
  /// Whole seconds between a clock reading and now, halves upwards.
  static int32_t ElapsedSeconds(int64_t now_ms, int64_t ref_ms);

  /// Seconds left at `rlresettimeref`, a reading of the millisecond clock.
  int32_t rlresetremaining = 0;
  int64_t rlresettimeref = 0;

  void Init() override;
  /// Draws at once and starts the one-second redraw unless it runs.
  void Start();
  /// Stops the redraw and leaves the parent; safe before Start and twice.
  void Destroy();
  /// The redraw of Start and every tick.
  void UpdateRLResetTime();
  /// True while the redraw runs.
  bool Running() const { return rlresettimer_.Active(); }

 private:
  bool HasLayout(const std::string& keyword) const;
  void SetField(const char* child, const std::string& text, bool rtl);
  void DrawSmall(const Parts& parts);
  void SetIcon(const char* child, const char* label);

  rt::Timer rlresettimer_;
};

}  // namespace uibase
