// The newer chat family: markup without colours, heights by text lines, hiding and revealing
// a line, the server's hiding, day rows for system lines, and joining a friendly game from an
// invitation with and without a code.
#include "ChatFixture.h"
#include "runtime/display/Event.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/imitation/Imitation.h"

namespace syscode {
namespace {

class VuzoChatTest : public ChatFixture {
 protected:
  static std::shared_ptr<rt::Clip> VuzoRow(const std::string& name) {
    auto row = FramedClip(name, 2);
    // Both backgrounds exist in every row; the drawing shows SYSBG for system lines and neither of
    // the two for day rows.
    for (const char* background : {"BG", "SYSBG"}) {
      auto bg = FramedClip(background, 2);
      bg->AddChild(Box("DOT"));
      row->AddChild(bg);
    }
    // The texts sit one level deeper than in the older family, so they are reached by paths such
    // as SYSTEXT.FIELD.
    row->AddChild(Holder("TEXT"));
    row->AddChild(Holder("SYSTEXT"));
    row->AddChild(Holder("DAY"));
    row->AddChild(Box("MANAGE"));
    row->AddChild(Box("AVATARFRAME"));
    auto hide = Box("BTNHIDE");
    // Frame 2 of the button stands for a line whose text is shown, frame 1 for a hidden one.
    hide->AddChild(FramedClip("BTN", 2));
    row->AddChild(hide);
    return row;
  }
  // Lines here are up to 80 high, so the usual 100 would leave some of them undrawn; 400 holds the
  // few lines of each test. The layout already exists, as members are built before this body runs.
  VuzoChatTest() { chat->ChildByName("MASK")->SetHeight(400); }

  std::shared_ptr<rt::Clip> chat = Layout(10, VuzoRow);
  std::shared_ptr<rt::Clip> prototype = Row(*chat, "PROTOTYPE");
  std::shared_ptr<VuzoChatMessageBuffer> buffer = std::make_shared<VuzoChatMessageBuffer>();

  std::shared_ptr<VuzoChatMessage> Add(const rt::Value& tag) { return buffer->AddChatMessage(tag, prototype.get()); }
  // Rows count from 1, and the path is dotted, relative to the row.
  std::shared_ptr<rt::DisplayObject> Part(int row, const std::string& path) const {
    return Row(*chat, "MESSAGE" + std::to_string(row))->Find(path);
  }
  // The part must be a Clip: the cast gives null for anything else, and the result is used
  // unchecked.
  int FrameOf(int row, const std::string& path) const {
    return std::dynamic_pointer_cast<rt::Clip>(Part(row, path))->CurrentFrame();
  }
  std::string SysText(int row) const { return Util::FieldOf(Part(row, "SYSTEXT.FIELD"))->Text(); }
};

TEST_F(VuzoChatTest, MarkupHasNoColoursAndTheClanStyleBoldsNames) {
  // The ampersand and the angle bracket are escaped although the markup has no colour tags.
  auto other = Add(rt::Value::MakeRecord({{"UID", "8"}, {"NAME", "A&B"}, {"MSG", "<3"}}));
  EXPECT_EQ(other->formattedmsg, "A&amp;B: &lt;3");
  buffer->clanchat = true;
  auto clan = Add(rt::Value::MakeRecord({{"UID", "9"}, {"NAME", "Gaspard"}, {"MSG", "ok"}}));
  EXPECT_EQ(clan->formattedmsg, "<b>Gaspard</b><br>ok");
  auto code =
      Add(rt::Value::MakeRecord({{"UID", "9"}, {"NAME", "Gaspard"}, {"MSG", "viens & joue"}, {"FGCODE", "1234"}}));
  EXPECT_EQ(code->formattedmsg, "viens &amp; joue") << "a line with a code is a system-style text in the clan";
}

TEST_F(VuzoChatTest, HeightsFollowTheTextLinesAndInvitationsAreTall) {
  struct Case {
    rt::Value tag;
    double height, linecount;
  };
  const std::string longtext =
      "un texte bien plus long qui prend au moins trois lignes dans une colonne étroite comme celle-ci";
  // A linecount of -1 is not checked, since it depends on how the long text wraps. EVENT signup,
  // FG and FGCODE each give 80 units and 4 lines, however short the text. The senders alternate,
  // so every line starts a new one.
  const Case cases[] = {
      {rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "court"}}), 42, 1},
      {rt::Value::MakeRecord({{"UID", "9"}, {"MSG", longtext}}), 80, -1},
      {rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "x"}, {"EVENT", "signup"}}), 80, 4},
      {rt::Value::MakeRecord({{"UID", "9"}, {"MSG", "x"}, {"FG", "1"}}), 80, 4},
      {rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "x"}, {"FGCODE", "0042"}}), 80, 4},
  };
  for (const Case& c : cases) {
    auto line = Add(c.tag);
    EXPECT_DOUBLE_EQ(line->height, c.height) << c.tag["MSG"].Text();
    if (c.linecount > 0) {
      EXPECT_DOUBLE_EQ(line->linecount, c.linecount);
    }
  }
  // Without a prototype nothing is measured on adding; the heights are set by DrawMessages. The
  // same short text then gets 40, not the 42 it has when measured on adding, while an invitation
  // stays at 80.
  auto unmeasured = std::make_shared<VuzoChatMessageBuffer>();
  unmeasured->AddChatMessage(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "court"}}));
  unmeasured->AddChatMessage(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "x"}, {"FG", "1"}}));
  unmeasured->DrawMessages(*chat);
  EXPECT_DOUBLE_EQ(unmeasured->Line(0).height, 40) << "a short line first measured by a drawing";
  EXPECT_DOUBLE_EQ(unmeasured->Line(1).height, 80);
}

