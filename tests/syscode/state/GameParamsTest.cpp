/*
 * Hands server tags, built from text, to the Sys handlers and checks what they leave in the static
 * members of Sys: game parameters, question categories and features. Fakes of the village, the
 * notification bar and the post office are provided during SetUp and withdrawn in TearDown,
 * because the handlers reach those modules through process-wide pointers. The signal tests add one
 * log in which friend loads, page calls, opened windows and mail items land in the order they
 * happen.
 */
#include <string>
#include <vector>

#include "../FakeWindows.h"
#include "StateFixture.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/PostOfficeApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/config/Config.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

using Strings = std::vector<std::string>;

/// The village as the state sees it: shown or not, and how often its header was drawn.
class FakeVillage : public VillageApi {
 public:
  bool Shown() const override { return shown; }
  void DrawHeader() override { ++redraws; }
  void Redraw() override {}
  void StartVideoAdWhenShown() override {}
  void PauseForVideo() override {}

  bool shown = false;
  int redraws = 0;
};

class GameParamsTest : public StateFixture {
 protected:
  void SetUp() override {
    StateFixture::SetUp();
    VillageApi::Provide(&village);
  }
  void TearDown() override {
    // The provided pointer leads to a member of this fixture, so it is withdrawn before the object
    // goes. The base is torn down last, mirroring SetUp.
    VillageApi::Provide(nullptr);
    StateFixture::TearDown();
  }

  FakeVillage village;
};

TEST_F(GameParamsTest, ReadsCostsOffersPricesUpgradesAndBadgeBonuses) {
  Sys::tagproc_GAMEPARAMS(Tag(R"(<GAMEPARAMS NRG="3,5" MP="1,100,5,450,10,800|2,40" )"
                              R"(HP="10,20,30,40,50,60,70,80,90,100,110,120" HFUG="0,2,12,5000|1,3,6,900" )"
                              R"(BADGEBONUSES="1,2,3|5|0,10|1|2|3|4|5|99"/>)"));
  const GameParams& p = Sys::gameparams;
  EXPECT_EQ(p.energycost, 3);
  EXPECT_EQ(p.separatecost, 5);
  ASSERT_EQ(p.marketdata.size(), 2u);
  EXPECT_EQ(p.marketdata[0], (Strings{"1", "100", "5", "450", "10", "800"}));
  // Items count from 1 but the positions inside an item from 0, so (1, 3) is the fourth part of
  // "1,100,5,450,10,800". Reading past the end of an item gives an empty text.
  EXPECT_EQ(p.MarketItem(1, 3), "450");
  EXPECT_EQ(p.MarketItem(2, 1), "40");
  EXPECT_EQ(p.MarketItem(2, 5), "");
  // A "0" is put in front of the twelve prices sent, so a booster's number is its index and
  // booster 12 costs 120.
  ASSERT_EQ(p.helpprices.size(), 13u);
  EXPECT_EQ(p.helpprices[0], "0");
  EXPECT_EQ(p.HelpPrice(12), 120);
  // Upgrades are split at the bars only; each one stays a single text with its commas.
  EXPECT_EQ(p.forgeupgrades, (Strings{"0,2,12,5000", "1,3,6,900"}));
  EXPECT_EQ(p.badgebonuses.size(), 8u);  // the ninth item has no badge
  // Levels count from 1. CW1 has the first group, "1,2,3", so level 3 gives 3; XPT has "0,10", so
  // level 2 gives 10.
  EXPECT_EQ(p.BadgeBonus("CW1", 3), 3);
  EXPECT_EQ(p.BadgeBonus("XPT", 2), 10);
  EXPECT_EQ(p.BadgeBonus("EXT", 1), 5);
  EXPECT_TRUE(events.empty());
}

TEST_F(GameParamsTest, AMissingTagPartGivesTheTolerantDefaultsAndReplacesTheOldOnes) {
  // Fills the fields first, so that the checks below show old values being replaced rather than
  // never set.
  Sys::tagproc_GAMEPARAMS(Tag(R"(<GAMEPARAMS NRG="3,5" MP="1,2" BADGEBONUSES="1|2"/>)"));
  Sys::tagproc_GAMEPARAMS(Tag("<GAMEPARAMS/>"));
  const GameParams& p = Sys::gameparams;
  EXPECT_EQ(p.energycost, 0);
  EXPECT_EQ(p.separatecost, 0);
  // A missing list reads as an empty text, which splits into one empty item. Here it stands behind
  // the fixed leading "0", hence two entries.
  EXPECT_EQ(p.helpprices, (Strings{"0", ""}));
  EXPECT_EQ(p.forgeupgrades, (Strings{""}));
  ASSERT_EQ(p.marketdata.size(), 1u);
  EXPECT_EQ(p.marketdata[0], (Strings{""}));
  // The single empty group goes to the first badge as one level of 0; the other badges get no
  // entry at all.
  ASSERT_EQ(p.badgebonuses.size(), 1u);
  EXPECT_EQ(p.badgebonuses.at("CW1"), (std::vector<double>{0}));
}

