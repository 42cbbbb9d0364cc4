// The soldier skin catalogue: the store's text over the owned skins, and browsing it.
#include "uibase/army/SoldierSkins.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace uibase {
namespace {

// The third and fourth fields of a record are the type and the seconds remaining, as record 4
// shows. Skin 1 is owned but has no record, so it gets a placeholder cost of 1, while skin 3 keeps
// the store's 500 and is still marked as owned. The junk piece adds no entry, which leaves 1, 3, 4
// and 5.
TEST(SoldierSkinsTest, TheStoresRecordsJoinTheOwnedSkinsAndTakeTheirPlace) {
  // Skins 1 and 3 owned: the flags list holds an entry for every bit of the hexadecimal text.
  const std::vector<int> owned = {0, 1, 0, 1, 0};
  const SoldierSkins::Catalogue c = SoldierSkins::Build("3,500,0,0;4,800,1,7200;0,9,0,0; junk ;5,x,0,0", owned);
  ASSERT_EQ(c.size(), 4u);
  EXPECT_TRUE(c.at(1).have);
  EXPECT_EQ(c.at(1).cost, 1);
  EXPECT_TRUE(c.at(3).have);
  EXPECT_EQ(c.at(3).cost, 500);
  EXPECT_FALSE(c.at(4).have);
  EXPECT_EQ(c.at(4).type, 1);
  EXPECT_EQ(c.at(4).remaining, 7200);
  EXPECT_EQ(c.at(5).cost, 0) << "an unreadable field counts as 0";
  EXPECT_EQ(c.count(0), 0u) << "number 0 is no skin";
  EXPECT_EQ(SoldierSkins::Build("", owned).size(), 2u) << "without a catalogue the owned skins stay";
}

TEST(SoldierSkinsTest, BrowsingGoesRoundAndNeverStopsOnAHiddenOrUnlistedSkin) {
  // Skin 2 is listed with type 2 and not owned, so browsing passes over it; 4 has no record at
  // all. From 3 a step forward therefore lands on 5, and from 5 it wraps past the highest number,
  // 5, to 1.
  const SoldierSkins::Catalogue c = SoldierSkins::Build("2,10,2,0;3,10,0,0;5,10,1,0", {0, 1});
  struct Case {
    int from, step, want;
  };
  const Case cases[] = {{1, 1, 3}, {3, 1, 5}, {5, 1, 1}, {1, -1, 5}, {3, -1, 1}, {2, 1, 3}};
  for (const Case& k : cases) EXPECT_EQ(SoldierSkins::Browse(c, k.from, k.step, 5), k.want) << k.from << k.step;
  EXPECT_EQ(SoldierSkins::Browse({}, 4, 1, 5), 4) << "with nothing to show the step ends where it began";
}

TEST(SoldierSkinsTest, TheStoresAnswerCountdownsAndTheChoiceSentAtTheClose) {
  pugi::xml_document doc;
  doc.load_string(R"(<A><STORE><SOLDIERS><P VALUE="3,500,0,0"/></SOLDIERS></STORE></A><B><STORE/></B>)");
  EXPECT_EQ(SoldierSkins::StoreText(doc.child("A")), "3,500,0,0");
  EXPECT_EQ(SoldierSkins::StoreText(doc.child("A").child("STORE")), "3,500,0,0");
  EXPECT_EQ(SoldierSkins::StoreText(doc.child("B")), "");

  const SoldierSkin offer{500, SoldierSkin::FOR_SALE, 7200, false};
  EXPECT_EQ(SoldierSkins::SecondsLeft(offer, 0), 7200);
  // The elapsed milliseconds are rounded before they are subtracted: 1499 becomes 1 second, 1500
  // becomes 2. Past the end, as with 9000 seconds against 7200, the result is held at 0.
  EXPECT_EQ(SoldierSkins::SecondsLeft(offer, 1499), 7199);
  EXPECT_EQ(SoldierSkins::SecondsLeft(offer, 1500), 7198) << "half a second counts as a whole one";
  EXPECT_EQ(SoldierSkins::SecondsLeft(offer, 9'000'000), 0);

  const SoldierSkins::Catalogue c = SoldierSkins::Build("3,500,0,0;4,800,1,0", {0, 1, 0, 1});
  struct Case {
    int chosen, in_use;
    bool sent;
  };
  // Only an owned skin other than the one in use is sent: 4 is listed but not owned, 2 is unknown
  // and 0 is no skin.
  const Case cases[] = {{3, 1, true}, {3, 3, false}, {4, 1, false}, {2, 1, false}, {0, 1, false}};
  for (const Case& k : cases) EXPECT_EQ(SoldierSkins::ChoiceToSend(c, k.chosen, k.in_use), k.sent) << k.chosen;
}

}  // namespace
}  // namespace uibase