TEST_F(VuzoChatTest, HidingSendsOnceAndLaterClicksOnlyRevealOrHideAgain) {
  // Three kinds of line in rows 1 to 3: another player's, the player's own and a system line. Only
  // the first may be hidden.
  Add(rt::Value::MakeRecord({{"UID", "8"}, {"UUID", "m1"}, {"MSG", "bof"}}));
  Add(rt::Value::MakeRecord({{"UID", "7"}, {"UUID", "m2"}, {"MSG", "moi"}}));
  Add(rt::Value::MakeRecord({{"UID", -1}, {"MSG", "système"}}));
  buffer->DrawMessages(*chat);
  EXPECT_TRUE(Part(1, "BTNHIDE")->Visible());
  EXPECT_FALSE(Part(2, "BTNHIDE")->Visible()) << "no hide button on the player's own lines";
  EXPECT_FALSE(Part(3, "BTNHIDE")->Visible()) << "nor on system lines";
  EXPECT_TRUE(Part(3, "SYSBG")->Visible());
  EXPECT_EQ(FrameOf(1, "BTNHIDE.BTN"), 2);

  struct Step {
    bool textshown;
    size_t commands;
  };
  // The first click hides the text and sends the command; the second reveals it; the third hides
  // it again without sending; the fourth reveals it. The count therefore stays at 1.
  for (const Step& step : {Step{false, 1}, Step{true, 1}, Step{false, 1}, Step{true, 1}}) {
    Click(Part(1, "BTNHIDE.BTN"));
    EXPECT_EQ(Part(1, "TEXT")->Visible(), step.textshown);
    EXPECT_EQ(Part(1, "SYSTEXT")->Visible(), !step.textshown);
    EXPECT_EQ(FrameOf(1, "BTNHIDE.BTN"), step.textshown ? 2 : 1);
    EXPECT_EQ(sent.size(), step.commands);
  }
  EXPECT_EQ(sent[0].attributes, "UUID=\"m1\"");
  EXPECT_EQ(SysText(1), "(\"hidden_message\")");

  // Without allow_hide a line is hidden for the player alone.
  buffer->allow_hide = false;
  // The rows already drawn keep their lines, so this one takes row 4.
  Add(rt::Value::MakeRecord({{"UID", "9"}, {"UUID", "m4"}, {"MSG", "chut"}}));
  buffer->DrawMessages(*chat);
  Click(Part(4, "BTNHIDE.BTN"));
  EXPECT_FALSE(Part(4, "TEXT")->Visible());
  // The one command is still that of the first line.
  EXPECT_EQ(sent.size(), 1u);
}

