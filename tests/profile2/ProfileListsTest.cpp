// The lists of the profile: names in French order, matched without regard to case, and the
// friends' three lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "profile2/FriendsPage.h"
#include "profile2/TextOrder.h"

namespace profile2 {
namespace {

TEST(TextOrderTest, AccentsSortBesideTheirLettersAndCaseOnlyBreaksTies) {
  std::vector<std::string> names = {"Zoé", "éloïse", "Elodie", "Émile", "emma", "Œdipe", "Oscar", "Ève", "eve", "Ève"};
  std::stable_sort(names.begin(), names.end(), TextOrder::Less);
  const std::vector<std::string> want = {"Elodie", "éloïse", "Émile", "emma",  "eve",
                                         "Ève",    "Ève",    "Œdipe", "Oscar", "Zoé"};
  EXPECT_EQ(names, want);
  EXPECT_EQ(TextOrder::Compare("Ève", "Ève"), 0);
}

TEST(TextOrderTest, LowerCasesEveryScriptAndCountsCharacters) {
  EXPECT_EQ(TextOrder::Lower("ÉLOÏSE Ÿves ŁUKASZ ΣΟΦΙΑ ИВАН"), "éloïse ÿves łukasz σοφια иван");
  EXPECT_EQ(TextOrder::Length("Éloïse"), 6u);
  EXPECT_EQ(TextOrder::Length("abc"), 3u);
}

rt::Value Entry(int64_t id, const char* name, int flag) {
  return rt::Value::MakeRecord({{"id", id}, {"name", name}, {"flag", flag}});
}

std::vector<std::string> Names(const rt::Value& list) {
  std::vector<std::string> names;
  for (const rt::Value& entry : list.Items()) names.push_back(entry["name"].Text());
  return names;
}

TEST(FriendsPageTest, EachListTakesItsFlagsAndTheSearchNarrowsItInAnyCase) {
  rt::Value all = rt::Value::MakeList({Entry(1, "Gontran", 0), Entry(2, "bertille", 1), Entry(3, "Aurélie", 2),
                                       Entry(4, "Léontine", 2), Entry(4, "Léontine", 3), Entry(5, "Maxence", 3),
                                       Entry(6, "Éloïse", 1), Entry(7, "Quatre", 4)});
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "")), (V{"bertille", "Éloïse", "Gontran"}));
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::INVITED, "")), (V{"Aurélie", "Léontine"}));
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::BLOCKED, "")), (V{"Léontine", "Maxence"}));
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "LOÏ")), (V{"Éloïse"}));
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "e")), (V{"bertille", "Éloïse"}));
  EXPECT_TRUE(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "x")).empty());
}

}  // namespace
}  // namespace profile2
