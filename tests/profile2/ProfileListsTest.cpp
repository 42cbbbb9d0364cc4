// The lists of the profile: the friends' three lists, in French order and narrowed by a search in
// any case.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "profile2/FriendsPage.h"

namespace profile2 {
namespace {

// One friend record with just the three fields the filter works with: the name for search and
// order, the flag for the list.
rt::Value Entry(int64_t id, const char* name, int flag) {
  return rt::Value::MakeRecord({{"id", id}, {"name", name}, {"flag", flag}});
}

// Keeps the order of the list, so that comparing the names checks the filter and the sorting at
// once.
std::vector<std::string> Names(const rt::Value& list) {
  std::vector<std::string> names;
  for (const rt::Value& entry : list.Items()) names.push_back(entry["name"].Text());
  return names;
}

TEST(FriendsPageTest, EachListTakesItsFlagsAndTheSearchNarrowsItInAnyCase) {
  // Id 4 stands here twice, with flags 2 and 3, and is expected once in each of the two lists.
  // Flag 4 belongs to none of the three.
  rt::Value all = rt::Value::MakeList({Entry(1, "Gontran", 0), Entry(2, "bertille", 1), Entry(3, "Aurélie", 2),
                                       Entry(4, "Léontine", 2), Entry(4, "Léontine", 3), Entry(5, "Maxence", 3),
                                       Entry(6, "Éloïse", 1), Entry(7, "Quatre", 4)});
  using V = std::vector<std::string>;
  // The friends' list takes flags 0 and 1, the invited flag 2, the blocked flag 3. Small
  // "bertille" still comes before "Gontran", as the order ignores case.
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "")), (V{"bertille", "Éloïse", "Gontran"}));
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::INVITED, "")), (V{"Aurélie", "Léontine"}));
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::BLOCKED, "")), (V{"Léontine", "Maxence"}));
  // The search matches anywhere in the name, and its case folding covers accented letters too:
  // "LOÏ" is found inside "Éloïse".
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "LOÏ")), (V{"Éloïse"}));
  EXPECT_EQ(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "e")), (V{"bertille", "Éloïse"}));
  EXPECT_TRUE(Names(FriendsPage::FilterFriends(all, FriendsPage::FRIENDS, "x")).empty());
}

}  // namespace
}  // namespace profile2
