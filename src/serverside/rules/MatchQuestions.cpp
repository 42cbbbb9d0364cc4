// Questions, tips and boosters of a match, and its end with placings and experience.
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "rules/Match.h"

namespace rules {
namespace {

constexpr int SUBJECTS = 10;
constexpr std::array<int, 4> ANSWER_RATIOS{51, 27, 13, 9};  // the right answer first
constexpr int ICON_CHANCE_IN = 3;
constexpr int TIP_SPAN = 500;  // a tip this far off or more has no accuracy left
constexpr int RANGE_BELOW = 1, RANGE_ABOVE = 3;

// A missed tip lies behind every tip that was given.
int64_t Distance(const Seat& s, int good) {
  return s.tip_missed ? std::numeric_limits<int64_t>::max() : std::llabs(int64_t{good} - s.tip);
}

}  // namespace

// Entry 0 of the record is the right answer, so shuffling the indices is enough: the loop notes
// where entry 0 lands and collects the other three positions. PrepareAnswers has to follow, as the
// seats may still hold answers to the last question.
void Match::SelectChoiceQuestion() {
  const ChoiceQuestion q = questions_.NextChoice(random_);
  question_ = ShownQuestion{};
  question_.text = q.text;
  question_.subject = q.subject >= 1 && q.subject <= SUBJECTS ? q.subject : random_.Between(1, SUBJECTS);
  std::array<int, 4> order{0, 1, 2, 3};  // the record's answers, shuffled into shown order
  for (int i = 3; i > 0; --i) std::swap(order[i], order[random_.Between(0, i)]);
  std::vector<int> wrong;
  for (int pos = 1; pos <= 4; ++pos) {
    const int entry = order[pos - 1];
    question_.options[pos - 1] = q.answers[entry];
    // The share moves with its answer. With order {2, 0, 3, 1} the ratios shown are 13, 51, 9, 27,
    // choice_good_ is 2 and wrong holds 1, 3, 4.
    answer_ratios_[pos - 1] = ANSWER_RATIOS[entry];
    if (entry == 0)
      choice_good_ = pos;
    else
      wrong.push_back(pos);
  }
  wrong.erase(wrong.begin() + random_.Between(0, 2));  // the wrong answer that HALF leaves
  double_chance_ = {wrong[0], wrong[1]};
  question_.icon = random_.Between(1, ICON_CHANCE_IN) == 1;
  for (int seat = 1; seat <= SEATS; ++seat) question_.used_boosters[seat - 1] = SeatRef(seat).used_boosters;
  // UseBooster goes by these two flags, so opening one kind of question closes the other.
  choice_open_ = true;
  tip_open_ = false;
  send_question_ = true;
}

void Match::SelectTipQuestion() {
  const TipQuestion q = questions_.NextTip(random_);
  question_ = ShownQuestion{};
  question_.tip = true;
  question_.text = q.text;
  question_.subject = q.subject >= 1 && q.subject <= SUBJECTS ? q.subject : random_.Between(1, SUBJECTS);
  for (int seat = 1; seat <= SEATS; ++seat) question_.used_boosters[seat - 1] = SeatRef(seat).used_boosters;
  tip_good_ = q.answer;
  tip_open_ = true;
  choice_open_ = false;
  send_question_ = true;
}

// −1 stands for none, which leaves 0 free to be a real tip. RecordTip only adds to the two tip
// lists, so they must start empty here; tip_start_ is the zero point for the times in MakeTipInfo.
void Match::PrepareAnswers() {
  tip_start_ = clock_.NowMs();
  tip_order_.clear();
  tip_win_order_.clear();
  for (Seat& s : seats_) {
    s.answer = -1;
    s.tip = -1;
    s.tip_accuracy = -1;
    s.tip_missed = false;
    s.tip_time = 0;
  }
}

void Match::RecordTip(int seat, int value, bool missed) {
  Seat& s = SeatRef(seat);
  if (s.tip >= 0) return;  // only a seat's first tip counts
  // Raised to 0 at least, so that a recorded tip can't look like −1; the check above would
  // otherwise let the seat tip again. A missed tip is stored the same way.
  s.tip = std::max(0, value);
  s.tip_missed = missed;
  s.tip_time = clock_.NowMs();
  const int64_t d = Distance(s, tip_good_);
  // Accuracy falls evenly with distance: an exact tip gives 100, one that is 120 off gives 100 ·
  // 380 / 500 = 76.
  if (missed)
    s.tip_accuracy = 0;
  else
    s.tip_accuracy = d > TIP_SPAN ? 1 : static_cast<int>((100 * (TIP_SPAN - d)) / TIP_SPAN);
  tip_order_.push_back(seat);
  // Closest first; among equal distances the earlier tip first.
  size_t at = 0;
  // With 100 right, let seats 1, 2 and 3 tip 90, 105 and 110 one after another. They are 10, 5 and
  // 10 off, and the list grows from 1 to 2, 1 and then to 2, 1, 3.
  while (at < tip_win_order_.size()) {
    const Seat& other = SeatRef(tip_win_order_[at]);
    const int64_t od = Distance(other, tip_good_);
    if (od < d || (od == d && other.tip_time < s.tip_time))
      ++at;
    else
      break;
  }
  tip_win_order_.insert(tip_win_order_.begin() + static_cast<std::ptrdiff_t>(at), seat);
}

int Match::AnswersFrom(uint32_t seat_mask) const {
  int count = 0;
  for (const Seat& s : seats_)
    if ((seat_mask & (1u << (s.number - 1))) && s.answer >= 0) ++count;
  return count;
}

AnswerResult Match::MakeAnswerResult() const {
  AnswerResult r;
  for (int i = 0; i < SEATS; ++i) r.answers[i] = seats_[i].answer;
  r.good = choice_good_;
  return r;
}

// Without values the two arrays keep their −1, so order and times can be told without giving a tip
// away. A seat that is not in tip_order_ shows 0 ms.
TipInfo Match::MakeTipInfo(bool with_values) const {
  TipInfo info;
  info.order = tip_order_;
  info.with_values = with_values;
  for (int seat : tip_order_) {
    const Seat& s = seats_[seat - 1];
    info.ms[seat - 1] = s.tip_time - tip_start_;
    if (!with_values) continue;
    info.values[seat - 1] = s.tip;
    info.accuracy[seat - 1] = s.tip_accuracy;
  }
  return info;
}

// tip_win_order_ stays as it is, because the steps read the winner from it after this call.
// Closing also ends the use of AVERAGE and RANGE.
void Match::CloseTip() {
  results_ = {};
  results_.tip_info = MakeTipInfo(true);
  results_.tip_result = MakeTipResult();
  tip_open_ = false;
}

TipResult Match::MakeTipResult() const {
  TipResult r;
  r.winner = tip_win_order_.empty() ? 0 : tip_win_order_[0];
  r.second = tip_win_order_.size() < 2 ? 0 : tip_win_order_[1];
  r.good = tip_good_;
  return r;
}

// A refusal is nullopt and leaves the seat's set of used boosters alone, since the bit is added
// only after the switch.
std::optional<BoosterAnswer> Match::UseBooster(int seat, Booster booster) {
  if (!started_ || left() || !IsSeat(seat)) return std::nullopt;
  BoosterAnswer answer{booster, {}};
  switch (booster) {
    case Booster::HALF:
      if (!choice_open_) return std::nullopt;
      answer.values = {double_chance_[0], double_chance_[1]};
      break;
    case Booster::ANSWERS:
      if (!choice_open_) return std::nullopt;
      answer.values.assign(answer_ratios_.begin(), answer_ratios_.end());
      break;
    case Booster::AVERAGE:
      if (!tip_open_) return std::nullopt;
      answer.values = {tip_good_};
      break;
    case Booster::RANGE:
      if (!tip_open_) return std::nullopt;
      // A right value of 40 gives 39 to 43.
      for (int v = tip_good_ - RANGE_BELOW; v <= tip_good_ + RANGE_ABOVE; ++v) answer.values.push_back(v);
      break;
    default: return std::nullopt;
  }
  SeatRef(seat).used_boosters |= static_cast<int>(booster);
  return answer;
}

GameOverResult Match::Standing() const {
  GameOverResult r;
  r.seat = entrant_seats_[0];
  // Seats that share a place (only before the end decides) are put in seat order, the person's
  // own seat after the others, so that every seat has a place of its own.
  r.placings = {1, 2, 3};
  std::stable_sort(r.placings.begin(), r.placings.end(), [this, &r](int a, int b) {
    const int pa = CurrentPlace(a), pb = CurrentPlace(b);
    if (pa != pb) return pa < pb;
    // If all three share a place and the person sits in seat 1, the order becomes 2, 3, 1 and
    // r.place is 3.
    return a != r.seat && b == r.seat;
  });
  r.place = static_cast<int>(std::find(r.placings.begin(), r.placings.end(), r.seat) - r.placings.begin()) + 1;
  const Entrant& me = setup_.entrants[0];
  int64_t total = 0;
  for (const Seat& s : seats_) total += s.points;
  // The opponents are the two other entrants, wherever they sit.
  r.gain = Experience::Gain(me.level, r.place, seat(r.seat).points, total, setup_.entrants[1].level,
                            setup_.entrants[2].level);
  r.old_xp = me.xppoints;
  r.old_level = me.level;
  r.new_xp = me.xppoints + r.gain.total;
  // Worked out from the new total rather than counted up from the old level, so one gain may cross
  // several levels.
  r.new_level = Experience::LevelOf(r.new_xp);
  r.level_changed = r.new_level != r.old_level;
  r.level_start = Experience::LevelStart(r.new_level);
  r.next_level_xp = Experience::LevelStart(r.new_level + 1);
  return r;
}

void Match::GameOver() {
  results_ = {};
  results_.game_over = Standing();
  send_player_record_ = true;
}

}  // namespace rules
