/*
 * Checks how mail lists are paged, how a mail's kind and partner are told, and how mail text is
 * turned into plain text. The paging test carries one held list through several answers, so each
 * step starts from what the step before left in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "syscode/mail/MailQueries.h"
#include "syscode/mail/MailText.h"

namespace syscode {
namespace {

// Makes `count` mails with rising ids from `from`, so that a test can tell by the id which row
// landed where.
rt::Value Mails(int from, int count) {
  rt::Value list = rt::Value::MakeList();
  for (int i = 0; i < count; ++i) list.Push(rt::Value::MakeRecord({{"id", from + i}, {"fromid", 7}, {"title", "t"}}));
  return list;
}

TEST(MailPaging, KeepsThePageLimitAndFollowsTheLastAnswerOnOlderMails) {
  rt::Value held = rt::Value::MakeList();
  // One row beyond the limit of 50 is the sign that older mails exist; it is cut off, so ids 0 to
  // 49 stay.
  EXPECT_TRUE(MailQueries::TakePage(held, Mails(0, 51), 0, 50));
  ASSERT_EQ(held.Size(), 50u);
  EXPECT_EQ(held[49]["id"].Integer(), 49);

  // The next page goes after what is held; its short answer says no older mails are left.
  held.Push(MailQueries::MoreMarker());
  EXPECT_FALSE(MailQueries::TakePage(held, Mails(50, 20), 50, 50));
  ASSERT_EQ(held.Size(), 70u);
  // The marker stood at index 50 and must give way to the first mail of the new page.
  EXPECT_EQ(held[50]["id"].Integer(), 50);
  for (size_t i = 0; i < held.Size(); ++i) EXPECT_FALSE(MailQueries::IsMoreMarker(held[i])) << i;

  // Exactly a page: no older mails; an empty answer or a broken one holds none.
  EXPECT_FALSE(MailQueries::TakePage(held, Mails(0, 50), 0, 50));
  EXPECT_EQ(held.Size(), 50u);
  EXPECT_FALSE(MailQueries::TakePage(held, rt::Value("broken"), 0, 50));
  EXPECT_EQ(held.Size(), 0u);
}

TEST(MailPaging, TellsTheMarkerTheGamesMailAndThePartnerApart) {
  EXPECT_TRUE(MailQueries::IsMoreMarker(MailQueries::MoreMarker()));
  // An id of -1 alone does not make a marker.
  EXPECT_FALSE(MailQueries::IsMoreMarker(rt::Value::MakeRecord({{"id", -1}, {"fromid", 3}})));
  EXPECT_TRUE(MailQueries::IsSystemMail(rt::Value::MakeRecord({{"fromid", "0"}})));
  EXPECT_FALSE(MailQueries::IsSystemMail(rt::Value::MakeRecord({{"fromid", "12"}})));
  EXPECT_FALSE(MailQueries::IsSystemMail(MailQueries::MoreMarker()));

  const rt::Value received =
      rt::Value::MakeRecord({{"fromid", 5}, {"toid", "9"}, {"fromname", "Bertille"}, {"toname", "Moi"}});
  // The partner is whichever side is not the given player: for 9, the receiver, it is sender 5.
  EXPECT_EQ(MailQueries::PartnerOf(received, 9).Integer(), 5);
  EXPECT_EQ(MailQueries::PartnerName(received, 9), "Bertille");
  EXPECT_EQ(MailQueries::PartnerName(received, 5), "Moi");
  EXPECT_TRUE(MailBox::With("12") == MailBox::With(12));
  EXPECT_FALSE(MailBox::With(0) == MailBox::With(12));
  EXPECT_FALSE(MailBox::Inbox() == MailBox::Outbox());
}

TEST(MailText, DecodesTheWiresEscapesOnceForPlainText) {
  const struct {
    const char* wire;
    const char* plain;
  } cases[] = {
      {"3 &lt; 5 &GT; 2", "3 < 5 > 2"},
      {"&amp;lt; stays", "&amp;lt; stays"},
      {"&lt;br /&gt; typed", "<br /> typed"},
      {"one<br />\r\ntwo<BR />three", "one\ntwo\nthree"},
      {"&lt", "&lt"},
      {"", ""},
  };
  // Typed brackets that spell a break must stay text, so they may not be decoded first and then
  // read as a break. A break followed by a line end gives one newline, not two.
  for (const auto& c : cases) EXPECT_EQ(MailText::Plain(c.wire), c.plain) << c.wire;
}

}  // namespace
}  // namespace syscode
