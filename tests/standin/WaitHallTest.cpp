/*
 * Checks the waiting hall: which screens and rooms it shows, how entering a room takes energy and
 * starts a countdown, and how leaving in time undoes both. Commands go through the fixture's Run;
 * the hall answers with a result and sends its screens as news, which the tests search as text or
 * pass to the client's reader. A started match is only recorded in started_, so no game is played.
 * The session's room is 0 while no room is entered, and advancing the scheduler is what lets a
 * countdown end.
 */
#include "RecordFixture.h"
#include "standin/MiniTournaments.h"
#include "standin/PlayerTags.h"

namespace standin {
namespace {

// Replaces the start of a match by a note of the player and the rules, which is all these tests
// need to see.
class WaitHallTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    // The callback leaves the session's screen alone, so a test that needs the player on a map
    // sets that screen itself.
    hall_->OnMatchStart([this](GameSession& session, const GameRoom& room) {
      started_.push_back({session.uid, room.rules});
    });
  }
  int Enter(int room) { return Run("ENTERROOM", {{"ROOM", std::to_string(room)}, {"FRIENDS", ""}}).result; }
  // Gives an empty string before the first news, since back() on an empty vector is undefined.
  std::string LastNews() const { return news_.empty() ? "" : news_.back(); }

  std::vector<std::pair<int64_t, MatchRules>> started_;
};

TEST_F(WaitHallTest, TheHallListsItsRoomsAndTheRecord) {
  ASSERT_EQ(Run("CHANGEWAITHALL", {{"WH", "WAIT"}}).result, RESULT_OK);
  EXPECT_EQ(session_.screen, "WAIT");
  ASSERT_EQ(news_.size(), 1u);
  // The order counts: the screen comes first, then the two rooms, the selected room, and the
  // player's record.
  EXPECT_EQ(ReadWithClient(LastNews()),
            (std::vector<std::string>{"STATE", "GAMEROOM", "GAMEROOM", "WAITSTATE", "GAMEPARAMS", "MYDATA"}));
  EXPECT_NE(LastNews().find("<STATE SCR=\"WAIT\""), std::string::npos);
  EXPECT_NE(LastNews().find("<GAMEROOM ID=\"1\" TITLE=\"DEFAULT\" TYPE=\"2\""), std::string::npos);
  EXPECT_NE(LastNews().find("<GAMEROOM ID=\"2\" TITLE=\"LONG\" TYPE=\"2\""), std::string::npos);
  EXPECT_NE(LastNews().find("<WAITSTATE ROOMSEL=\"0\""), std::string::npos);
  EXPECT_EQ(syscode::Sys::mydata.id, session_.uid);

  EXPECT_EQ(Run("CHANGEWAITHALL", {{"WH", "GAME"}}).result, RESULT_OK);  // the friendly-game path's name
  EXPECT_EQ(session_.screen, "WAIT");
  // Only known screen names are taken; this one must not reach the client as a screen to load.
  EXPECT_EQ(Run("CHANGEWAITHALL", {{"WH", "../MAP"}}).result, RESULT_BAD_REQUEST);
  EXPECT_EQ(Run("CHANGEWAITHALL", {{"WH", "VILLAGE"}}).result, RESULT_OK);
  EXPECT_NE(LastNews().find("<STATE SCR=\"VILLAGE\""), std::string::npos);
  // The rooms are sent for the waiting hall only.
  EXPECT_EQ(LastNews().find("GAMEROOM"), std::string::npos);
}

// Follows one entry from the charge to the start. The energy is taken when the room is entered,
// not when the match begins.
TEST_F(WaitHallTest, AnEnteredRoomCostsItsEnergyAndLeadsToTheMatchUnderItsRules) {
  Run("CHANGEWAITHALL", {{"WH", "WAIT"}});
  const CommandAnswer answer = Run("ENTERROOM", {{"ROOM", "2"}});
  ASSERT_EQ(answer.result, RESULT_OK);
  ReadWithClient(answer.elements);
  EXPECT_EQ(syscode::Sys::mydata.energy, PlayerRecord::ENERGY_MAX - PlayerTags::ROOM_ENERGY);
  EXPECT_NE(LastNews().find("<WAITSTATE ROOMSEL=\"2\""), std::string::npos);
  EXPECT_EQ(Enter(2), RESULT_OK);  // asked again: no second charge
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX - PlayerTags::ROOM_ENERGY);

  // One millisecond before the delay nothing has started; the next one starts the match. Entering
  // again did not start a second countdown, as a single match is recorded.
  scheduler_.Advance(WaitHall::MATCH_DELAY_MS - 1);
  EXPECT_TRUE(started_.empty());
  scheduler_.Advance(1);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].first, session_.uid);
  EXPECT_EQ(started_[0].second, MatchRules::Long);
  // The start releases the room, so a later EXITROOM finds nothing to give back.
  EXPECT_EQ(session_.room, 0);

  OpenStore();  // the energy stays spent
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX - PlayerTags::ROOM_ENERGY);
}