TEST_F(VuzoChatTest, TheServersHidingReachesEveryLineOfTheIdAfterARefresh) {
  // Two lines of different senders share an id, so the search must not stop at the first match.
  Add(rt::Value::MakeRecord({{"UID", "8"}, {"UUID", "dup"}, {"MSG", "un"}}));
  Add(rt::Value::MakeRecord({{"UID", "9"}, {"UUID", "dup"}, {"MSG", "deux"}}));
  Add(rt::Value::MakeRecord({{"UID", "8"}, {"UUID", "other"}, {"MSG", "trois"}}));
  buffer->DrawMessages(*chat);
  buffer->HideChatMessage(rt::Value::MakeRecord({{"UUID", "dup"}}));
  EXPECT_TRUE(Part(1, "TEXT")->Visible()) << "nothing is drawn by the hiding itself";
  // A plain drawing may keep rows as they are, so the refresh is needed to show the new state.
  buffer->DrawMessages(*chat, true);
  EXPECT_EQ(SysText(1), "(\"hidden_message\")");
  EXPECT_EQ(SysText(2), "(\"hidden_message\")");
  EXPECT_TRUE(Part(3, "TEXT")->Visible());
  // Hiding asked for by the server is not sent back to it.
  EXPECT_TRUE(sent.empty());
}

TEST_F(VuzoChatTest, SystemLinesTakePartInTheDayRows) {
  // The count of 2 is the day row and the system line; the older family would add only the line.
  Add(rt::Value::MakeRecord({{"TS", 1710000000}, {"UID", -1}, {"MSG", "1|Lou"}}));
  ASSERT_EQ(buffer->allmsg.size(), 2u);
  EXPECT_TRUE(buffer->Line(0).IsDayRow());
  buffer->DrawMessages(*chat);
  EXPECT_TRUE(Part(1, "DAY")->Visible());
  EXPECT_FALSE(Part(1, "BG")->Visible());
  EXPECT_FALSE(Part(1, "SYSBG")->Visible());
}

TEST_F(VuzoChatTest, JoinButtonsEnterTheGameHallAndThenTheRoomByItsCode) {
  Add(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "viens"}, {"FGCODE", "12\"4"}}));
  Add(rt::Value::MakeRecord({{"UID", "9"}, {"MSG", "viens"}, {"FG", "1"}, {"FGCODE", "5555"}}));
  // This line has both a signup event and FG; the event wins, so its button manages and does not
  // join.
  Add(rt::Value::MakeRecord({{"UID", "8"}, {"MSG", "moi"}, {"EVENT", "signup"}, {"FG", "1"}}));
  buffer->DrawMessages(*chat);
  EXPECT_EQ(captions, (std::vector<std::string>{"(\"join\")", "(\"join\")", "(\"manage\")"}));
  // The line is 80 high and the button 20, which puts it at 45.
  EXPECT_DOUBLE_EQ(Part(1, "MANAGE")->Y(), 80 - 20 - 15) << "15 above the bottom of the line";

  // Joining takes two steps: the click only asks for the hall and keeps the code in fgcode. The
  // room is asked for in OnGameTagsProcessed, so the order of the two calls matters.
  Click(Part(1, "MANAGE"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, "CHANGEWAITHALL");
  EXPECT_EQ(sent[0].attributes, "WH=\"GAME\"");
  // The code is kept as it came, with a bare quote; it is escaped when sent.
  EXPECT_EQ(buffer->fgcode, "12\"4");
  buffer->OnGameTagsProcessed();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].command, "ENTERSEPROOM");
  EXPECT_EQ(sent[1].attributes, "CODE=\"12&quot;4\"") << "a code from another player's line is escaped once";
  // Two commands were sent but only ENTERSEPROOM came with a result handler, so it is results[0].
  ASSERT_EQ(results.size(), 1u);
  // A result other than 0, here 3, opens the page for codes with an error.
  results[0](3);
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].first, "friendlygame.FriendlyGame");
  EXPECT_EQ(replaced[0].second["page"].Number(), 3);
  EXPECT_EQ(replaced[0].second["error"].Text(), "CODE");
  // The same handler is run again with 0, the success: codeclan is set and the window gets no
  // parameters.
  results[0](0);
  EXPECT_TRUE(Sys::codeclan);
  EXPECT_EQ(replaced[1].second.Size(), 0u);

  Click(Part(2, "MANAGE"));
  // The code of the first join must be cleared, or this click would lead into that other room.
  EXPECT_EQ(buffer->fgcode, "") << "FG wins over a code";
  buffer->OnGameTagsProcessed();
  // The third command is this click's own change of hall.
  EXPECT_EQ(sent.size(), 3u) << "a join without code sends no ENTERSEPROOM";
  EXPECT_EQ(replaced.back().second["page"].Number(), 2);

  Click(Part(3, "MANAGE"));
  EXPECT_EQ(opened.back().first, "profile.Profile");
}

}  // namespace
}  // namespace syscode
