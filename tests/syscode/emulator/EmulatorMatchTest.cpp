// Whole emulated matches through the real link and the client's readers: started by a test
// mode, the client's moves sent as commands, the robots on their timers, played on the virtual
// clock to the game over; and leaving a match stops its robots.
#include <map>
#include <numeric>

#include "EmulatorFixture.h"
#include "rules/Match.h"
#include "syscode/emulator/RuzaMatch.h"

namespace syscode {
namespace {

/// The attributes of the first element called `name` in a delivered message; empty when none.
std::map<std::string, std::string> Element(const std::string& text, const char* name) {
  pugi::xml_document doc;
  std::map<std::string, std::string> attributes;
  // The text is a row of sibling elements with no common root, so it is wrapped in one to parse as
  // a document. Text that does not parse gives the empty map, the same result as an absent
  // element.
  if (!doc.load_string(("<M>" + text + "</M>").c_str())) return attributes;
  // Only a direct child of the message counts, and the first one if the name repeats. A missing
  // child is a null node whose attribute list is empty, so the loop below simply does nothing.
  const pugi::xml_node node = doc.child("M").child(name);
  for (const pugi::xml_attribute& a : node.attributes()) attributes[a.name()] = a.value();
  if (node) attributes["."] = "";  // the element is there, even without attributes
  return attributes;
}

// Reads a comma list such as "1520,900,1200" into three numbers. std::stoll throws on a field that
// does not start with a number, so a malformed list ends the test with an exception instead of a
// wrong value.
std::vector<int64_t> Numbers(const std::string& text) {
  std::vector<int64_t> numbers;
  for (const std::string& field : Sys::Split(text, ',')) numbers.push_back(std::stoll(field));
  return numbers;
}

// Plays the client's side of a match by hand: tests read the delivered answers with Element, reply
// through Play or Command, and compare what arrived with the emulator's own match object from
// Rules().
class EmulatorMatchTest : public EmulatorFixture {
 protected:
  void SetUp() override {
    EmulatorFixture::SetUp();
    Util::SetDebugConsole([this](const std::string& line) { debug.push_back(line); });
    // This has to follow the base SetUp, which replaces the whole settings record, and come before
    // LogIn, where the mode takes effect. Tests that assign a new record of their own drop this
    // setting again.
    Config::semuparams.Set("TESTMODE", "GAME");
  }
  void TearDown() override {
    // The console callback holds a pointer to this fixture, so it is taken out before the fixture
    // goes away.
    Util::SetDebugConsole(nullptr);
    EmulatorFixture::TearDown();
  }

  // Gives the rules state behind the running match. The object belongs to the emulator, so the
  // tests ask for it anew each time and keep no reference over the start of another match.
  const rules::Match& Rules() const {
    const auto* flow = dynamic_cast<const RuzaMatch*>(Ruza::match.get());
    EXPECT_NE(flow, nullptr) << "the emulator installs its match flow";
    return *flow->rules();
  }

  /// The client's move for a command it was given, as the question and map windows send it.
  void Play(const std::map<std::string, std::string>& cmd) {
    // Callers check that CMD is present first, because at() throws on a missing attribute.
    const std::string& name = cmd.at("CMD");
    if (name == "SELECT") {
      // AVAILABLE is a hexadecimal mask in which bit 0 stands for area 1. With 000014 the lowest
      // set bit is 2, so area 3 is picked. Counting trailing zeros is undefined for zero, which is
      // why an empty mask has to stop here.
      const uint32_t mask = static_cast<uint32_t>(std::stoul(cmd.at("AVAILABLE"), nullptr, 16));
      ASSERT_NE(mask, 0u) << "a pick is asked only with areas on offer";
      const int area = __builtin_ctz(mask) + 1;
      Command("SELECT", {{"AREA", std::to_string(area)}});
    } else if (name == "ANSWER") {
      // The counter is raised before the remainder is taken, so successive answers are 2, 3, 4, 1
      // and then 2 again. Every option gets its turn, right or wrong.
      Command("ANSWER", {{"ANSWER", std::to_string(++answers % 4 + 1)}});
    } else if (name == "TIP") {
      Command("TIP", {{"TIP", "250"}});
    }
  }

