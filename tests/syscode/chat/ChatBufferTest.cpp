// The older chat family: the line record and its markup, the odd/even and sender bookkeeping,
// dropped lines, day rows by date, the pooled drawing with its mask frames, and the rows' hide
// and manage buttons and player colours.
#include <cmath>

#include "ChatFixture.h"
#include "runtime/loop/Calendar.h"
#include "syscode/chat/ChatMessageBuffer.h"

namespace syscode {
namespace {

/// Noon, local time, on a day of 2024.
uint32_t Noon(int month, int day) {
  // The month counts from 1, as the expected "05/03/2024" for Noon(3, 5) shows. Noon keeps the
  // date the same for any reading of the value in local time, whatever the time zone of the
  // machine.
  rt::Date date;
  date.year = 2024;
  date.month = month;
  date.day = day;
  date.hour = 12;
  // FromLocal counts in milliseconds, while TS is in seconds, so the result is divided by 1000.
  // Seconds of 2024, about 1.7 billion, fit in uint32_t.
  return static_cast<uint32_t>(rt::Calendar::FromLocal(date) / 1000);
}

class ChatBufferTest : public ChatFixture {
 protected:
  /// A row of the older family with every child the drawing handles.
  static std::shared_ptr<rt::Clip> OldRow(const std::string& name) {
    // The two frames tell the sender apart: a drawn row stands on frame 2 for the player's own
    // line and on frame 1 for another's.
    auto row = FramedClip(name, 2);
    row->AddChild(Field("TEXT"));
    for (const char* part : {"DOT", "ODD", "EVEN", "MYCOLOR", "EVENT", "BTNHIDE"}) row->AddChild(Box(part));
    row->AddChild(Field("DAY"));
    // The click handler goes to the inner BTN, while the drawing shows or hides the whole MANAGE
    // clip.
    auto manage = Box("MANAGE");
    manage->AddChild(Box("BTN"));
    row->AddChild(manage);
    return row;
  }
  // Members are built in the order of declaration, so the layout must stay above the prototype,
  // which is looked up in it.
  std::shared_ptr<rt::Clip> chat = Layout(16, OldRow);
  std::shared_ptr<rt::Clip> prototype = Row(*chat, "PROTOTYPE");
  ChatMessageBuffer buffer;

  // The buffer gets a plain pointer; the fixture's own shared_ptr keeps the prototype alive. With
  // it a line is measured as it is added and may get a day row; tests that need neither pass
  // nullptr.
  std::shared_ptr<ChatMessage> Add(const rt::Value& tag) { return buffer.AddChatMessage(tag, prototype.get()); }
  // A line known by its seat alone: it has no UID or NAME, so the buffer has to take both from the
  // match.
  static rt::Value From(int seat, const std::string& text) {
    return rt::Value::MakeRecord({{"FROM", std::to_string(seat)}, {"MSG", text}});
  }
  // Rows are numbered from 1 but the pool from 0, so row 3 is pool[2].
  std::string RowText(int r) const {
    return Util::FieldOf(Row(*chat, "MESSAGE" + std::to_string(r))->ChildByName("TEXT"))->Text();
  }
};

TEST_F(ChatBufferTest, MarkupEscapesUserTextsAndJoinsThePiecesByStyle) {
  const uint32_t ts = Noon(3, 5);
  const std::string time = ChatLine::TimeOfDay(ts);
  // The returned pointer is the line itself, not the day row that its TS puts before it.
  auto other = Add(
      rt::Value::MakeRecord({{"TS", static_cast<int64_t>(ts)}, {"UID", "8"}, {"NAME", "Yo<b>"}, {"MSG", "a&b <i>"}}));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->formattedmsg, "<font color=\"#998877\" size=\"12\">" + time +
                                     "</font> <font color=\"#EE5500\">Yo&lt;b&gt;</font>: a&amp;b &lt;i&gt;");
  // Senders are compared by id: the name differs from the line before, yet UID 8 is the same, so
  // no name is written. The space left in front of the text is the separator.
  auto again = Add(rt::Value::MakeRecord({{"UID", "8"}, {"NAME", "Yo"}, {"MSG", "x"}}));
  EXPECT_FALSE(again->userchange);
  EXPECT_EQ(again->formattedmsg, " x") << "no time without TS, no name for the same sender";
  // Id 7 is Sys::mydata.id, so this is the player's own line: the text comes first, then the time,
  // and no name.
  auto own =
      Add(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(ts)}, {"UID", "7"}, {"NAME", "Moi"}, {"MSG", "salut"}}));
  EXPECT_EQ(own->formattedmsg, "salut <font color=\"#998877\" size=\"12\">" + time + "</font>");

  struct Case {
    const char* msg;
    std::string markup;
  };
  // A number before the bar picks a message: 1 gives a translation key, which comes back in
  // brackets and quotes as no translation is installed. 3 picks none, so that text stays whole,
  // bar included.
  const Case system[] = {
      {"1|A<x", "<font color=\"#FF8822\">(\"user_x_entered\")</font>"},
      {"3|A", "<font color=\"#FF8822\">3|A</font>"},
      {"Bienvenue", "<font color=\"#FF8822\">Bienvenue</font>"},
  };
  for (const Case& c : system) {
    // System lines carry a UID of -1, and their NAME is dropped.
    auto line = Add(rt::Value::MakeRecord({{"UID", -1}, {"NAME", "sys"}, {"MSG", c.msg}}));
    EXPECT_EQ(line->formattedmsg, c.markup) << c.msg;
    EXPECT_EQ(line->username, "");
  }

  // The markup is ready as soon as a line is added, so the style has to be set before the Add it
  // should apply to.
  buffer.clanchat = true;
  auto clan =
      Add(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(ts)}, {"UID", "9"}, {"NAME", "Gaspard"}, {"MSG", "ok"}}));
  EXPECT_EQ(clan->formattedmsg, "<b><font color=\"#007171\">Gaspard</font></b> <font color=\"#998877\" size=\"12\">" +
                                    time + "</font><br><font color=\"#007171\">ok</font>");
  // The sender is still 9, so only the EVENT can cause the change that brings the name back.
  // Without TS the break follows the name directly.
  auto event = Add(rt::Value::MakeRecord({{"UID", "9"}, {"NAME", "Gaspard"}, {"MSG", "rejoint"}, {"EVENT", "join"}}));
  EXPECT_TRUE(event->userchange) << "passing to an event line starts a new sender";
  EXPECT_EQ(event->formattedmsg,
            "<b><font color=\"#007171\">Gaspard</font></b><br><font color=\"#165a00\">rejoint</font>");
}

