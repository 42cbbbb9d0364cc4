/*
 * Feeds MYDATA tags, written as attribute text, through Sys::tagproc_MYDATA and checks what they
 * leave behind: the record, the user cache, the three sound volumes and the announced change.
 * Sys::mydata is one shared record that later tags update in place, so the order of tags inside a
 * test matters. The first tag after a reset fills left-out attributes with defaults, while a later
 * tag keeps their earlier values. Many lists carry a filler at position 0, so that positions count
 * from 1. The fixture's clock and its list of events supply the times and the announcements
 * compared here.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../FakeMirror.h"
#include "StateFixture.h"

namespace syscode {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

class MyDataTest : public StateFixture {
 protected:
  // The result refers to the shared record and is no copy: after a further Apply, an earlier
  // reference shows the newer values.
  const MyData& Apply(const std::string& attributes) {
    Sys::tagproc_MYDATA(Tag("<MYDATA " + attributes + "/>"));
    return Sys::mydata;
  }
};

// An id of -1 means that no tag has been processed yet; a processed tag without a usable ID gives
// 0 instead.
TEST_F(MyDataTest, HoldsOnlyTheMissingIdBeforeTheFirstTag) {
  EXPECT_EQ(Sys::mydata.id, -1);
  EXPECT_TRUE(Sys::mydata.name.empty());
  EXPECT_TRUE(Sys::mydata.helpforges.empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(MyDataTest, ReadsAFullTagAndAnnouncesTheChangeOnce) {
  clock.Advance(123456);
  const MyData& d =
      Apply(R"(ID="4242" NAME="Lucie" COUNTRY="FR" SEX="2" BIRTHDAY="1990-04-01" GAMECOUNT="77" FLAGS="3" )"
            R"(WINDOWFLAGS="5" CASTLELEVEL="3,4" XPPACK="150, 2, 100, 300" ACTLEAGUE="6" VEP="5012,4800,6100" )"
            R"(PLACES="10,5,2" VICTORY="1,2" ULS="0,1,0,1" GOLD="900" ENERGYPACK="7,10,45,600,1,0" )"
            R"(MTCUPS="1,0,2" SOLDIER="3" CUSTOMAVATAR="a1b2" USECUSTOMAVATAR="1" EXTAVATAR="https://pic/x.png" )"
            R"(TAXDATA="100,60,50,30,20,10,5" LIVES="3,1" FH="4,0,2" LT="1700000000,1700000500" )"
            R"(MISSIONS="2,1,9" CWINS="5,4,3,2,8,7,1" WEEKLY="11,99,13,14" LASTPLACES="31" SMSR="ff,1a" SNDVOL="291")");
  EXPECT_EQ(d.id, 4242);
  EXPECT_EQ(d.name, "Lucie");
  EXPECT_EQ(d.country, "FR");
  EXPECT_EQ(d.sex, 2);
  EXPECT_EQ(d.birthday, "1990-04-01");
  EXPECT_EQ(d.flags, 3u);
  EXPECT_EQ(d.windowflags, 5u);
  EXPECT_EQ(d.castlelevel, 3);
  EXPECT_EQ(d.castlenextlevel, 4);
  // The spaces after the commas of XPPACK do no harm. Gathering the fields in vectors of double
  // lets one check cover numbers of different types and their order.
  EXPECT_EQ((std::vector<double>{d.xppoints, d.xplevel, d.xpactmin, d.xptonextlevel}),
            (std::vector<double>{150, 2, 100, 300}));
  EXPECT_EQ((std::vector<double>{d.vep, d.mcq, d.guess}), (std::vector<double>{5012, 4800, 6100}));
  // An empty filler is put in front, so the first of the three places, 10, stands at position 1.
  EXPECT_EQ(d.places, (Strings{"", "10", "5", "2"}));
  EXPECT_EQ(d.fullmapvictory, 2);
  // ULS gets no filler and counts from 0: in 0,1,0,1 position 3 holds 1 and position 2 holds 0.
  EXPECT_TRUE(d.Unlocked(3));
  EXPECT_FALSE(d.Unlocked(2));
  EXPECT_EQ(d.gold, 900);
  EXPECT_EQ((std::vector<double>{d.energy, d.energymax, d.energynextupdate, d.energyrefillsecs, d.energyrefillunits,
                                 d.energyfreetimeremain}),
            (std::vector<double>{7, 10, 45, 600, 1, 0}));
  EXPECT_EQ(d.mtcups, (Strings{"1", "0", "2"}));
  EXPECT_TRUE(d.usecustomavatar);
  EXPECT_EQ((std::vector<double>{d.taxtotal, d.taxremaining, d.taxbasic, d.taxfamilies, d.taxcastle, d.badgebonus,
                                 d.badgepercent}),
            (std::vector<double>{100, 60, 50, 30, 20, 10, 5}));
  EXPECT_EQ(d.time, 123456);
  EXPECT_EQ(d.bonuslives, 1);
  // FH gets a "0" in front, which makes FreeHelps(1) the first number of the attribute, 4.
  EXPECT_EQ(d.freehelps, (Strings{"0", "4", "0", "2"}));
  EXPECT_EQ(d.FreeHelps(1), 4);
  EXPECT_EQ(d.lastgametimes, (Strings{"1700000000", "1700000500"}));
  EXPECT_EQ(d.completedmissions, 9);
  EXPECT_EQ(
      (std::vector<double>{d.curcwins, d.curcwins2, d.prevcwins, d.prevcwins2, d.maxcwins, d.maxcwins2, d.shlevel}),
      (std::vector<double>{5, 4, 3, 2, 8, 7, 1}));
  // cw1 and cw2 repeat the first two numbers of CWINS, 5 and 4. The second number of WEEKLY, 99,
  // shows up in none of these five fields.
  EXPECT_EQ((std::vector<double>{d.xpt, d.twd, d.xpm, d.cw1, d.cw2}), (std::vector<double>{11, 13, 14, 5, 4}));
  // LASTPLACES has no commas; its characters are read one by one, so 31 is a 3 and a 1.
  EXPECT_EQ(d.lastplaces, (Ints{3, 1}));
  // SMSR is hexadecimal: ff is 255, and 1a is 16 + 10 = 26.
  EXPECT_EQ(d.shieldmission, 255u);
  EXPECT_EQ(d.shieldmission_rt, 26u);
  EXPECT_EQ(d.sndvol, 291);
  EXPECT_EQ(User("4242"), (Strings{"4242", "Lucie", "a1b2"}));
  EXPECT_EQ(events, (Strings{"MYDATACHANGE"}));
}

// One row of the table below. The check is a function because the rows look at different fields,
// some at several.
struct FieldCase {
  const char* attributes;
  std::function<void(const MyData&)> check;
};

// Covers the reading rules at their edges: left-out, empty, malformed and extreme values. The
// first ID is 2^53 + 1, which a double cannot hold, so an ID must not pass through one when it is
// a plain integer.
TEST_F(MyDataTest, ReadsEachFieldByItsRules) {
  // FLAGS 256 is bit 8 alone and 255 is all the bits below it, so those two rows tie chatban to
  // that one bit. An LT list that starts with 0 leaves no times, even when a real time follows.
  const FieldCase cases[] = {
      {R"(SOLDIERS="5")",
       [](const MyData& d) {
         // The text is a hexadecimal bit field whose lowest bit is soldier 1. 5 is binary 0101, so
         // items 1 and 3 are set; item 0 is the filler.
         EXPECT_EQ(d.soldiers, (Ints{0, 1, 0, 1, 0}));
       }},
      {R"(SOLDIERS="10")",
       [](const MyData& d) {
         // Two digits make 2 * 4 + 1 = 9 items. The last digit covers items 1 to 4, so the lowest
         // bit of the first digit is item 5.
         EXPECT_EQ(d.soldiers, (Ints{0, 0, 0, 0, 0, 1, 0, 0, 0}));
       }},
      {"",
       [](const MyData& d) {
         // A left-out attribute counts as the single digit 0 and gives four soldiers not owned,
         // unlike an empty text given to ExplodeSoldiers, which yields the filler alone.
         EXPECT_EQ(d.soldiers, (Ints{0, 0, 0, 0, 0}));
       }},
      {R"(SOLDIERS="x1")",
       [](const MyData& d) {
         // An unreadable digit counts as 0 but still takes up its four items, so the digits around
         // it keep their positions.
         EXPECT_EQ(d.soldiers, (Ints{0, 1, 0, 0, 0, 0, 0, 0, 0}));
       }},
      {R"(LASTPLACES="3211230000")",
       [](const MyData& d) {
         // The zeros at the end are no places and add no items.
         EXPECT_EQ(d.lastplaces, (Ints{3, 2, 1, 1, 2, 3}));
       }},
      {R"(LASTPLACES="")", [](const MyData& d) { EXPECT_TRUE(d.lastplaces.empty()); }},
      {R"(LASTPLACES="2a-1")",
       [](const MyData& d) {
         // The a is a hexadecimal digit worth 10. Nothing from the minus sign on reaches the list,
         // not even the 1 behind it.
         EXPECT_EQ(d.lastplaces, (Ints{2, 10}));
       }},
      {"", [](const MyData& d) { EXPECT_TRUE(d.lastgametimes.empty()); }},
      {R"(LT="0,1700000000")", [](const MyData& d) { EXPECT_TRUE(d.lastgametimes.empty()); }},
      {R"(CASTLELEVEL="3")",
       [](const MyData& d) {
         EXPECT_EQ(d.castlelevel, 3);
         EXPECT_EQ(d.castlenextlevel, 0);
       }},
      {R"(FLAGS="256")", [](const MyData& d) { EXPECT_TRUE(d.chatban); }},
      {R"(FLAGS="255")", [](const MyData& d) { EXPECT_FALSE(d.chatban); }},
      {R"(FH="3,0,1")",
       [](const MyData& d) {
         EXPECT_EQ(d.freehelps, (Strings{"0", "3", "0", "1"}));
       }},
      {"",
       [](const MyData& d) {
         // Splitting an empty text gives one empty piece, which follows the filler.
         EXPECT_EQ(d.freehelps, (Strings{"0", ""}));
       }},
      {"",
       [](const MyData& d) {
         EXPECT_EQ(d.places, (Strings{"", "", "", ""}));
       }},
      {R"(USECUSTOMAVATAR="1" CUSTOMAVATAR="" EXTAVATAR="https://pic/e.png")",
       [](const MyData& d) { EXPECT_FALSE(d.usecustomavatar); }},
      {R"(USECUSTOMAVATAR="yes" CUSTOMAVATAR="a1")", [](const MyData& d) { EXPECT_FALSE(d.usecustomavatar); }},
      {R"(GOLD=" 12 " ENERGYPACK="1, 2,  3")",
       [](const MyData& d) {
         EXPECT_EQ(d.gold, 12);
         EXPECT_EQ(d.energynextupdate, 3);
       }},
      {R"(GOLD="lots" XPPACK="a,,7")",
       [](const MyData& d) {
         // An unreadable or empty item becomes 0 but keeps its position, so the 7 still lands in
         // the third field.
         EXPECT_EQ(d.gold, 0);
         EXPECT_EQ(d.xppoints, 0);
         EXPECT_EQ(d.xpactmin, 7);
       }},
      {R"(ID="9007199254740993")", [](const MyData& d) { EXPECT_EQ(d.id, 9007199254740993LL); }},
      {R"(ID="1e300")", [](const MyData& d) { EXPECT_EQ(d.id, 0); }},
      {R"(ID="-1e300")", [](const MyData& d) { EXPECT_EQ(d.id, 0); }},
      {R"(ID="4.7")", [](const MyData& d) { EXPECT_EQ(d.id, 4); }},
      {R"(FLAGS="-1" WINDOWFLAGS="4294967296")",
       [](const MyData& d) {
         // Values outside 32 bits stop at the nearest end instead of wrapping. A wrapped -1 would
         // set all bits, chatban among them, and a wrapped 2^32 would clear them all.
         EXPECT_EQ(d.flags, 0u);
         EXPECT_FALSE(d.chatban);
         EXPECT_EQ(d.windowflags, std::numeric_limits<uint32_t>::max());
       }},
      // Numbers out of range are refused with their default rather than shown as "Infinity".
      {R"(GOLD="1e400" SNDVOL="1e400" XPPACK="5,99999999999999999999999999,-1e309")",
       [](const MyData& d) {
         EXPECT_EQ(d.gold, 0);
         EXPECT_EQ(d.sndvol, MyData::FULL_SOUND);
         EXPECT_EQ(d.xppoints, 5);
         // This number is about 1e26, which a double can hold, so refusal starts well before
         // infinity.
         EXPECT_EQ(d.xplevel, 0);
         EXPECT_EQ(d.xpactmin, 0);
       }},
      {R"(GOLD="9007199254740991" FH="1e999,-3")",
       [](const MyData& d) {
         // 2^53 - 1 is still accepted and kept exactly.
         EXPECT_EQ(d.gold, 9007199254740991.0);
         EXPECT_EQ(d.FreeHelps(1), 0);
         EXPECT_EQ(d.FreeHelps(2), -3);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    // Without the reset, an attribute left out here would keep its value from the row before, and
    // the rows that expect defaults would depend on their order.
    Sys::ResetState();  // each case is the first tag of a run
    c.check(Apply(c.attributes));
  }
  Sys::ResetState();
  // A number text of 450000 digits must end in the default too.
  EXPECT_EQ(Apply("GOLD=\"" + std::string(450000, '9') + "\"").gold, 0);
}

TEST_F(MyDataTest, GivesTheUserCacheTheBuiltInAvatarOnlyWhenItIsInUse) {
  // The flag is set but CUSTOMAVATAR is empty, so the external picture is cached. The next tag is
  // the reverse case: a name is there, but the flag is 0.
  Apply(R"(ID="7" NAME="Paul" USECUSTOMAVATAR="1" CUSTOMAVATAR="" EXTAVATAR="https://pic/e.png")");
  EXPECT_EQ(User("7"), (Strings{"7", "Paul", "https://pic/e.png"}));
  Apply(R"(ID="7" NAME="Paul" USECUSTOMAVATAR="0" CUSTOMAVATAR="c3" EXTAVATAR="https://pic/e.png")");
  EXPECT_EQ(User("7"), (Strings{"7", "Paul", "https://pic/e.png"}));
  // With both flag and name present the built-in avatar wins, although EXTAVATAR is kept from the
  // tag before. The entry of the same id also takes the new name.
  Apply(R"(ID="7" NAME="Paule" USECUSTOMAVATAR="1" CUSTOMAVATAR="c3")");
  EXPECT_EQ(User("7"), (Strings{"7", "Paule", "c3"}));
}

TEST_F(MyDataTest, ATagKeepsTheFieldsOfTheAttributesItLeavesOut) {
  // Kept to show that the second tag updates the record where it stands, so references held
  // elsewhere stay valid.
  const MyData* const record = &Sys::mydata;
  clock.Advance(10000);
  Apply(R"(ID="1" NAME="Lucie" GOLD="50" XPPACK="150,2,100,300" ENERGYPACK="7,10,45,600,1,0" FH="1,2" )"
        R"(TAXDATA="100,60,50,30,20,10,5" HFS="0,1,2,90" SMSR="ff,1a" SNDVOL="291" ACTION="UL:TAX")");
  clock.Advance(30000);
  Apply(R"(GOLD="" NAME="Lu")");
  const MyData& d = Sys::mydata;
  EXPECT_EQ(&d, record);
  EXPECT_EQ(d.id, 1);
  EXPECT_EQ(d.name, "Lu");
  EXPECT_EQ(d.gold, 0) << "an empty value is not a number, and takes its default";
  EXPECT_EQ((std::vector<double>{d.xppoints, d.xplevel, d.xpactmin, d.xptonextlevel}),
            (std::vector<double>{150, 2, 100, 300}));
  EXPECT_EQ((std::vector<double>{d.energy, d.energymax}), (std::vector<double>{7, 10}));
  EXPECT_EQ(d.freehelps, (Strings{"0", "1", "2"}));
  EXPECT_EQ(d.taxtotal, 100);
  EXPECT_EQ(d.sndvol, 291);
  EXPECT_EQ(d.action, "UL:TAX");
  // The kept remaining times count from the new record's time: 30 s have gone.
  EXPECT_EQ(d.time, 40000);
  // Remaining times are in seconds and the clock in milliseconds: (40000 - 10000) / 1000 = 30, and
  // 45 - 30 = 15. Without this step the kept 45 would start anew at the later record time.
  EXPECT_EQ(d.energynextupdate, 15);
  EXPECT_EQ(d.taxremaining, 30);
  ASSERT_NE(d.Forge(1), nullptr);
  EXPECT_EQ(d.Forge(1)->remainingtime, 60);
  // An absent or empty shield mission is none; its time stays as it was.
  EXPECT_EQ(d.shieldmission, MyData::NO_SHIELD_MISSION);
  EXPECT_EQ(d.shieldmission_rt, 26u);
  // Without a mission in front of the comma, the 5 behind it is ignored.
  Apply(R"(SMSR=",5")");
  EXPECT_EQ(Sys::mydata.shieldmission, MyData::NO_SHIELD_MISSION);
  EXPECT_EQ(Sys::mydata.shieldmission_rt, 26u);
  Apply(R"(SMSR="zz")");
  // A text that is there but is not hexadecimal gives mission 0, which differs from no mission,
  // and the missing time becomes 0.
  EXPECT_EQ(Sys::mydata.shieldmission, 0u);
  EXPECT_EQ(Sys::mydata.shieldmission_rt, 0u);
  EXPECT_EQ(events.size(), 4u);
}

struct SoundCase {
  const char* attributes;
  int sndvol;
  double effects, voice, music;
};

// The setting holds 4 bits for effects, the next 4 for voice and the rest for music, and 15 is
// full volume. 291 is 1 * 256 + 2 * 16 + 3, hence 3/15, 2/15 and 1/15.
TEST_F(MyDataTest, SetsTheThreeVolumesOfTheSoundManagerFromTheSoundSetting) {
  // The row without SNDVOL has to come first: there is no reset between rows, so behind the 291
  // row it would keep 291. A negative setting falls back to full sound and is not cut to silence.
  const SoundCase cases[] = {
      {"", 4095, 1, 1, 1},
      {R"(SNDVOL="-5")", 4095, 1, 1, 1},
      {R"(SNDVOL="291")", 291, 3.0 / 15, 2.0 / 15, 1.0 / 15},
      {R"(SNDVOL="291.9")", 291, 3.0 / 15, 2.0 / 15, 1.0 / 15},
      {R"(SNDVOL="0")", 0, 0, 0, 0},
      {R"(SNDVOL="loud")", 4095, 1, 1, 1},
      // Music takes every bit from 8 on; a level past the highest is heard at the highest.
      {R"(SNDVOL="65535")", 65535, 1, 1, 1},
      {R"(SNDVOL="4294967296")", std::numeric_limits<int>::max(), 1, 1, 1},
      {R"(SNDVOL="1e30")", 4095, 1, 1, 1},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    // Moves the volumes away from the expected ones, so that a row cannot pass on what the row
    // before it had set.
    Sounds::SetVolume(-1, -1, -1);
    EXPECT_EQ(Apply(c.attributes).sndvol, c.sndvol);
    EXPECT_DOUBLE_EQ(Sounds::volume_effect, c.effects);
    EXPECT_DOUBLE_EQ(Sounds::volume_voice, c.voice);
    EXPECT_DOUBLE_EQ(Sounds::volume_music, c.music);
  }
}

TEST_F(MyDataTest, JoinsTheWorkshopsWithTheUpgradeStepsOfTheGameParameters) {
  // Upgrade items are joined to workshops by position; their first number is not an id. It is a
  // level counted from 0, so the second item, 2,2,12,5000, offers workshop 2 the level 2 + 1 = 3.
  Sys::tagproc_GAMEPARAMS(Tag(R"(<GAMEPARAMS HFUG="0,2,12,5000|2,2,12,5000|1, 4, 6, 0"/>)"));
  const MyData& d = Apply(R"(HFS="0,1,24,3600|1,2,12,60|2,3,6,0|0,1,1,1")");
  ASSERT_EQ(d.helpforges.size(), 5u);
  EXPECT_EQ(d.helpforges[0].id, 0);
  const HelpForge& first = *d.Forge(1);
  EXPECT_EQ(first.id, 1);
  EXPECT_EQ(first.name, "SELHALF");
  EXPECT_EQ(first.level, 1);
  EXPECT_EQ(first.prodcount, 1);
  EXPECT_EQ(first.prodtime, 24);
  EXPECT_EQ(first.remainingtime, 3600);
  EXPECT_EQ(first.nextlevel, 0);  // 0 + 1 is below 2: no further level
  const HelpForge& second = *d.Forge(2);
  EXPECT_EQ(second.name, "SELANSW");
  EXPECT_EQ(second.level, 2);
  EXPECT_EQ(second.nextlevel, 3);
  EXPECT_EQ(second.nextlevelpc, 2);
  EXPECT_EQ(second.nextlevelpt, 12);
  EXPECT_EQ(second.upgradeprice, 5000);
  // 1 + 1 = 2 is the lowest next level that counts as one.
  EXPECT_EQ(d.Forge(3)->nextlevel, 2);
  const HelpForge& unmatched = *d.Forge(4);  // no upgrade item of its own
  EXPECT_EQ(unmatched.name, "TIPRANG");
  EXPECT_EQ(unmatched.nextlevel, 0);
  EXPECT_EQ(unmatched.nextlevelpc, 0);
  EXPECT_EQ(unmatched.upgradeprice, 0);
}

TEST_F(MyDataTest, MakesOneDefaultWorkshopWithoutWorkshopDataOrGameParameters) {
  const MyData& d = Apply(R"(ID="3")");
  ASSERT_EQ(d.helpforges.size(), 2u);
  const HelpForge& forge = d.helpforges[1];
  EXPECT_EQ(forge.id, 1);
  EXPECT_EQ(forge.name, "SELHALF");
  EXPECT_EQ(forge.level, 1);
  EXPECT_EQ(forge.prodcount + forge.prodtime + forge.remainingtime + forge.nextlevel + forge.upgradeprice, 0);
}

TEST_F(MyDataTest, ReadsPositionsNamedByTheServerOnlyInsideTheLists) {
  // 40 separators cut the text into 41 empty workshops. With the filler at 0 the valid positions
  // are 1 to 41, and 42 is the first one outside.
  const std::string many(40, '|');  // more workshops than there are boosters
  const MyData& d = Apply(R"(FH="5,6" ULS="1,1" SOLDIERS="1" HFS=")" + many + R"(")");
  EXPECT_EQ(d.FreeHelps(0), 0);
  EXPECT_EQ(d.FreeHelps(2), 6);
  EXPECT_EQ(d.FreeHelps(-1), 0);
  EXPECT_EQ(d.FreeHelps(3), 0);
  // The largest int would overflow in a range check that first adds to the position.
  EXPECT_EQ(d.FreeHelps(std::numeric_limits<int>::max()), 0);
  EXPECT_FALSE(d.Unlocked(-1));
  EXPECT_FALSE(d.Unlocked(2));
  EXPECT_TRUE(d.OwnsSoldier(1));
  EXPECT_FALSE(d.OwnsSoldier(0));
  EXPECT_FALSE(d.OwnsSoldier(5));
  // The filler exists in helpforges but is never handed out as a workshop.
  EXPECT_EQ(d.Forge(0), nullptr);
  EXPECT_EQ(d.Forge(-4), nullptr);
  ASSERT_NE(d.Forge(41), nullptr);
  EXPECT_EQ(d.Forge(41)->name, "");  // past the twelve boosters: a workshop without a name
  EXPECT_EQ(d.Forge(42), nullptr);
}

TEST_F(MyDataTest, AHugeSoldierListGrowsOnlyWithTheText) {
  const std::string hex(20000, 'f');
  const MyData& d = Apply(R"(SOLDIERS=")" + hex + R"(")");
  ASSERT_EQ(d.soldiers.size(), hex.size() * 4 + 1);
  EXPECT_EQ(d.soldiers[0], 0);
  // 20000 digits of 4 bits each make 80000 soldiers, so this is the last position.
  EXPECT_TRUE(d.OwnsSoldier(80000));
  EXPECT_EQ(Sys::ExplodeSoldiers(""), (Ints{0}));
}

TEST_F(MyDataTest, ANullOrForeignRecordGivesTheDefaults) {
  // An empty value, a null, a text and a list: none is a record with attributes, yet each is
  // processed like a tag without any and announces its change.
  for (const rt::Value& tag : {rt::Value(), rt::Value(nullptr), rt::Value("MYDATA"), rt::Value::MakeList({1, 2})}) {
    Sys::tagproc_MYDATA(tag);
    EXPECT_EQ(Sys::mydata.id, 0);
    EXPECT_EQ(Sys::mydata.sndvol, 4095);
    EXPECT_EQ(Sys::mydata.soldiers, (Ints{0, 0, 0, 0, 0}));
  }
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(MyDataTest, OnceTheMirroringRunsTheChangeGoesThroughItsRelayAlone) {
  {
    // The relay stands as long as this object lives. The inner block ends it before the last tag,
    // which must then reach the host's listeners again.
    FakeMirror mirror;
    Apply(R"(ID="5")");
    Apply(R"(ID="6")");
    EXPECT_EQ(mirror.calls, (Strings{"event MYDATACHANGE", "event MYDATACHANGE"}));
    EXPECT_TRUE(events.empty()) << "the host's own listeners hear nothing while the relay stands";
  }
  Apply(R"(ID="7")");
  EXPECT_EQ(events, (Strings{"MYDATACHANGE"})) << "without the relay the host's listeners hear it";
}

}  // namespace
}  // namespace syscode