  // What one run gathered. The points, the state and the game over attributes are those of the
  // latest answer that carried them, while the counters cover the whole run.
  struct Played {
    int listens = 0;
    int gameovers = 0;
    bool mydata_with_gameover = false;
    std::map<std::string, std::string> gameover;
    std::vector<int64_t> points;
    std::string last_state;
  };

  /// Plays the match that the login started until its end, at most `most` listen answers.
  Played PlayToTheEnd(int most = 2000) {
    Played played;
    // Walking by index reads each answer once, even when several arrive during one wait or one
    // command. The element is copied because the list may grow, and so move its storage, while
    // Play sends the reply.
    for (size_t i = 0; played.listens < most; ++i) {
      // The answers delivered during the login first, then each as it comes.
      const Delivered next = i < listens.size() ? listens[i] : NextListen();
      ++played.listens;
      // An answer without a STATE leaves the last known state and points as they were. One that
      // has ST must also have PTS, or at() throws.
      const auto state = Element(next.text, "STATE");
      if (state.count("ST")) {
        played.last_state = state.at("ST");
        played.points = Numbers(state.at("PTS"));
      }
      // The "." key that Element adds tells a present element from an absent one, even when it has
      // no attributes.
      const auto over = Element(next.text, "GAMEOVER");
      if (over.count(".")) {
        ++played.gameovers;
        played.gameover = over;
        if (Element(next.text, "MYDATA").count(".")) played.mydata_with_gameover = true;
      }
      CheckTipResult(next.text);
      const auto cmd = Element(next.text, "CMD");
      if (cmd.count("CMD")) Play(cmd);
      // The end is tested last, so that a GAMEOVER travelling with the final state is still
      // counted.
      if (played.last_state == "16,0,0") break;
    }
    return played;
  }

  /// A full tip result ranks the closest tip first, and gives each time in plain seconds.
  static void CheckTipResult(const std::string& text) {
    const auto info = Element(text, "TIPINFO");
    const auto result = Element(text, "TIPRESULT");
    // Tips and result are compared only when both travel in the same answer, since the distances
    // need the V values of one and the GOOD value of the other.
    if (!info.count(".") || !result.count(".")) return;
    const int64_t good = std::stoll(result.at("GOOD"));
    // The seat digit completes the attribute name. With GOOD 1000, V2 990 and V3 1020, seat 2 is
    // 10 away and seat 3 is 20 away, so WINNER must be 2 if those two lead. Equal distances pass
    // too.
    const auto distance = [&](const std::string& seat) { return std::llabs(std::stoll(info.at("V" + seat)) - good); };
    EXPECT_LE(distance(result.at("WINNER")), distance(result.at("SECOND"))) << text;
    for (char seat : info.at("TIMEORDER")) {
      const std::string t = info.at(std::string("T") + seat);
      // A time of "3.5" or "10" passes and "3.50" fails, because a last zero is refused only after
      // a decimal point.
      EXPECT_TRUE(t.find('.') == std::string::npos || t.back() != '0') << "no trailing zeros: " << t;
      EXPECT_NO_THROW((void)std::stod(t));
    }
  }

