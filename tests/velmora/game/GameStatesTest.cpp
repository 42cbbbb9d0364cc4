// The state machine: what each state and phase asks of the screen's parts and queues, the
// leave button, the reconnect, the voices of a conquest, the round table's cells and the record
// handed to the result window.
#include "GameFixture.h"

namespace velmora {
namespace {

using syscode::Sys;

// Drives the match's static state through Game::HandleState and compares the recorded calls with
// what each state and phase should ask of the screen. State writes the five statics and dispatches
// at once; steps that are queued go to Sys::gsqc and need RunOut to play to their end. Other tests
// skip the dispatch: they set statics and ask one function, such as LeaveButtonWanted or
// ConquestVoice, for its answer. The call log grows through a test, so a test with several passes
// clears it between them.
class GameStatesTest : public GameFixture {
 protected:
  // The statics are set before HandleState because it takes no arguments and works from them.
  void State(int state, int round, int phase, int lpnum = 1, int next = 1) {
    Game::state = state;
    Game::gameround = round;
    Game::phase = phase;
    Game::lpnum = lpnum;
    Game::nextplayer = next;
    Game::HandleState();
  }
  bool RunOut() {
    // The 30000 limit bounds the wait, so a queue that never stops fails the caller's assertion
    // instead of hanging the run.
    return loop.RunUntil([this] { return !Sys::gsqc->running; }, 30000);
  }
};

TEST_F(GameStatesTest, AWarResultShowsTheDefendersScoreBeforeTheAttackers) {
  Game::areanum = 20;
  Game::areas[5].owner = 2;
  Game::attackedarea = 5;
  Game::offender = 2;
  Game::defender = 3;
  Game::players[2].points = 1400;
  Game::players[3].points = 600;
  // Set to true beforehand so that the false expected after the dispatch proves HandleState
  // cleared it.
  Game::commandprocessed = true;
  State(+MatchState::War, 2, 21, 2, 2);
  EXPECT_FALSE(Game::commandprocessed);
  // The whole list is compared, so order counts: defender 3 with 600, then offender 2 with 1400.
  EXPECT_EQ(CallsOf("standings.score"), (std::vector<std::string>{"standings.score 3=600", "standings.score 2=1400"}));
  EXPECT_TRUE(Called("map.sqadd_map_changes"));
  EXPECT_TRUE(Called("standings.reorder"));
  ASSERT_TRUE(RunOut());
  EXPECT_TRUE(Called("sequencer finished")) << "the queued steps start at once and run out";
}

TEST_F(GameStatesTest, TheTieBreakScoresTheWinnerAndASecond) {
  // The player with fewer points is the winner, which shows that the order 3, 1 follows the result
  // record and not the scores.
  Game::players[1].points = 900;
  Game::players[3].points = 800;
  Game::tag_tipresult = Tag({{"WINNER", "3"}, {"SECOND", "1"}});
  State(+MatchState::WarTieBreak, 1, 3);
  EXPECT_EQ(CallsOf("standings.score"), (std::vector<std::string>{"standings.score 3=800", "standings.score 1=900"}));
  // Without this the score calls of the first pass would still be in the log and the emptiness
  // check below would fail.
  calls.clear();
  Game::tag_tipresult = rt::Value();
  State(+MatchState::WarTieBreak, 1, 3);
  EXPECT_TRUE(CallsOf("standings.score").empty()) << "no result, no winner to score";
  EXPECT_TRUE(Called("tip.evaluation"));
}

TEST_F(GameStatesTest, TheDuelAndItsTipTieBreak) {
  // Four phases share one log. Filtering by prefix checks the order within mcq and within tip, not
  // how the two interleave.
  State(+MatchState::War, 1, 4);
  State(+MatchState::War, 1, 6);
  State(+MatchState::War, 1, 10);
  State(+MatchState::War, 1, 12);
  EXPECT_EQ(CallsOf("mcq."), (std::vector<std::string>{"mcq.show_question", "mcq.evaluation"}));
  EXPECT_EQ(CallsOf("tip."), (std::vector<std::string>{"tip.show_question", "tip.evaluation"}));
  EXPECT_EQ(CallsOf("standings.current").front(), "standings.current 1,0");
}

TEST_F(GameStatesTest, TheLeaveButtonOnlyForTheBeatenWhileTwoFightOn) {
  // The first row is the base case: own score 0, rivals at 500 and 300, button shown. Later rows
  // alter it: a rival at 0, own points of 100, or state 3 each hide the button. In phase 21 lpnum
  // decides, with 2 showing it and 3 hiding it.
  struct Case {
    int state, phase, lpnum;
    double mine, other1, other2;
    bool shown;
  } cases[] = {
      {4, 1, 1, 0, 500, 300, true},  {5, 1, 1, 0, 500, 300, true}, {4, 21, 3, 0, 500, 300, false},
      {4, 21, 2, 0, 500, 300, true}, {4, 1, 1, 0, 500, 0, false},  {4, 1, 1, 100, 500, 300, false},
      {3, 1, 1, 0, 500, 300, false},
  };
  // Being player 2 makes players 1 and 3 the two rivals filled in below.
  Game::iam = 2;
  for (const Case& c : cases) {
    Game::state = c.state;
    Game::phase = c.phase;
    Game::lpnum = c.lpnum;
    Game::players[2].points = c.mine;
    Game::players[1].points = c.other1;
    Game::players[3].points = c.other2;
    EXPECT_EQ(Game::LeaveButtonWanted(), c.shown) << c.state << "/" << c.phase << "/" << c.lpnum;
  }
}

TEST_F(GameStatesTest, AReconnectInACastleHitWithoutAQuestionShowsAnEmptyOne) {
  Game::reconnect = true;
  State(+MatchState::War, 2, 15);
  EXPECT_FALSE(Game::reconnect);
  EXPECT_TRUE(Called("mcq.show"));
  EXPECT_EQ(Sys::tag_question["OP4"].Text(), "");
  EXPECT_TRUE(Sys::tag_question.Has("Q"));

  calls.clear();
  // With a tip question present the same state and phase reopen the tip window instead of the
  // empty multiple choice one.
  Sys::tag_tipquestion = Tag({{"QUESTION", "Combien ?"}});
  Game::reconnect = true;
  State(+MatchState::War, 2, 15);
  EXPECT_TRUE(Called("tip.show"));
  EXPECT_FALSE(Called("mcq.show"));

  calls.clear();
  // The dispatch consumes the flag, so each pass has to raise it again.
  Game::reconnect = true;
  // The tip question is still set here, so it is the GameOver state that keeps both windows
  // closed.
  State(+MatchState::GameOver, 0, 1);
  EXPECT_FALSE(Called("tip.show"));
  EXPECT_FALSE(Called("mcq.show"));
}

TEST_F(GameStatesTest, AConquestIsHeardByItsAttackerAndLaughedAtByItsDefender) {
  // A defender with points left gives the attacker "yess"; at 0 points the voice names the fallen
  // empire by defender: 1 red, 2 green, 3 blue. Player 3, watching 1 attack 2, hears nothing.
  struct Case {
    int iam, offender, defender;
    double defenderpoints;
    const char* voice;
  } cases[] = {
      {1, 1, 1, 100, "voice_defeat_laughter"},  // the defender test comes first
      {2, 1, 2, 100, "voice_defeat_laughter"},
      {1, 1, 2, 100, "voice_yess"},
      {1, 1, 2, 0, "voice_you_have_conquered_the_green_empire"},
      {1, 1, 3, 0, "voice_you_have_conquered_the_blue_empire"},
      {2, 2, 1, 0, "voice_you_have_conquered_the_red_empire"},
      {3, 1, 2, 0, ""},
  };
  for (const Case& c : cases) {
    Game::iam = c.iam;
    Game::offender = c.offender;
    Game::defender = c.defender;
    // Points persist from row to row, so each row writes its own defender's before asking.
    Game::players[static_cast<size_t>(c.defender)].points = c.defenderpoints;
    EXPECT_EQ(Game::ConquestVoice(), c.voice) << c.iam << c.offender << c.defender;
  }
}

TEST_F(GameStatesTest, TheRoundTableShowsTheCellsOfTheTurnsThereAre) {
  Map::areanum = 16;
  PhaseDisplay::gs.state = +MatchState::FreeAreas;
  PhaseDisplay::gamerules = Game::NORMAL_RULES;
  int shown = 0;
  // Each visible cell adds one: four rows of three plus the first cell of row 5 make 13.
  for (int r = 1; r <= PhaseDisplay::ROWS; ++r)
    for (int p = 1; p <= PhaseDisplay::CELLS; ++p) shown += PhaseDisplay::CellVisible(r, p);
  EXPECT_EQ(shown, 13) << "rows 1 to 4 whole and row 5 with its first cell";
  EXPECT_TRUE(PhaseDisplay::CellVisible(5, 1));
  EXPECT_FALSE(PhaseDisplay::CellVisible(5, 2));
  PhaseDisplay::gs.state = +MatchState::War;
  PhaseDisplay::warrounds = 4;
  EXPECT_TRUE(PhaseDisplay::CellVisible(4, 3));
  EXPECT_FALSE(PhaseDisplay::CellVisible(5, 1)) << "a shorter war order hides the later rows";
  // The cell number picks a character of the order string: cell 2 of "123" gives frame 2. In cell
  // 3 both the letter x and the digit 4 fall back to the unknown frame.
  EXPECT_EQ(PhaseDisplay::CellFrame("12x", 1, 3), PhaseDisplay::UNKNOWN_FRAME);
  EXPECT_EQ(PhaseDisplay::CellFrame("124", 1, 3), PhaseDisplay::UNKNOWN_FRAME);
  EXPECT_EQ(PhaseDisplay::CellFrame("123", 1, 2), 2);
}

TEST_F(GameStatesTest, TheTurnBoardNamesEachState) {
  EXPECT_EQ(PhaseDisplay::TurnCaption(+MatchState::CastleChoice, Game::LONG_RULES), "gameround_1");
  EXPECT_EQ(PhaseDisplay::TurnCaption(+MatchState::CastleChoice, Game::NORMAL_RULES), "gameround_1b");
  EXPECT_EQ(PhaseDisplay::TurnCaption(+MatchState::GameOver, Game::NORMAL_RULES), "gameround_15");
  EXPECT_EQ(PhaseDisplay::TurnCaption(+MatchState::Closed, Game::NORMAL_RULES), "");
  EXPECT_EQ(PhaseDisplay::TurnVoice(+MatchState::WarTieBreak), "voice_draw");
  EXPECT_EQ(PhaseDisplay::TurnVoice(+MatchState::FreeAreas), "voice_expand_your_empire");
}

TEST_F(GameStatesTest, TheResultWindowGetsTheMatchAndWhetherASeriesIsToBeSaved) {
  Game::iam = 2;
  Game::rules = Game::NORMAL_RULES;
  Game::players[2].name = "Moi";
  rt::Value prop = Game::GameOverProperties();
  EXPECT_EQ(prop["type"].Text(), "GAME");
  EXPECT_TRUE(prop["tag"].IsNull()) << "no result record: no tag and no rule set";
  EXPECT_FALSE(prop["save"].Bool());
  EXPECT_EQ(prop["players"][2]["name"].Text(), "Moi");
  // One more than areanum, because slot 0 is kept and an area's number is its index.
  EXPECT_EQ(prop["areas"].Size(), static_cast<size_t>(Game::areanum) + 1);
  Game::tag_gameover = Tag({{"PLACE", "1"}});
  Sys::tag_brokenseries = Tag({{"COUNT", "4"}});
  prop = Game::GameOverProperties();
  // The record set above holds only PLACE; RULES is added from Game::rules while the properties
  // are built.
  EXPECT_EQ(prop["tag"]["RULES"].Integer(), 1);
  EXPECT_TRUE(prop["save"].Bool());
  // The series record is static and would outlive this test's body, so it is emptied here.
  Sys::tag_brokenseries = rt::Value();
}

TEST_F(GameStatesTest, UnknownStatesAndSilentPhasesQueueNothing) {
  State(42, 1, 1);
  State(+MatchState::War, 1, 2);
  State(+MatchState::FreeAreas, 1, 5);
  // The loop is not run between the three dispatches, so a step queued by one of them would still
  // be pending here.
  EXPECT_FALSE(Sys::gsqc->running);
  EXPECT_TRUE(Sys::gsqc->anims.empty());
}

}  // namespace
}  // namespace velmora
