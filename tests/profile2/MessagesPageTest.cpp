// The messages page: the wire's texts decoded once, the friends offered as recipients and the
// length an answer needs.
#include <gtest/gtest.h>

#include "profile2/MessagesPage.h"

namespace profile2 {
namespace {

// One decoding turns entities into characters and must not be repeated: a player who typed an
// entity's own letters would otherwise see them change into the character at the next redraw.
TEST(MessagesPage, DecodesTheWireOnceSoThatRedrawsShowWhatWasTyped) {
  // The record mixes numbers with strings, and its text holds a break tag followed by a line end
  // as well as an entity that is itself escaped.
  const rt::Value wire = rt::Value::MakeList({rt::Value::MakeRecord({{"id", 1},
                                                                     {"fromid", 7},
                                                                     {"fromname", "A&lt;B"},
                                                                     {"toname", "Moi"},
                                                                     {"title", "&gt;&gt;3 &lt; 5"},
                                                                     {"text", "un<br />\r\ndeux &amp;lt;"}})});
  const rt::Value once = MessagesPage::Decoded(wire);
  ASSERT_EQ(once.Size(), 1u);
  EXPECT_EQ(once[0]["fromname"].Text(), "A<B");
  EXPECT_EQ(once[0]["title"].Text(), ">>3 < 5");
  EXPECT_EQ(once[0]["text"].Text().find("<br"), std::string::npos);
  // The records kept are not decoded again by a later answer or redraw.
  EXPECT_EQ(once[0]["id"].Integer(), 1);
  // An entry that is no record, here the bare number 3, is dropped and does not become an empty
  // message.
  EXPECT_EQ(MessagesPage::Decoded(rt::Value::MakeList({rt::Value(3)})).Size(), 0u);
}

TEST(MessagesPage, OffersFriendsOnlyInFrenchOrder) {
  // Only flag 1 makes a recipient, whether it comes as a number or as the string "1"; flags 0 and
  // 3 are left out. The entries are given out of order so that the sorting shows: by bytes "Élise"
  // would come after "Zoé", since an accented letter's first UTF-8 byte lies above all of ASCII.
  const rt::Value all = rt::Value::MakeList({
      rt::Value::MakeRecord({{"id", 1}, {"name", "Zoé"}, {"flag", 1}}),
      rt::Value::MakeRecord({{"id", 2}, {"name", "Élise"}, {"flag", 1}}),
      rt::Value::MakeRecord({{"id", 3}, {"name", "Anne"}, {"flag", 0}}),
      rt::Value::MakeRecord({{"id", 4}, {"name", "Basile"}, {"flag", 3}}),
      rt::Value::MakeRecord({{"id", 5}, {"name", "Denis"}, {"flag", "1"}}),
  });
  const rt::Value offered = MessagesPage::Recipients(all);
  ASSERT_EQ(offered.Size(), 3u);
  EXPECT_EQ(offered[0]["name"].Text(), "Denis");
  EXPECT_EQ(offered[1]["name"].Text(), "Élise");
  EXPECT_EQ(offered[2]["name"].Text(), "Zoé");
}

TEST(MessagesPage, AnswersFromThreeCharactersCountingLettersNotBytes) {
  EXPECT_FALSE(MessagesPage::AnswerLongEnough(""));
  EXPECT_FALSE(MessagesPage::AnswerLongEnough("ok"));
  // Two letters but four bytes in UTF-8, so a count of bytes would let it through. In "o k" below,
  // the blank counts as a character.
  EXPECT_FALSE(MessagesPage::AnswerLongEnough("éà"));
  EXPECT_TRUE(MessagesPage::AnswerLongEnough("o k"));
  EXPECT_TRUE(MessagesPage::AnswerLongEnough("éàè"));
}

}  // namespace
}  // namespace profile2
