// The emulated match: the emulator's match flow over the plain match rules. It seats the client
// and the two configured robots, deals the canned questions, lets the robots play through the
// robot policy on the emulator's timers, and turns every message of the rules into the match
// tags in the form that the client's readers take.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "rules/Match.h"
#include "rules/MatchTypes.h"
#include "rules/RobotPolicy.h"
#include "syscode/emulator/RuzaMatchFlow.h"
#include "syscode/emulator/RuzaPlayer.h"
#include "syscode/emulator/RuzaQuestions.h"

namespace rt {
class Loop;
}

namespace syscode {

class RuzaMatch final : public RuzaMatchFlow {
 public:
  /// `loop` gives the clock and the chance, and must outlive the flow.
  explicit RuzaMatch(rt::Loop& loop);
  ~RuzaMatch() override;

  void StartGame() override;
  void HandleGamePhase() override;
  void AnswerAllPlayers() override;
  void Select(int seat, int area) override;
  void SelectMapHelp(const rt::Value& tag) override;
  void Tip(int seat, int value) override;
  void Answer(int seat, int answer) override;
  uint32_t AvailableAreas() const override;
  int RightAnswer() const override;
  int64_t TipRightValue() const override;
  std::string HalfRemoved() const override;
  std::string AnswerPercents() const override;
  void Leave() override;
  std::string Quit() override;
  bool PlayRobot(int seat) override;

  /// The rules of the running match; null before the first start.
  const rules::Match* rules() const { return match_.get(); }

  /// Gold that a question booster costs in an emulated match, and the offer values of a
  /// booster already used and of one the player cannot pay.
  static constexpr int64_t BOOSTER_PRICE = 2000;
  static constexpr int BOOSTER_USED = -2;
  static constexpr int BOOSTER_UNAFFORDABLE = -3;

 private:
  class Chance;
  class Time;

  /// Hands the client's readiness to the rules, runs `move`, and sends what it composed.
  template <typename Move>
  void Run(Move&& move);
  /// Turns the messages of the rules into the emulator's seat records and, when `send`, one
  /// answer: the last composed, as the single reply timer keeps only the newest.
  void Flush(bool send = true);
  void SyncSeats(const rules::MatchMessage& message);
  void SyncCommand(int seat, const rules::PendingCommand& command);
  void TakeResults(const rules::MatchMessage& message);
  void TakeGameOver(const rules::GameOverResult& over);
  void AnswerHalfResult();
  rules::MatchSetup Setup() const;
  void SeatPlayers(const std::array<std::shared_ptr<RuzaPlayer>, 3>& entrants);
  std::string BoosterOffer(bool used) const;
  std::string QuestionTag(const rules::ShownQuestion& question) const;
  std::string ResultTags(const rules::Results& results) const;
  /// The game over, the division and a level reached.
  static std::string GameOverTags(const rules::GameOverResult& over);

  rt::Loop& loop_;
  std::unique_ptr<Chance> chance_;
  std::unique_ptr<Time> time_;
  RuzaQuestions questions_;
  rules::RobotPolicy robots_;
  std::unique_ptr<rules::MatchMap> map_;
  std::unique_ptr<rules::Match> match_;

  /// The last whole message, which the next answer repeats.
  std::optional<rules::MatchMessage> last_;
  std::array<uint32_t, rules::SEATS> serials_{};
  std::string tag_question_;
  bool send_question_ = false;
  bool send_players_ = false;
  std::string tag_results_;
};

}  // namespace syscode