TEST_F(ChatBufferTest, LinesOfAMatchTakeTheSeatsPlayerAndFlipOnEveryLine) {
  std::vector<bool> odd;
  // These seats belong to users 8, 8, 9 and 7. The repeated seat shows that odd flips with each
  // line and not with each sender: false, true, false, true.
  for (int seat : {2, 2, 3, 1}) {
    auto line = Add(From(seat, "bonjour"));
    ASSERT_NE(line, nullptr);
    odd.push_back(line->odd);
  }
  EXPECT_EQ(odd, (std::vector<bool>{false, true, false, true})) << "only the first line of an empty buffer keeps it";
  // Seat 2 is seats[1] of the fake match, which is user 8, Yanis.
  EXPECT_EQ(buffer.Line(0).userid, "8");
  EXPECT_EQ(buffer.Line(0).username, "Yanis");
  EXPECT_FALSE(buffer.Line(1).userchange);
  EXPECT_TRUE(buffer.Line(3).IsOwn());

  const bool oddline = buffer.oddline;
  // Only whole numbers from 1 to 3 are seats: 0, 4 and -1 are out of range, 1.5 is not whole and x
  // is not a number.
  for (const char* bad : {"0", "4", "-1", "1.5", "x"}) {
    EXPECT_EQ(buffer.AddChatMessage(rt::Value::MakeRecord({{"FROM", bad}, {"MSG", "?"}}), prototype.get()), nullptr)
        << bad;
  }
  // User 9 is blocked only now, so the line already taken from seat 3 stays and the count remains
  // 4.
  Block(9);
  EXPECT_EQ(Add(rt::Value::MakeRecord({{"UID", "9"}, {"MSG", "?"}})), nullptr);
  EXPECT_EQ(buffer.allmsg.size(), 4u);
  EXPECT_EQ(buffer.oddline, oddline) << "dropped lines change nothing";
  // Seat 1 spoke last. If a dropped line replaced this id, the next line of user 7 would wrongly
  // count as a new sender.
  EXPECT_EQ(buffer.lastuserid, "7");
}