  // Looks for a part of any debug line written since SetUp; the comparison minds upper and lower
  // case.
  bool Debugged(const std::string& part) const {
    return std::any_of(debug.begin(), debug.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::vector<std::string> debug;
  // Counts the answers sent by Play over the whole test, which keeps the choice of option
  // repeatable.
  int answers = 0;
};

/// A rule set and a start state of the emulator's settings, each played in a fresh session.
struct StartCase {
  // Either text may be empty; the test then leaves that setting unwritten and the emulator falls
  // back on its own default.
  const char* rules;
  const char* start;
};

class EmulatorWholeMatchTest : public EmulatorMatchTest, public ::testing::WithParamInterface<StartCase> {};

// Sets the case's rules and start state before the login, since the login starts the match, then
// plays to the end and checks the client's view against the rules object.
TEST_P(EmulatorWholeMatchTest, PlaysToItsEndWithEveryScoreAccounted) {
  const StartCase c = GetParam();
  if (*c.rules) Config::semuparams.Set("RULES", c.rules);
  if (*c.start) Config::semuparams.Set("STARTSTATE", c.start);
  LogIn();
  ASSERT_EQ(Sys::screen, "MAP_WD");
  // Only the first character decides the expected rule set: "1" and "1,0" mean the short one,
  // while "0" and an unset value mean the long one.
  const std::string first = std::string(c.rules).substr(0, 1);
  EXPECT_EQ(Rules().rules(), first == "1" ? rules::RuleSet::SHORT : rules::RuleSet::LONG);
  const int64_t xp_before = RuzaPlayer::DEFAULT_XPPOINTS;  // a new session's player

  const Played played = PlayToTheEnd();
  ASSERT_EQ(played.last_state, "16,0,0") << "after " << played.listens << " answers";
  EXPECT_TRUE(Rules().finished());

  // Each seat's score as the client read it is the sum of its entries in the scoring table.
  ASSERT_EQ(played.points.size(), 3u);
  // Seats count from 1 and the points list from 0, hence the index of seat minus one. Entries of
  // the other seats add 0 to the sum.
  for (int seat = 1; seat <= 3; ++seat) {
    int64_t sum = 0;
    for (const rules::ScoreEntry& e : Rules().ledger()) sum += e.seat == seat ? e.delta : 0;
    EXPECT_EQ(played.points[static_cast<size_t>(seat - 1)], sum) << "seat " << seat;
  }

  // The result goes out with state 15 and again with state 16; the player record once, and the
  // client's record reader takes the new experience and the new level's bounds.
  EXPECT_EQ(played.gameovers, 2);
  EXPECT_TRUE(played.mydata_with_gameover);
  // The first number is the experience before the match, the second the change and the third the
  // level after it. The client's record must hold the sum of the first two, so 1000 and 50 would
  // have to read as 1050.
  const std::vector<int64_t> xp = Numbers(played.gameover.at("XP"));
  ASSERT_EQ(xp.size(), 4u);
  EXPECT_EQ(xp[0], xp_before);
  EXPECT_EQ(Sys::mydata.xppoints, static_cast<double>(xp[0] + xp[1]));
  EXPECT_EQ(Sys::mydata.xplevel, static_cast<double>(xp[2]));
  // The lower bound belongs to the level and the upper one does not: experience equal to the next
  // level's start would already have to show the next level.
  EXPECT_LE(Sys::mydata.xpactmin, Sys::mydata.xppoints);
  EXPECT_GT(Sys::mydata.xptonextlevel, Sys::mydata.xppoints);
  EXPECT_EQ(played.gameover.at("PLACINGS").size(), 3u);
  EXPECT_FALSE(Sys::tag_division.IsNull()) << "the division reader kept the canned division";
  EXPECT_FALSE(Debugged("error")) << "every answer parsed";
}

// The first text of each pair goes into RULES and the second into STARTSTATE.
INSTANTIATE_TEST_SUITE_P(RuleSetsAndStartStates, EmulatorWholeMatchTest,
                         ::testing::Values(StartCase{"", ""}, StartCase{"0", ""}, StartCase{"1,0", ""},
                                           StartCase{"0", "1"}, StartCase{"1", "1"}, StartCase{"0", "2"},
                                           StartCase{"0", "3"}, StartCase{"1", "3"}, StartCase{"0", "4"},
                                           StartCase{"1", "4"}, StartCase{"0", "5"}, StartCase{"1", "5"},
                                           StartCase{"0", "15"}, StartCase{"1", "15"}));

TEST_F(EmulatorMatchTest, QuestionsAndCommandsReachTheClientInTheirForms) {
  Config::semuparams.Set("RULES", "0");
  LogIn();
  bool question = false, select = false;
  // Plays on until both forms have been seen. The limit ends a match that never shows one of them,
  // and the two checks after the loop then fail.
  for (int i = 0; i < 200 && !(question && select); ++i) {
    const Delivered& next = NextListen();
    const auto cmd = Element(next.text, "CMD");
    if (cmd.count("CMD") && cmd.at("CMD") == "SELECT") {
      // Six hexadecimal digits are 24 bits, one for each area, so leading zeros must be kept.
      EXPECT_EQ(cmd.at("AVAILABLE").size(), 6u);
      EXPECT_EQ(cmd.at("TO"), "150000");
      select = true;
    }
    const auto q = Element(next.text, "QUESTION");
    // A fourth option marks a choice question; a QUESTION without one is passed over.
    if (q.count("OP4")) {
      EXPECT_EQ(Util::StringVal(Sys::tag_question["QUESTION"]), q.at("QUESTION")) << "the reader kept it";
      EXPECT_EQ(q.at("HELP"), "{HALF:2000,ANSWERS:2000}") << "the default player has gold enough";
      // The right option is numbered from 1 while the options list starts at 0. This is compared
      // before Play answers, since the move may carry the match on to another question.
      const int good = Rules().choice_good();
      EXPECT_EQ(q.at("OP" + std::to_string(good)), Rules().open_question()->options[static_cast<size_t>(good - 1)]);
      question = true;
    }
    if (cmd.count("CMD")) Play(cmd);
  }
  EXPECT_TRUE(question);
  EXPECT_TRUE(select);
}

TEST_F(EmulatorMatchTest, ManySeededMatchesWithRandomMovesAllEndWithTheirScoresAccounted) {
  constexpr int MATCHES = 40;
  LogIn();
  // The client's moves have a generator of their own with a fixed seed, so they draw nothing from
  // the loop's generator and each run repeats the same matches.
  rt::Random moves(7);
  for (int n = 0; n < MATCHES; ++n) {
    SCOPED_TRACE("match " + std::to_string(n));
    // Odd matches take the short rules, and every third one, from match 0 on, keeps the fixed
    // order. Within six matches all four combinations occur.
    Config::semuparams.Set("RULES", n % 2 ? "1" : "0");
    Config::semuparams.Set("RANDOMORDER", n % 3 ? "1" : "0");
    loop.GetRandom().Seed(static_cast<uint64_t>(n) + 1);
    Command("CLOSEGAME");
    // The old answers may still hold the last match's 16,0,0, which would end the loop below at
    // once. They are dropped before the start command so that the new match's answers are counted
    // from index 0.
    listens.clear();
    Command("STARTROBOT");
    std::string st;
    for (int i = 0; i < 2000 && st != "16,0,0"; ++i) {
      const Delivered next = i < static_cast<int>(listens.size()) ? listens[static_cast<size_t>(i)] : NextListen();
      const auto state = Element(next.text, "STATE");
      if (state.count("ST")) st = state.at("ST");
      CheckTipResult(next.text);
      const auto cmd = Element(next.text, "CMD");
      if (!cmd.count("CMD")) continue;
      if (cmd.at("CMD") == "SELECT") {
        const uint32_t mask = static_cast<uint32_t>(std::stoul(cmd.at("AVAILABLE"), nullptr, 16));
        // Collects every area whose bit is set, so mask 000014 offers areas 3 and 5 and the draw
        // picks an index into that list.
        std::vector<int> offered;
        for (int area = 1; area <= 24; ++area)
          if (mask & (1u << (area - 1))) offered.push_back(area);
        ASSERT_FALSE(offered.empty());
        const int area = offered[static_cast<size_t>(moves.NextInt(0, static_cast<int64_t>(offered.size()) - 1))];
        Command("SELECT", {{"AREA", std::to_string(area)}});
      } else if (cmd.at("CMD") == "ANSWER") {
        Command("ANSWER", {{"ANSWER", std::to_string(moves.NextInt(1, 4))}});
      } else {
        Command("TIP", {{"TIP", std::to_string(moves.NextInt(0, 3000))}});
      }
    }
    ASSERT_EQ(st, "16,0,0");
    for (int seat = 1; seat <= 3; ++seat) {
      int64_t sum = 0;
      for (const rules::ScoreEntry& e : Rules().ledger()) sum += e.seat == seat ? e.delta : 0;
      // Here the emulator's own player records are compared with the ledger, not the points that
      // the client read. Their list is indexed by the seat number itself.
      EXPECT_EQ(Ruza::players[static_cast<size_t>(seat)]->points, sum) << "seat " << seat;
    }
  }
  EXPECT_FALSE(Debugged("error")) << "every answer parsed";
}

TEST_F(EmulatorMatchTest, BoosterOffersFollowTheGoldAndWhatWasUsed) {
  Config::semuparams.Set("RULES", "0");
  LogIn();
  // One coin below the price of 2000, and set before the first choice question, so that the first
  // offer must refuse both boosters.
  Ruza::mydata->golds = 1999;
  std::vector<std::string> offers;
  bool halved = false;
  for (int i = 0; i < 300 && offers.size() < 3; ++i) {
    const Delivered& next = NextListen();
    const auto q = Element(next.text, "QUESTION");
    if (q.count("OP1")) {
      offers.push_back(q.at("HELP"));
      // From the second question on, the gold covers both boosters even together, so a refusal
      // after that can only come from use.
      if (offers.size() == 1) Ruza::mydata->golds = 5000;
      if (offers.size() == 2) {
        // The booster is used while the second question is still open, before Play answers it
        // further down.
        const Answered half = Command("HELP", {{"HELP", "HALF"}});
        halved = half.text.find("HELP=\"HALF\"") != std::string::npos;
      }
    }
    const auto cmd = Element(next.text, "CMD");
    if (cmd.count("CMD")) Play(cmd);
  }
  ASSERT_EQ(offers.size(), 3u);
  EXPECT_EQ(offers[0], "{HALF:-3,ANSWERS:-3}") << "below the price";
  EXPECT_EQ(offers[1], "{HALF:2000,ANSWERS:2000}");
  EXPECT_TRUE(halved);
  // Only the used booster changes to -2; the other keeps its price.
  EXPECT_EQ(offers[2], "{HALF:-2,ANSWERS:2000}") << "used once in this match";
}

TEST_F(EmulatorMatchTest, SkippingTheWaitingHallStartsAMatchWithItsOpening) {
  // This record has no TESTMODE, so the match has to come from SKIPWAITHALL alone. The opponent's
  // name holds characters that XML must escape and one outside ASCII.
  Config::semuparams = rt::Value::MakeRecord({{"ENABLED", "1"}, {"SKIPWAITHALL", "1"}, {"OPP1", "Aubin & <Léa>"}});
  LogIn();
  ASSERT_EQ(Sys::screen, "MAP_WD");
  const auto state = Element(listens.front().text, "STATE");
  EXPECT_EQ(state.at("ST"), "11,1,0");
  const auto players = Element(listens.front().text, "PLAYERS");
  EXPECT_EQ(players.at("YOU"), "1,2,3");
  EXPECT_EQ(players.at("P2"), "Aubin & <Léa>") << "a configured name travels escaped and reads back whole";
  EXPECT_EQ(players.at("RULES"), "0,0");
}

/// A `RULES` setting, the rule set that the players tag names and the one the match plays.
struct RulesCase {
  // An expected pair: the text sent to the client and the rule set really played must agree, also
  // when the setting is a word such as "court".
  const char* rules;
  const char* sent;
  rules::RuleSet played;
};

class EmulatorRulesTest : public EmulatorMatchTest, public ::testing::WithParamInterface<RulesCase> {};

TEST_P(EmulatorRulesTest, ThePlayersTagNamesTheRuleSetThatTheMatchPlays) {
  const RulesCase c = GetParam();
  Config::semuparams = rt::Value::MakeRecord({{"ENABLED", "1"}, {"SKIPWAITHALL", "1"}, {"RULES", c.rules}});
  LogIn();
  ASSERT_FALSE(listens.empty());
  EXPECT_EQ(Element(listens.front().text, "PLAYERS").at("RULES"), c.sent);
  EXPECT_EQ(Rules().rules(), c.played);
}

INSTANTIATE_TEST_SUITE_P(Settings, EmulatorRulesTest,
                         ::testing::Values(RulesCase{"", "0,0", rules::RuleSet::LONG},
                                           RulesCase{"1,0", "1,0", rules::RuleSet::SHORT},
                                           RulesCase{"court", "1,0", rules::RuleSet::SHORT}));

TEST_F(EmulatorMatchTest, AMatchOfTheMiniTournamentTestModeReportsTheTournamentsRound) {
  Config::semuparams =
      rt::Value::MakeRecord({{"ENABLED", "1"}, {"TESTMODE", "MTGAME"}, {"STARTSTATE", "15"}, {"RULES", "1"}});
  LogIn();
  ASSERT_EQ(Sys::screen, "MAP_WD");
  EXPECT_EQ(Element(listens.front().text, "PLAYERS").at("MINITOUR"), "1");
  EXPECT_EQ(Ruza::minitour.currentround(), 1) << "the first round is drawn at the login";
  const Played played = PlayToTheEnd();
  ASSERT_EQ(played.last_state, "16,0,0");
  EXPECT_EQ(played.gameover.at("MINITOUR"), "1");
  EXPECT_EQ(played.gameover.at("MTROUND"), "1");
  EXPECT_EQ(played.gameover.at("MTSTATE"), "1");
  // MTFINISHED must be there exactly when the first number of XPPL is above 1: a 2 expects one
  // such attribute, a 1 expects none.
  EXPECT_EQ(played.gameover.count("MTFINISHED"), Numbers(played.gameover.at("XPPL"))[0] > 1 ? 1u : 0u);
}

// As the game server does, a match left in its middle ends on the screen of a left match with the
// result of that moment, and the hall comes back only after the result: the emulator answered
// with the hall at once, so that the result window never opened.
TEST_F(EmulatorMatchTest, LeavingMidMatchStopsTheRobotsAndShowsTheResultOfThatMoment) {
  Config::semuparams.Set("RULES", "1");
  LogIn();
  // Play until a robot thinks about a command.
  const auto robot_thinking = [] {
    for (int seat = 1; seat <= 3; ++seat) {
      // The client's own seat is skipped by comparing pointers, and an empty seat counts as not
      // thinking.
      const auto& p = Ruza::players[static_cast<size_t>(seat)];
      if (p && p != Ruza::mydata && p->robotcommandtimer.Active()) return true;
    }
    return false;
  };
  for (int i = 0; i < 100 && !robot_thinking(); ++i) {
    const Delivered& next = NextListen();
    const auto cmd = Element(next.text, "CMD");
    if (cmd.count("CMD")) Play(cmd);
  }
  ASSERT_TRUE(robot_thinking());
  // The ledger size and the phase are noted before leaving, to prove afterwards that nothing
  // moved.
  const size_t scored = Rules().ledger().size();
  const int phase = Rules().phase();

  const int64_t xp = Ruza::mydata->xppoints;
  Command("CLOSEGAME");
  EXPECT_TRUE(Rules().left());
  EXPECT_FALSE(robot_thinking());
  const Delivered left = NextListen();
  // Indexing the returned map gives an empty text for a missing attribute, so the check fails with
  // a message instead of throwing.
  EXPECT_EQ(Element(left.text, "STATE")["SCR"], "LEFTGAME");
  const auto over = Element(left.text, "GAMEOVER");
  ASSERT_TRUE(over.count("PLACINGS")) << left.text;
  // The part before the first comma is the experience at the start of the count, which must be the
  // value noted before the match was left.
  EXPECT_EQ(over.at("XP").substr(0, over.at("XP").find(',')), std::to_string(xp))
      << "counted from the experience before";
  EXPECT_NE(left.names.find("DIVISION"), std::string::npos) << left.names;
  EXPECT_NE(left.names.find("MYDATA"), std::string::npos) << "the experience taken away is in the record";
  EXPECT_EQ(left.names.find("GAMEROOM"), std::string::npos) << "no hall yet";
  // The condition never holds, so this only lets virtual time pass: three times the robots'
  // minimum delay plus spread, enough for a timer that was left running to fire.
  loop.RunUntil([] { return false; }, 3 * (Ruza::ROBOT_MIN_MS + Ruza::ROBOT_SPREAD_MS));
  EXPECT_EQ(Rules().ledger().size(), scored);
  EXPECT_EQ(Rules().phase(), phase) << "no robot moved the match on";
  for (int seat = 1; seat <= 3; ++seat) EXPECT_TRUE(Ruza::players[static_cast<size_t>(seat)]->cmd.empty());
  EXPECT_EQ(Sys::screen, "LEFTGAME") << "the listens of the result keep its screen";

  // The result's own CLOSEGAME brings the hall, with no second result.
  Command("CLOSEGAME");
  const Delivered hall = NextListen();
  EXPECT_EQ(Element(hall.text, "STATE")["SCR"], "WAIT");
  EXPECT_EQ(hall.names.find("GAMEOVER"), std::string::npos) << hall.names;
  EXPECT_EQ(Sys::screen, "WAIT");
}

}  // namespace
}  // namespace syscode
