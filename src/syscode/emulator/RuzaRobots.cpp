// The robots' turns: after each delivered answer, a robot with a pending command gets a timer
// of 3 to 8 seconds, and when it fires the robot makes its move through the match.
#include <bit>

#include "runtime/loop/Loop.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/emulator/RuzaTag.h"
#include "syscode/state/Sys.h"

namespace syscode {

namespace {
/// The client reads `TO` as seconds of its clock, so a command of the emulator never runs out.
constexpr int64_t CMD_TIMEOUT = 150000;
constexpr int64_t TIP_MAX = 999;
constexpr int RIGHT_PERCENT = 60;
constexpr int FIRST_ANSWER = 1, LAST_ANSWER = 4;

bool OnMatchScreen() { return Sys::screen.starts_with("MAP"); }
}  // namespace

void Ruza::SetPlayerCmd(int seat, const std::string& command, const rt::XmlAttributes& attributes) {
  if (seat < 1 || seat > 3 || !players[static_cast<size_t>(seat)]) return;
  RuzaPlayer& player = *players[static_cast<size_t>(seat)];
  player.cmd = command;
  rt::XmlAttributes all{{"CMD", command}};
  all.Append(attributes).Add("TO", CMD_TIMEOUT);
  player.tag_cmd = "<CMD " + all.Text() + " />";
  player.commandstarted = false;
}

void Ruza::StartRobotActions() {
  if (!Life() || !OnMatchScreen()) return;
  const int own = OwnSeat();
  for (int seat = 1; seat <= 3; ++seat) {
    const std::shared_ptr<RuzaPlayer>& robot = players[static_cast<size_t>(seat)];
    if (seat == own || !robot || robot->cmd.empty() || robot->commandstarted) continue;
    robot->commandstarted = true;
    int64_t delay = ROBOT_MIN_MS + static_cast<int64_t>(TheLoop().GetRandom().NextDouble() * ROBOT_SPREAD_MS);
    if (fastbots) delay = FASTBOT_MS;
    if (pausebots) delay = PAUSEBOT_MS;
    // The timer lives in the robot's record: a new match's records, or leaving, stop it.
    robot->robotcommandtimer = TheLoop().After(delay, rt::Bind(Life(), [seat] { RobotAction(seat); }));
  }
}

void Ruza::RobotAction(int seat) {
  const std::shared_ptr<RuzaPlayer> robot = players[static_cast<size_t>(seat)];
  if (!robot || !match || !OnMatchScreen()) return;
  if (match->PlayRobot(seat)) return;
  rt::Random& random = TheLoop().GetRandom();
  if (robot->cmd == "SELECT") {
    const uint32_t mask = match->AvailableAreas();
    const int count = std::popcount(mask);
    if (count == 0) return;
    int pick = static_cast<int>(random.NextInt(0, count - 1));
    for (int area = 1; area <= 32; ++area) {
      if ((mask & (1u << (area - 1))) == 0 || pick-- > 0) continue;
      return match->Select(seat, area);
    }
  } else if (robot->cmd == "TIP") {
    match->Tip(seat, static_cast<int>(random.NextInt(0, TIP_MAX)));
  } else if (robot->cmd == "ANSWER") {
    const int right = match->RightAnswer();
    const bool knows = random.NextInt(0, 99) < RIGHT_PERCENT;
    match->Answer(seat, knows ? right : (right == FIRST_ANSWER ? LAST_ANSWER : FIRST_ANSWER));
  }
}

}  // namespace syscode