TEST_F(ChatBufferTest, DayRowsComeBeforeTheFirstLineOfEachDate) {
  // The hook is global state; the fixture's destructor resets UtilHost, so it does not reach other
  // tests.
  UtilHost::Current().translate = [](const std::string& id) -> std::string {
    return id == "date_format" ? "dd/mm/yyyy" : id;
  };
  const std::string messages[] = {"a", "b", "c", "d"};
  // The same day of two months, a second line of that day, and a system line.
  Add(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(Noon(3, 5))}, {"UID", "8"}, {"MSG", "a"}}));
  Add(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(Noon(3, 5) + 60)}, {"UID", "8"}, {"MSG", "b"}}));
  // The day of the month is 5 again, so a comparison of days alone would miss this change of date.
  Add(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(Noon(4, 5))}, {"UID", "8"}, {"MSG", "c"}}));
  // The date is new, but in this family a system line gets no day row, so "d" follows "c"
  // directly.
  Add(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(Noon(5, 9))}, {"UID", -1}, {"MSG", "d"}}));
  Add(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "e"}}));
  std::vector<std::string> shown;
  for (const auto& line : buffer.allmsg) shown.push_back(line->IsDayRow() ? "day" : line->message);
  EXPECT_EQ(shown, (std::vector<std::string>{"day", "a", "b", "day", "c", "d", "e"}));
  EXPECT_TRUE(buffer.Line(1).userchange) << "the line after a day row starts a new sender";

  buffer.DrawMessages(*chat);
  EXPECT_EQ(Util::FieldOf(Row(*chat, "MESSAGE1")->ChildByName("DAY"))->Text(), ChatLine::DayText(Noon(3, 5)));
  // The compared 16 characters end at the colon after the hour, which leaves the minutes out.
  EXPECT_EQ(ChatLine::DayText(Noon(3, 5)).substr(0, 16), "05/03/2024 - 12:") << "in the site's date pattern";
  EXPECT_FALSE(Row(*chat, "MESSAGE1")->ChildByName("TEXT")->Visible());

  // Clear must also forget the last date; otherwise a line of an already seen date could come
  // without its day row.
  buffer.Clear();
  Add(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(Noon(3, 5))}, {"UID", "8"}, {"MSG", "a"}}));
  EXPECT_TRUE(buffer.Line(0).IsDayRow()) << "after Clear the first dated line gets its day row again";
  ChatMessageBuffer plain;
  plain.AddChatMessage(rt::Value::MakeRecord({{"TS", static_cast<int64_t>(Noon(3, 5))}, {"UID", "8"}}), nullptr);
  EXPECT_EQ(plain.allmsg.size(), 1u) << "no day row without a prototype that has DAY";
}

TEST_F(ChatBufferTest, HeightsComeFromTheTextAndApplicationsAreTall) {
  auto one = Add(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "court"}}));
  EXPECT_DOUBLE_EQ(one->height, 25);
  auto many = Add(rt::Value::MakeRecord(
      {{"UID", "9"}, {"MSG", "un texte bien plus long qui prend au moins trois lignes dans une colonne étroite"}}));
  EXPECT_GT(many->height, 25);
  auto signup = Add(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "x"}, {"EVENT", "signup"}}));
  EXPECT_DOUBLE_EQ(signup->height, ChatMessage::SIGNUP_HEIGHT);
  // A line's y is the sum of the heights above it. No line here has a TS, so no day row adds to
  // the sum.
  EXPECT_DOUBLE_EQ(signup->y, one->height + many->height);
  EXPECT_DOUBLE_EQ(buffer.fullheight, signup->y + ChatMessage::SIGNUP_HEIGHT);
}

TEST_F(ChatBufferTest, DrawingFillsOnlyTheBandAndKeepsRowsThatStayInIt) {
  // Users 8 and 9 alternate, so every line starts a new sender and takes one text line: 25 units
  // each, 500 in all.
  for (int i = 0; i < 20; ++i)
    Add(rt::Value::MakeRecord({{"UID", std::to_string(8 + i % 2)}, {"MSG", "l" + std::to_string(i)}}));
  struct Case {
    double top;
    int frame;
  };
  // The frame is 50 minus top, held between 1 and 50: 10 gives 40, 60 would give -10 and stops at
  // 1, -30 would give 80 and stops at 50.
  for (const Case& c : {Case{0, 50}, Case{10, 40}, Case{60, 1}, Case{-30, 50}}) {
    buffer.top = c.top;
    buffer.DrawMessages(*chat);
    EXPECT_EQ(MaskFrame(*chat), c.frame) << c.top;
  }
  // The loop has left rows in use at other positions. The refresh empties the pool first, so that
  // lines take rows in order from the first.
  buffer.top = 0;
  buffer.DrawMessages(*chat, true);
  // Lines of 25 over a mask of 100 and a margin of 25: lines 0 to 4 start inside the band.
  std::vector<int> pool(buffer.pool.begin(), buffer.pool.begin() + 6);
  // Each pool entry is the index of the line its row shows, or -1 for a free row.
  EXPECT_EQ(pool, (std::vector<int>{0, 1, 2, 3, 4, -1}));
  EXPECT_EQ(RowText(3), ": l2") << "a sender without a name";
  EXPECT_DOUBLE_EQ(Row(*chat, "MESSAGE3")->Y(), 50);
  EXPECT_FALSE(Row(*chat, "MESSAGE6")->Visible());

  // A kept row is moved, not redrawn: a mark written into it stays.
  Util::FieldOf(Row(*chat, "MESSAGE3")->ChildByName("TEXT"))->SetText("kept");
  buffer.top = 30;
  buffer.DrawMessages(*chat);
  EXPECT_EQ(RowText(3), "kept");
  EXPECT_DOUBLE_EQ(Row(*chat, "MESSAGE3")->Y(), 20);
  // Line 0 left the band; lines 5 and 6 came in and take the lowest free rows, 1 and 6.
  std::vector<int> scrolled(buffer.pool.begin(), buffer.pool.begin() + 7);
  EXPECT_EQ(scrolled, (std::vector<int>{5, 1, 2, 3, 4, 6, -1}));
  buffer.DrawMessages(*chat, true);
  EXPECT_EQ(RowText(3), ": l3") << "refresh draws every row anew";
}