TEST_F(GameParamsTest, ReadsPositionsNamedByTheServerOnlyInsideTheLists) {
  Sys::tagproc_GAMEPARAMS(Tag(R"(<GAMEPARAMS HP="10,x" MP="1,2" BADGEBONUSES="4,8"/>)"));
  const GameParams& p = Sys::gameparams;
  EXPECT_EQ(p.HelpPrice(1), 10);
  EXPECT_EQ(p.HelpPrice(2), 0);  // not a number
  // The stored list is "0", "10", "x", so 3 is the first position past its end. A number from the
  // server must never be used as an index unchecked, however large or negative.
  for (int booster : {-1, 0, 3, 13, 1 << 30}) EXPECT_EQ(p.HelpPrice(booster), 0) << booster;
  for (int booster : {-1, 0, 2, 99}) EXPECT_EQ(p.MarketItem(booster, 0), "") << booster;
  EXPECT_EQ(p.MarketItem(1, -1), "");
  EXPECT_EQ(p.BadgeBonus("CW1", 2), 8);
  // Levels 1 and 2 exist, so 0 and 3 lie just outside on either side.
  for (int level : {-1, 0, 3}) EXPECT_EQ(p.BadgeBonus("CW1", level), 0) << level;
  EXPECT_EQ(p.BadgeBonus("CW2", 1), 0);
  // Badge names are matched with their case.
  EXPECT_EQ(p.BadgeBonus("cw1", 1), 0);
}

TEST_F(GameParamsTest, RedrawsTheVillageHeaderOnlyWhileTheVillageIsShown) {
  Sys::tagproc_GAMEPARAMS(Tag("<GAMEPARAMS/>"));
  EXPECT_EQ(village.redraws, 0);
  village.shown = true;
  Sys::tagproc_GAMEPARAMS(Tag("<GAMEPARAMS/>"));
  EXPECT_EQ(village.redraws, 1);
  VillageApi::Provide(nullptr);  // no village module: nothing to draw, and no fault
  Sys::tagproc_GAMEPARAMS(Tag("<GAMEPARAMS/>"));
  EXPECT_EQ(village.redraws, 1);
}

TEST_F(GameParamsTest, ListsQuestionCategoriesInTheOrderSent) {
  Sys::tagproc_QCATS(Tag(R"(<QCATS CATEGORIES="1^Art|2^Science|x^Sport^extra"/>)"));
  ASSERT_EQ(Sys::questioncats.size(), 3u);
  EXPECT_EQ(Sys::questioncats[0].id, 1);
  EXPECT_EQ(Sys::questioncats[0].name, "Art");
  EXPECT_EQ(Sys::questioncats[1].name, "Science");
  // An id that is not a number becomes 0 but the category is kept, and a third part is ignored.
  EXPECT_EQ(Sys::questioncats[2].id, 0);
  EXPECT_EQ(Sys::questioncats[2].name, "Sport");
  Sys::tagproc_QCATS(Tag(R"(<QCATS CATEGORIES=""/>)"));
  // An empty list still yields one category, with id 0 and no name, so code that walks the list
  // has to expect such an entry.
  ASSERT_EQ(Sys::questioncats.size(), 1u);
  EXPECT_EQ(Sys::questioncats[0].id, 0);
  EXPECT_EQ(Sys::questioncats[0].name, "");
}

TEST_F(GameParamsTest, ChecksFeaturesByWholeItems) {
  EXPECT_FALSE(Sys::CheckFeature("SEPROOMS"));
  EXPECT_FALSE(Sys::CheckFeature(""));
  Sys::tagproc_FEATURES(Tag(R"(<FEATURES ENABLED="SEPROOMS,LONGRULE"/>)"));
  EXPECT_TRUE(Sys::CheckFeature("SEPROOMS"));
  EXPECT_TRUE(Sys::CheckFeature("LONGRULE"));
  // A piece of a name, two names joined, an empty text and another case all fail, since only a
  // whole item between commas counts.
  for (const char* part : {"SEPROOM", "ROOMS", "SEPROOMS,LONGRULE", "", "seprooms"}) {
    EXPECT_FALSE(Sys::CheckFeature(part)) << part;
  }
  // A tag without the list switches every feature off again instead of keeping the earlier ones.
  Sys::tagproc_FEATURES(Tag("<FEATURES/>"));
  EXPECT_FALSE(Sys::CheckFeature("SEPROOMS"));
}

// `friends_arrived` holds the callback of a friend load until the test runs it, so the state
// between request and answer can be checked.
struct SignalLog {
  std::vector<std::string> calls;
  std::function<void()> friends_arrived;
};