// Leaving cancels the countdown and returns the energy, whether by EXITROOM or by changing to the
// village. Later steps cover a countdown left over from an earlier entry and an exit that arrives
// after the match has started.
TEST_F(WaitHallTest, LeavingBeforeTheMatchGivesTheEnergyBackAndStartsNothing) {
  Run("CHANGEWAITHALL", {{"WH", "WAIT"}});
  ASSERT_EQ(Enter(1), RESULT_OK);
  ASSERT_EQ(Run("EXITROOM").result, RESULT_OK);
  EXPECT_NE(LastNews().find("<WAITSTATE ROOMSEL=\"0\""), std::string::npos);
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX);
  // Entering again and going back to the village before the start does the same.
  ASSERT_EQ(Enter(1), RESULT_OK);
  ASSERT_EQ(Run("CHANGEWAITHALL", {{"WH", "VILLAGE"}}).result, RESULT_OK);
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX);
  // Far longer than one countdown, so a start that was only put off would show up too.
  scheduler_.Advance(10 * WaitHall::MATCH_DELAY_MS);
  EXPECT_TRUE(started_.empty());

  // Only the last entry leads to a match.
  ASSERT_EQ(Enter(1), RESULT_OK);
  // The player leaves and enters again after half the delay. At one full delay the first entry's
  // countdown would end, and nothing may start; at one and a half the second one ends, and exactly
  // one match starts.
  scheduler_.Advance(WaitHall::MATCH_DELAY_MS / 2);
  ASSERT_EQ(Run("EXITROOM").result, RESULT_OK);
  ASSERT_EQ(Enter(1), RESULT_OK);
  scheduler_.Advance(WaitHall::MATCH_DELAY_MS / 2);
  EXPECT_TRUE(started_.empty());
  scheduler_.Advance(WaitHall::MATCH_DELAY_MS / 2);
  EXPECT_EQ(started_.size(), 1u);
  // Leaving a room that has just led to a match the player was not shown: back in the hall.
  session_.screen = "MAP_fr";
  ASSERT_EQ(Run("EXITROOM").result, RESULT_OK);
  EXPECT_EQ(session_.screen, WaitHall::WAIT);
  EXPECT_NE(LastNews().find("<WAITSTATE ROOMSEL=\"0\""), std::string::npos);
  // A late one, once the player has gone on to the village, leaves them there.
  ASSERT_EQ(Run("CHANGEWAITHALL", {{"WH", "VILLAGE"}}).result, RESULT_OK);
  const std::string news = LastNews();
  ASSERT_EQ(Run("EXITROOM").result, RESULT_OK);
  EXPECT_EQ(session_.screen, WaitHall::VILLAGE);
  // Unchanged news shows that the late exit does not pull the player out of the village.
  EXPECT_EQ(LastNews(), news);
}

// The first shortage is answered with a notice, a full refill and a flag in the record, but
// without entering the room. With the flag set, the next shortage is a plain refusal.
TEST_F(WaitHallTest, TooLittleEnergyIsToldOnceWithAFreeRefillThenRefused) {
  Record().energy = PlayerTags::ROOM_ENERGY - 1;
  // Starts the regrowth of energy now, so the record stays one unit short while the command runs.
  Record().energy_since_ms = clock_.EpochMs();
  const CommandAnswer notice = Run("ENTERROOM", {{"ROOM", "1"}});
  ASSERT_EQ(notice.result, RESULT_OUT_OF_ENERGY_NOTICE);
  ReadWithClient(notice.elements);
  EXPECT_EQ(syscode::Sys::mydata.energy, PlayerRecord::ENERGY_MAX);
  EXPECT_TRUE(syscode::Sys::mydata.flags & PlayerRecord::UF_SEENOUTOFENERGY);
  EXPECT_EQ(session_.room, 0);

  Record().energy = PlayerTags::ROOM_ENERGY - 1;
  EXPECT_EQ(Enter(1), RESULT_NOT_ENOUGH_ENERGY);
  EXPECT_EQ(Record().energy, PlayerTags::ROOM_ENERGY - 1);
  EXPECT_EQ(session_.room, 0);
  // Neither the notice nor the refusal may have left a countdown behind.
  scheduler_.Advance(WaitHall::MATCH_DELAY_MS);
  EXPECT_TRUE(started_.empty());

  // One unit later the room can be paid.
  scheduler_.Advance(PlayerRecord::ENERGY_UNIT_MS);
  EXPECT_EQ(Enter(1), RESULT_OK);
  EXPECT_EQ(Record().energy, 0);
}