TEST_F(ChatBufferTest, ALineThatFindsNoFreeRowWaitsForTheNextDrawing) {
  for (int i = 0; i < 17; ++i) buffer.AddChatMessage(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "l"}}), nullptr);
  buffer.num = 16;
  auto tall = Layout(16, OldRow);
  // All 17 lines need 425 units, so with 1000 they all lie in the band and only the 16 rows set
  // the limit.
  tall->ChildByName("MASK")->SetHeight(1000);
  buffer.DrawMessages(*tall);
  EXPECT_EQ(buffer.pool.back(), 15);
  EXPECT_EQ(std::count(buffer.pool.begin(), buffer.pool.end(), 16), 0) << "the seventeenth line is not drawn";
  // The line without a row is measured too: the full height is 425, not 400.
  EXPECT_DOUBLE_EQ(buffer.fullheight, 17 * 25) << "lines added without a prototype are measured when first drawn";
}

TEST_F(ChatBufferTest, RowsShowTheOwnFrameThePlayerColourAndTheirButtons) {
  // The quote in the id is there to test the escaping when the id is sent.
  auto own = Add(rt::Value::MakeRecord({{"UID", "7"}, {"UUID", "u\"1"}, {"MSG", "moi"}}));
  Add(rt::Value::MakeRecord({{"UID", "9"}, {"UUID", "u2"}, {"MSG", "toi"}, {"EVENT", "signup"}}));
  buffer.DrawMessages(*chat);
  auto first = Row(*chat, "MESSAGE1");
  auto second = Row(*chat, "MESSAGE2");
  EXPECT_EQ(first->CurrentFrame(), 2);
  EXPECT_EQ(second->CurrentFrame(), 1);
  EXPECT_TRUE(first->ChildByName("MYCOLOR")->Visible());
  EXPECT_FALSE(first->ChildByName("MANAGE")->Visible());
  EXPECT_TRUE(second->ChildByName("MANAGE")->Visible());
  // Seat colours: the player's seat 1 is red, the third seat blue; a text's own colours give way.
  EXPECT_EQ(first->ChildByName("TEXT")->GetColorTransform().redOffset, 0xD9);
  EXPECT_EQ(second->ChildByName("TEXT")->GetColorTransform().blueOffset, 0xC0);

  // The manage button opens the profile of its own line's user.
  ASSERT_EQ(captions, (std::vector<std::string>{"MANAGE"}));
  auto button = std::static_pointer_cast<rt::Container>(second->ChildByName("MANAGE"))->ChildByName("BTN");
  Click(button);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, "profile.Profile");
  EXPECT_EQ(opened[0].second["user_id"].Text(), "9");

  // The hide button hides the text in its row and tells the server once, the id escaped once.
  auto hide = first->ChildByName("BTNHIDE");
  EXPECT_DOUBLE_EQ(hide->Alpha(), ChatMessageBuffer::HIDE_BUTTON_ALPHA);
  Click(hide);
  EXPECT_DOUBLE_EQ(first->ChildByName("TEXT")->Alpha(), 0);
  EXPECT_DOUBLE_EQ(hide->Alpha(), 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, "HIDEMSG");
  // Escaping twice would turn the quote into &amp;quot; instead.
  EXPECT_EQ(sent[0].attributes, "UUID=\"u&quot;1\"");
  // The stored id keeps its bare quote, so the escaping happens only on sending.
  EXPECT_EQ(own->uuid, "u\"1");
}

}  // namespace
}  // namespace syscode