class SignalTest : public GameParamsTest {
 protected:
  void SetUp() override {
    GameParamsTest::SetUp();
    SysHost& host = SysHost::Current();
    NotificationBarApi::Provide(&standing_bar);
    PostOfficeApi::Provide(&postoffice);
    host.load_internal_friends = [this](std::function<void()> done) {
      log.calls.push_back("friends");
      log.friends_arrived = std::move(done);
    };
    // The page calls of the browser's path are noted on the debug console.
    Util::SetDebugConsole([this](const std::string& line) {
      const std::string call = "ExternalCall: ";
      // Takes the word after the prefix. In "ExternalCall: LogOut x" the prefix is 14 long and the
      // next blank is at 20, so 20 - 14 = 6 characters are kept. Without a later blank, find
      // returns npos and substr runs to the end of the line.
      if (line.starts_with(call))
        log.calls.push_back("page:" + line.substr(call.size(), line.find(' ', call.size()) - call.size()));
    });
    windows.on_open = [this](const std::string& window, const rt::Value& props) {
      log.calls.push_back(window);
      opened = props;
    };
  }
  // The bar, the post office and the console callback all point into this fixture from statics, so
  // they are let go before the base is torn down.
  void TearDown() override {
    NotificationBarApi::Provide(nullptr);
    PostOfficeApi::Provide(nullptr);
    Util::SetDebugConsole(nullptr);
    GameParamsTest::TearDown();
  }
  // The data is pasted between quotes as it is, so it must not contain a double quote.
  void Signal(const std::string& data) {
    Sys::tagproc_NOTIFICATIONS(Tag(R"(<NOTIFICATIONS DATA=")" + data + R"("/>)"));
  }

  bool bar = false;
  /// The bar stands while `bar` is true.
  struct StandingBar : NotificationBarApi {
    // Keeps a reference rather than a copy, so a test that sets `bar` midway changes the answer of
    // the next call.
    explicit StandingBar(const bool& shown) : shown_(shown) {}
    bool Exists() const override { return shown_; }
    bool Shown() const override { return shown_; }
    void Init() override {}
    void Add(const Notification&) override {}
    void Remove(const std::string&) override {}
    void SlideIn() override {}
    double ClosedWidth() const override { return 0; }

   private:
    const bool& shown_;
  } standing_bar{bar};
  SignalLog log;
  rt::Value opened;
  FakeWindows windows;
  /// Logs the new-mail item it is asked to put up.
  struct LoggingPostOffice : PostOfficeApi {
    explicit LoggingPostOffice(SignalLog& log) : log_(log) {}
    void NewMail() override { log_.calls.push_back("mail"); }
    void OnFriendsChanged() override {}
    void UpdateList() override {}

   private:
    SignalLog& log_;
  } postoffice{log};
};

TEST_F(SignalTest, CarriesOutEachSignalWordOnItsOwn) {
  Signal("MESSAGESUPDATE,FRIENDSUPDATE");
  EXPECT_EQ(log.calls, (Strings{"friends"}));  // no mail item before the bar exists
  // Open mail lists hear of the new mail at once; the friend lists once they have loaded again.
  EXPECT_EQ(events, (Strings{"MESSAGESCHANGED"}));
  ASSERT_TRUE(log.friends_arrived);
  log.friends_arrived();
  EXPECT_EQ(events, (Strings{"MESSAGESCHANGED", "FRIENDSCHANGED"}));

  log.calls.clear();
  bar = true;
  // DELETED and DELETEME each log the page out, which makes two calls. The unknown word and the
  // empty item between two commas are passed over without stopping the words after them.
  Signal("MESSAGESUPDATE,SPONSORPAY:abc:1,UNKNOWN,,DELETED,DELETEME");
  EXPECT_EQ(log.calls, (Strings{"mail", "page:LogOut", "page:LogOut"}));
  log.calls.clear();
  village.shown = true;
  Signal("SPONSORPAY:abc:1");  // the rewards of a seen video come with the next player record
  EXPECT_TRUE(log.calls.empty());
  // The village is shown now, so a redraw would have been counted.
  EXPECT_EQ(village.redraws, 0);
  Sys::tagproc_NOTIFICATIONS(Tag("<NOTIFICATIONS/>"));
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(SignalTest, OpensTheSeriesWindowOnlyOnTheVillageScreen) {
  const rt::Value tag = Tag(R"(<BROKENSERIES A="0123456789abcdef0123456789abcdef" IAM="2" OPP1="1" OPP2="x"/>)");
  Sys::screen = "MAP_TWO";
  Sys::tagproc_BROKENSERIES(tag);
  EXPECT_TRUE(log.calls.empty());
  Sys::screen = "VILLAGE";
  // The same tag as before, so the screen alone decides whether the window opens.
  Sys::tagproc_BROKENSERIES(tag);
  ASSERT_EQ(log.calls, (Strings{"gameover.GameOver"}));
  const rt::Value& prop = opened["prop"];
  EXPECT_EQ(prop["type"].Text(), "VILLAGE");
  EXPECT_EQ(prop["areanum"].Number(), 16);
  EXPECT_EQ(prop["iam"].Number(), 2);
  EXPECT_EQ(prop["myopp1"].Number(), 1);
  // "x" is not a number and becomes 0; the window opens all the same.
  EXPECT_EQ(prop["myopp2"].Number(), 0);
  EXPECT_TRUE(prop["save"].Bool());
  EXPECT_EQ(prop["tag"], tag);
}

}  // namespace
}  // namespace syscode