TEST_F(WaitHallTest, RefusesRoomsItDoesNotHaveAndPlayersWithoutAName) {
  // The ids on both sides of rooms 1 and 2, then a text and an empty value that are no numbers.
  for (const char* room : {"0", "3", "x", ""}) EXPECT_EQ(Run("ENTERROOM", {{"ROOM", room}}).result, RESULT_BAD_REQUEST);
  store_->Edit(session_.uid)->name.clear();
  EXPECT_EQ(Enter(1), RESULT_NO_NAME);
  // All these refusals come before the charge, so the energy is still full.
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX);
}

// A session that ends counts as leaving the room: the energy comes back and the countdown leads
// nowhere.
TEST_F(WaitHallTest, ASessionThatEndsInARoomGetsItsEnergyBackAndNoMatch) {
  ASSERT_EQ(Enter(1), RESULT_OK);
  hall_->SessionEnded(session_);
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX);
  // The fixture's session object lives on after SessionEnded, so its cid is changed to keep it
  // from passing for the one that entered.
  session_.cid = "gone";
  scheduler_.Advance(WaitHall::MATCH_DELAY_MS);
  EXPECT_TRUE(started_.empty());
}

// Plugs a real MiniTournaments into the hall and checks that its room follows the same rules for
// listing, charging and leaving, up to the point where the tournament starts.
TEST_F(WaitHallTest, TheMiniTournamentsRoomIsListedAndCostsItsEnergyUntilTheStart) {
  MiniTournaments mini(
      *store_, clock_, scheduler_, [](int64_t, std::string) {}, [](const std::string&) {}, 1);
  // The lookup knows the fixture's own session and gives null for any other id.
  mini.SetMatches([this](int64_t uid) { return uid == session_.uid ? &session_ : nullptr; },
                  [](GameSession&, const GameRoom&) {}, [](int64_t, MiniTournaments::Game&) { return false; });
  // The hall gets the room's id and price and three callbacks: to list the room, to enter it and
  // to leave it. They hold mini by reference, so it has to stay alive for as long as the commands
  // below use the hall.
  hall_->SetMiniTournament({MiniTournaments::ROOM_ID, MiniTournaments::ENERGY, [&mini] { return mini.RoomElement(); },
                            [&mini](GameSession& s) { return mini.Enter(s); },
                            [&mini](const GameSession& s) { mini.Leave(s); }});
  Run("CHANGEWAITHALL", {{"WH", "WAIT"}});
  EXPECT_NE(LastNews().find("<GAMEROOM ID=\"9\" TITLE=\"MINI\" MAP=\"WD\" TYPE=\"10\""), std::string::npos);
  ASSERT_EQ(Enter(MiniTournaments::ROOM_ID), RESULT_OK);
  EXPECT_NE(LastNews().find("<WAITSTATE ROOMSEL=\"9\""), std::string::npos);
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX - MiniTournaments::ENERGY);
  ASSERT_EQ(Enter(MiniTournaments::ROOM_ID), RESULT_OK);  // asked again: no second charge
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX - MiniTournaments::ENERGY);
  // Leaving before the start gives it back; once the tournament runs, it stays spent.
  ASSERT_EQ(Run("EXITROOM").result, RESULT_OK);
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX);
  EXPECT_EQ(mini.state(), MiniTournaments::OPEN);
  ASSERT_EQ(Enter(MiniTournaments::ROOM_ID), RESULT_OK);
  // Moves on second by second until at least START_MS has passed, which takes the tournament from
  // open to running.
  for (int64_t t = 0; t < MiniTournaments::START_MS; t += 1000) scheduler_.Advance(1000);
  EXPECT_EQ(mini.state(), MiniTournaments::RUNNING);
  EXPECT_EQ(session_.screen, MiniTournaments::SCREEN);
  // The same command that would give the energy back before the start now leaves it spent; the
  // tournament, left without players, opens again.
  ASSERT_EQ(Run("CHANGEWAITHALL", {{"WH", "GAME"}}).result, RESULT_OK);
  EXPECT_EQ(Record().energy, PlayerRecord::ENERGY_MAX - MiniTournaments::ENERGY);
  EXPECT_EQ(mini.state(), MiniTournaments::OPEN) << "its only player has left";
  // Short of energy, the room is refused.
  Record().energy = MiniTournaments::ENERGY - 1;
  EXPECT_EQ(Enter(MiniTournaments::ROOM_ID), RESULT_NOT_ENOUGH_ENERGY);
}

}  // namespace
}  // namespace standin
