// The arithmetic of the tip evaluation, apart from its display: the players' tips read from the
// server's records, the ranking it sent, the times that keep equal tips in rank order, where
// each arrow lands on the target, which bull's-eye and rings mark the places that count, and
// what each answer box says. The server ranks the tips; this only shows its ranking.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace velmora {

struct TipRecord {
  int pnum = 0;
  /// The tip; -1 while unknown, NO_TIP or less when the player gave none.
  int64_t value = -1;
  /// Place in the answer order, 1 to 3; 0 while not answered.
  int timeorder = 0;
  std::string time;
  int accuracy = 0;
  int64_t difference = 0;
  std::string realdifference;
  /// 1 the winner, 2 the second, 3 everyone else.
  int winorder = 3;
};

/// Where one arrow flies: from 420 units out along its authored angle, to its distance.
struct ArrowPath {
  double angle = 0;
  double startx = 0, starty = 0;
  double distance = 0;
  double endx = 0, endy = 0;
};

/// One ring of the target: its radius, the seats whose colours it carries, its line width.
struct TargetRing {
  double distance = 0;
  std::vector<int> seats;
  double linewidth = 0;
};

/// The bull's-eye: its frame (6 plain, 1 to 3 one player's colour, 4 split in two, 5 in three)
/// and the seat shown by each part (0 for a hidden part).
struct BullsEye {
  int frame = 6;
  int left = 0, right = 0, top = 0, bottom = 0;
};

/// What an answer box says.
struct TipBoxText {
  std::string value, time, diff;
  bool captions = false;
};

class TipScoring {
 public:
  static constexpr int64_t NO_TIP = -1000000000;
  static constexpr double CLOSEST_RADIUS = 30;
  static constexpr double WORST_RADIUS = 192;
  static constexpr double MIN_ARROW_DISTANCE = 15;
  static constexpr double EXACT_DISTANCE = 12;
  static constexpr double ARROW_START = 420;
  static constexpr double FIRST_RING_WIDTH = 3;
  static constexpr double RING_WIDTH_STEP = 1.75;

  /// Seats 1 to 3; index 0 carries nothing.
  std::array<TipRecord, 4> playertips;
  std::vector<int> tiptimeorder;
  std::vector<int> tipwinorder;
  int good = 0;
  int winner = 0;
  int second = 0;

  /// The point at that distance from the target's centre, opposite to the direction `angle`.
  static std::pair<double, double> PolarCoords(double angle, double distance);

  /// Reads a TIPINFO record (null for none) into the records; `mytip` (-1 before sending)
  /// stands for the own seat's tip while the server has not revealed it.
  void ReadTipInfo(const rt::Value& tipinfo, int iam, int64_t mytip);
  /// Reads a TIPRESULT record: the right value, the winner and the second, the differences and
  /// the win order. A winner that names no seat who answered leaves the ranking to the answer
  /// order.
  void ReadTipResult(const rt::Value& tipresult);
  /// Moves the times of equal tips apart by 0.01 s in the ranking's favour.
  void SeparateEqualTimes();
  /// The arrows' distances and end points, for the seats of the win order; `box` gives each
  /// seat's box number (1 to 3, 0 for none) and `arrows` the boxes' arrows with their angles.
  void CalculateArrows(const std::array<int, 4>& box, std::array<ArrowPath, 4>& arrows) const;
  /// The bull's-eye and the rings that mark the places that count (two with three players, one
  /// with two); `boxseat` gives the seat of each box, `iam` the own seat.
  void PlanTarget(const std::array<int, 4>& box, const std::array<int, 4>& boxseat,
                  const std::array<ArrowPath, 4>& arrows, int playercount, int iam, BullsEye& bull,
                  std::vector<TargetRing>& rings) const;
  /// The texts of a seat's answer box.
  TipBoxText BoxText(int seat) const;
  /// The seat's time rounded to two decimals, without trailing zeros.
  static std::string RoundTime(const std::string& time);

  /// The fanfare of the evaluation for the own seat.
  static std::string Fanfare(int state, int iam, int winner, int second, int offender, int defender);
  /// The number of free-area soldiers: 1 under the long rules, else what the rounds leave.
  static int SoldierCount(int rules, int areanum, int gameround);
};

}  // namespace velmora
