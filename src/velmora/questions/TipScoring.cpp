/*
 * Turns the server's tip records into what the evaluation shows. ReadTipInfo must run first, since
 * ReadTipResult ranks only the seats it put into tiptimeorder; the resulting tipwinorder then
 * drives SeparateEqualTimes, CalculateArrows and PlanTarget. PlanTarget also needs the distances
 * that CalculateArrows wrote into the arrows. Seats 1 to 3 index playertips directly, so a seat
 * number from the server is checked before it is used as an index.
 */
#include "velmora/questions/TipScoring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "syscode/util/Util.h"
#include "velmora/questions/QuestionText.h"

namespace velmora {

namespace {

bool IsSeat(int seat) { return seat >= 1 && seat <= 3; }

// Clamps before the cast, because converting a double outside the range of int64_t is undefined.
// Whole numbers up to 4.0e15 are exact in a double.
int64_t WholeOf(const rt::Value& value, int64_t fallback) {
  const double n = syscode::Util::NumberVal(value, static_cast<double>(fallback));
  if (!std::isfinite(n)) return fallback;
  return static_cast<int64_t>(std::clamp(std::trunc(n), -4.0e15, 4.0e15));
}

}  // namespace

// Takes degrees and negates both parts: angle 90 at distance 100 gives about (0, -100).
std::pair<double, double> TipScoring::PolarCoords(double angle, double distance) {
  const double radians = angle * std::numbers::pi / 180;
  return {-distance * std::cos(radians), -distance * std::sin(radians)};
}

void TipScoring::ReadTipInfo(const rt::Value& tipinfo, int iam, int64_t mytip) {
  for (int seat = 1; seat <= 3; ++seat) playertips[static_cast<size_t>(seat)] = TipRecord{.pnum = seat};
  tiptimeorder.clear();
  if (!tipinfo.IsRecord()) return;
  const std::string order = syscode::Util::StringVal(tipinfo["TIMEORDER"]);
  int place = 0;
  for (char c : order) {
    const int seat = c - '0';
    // Foreign characters and repeated seats use up no place: "2x21" gives seat 2 place 1 and seat
    // 1 place 2.
    if (!IsSeat(seat) || std::find(tiptimeorder.begin(), tiptimeorder.end(), seat) != tiptimeorder.end()) continue;
    if (++place > 3) break;
    const std::string n = std::to_string(seat);
    TipRecord& tip = playertips[static_cast<size_t>(seat)];
    tiptimeorder.push_back(seat);
    tip.value = WholeOf(tipinfo["V" + n], -1);
    // A value at or below NO_TIP stays, so a player who gave no tip is not shown with the typed
    // one.
    if (tip.value > NO_TIP && tip.value < 0 && seat == iam && mytip >= 0) tip.value = mytip;
    tip.time = syscode::Util::StringVal(tipinfo["T" + n]);
    tip.timeorder = place;
    tip.accuracy = static_cast<int>(std::clamp<int64_t>(WholeOf(tipinfo["A" + n], 0), 0, 100));
  }
}

void TipScoring::ReadTipResult(const rt::Value& tipresult) {
  good = static_cast<int>(std::clamp<int64_t>(WholeOf(tipresult["GOOD"], 0), INT32_MIN, INT32_MAX));
  winner = static_cast<int>(std::clamp<int64_t>(WholeOf(tipresult["WINNER"], 0), 0, 9));
  second = static_cast<int>(std::clamp<int64_t>(WholeOf(tipresult["SECOND"], 0), 0, 9));
  const auto answered = [this](int seat) {
    return std::find(tiptimeorder.begin(), tiptimeorder.end(), seat) != tiptimeorder.end();
  };
  // A winner or second the server names but nobody answered as is no place to show.
  if (!answered(winner)) winner = tiptimeorder.empty() ? 0 : tiptimeorder.front();
  // Without a valid second, the loop below takes the first seat in answer order that is not the
  // winner: order 3, 1, 2 with winner 3 gives second 1.
  if (!answered(second) || second == winner) second = 0;
  for (int seat : tiptimeorder) {
    TipRecord& tip = playertips[static_cast<size_t>(seat)];
    const int64_t signed_difference = tip.value - good;
    tip.difference = signed_difference < 0 ? -signed_difference : signed_difference;
    tip.realdifference = signed_difference > 0    ? "+" + std::to_string(signed_difference)
                         : signed_difference == 0 ? " 0"
                                                  : std::to_string(signed_difference);
    if (second == 0 && seat != winner) second = seat;
  }
  tipwinorder.clear();
  if (winner != 0) tipwinorder.push_back(winner);
  if (second != 0) tipwinorder.push_back(second);
  // The seats add up to 6, so winner 3 and second 1 leave seat 2.
  if (tiptimeorder.size() > 2 && winner != 0 && second != 0) tipwinorder.push_back(6 - winner - second);
  for (TipRecord& tip : playertips) tip.winorder = 3;
  if (second != 0) playertips[static_cast<size_t>(second)].winorder = 2;
  if (winner != 0) playertips[static_cast<size_t>(winner)].winorder = 1;
}

// Needs the win order of ReadTipResult. Three tips equal in value and time, at 12.5, become 12.49,
// 12.5 and 12.51: the middle one is never moved, so the second comparison still sees its first
// time.
void TipScoring::SeparateEqualTimes() {
  const auto same = [this](size_t a, size_t b) {
    if (a >= tipwinorder.size() || b >= tipwinorder.size()) return false;
    const TipRecord& x = playertips[static_cast<size_t>(tipwinorder[a])];
    const TipRecord& y = playertips[static_cast<size_t>(tipwinorder[b])];
    return x.value == y.value && x.time == y.time;
  };
  const auto shift = [this](size_t index, double by) {
    TipRecord& tip = playertips[static_cast<size_t>(tipwinorder[index])];
    tip.time = syscode::Util::NumberToText(syscode::Util::NumberVal(rt::Value(tip.time)) + by);
  };
  if (same(0, 1)) shift(0, -0.01);
  if (same(1, 2)) shift(2, 0.01);
}

void TipScoring::CalculateArrows(const std::array<int, 4>& box, std::array<ArrowPath, 4>& arrows) const {
  double previous_distance = 0;
  int64_t previous_difference = 0;
  bool first = true;
  for (int seat : tipwinorder) {
    const TipRecord& tip = playertips[static_cast<size_t>(seat)];
    double distance = EXACT_DISTANCE;
    if (tip.value != good) {
      distance = std::round(CLOSEST_RADIUS + (WORST_RADIUS - CLOSEST_RADIUS) * (100 - tip.accuracy) / 100.0);
      previous_distance = std::max(previous_distance, CLOSEST_RADIUS - MIN_ARROW_DISTANCE);
      distance = std::max(distance, previous_distance);
      // A tip further off than the one ranked before it lands at least MIN_ARROW_DISTANCE further
      // out, even at the same accuracy: two tips at accuracy 90 go to 46 and 61. With equal
      // differences both stay at 46.
      if (!first && tip.difference > previous_difference)
        distance = std::max(distance, previous_distance + MIN_ARROW_DISTANCE);
    }
    const int b = box[static_cast<size_t>(seat)];
    if (b >= 1 && b <= 3) {
      ArrowPath& arrow = arrows[static_cast<size_t>(b)];
      arrow.distance = distance;
      std::tie(arrow.endx, arrow.endy) = PolarCoords(arrow.angle, distance);
    }
    previous_distance = distance;
    previous_difference = tip.difference;
    first = false;
  }
}

void TipScoring::PlanTarget(const std::array<int, 4>& box, const std::array<int, 4>& boxseat,
                            const std::array<ArrowPath, 4>& arrows, int playercount, int iam, BullsEye& bull,
                            std::vector<TargetRing>& rings) const {
  const int counting = playercount == 3 ? 2 : 1;
  bull = BullsEye{};
  rings.clear();
  std::vector<int> bulls;
  std::vector<TargetRing> asked;
  for (int seat : tipwinorder) {
    const int b = box[static_cast<size_t>(seat)];
    if (b < 1 || b > 3) continue;
    const TipRecord& tip = playertips[static_cast<size_t>(seat)];
    if (tip.value == good) {
      bulls.push_back(seat);
      continue;
    }
    const double distance = arrows[static_cast<size_t>(b)].distance;
    // Comparing doubles with == works here because CalculateArrows gives missed tips whole-number
    // distances. Seats at the same distance share one ring.
    if (!asked.empty() && asked.back().distance == distance)
      asked.back().seats.push_back(seat);
    else
      asked.push_back(TargetRing{distance, {seat}, 0});
  }
  if (bulls.size() == 1) bull.frame = bulls[0];
  if (bulls.size() == 2) {
    // With two exact tips the split in two shows box 1 on the left and the other exact seat on the
    // right. The other branch shows boxes 2 and 3 and hides the left part, which fits when box 1
    // is the own seat.
    if (playercount == 2 || bulls[0] == iam || bulls[1] == iam) {
      bull.frame = 4;
      bull.left = boxseat[1];
      bull.right = bulls[0] == boxseat[1] ? bulls[1] : bulls[0];
    } else {
      bull.frame = 5;
      bull.top = boxseat[2];
      bull.bottom = boxseat[3];
    }
  }
  if (bulls.size() >= 3) bull = BullsEye{5, boxseat[1], 0, boxseat[2], boxseat[3]};
  int marks = static_cast<int>(bulls.size());
  for (TargetRing& ring : asked) {
    if (marks >= counting) break;
    // Exact tips already take up places that count, so with three players and one exact tip a
    // single ring of width 1.25 follows. With no exact tip the widths are 3 and 1.25. A shared
    // ring counts as one mark.
    ring.linewidth = FIRST_RING_WIDTH - RING_WIDTH_STEP * marks;
    rings.push_back(ring);
    ++marks;
  }
}

std::string TipScoring::RoundTime(const std::string& time) {
  const double seconds = syscode::Util::NumberVal(rt::Value(time), 0);
  if (!std::isfinite(seconds)) return "";
  return syscode::Util::NumberToText(std::round(seconds * 100) / 100);
}

TipBoxText TipScoring::BoxText(int seat) const {
  if (!IsSeat(seat)) return {};
  const TipRecord& tip = playertips[static_cast<size_t>(seat)];
  TipBoxText text;
  if (tip.value <= NO_TIP) {
    text.value = "-";
    return text;
  }
  text.time = RoundTime(tip.time);
  // A tip still unrevealed (-1) shows its time alone, without value, difference or captions.
  if (tip.value >= 0) {
    text.value = std::to_string(tip.value);
    text.diff = tip.realdifference;
    text.captions = true;
  }
  return text;
}

// The winner is tested first, so the losing cases below concern only the other seats; whatever
// matches none of them is a draw.
std::string TipScoring::Fanfare(int state, int iam, int winner, int second, int offender, int defender) {
  if (iam == winner) return "fanfare_win";
  if (state == 3 && iam != second) return "fanfare_lose";
  if (state == 4 && (iam == offender || iam == defender)) return "fanfare_lose";
  return "fanfare_draw";
}

int TipScoring::SoldierCount(int rules, int areanum, int gameround) {
  if (rules == 0) return 1;
  // For areanum 8, round 1 gives 5, cut to 3; round 2 gives 2; round 3 gives -1, raised to 0.
  return std::clamp(areanum - 3 * gameround, 0, 3);
}

}  // namespace velmora
