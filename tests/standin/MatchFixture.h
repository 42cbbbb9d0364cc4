// A player in the stand-in's match, on the virtual clock: the record fixture's store and hall,
// the matches over the built-in question bank, and every message read at once by the client's
// tag loop and the match reader, as the client would take it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MatchReader.h"
#include "RecordFixture.h"
#include "questions/QuestionBank.h"
#include "rules/Match.h"
#include "standin/StandinMatch.h"

namespace standin {

extern const std::string_view BANK_QUESTIONS;

class MatchFixture : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    bank_ = questions::QuestionBank::Parse(BANK_QUESTIONS, "bank.json");
    MakeMatches();
  }

  /// New matches over the store, with their commands; after `OpenStore` as after a restart.
  void MakeMatches() {
    matches_ = std::make_unique<StandinMatch>(
        *store_, clock_, scheduler_, *bank_, [this](int64_t, const std::string& elements) { Heard(elements); },
        [](const std::string&) {}, SEED);
    matches_->AddCommands(commands_);
  }

  void Begin(MatchRules rules, StandinMatch::Start start = {}) {
    const GameRoom* room = WaitHall::Room(rules == MatchRules::Long ? 2 : 1);
    matches_->Begin(session_, *room, start);
  }

  const rules::Match& Match() const { return *matches_->MatchOf(session_.uid); }
  int Own() const { return matches_->SeatOf(session_.uid); }

  /// Reports that the client has shown everything: the next step goes out.
  void Ready() { Run("READY"); }
  /// Moves the clock in small steps, so that robots and clocks act at their times.
  void Wait(int64_t ms) {
    for (int64_t t = 0; t < ms; t += TICK_MS) scheduler_.Advance(std::min(TICK_MS, ms - t));
  }
  /// Steps on, letting the robots and the clocks act, until the reader shows the state and phase.
  bool RunTo(int state, int phase, int64_t limit_ms = 30 * 60 * 1000) {
    for (int64_t waited = 0; waited < limit_ms; waited += TICK_MS) {
      if (reader_.state == state && reader_.phase == phase) return true;
      Ready();
      if (reader_.state == state && reader_.phase == phase) return true;
      scheduler_.Advance(TICK_MS);
    }
    return false;
  }

  /// Every message, read as it is sent; `on_message` sees each after it was read.
  virtual void Heard(const std::string& elements) {
    news_.push_back(elements);
    names_.push_back(reader_.Read(elements));
    if (on_message) on_message();
  }
  bool LastHad(const std::string& tag) const {
    return !names_.empty() && std::find(names_.back().begin(), names_.back().end(), tag) != names_.back().end();
  }

  static constexpr uint64_t SEED = 1234;
  static constexpr int64_t TICK_MS = 250;

  std::optional<questions::QuestionBank> bank_;
  std::unique_ptr<StandinMatch> matches_;
  MatchReader reader_;
  std::vector<std::vector<std::string>> names_;
  std::function<void()> on_message;
};

}  // namespace standin
