// The seam between the server emulator and its match: the emulator's login, commands, reply
// timer and robots call the match through this interface, and the match flow, built on the
// plain rules class, fills it in. While no flow is installed an emulated match cannot start:
// the emulator says so in the debug output and stays on its screen.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class RuzaMatchFlow {
 public:
  virtual ~RuzaMatchFlow() = default;

  /// Seats the players (the emulator's `players`) and starts a match; the flow sets the
  /// emulated screen to the match screen.
  virtual void StartGame() = 0;
  /// Runs one step of the match: a ready listen, the `READY` command, a move while ready.
  virtual void HandleGamePhase() = 0;
  /// Composes the match message of the current step and starts the reply timer.
  virtual void AnswerAllPlayers() = 0;

  // Moves of a seat, from the client's commands or a robot.
  virtual void Select(int seat, int area) = 0;
  /// The client's map booster: the whole `SELECTMH` tag record.
  virtual void SelectMapHelp(const rt::Value& tag) = 0;
  virtual void Tip(int seat, int value) = 0;
  virtual void Answer(int seat, int answer) = 0;

  // What the robots and the boosters read of the current step.
  /// The mask of areas offered now: bit n - 1 for area n.
  virtual uint32_t AvailableAreas() const = 0;
  /// The right answer, 1 to 4, of the current multiple-choice question.
  virtual int RightAnswer() const = 0;
  /// The right value of the current tip question.
  virtual int64_t TipRightValue() const = 0;
  /// The two wrong answers that the halving booster removes, as the `HELP` tag's text.
  virtual std::string HalfRemoved() const = 0;
  /// The four answer percentages in the order of the answers shown, as the `HELP` tag's text.
  virtual std::string AnswerPercents() const = 0;

  /// The robots stop and the match is forgotten: the client has left it.
  virtual void Leave() = 0;
  /// The client leaves with the leave button: as `Leave`, and while the match was still running
  /// the result of the standing of that moment comes back as the tags of its game over, which
  /// the player takes away as at the end. Empty when no match runs or it had ended already.
  virtual std::string Quit() {
    Leave();
    return "";
  }

  /// A robot's timer has fired: the flow plays the seat's pending command with its own robot
  /// policy and says true, or says false and leaves the choice to the emulator.
  virtual bool PlayRobot(int seat) {
    (void)seat;
    return false;
  }
};

}  // namespace syscode
