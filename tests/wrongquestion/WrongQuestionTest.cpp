// The report of a wrong question: what the server sent back is shown, a comment of more than five
// characters enables the report, and the report or the cancel sends one confirmation with the
// comment made safe for its attribute.
#include <gtest/gtest.h>

#include "../syscode/comm/CommandTaker.h"
#include "../uibase/UiFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/state/Sys.h"
#include "uibase/widgets/VuzoButton.h"
#include "wrongquestion/WrongQuestion.h"

namespace wrongquestion {
namespace {

// Registers the module's file, data and clip before a test opens the window, and collects each
// outgoing command in `sent` as its name, a space and its attributes.
class WrongQuestionTest : public uibase::UiFixture {
 protected:
  WrongQuestionTest() {
    library.LoadFile(ModuleFile("wrongquestion"));
    syscode::Modules::SetModuleData("wrongquestion", "wrongquestion");
    syscode::Modules::SetModuleSwf("wrongquestion", rt::Make<rt::Clip>());
    LoadTexts({"windows", "questions"});
  }
  // The tag is static and would otherwise carry this test's question into the next one.
  ~WrongQuestionTest() override { syscode::Sys::tag_wrongq = rt::Value(); }
  void Open(const rt::Value& tag) {
    syscode::Sys::tag_wrongq = tag;
    WrongQuestion::DrawScreen();
    // The second call comes before any time has run; the tests still expect one working window and
    // a single confirmation.
    WrongQuestion::DrawScreen();
    Run(SETTLE_MS);
    ASSERT_NE(WrongQuestion::mc, nullptr);
  }
  // Sets the text first and dispatches CHANGE afterwards, so that a listener reads the new
  // comment.
  void Type(const std::string& text) {
    const auto comment = WrongQuestion::mc->Field("COMMENT");
    comment->SetText(text);
    rt::Event change(rt::events::CHANGE);
    comment->Dispatch(change);
  }
  // The button's state is read from its label: anything but DISABLED counts as enabled.
  bool ReportEnabled() const {
    return std::dynamic_pointer_cast<uibase::VuzoButton>(WrongQuestion::mc->ChildByName("BTNREPORT"))->CurrentLabel() !=
           "DISABLED";
  }
  // Declared before `commands`, whose callback writes to it; members are destroyed in reverse
  // order, so the list outlives the callback.
  std::vector<std::string> sent;
  syscode::CommandTaker commands{[this](const std::string& command, const std::string& attributes,
                                        syscode::CommResult) { sent.push_back(command + " " + attributes); }};
};

TEST_F(WrongQuestionTest, ShowsTheQuestionAndSendsTheCommentOnceMadeSafe) {
  Open(rt::Value::MakeRecord({{"QTXT", "Quel fleuve traverse Orléans ?"},
                              {"A1", "La Loire"},
                              {"A2", "La Seine"},
                              {"A3", "Le Rhône"},
                              {"A4", "La Garonne"},
                              {"TYPE", "1"}}));
  EXPECT_EQ(WrongQuestion::mc->Field("TITLE")->Text(), "Question signalée");
  EXPECT_EQ(WrongQuestion::mc->Field("A4")->Text(), "La Garonne");
  EXPECT_FALSE(ReportEnabled());
  Type("Faux!");
  EXPECT_FALSE(ReportEnabled());
  // The space counts: this is the sixth character, one more than the text above.
  Type("Faux !");
  EXPECT_TRUE(ReportEnabled());
  // Going back to five characters has to disable the button again, so the check runs on each
  // change and not just once.
  Type("Faux!");
  EXPECT_FALSE(ReportEnabled());
  // In UTF-8 each é takes two bytes, so a byte count would give ten here and wrongly enable the
  // report.
  Type("ééééé");
  EXPECT_FALSE(ReportEnabled()) << "five letters, whatever their bytes";
  Type("éééééé");
  EXPECT_TRUE(ReportEnabled());
  // Holds each character that would break a quoted attribute, plus a final line break, which is
  // absent from the command expected below.
  Type("L'\"eau\" & <sel>\n");
  SavePicture("question-wrong-report");
  TapObject(*WrongQuestion::mc->ChildByName("BTNREPORT"));
  Run(SETTLE_MS);
  // Comparing the whole list proves that exactly one command went out, and fixes the order of its
  // attributes.
  EXPECT_EQ(sent, std::vector<std::string>{"WRQCONFIRM MISTAKES=\"31\" REASON=\"1\" COMMENT=\"L&apos;&quot;eau&quot; "
                                           "&amp; &lt;sel&gt;\""});
  EXPECT_FALSE(syscode::WinMgr::WindowOpened(WrongQuestion::SYMBOL));
}

TEST_F(WrongQuestionTest, AQuestionOfAnotherTypeShowsOneAnswerAndCancelSendsTheRefusal) {
  Open(rt::Value::MakeRecord({{"QTXT", "En quelle année ?"}, {"A1", "1889"}, {"A2", "1900"}, {"TYPE", "2"}}));
  EXPECT_EQ(WrongQuestion::mc->Field("A1")->Text(), "1889");
  // The record does hold an A2, so the empty field shows that the type decides and not the missing
  // data.
  EXPECT_EQ(WrongQuestion::mc->Field("A2")->Text(), "");
  TapObject(*WrongQuestion::mc->ChildByName("BTNCANCEL"));
  Run(SETTLE_MS);
  // The refusal carries no COMMENT and names REASON before MISTAKES, the reverse of the report's
  // order.
  EXPECT_EQ(sent, std::vector<std::string>{"WRQCONFIRM REASON=\"0\" MISTAKES=\"0\""});
}

// Unlike the cancel button, which sends a refusal, the back key must leave the server without any
// command.
TEST_F(WrongQuestionTest, TheBackKeyClosesWithoutSending) {
  Open(rt::Value::MakeRecord({{"QTXT", "?"}, {"A1", "a"}, {"TYPE", "1"}}));
  PressBack();
  Run(SETTLE_MS);
  EXPECT_FALSE(syscode::WinMgr::WindowOpened(WrongQuestion::SYMBOL));
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace wrongquestion
