// The invite window: the cap on one request, the order of the selection and the search.
#include <gtest/gtest.h>

#include "invite/Invite.h"

namespace invite {
namespace {

// Friend n has the token "t" and its number, so an expected order can be read straight from the
// tokens.
rt::Value Friend(int n) {
  return rt::Value::MakeRecord({{"invite_token", "t" + std::to_string(n)}, {"name", "Ami " + std::to_string(n)}});
}

// The friends are ticked from 60 down to 1, so the first fifty are 60 to 11 and the ten ticked
// last are left out. The falling order would reveal a list sorted by number.
TEST(Invite, SendsTheFirstFiftyInTheOrderOfSelection) {
  rt::Value selection = rt::Value::MakeList();
  for (int n = 60; n >= 1; --n) selection.Push(Friend(n));
  const std::vector<std::string> tokens = Invite::Tokens(selection);
  ASSERT_EQ(tokens.size(), size_t(Invite::MAX_INVITES));
  EXPECT_EQ(tokens.front(), "t60");
  EXPECT_EQ(tokens.back(), "t11");
  EXPECT_TRUE(Invite::Tokens(rt::Value::MakeList()).empty());
}

// Ticking 3, 1, 2 keeps that order, and a second tap on 1 leaves 3, 2 with the rest unmoved.
TEST(Invite, ATapTicksAtTheEndAndUnticksInPlace) {
  rt::Value selection = rt::Value::MakeList();
  for (int n : {3, 1, 2}) selection = Invite::Toggled(selection, Friend(n));
  ASSERT_EQ(selection.Size(), 3u);
  EXPECT_EQ(selection[0]["invite_token"].Text(), "t3");
  EXPECT_EQ(selection[2]["invite_token"].Text(), "t2");
  selection = Invite::Toggled(selection, Friend(1));
  ASSERT_EQ(selection.Size(), 2u);
  EXPECT_EQ(selection[1]["invite_token"].Text(), "t2");
}

// The escapes are the UTF-8 bytes of the dotted capital and the dotless small I. Other letters
// keep their accents, so "ine" doesn't find "Inès", while an empty search finds everyone.
TEST(Invite, SearchTreatsTheFourLettersIAlike) {
  struct Case {
    const char* name;
    const char* search;
    bool found;
  };
  const Case cases[] = {
      {"Inès Martin", "in", true},  {"Inès Martin", "IN", true},  {"\xC4\xB0lker", "il", true},
      {"Ilker", "\xC4\xB1l", true}, {"Hugo Martin", "zo", false}, {"Zoé", "", true},
      {"Inès", "ine", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Invite::Matches(c.name, c.search), c.found) << c.name << " / " << c.search;
}

}  // namespace
}  // namespace invite
