// The mini quiz over its art and French wording, against a web back end of the test's own: the
// queries carry every value percent-encoded once, the game states lead from question to question
// and to the finish page (closing the quiz only when it has one), the guess page's keypad, its
// exact and near answers, the error panel that closes the quiz, the never button's order of
// things (its message first), and a late answer after the window has gone.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "../syscode/comm/CommandTaker.h"
#include "../uibase/UiFixture.h"
#include "components/ComponentClasses.h"
#include "miniquiz/CommentPanel.h"
#include "miniquiz/GuessQuestionWindow.h"
#include "miniquiz/MCQuestionWindow.h"
#include "miniquiz/MiniQuiz.h"
#include "runtime/codec/PercentEncoding.h"
#include "runtime/display/Clip.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/web/JsQuery.h"
#include "uibase/widgets/ErrorPanel.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {
namespace {

using syscode::Config;
using syscode::Sys;

// Runs the quiz window against an HTTP handler in the fixture that takes its replies from a queue.
// A case pushes a reply before the step that sends the request, since the handler pops them in
// order and falls back to a bare success when none are left. A game state with a next question
// leads to a new page, and one without it leads to the finish page and a close request. Requests
// and commands are recorded as text for checking, and the fixture resets the static game id and
// the player's data afterwards.
constexpr const char* WEB = "http://web.local/";

// QTYPE 1 makes this a multiple-choice question, with its four answers in A1 to A4.
rt::Value Mc(const char* id) {
  return rt::Value::MakeRecord({{"ID", id},
                                {"QTYPE", 1},
                                {"QUESTION", "Quel fleuve traverse Nantes ?"},
                                {"A1", "La Loire"},
                                {"A2", "La Seine"},
                                {"A3", "Le Rhône"},
                                {"A4", "La Garonne"}});
}

// QTYPE 2 makes this a guess question, which has no answers to pick from.
rt::Value Guess(const char* id) {
  return rt::Value::MakeRecord({{"ID", id}, {"QTYPE", 2}, {"QUESTION", "En quelle année fut prise la Bastille ?"}});
}

// Builds a whole reply as JSON text. Without a next question the key is left out altogether, which
// is how the quiz learns that it is over.
std::string State(int count, int open, const rt::Value& next = {}) {
  rt::Value state = rt::Value::MakeRecord({{"GAMEID", "g-7"}, {"QCNT", count}, {"OPENQCNT", open}});
  if (next.IsRecord()) state.Set("NEXTQUESTION", next);
  return rt::Value::MakeRecord({{"error", 0}, {"data", rt::Value::MakeRecord({{"GAMESTATE", state}})}}).ToJson();
}

class MiniQuizTest : public uibase::UiFixture {
 protected:
  MiniQuizTest() {
    components::RegisterComponentClasses();
    library.LoadFile(ModuleFile("miniquiz"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("miniquiz", "miniquiz");
    syscode::Modules::SetModuleSwf("miniquiz", library.CreateRoot("miniquiz"));
    LoadTexts({"windows", "miniquiz", "settings", "questions"});
    // Holds +, / and =, characters that have to be escaped in a query, so a value sent raw shows
    // up in the checks.
    Config::stoc = "41-Ab+c/d=";
    syscode::JsQuery::baseuri = WEB;
    network.ServeHttp(WEB, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      const std::string body = rt::AsText(r.body);
      // A posted body is added after a space, so one search covers both the address and content
      // such as the close_game command.
      requests.push_back(r.url.substr(std::string(WEB).size()) + (body.empty() ? "" : " " + body));
      // Keeps the reply function instead of calling it, so a case can answer long after the
      // request, even when the window has gone.
      if (hold) {
        held.push_back(reply);
        return;
      }
      Answer(reply);
    });
  }
  ~MiniQuizTest() override {
    if (MiniQuiz::mc) syscode::WinMgr::CloseWindow(MiniQuiz::mc.get());
    Run(2000);
    syscode::JsQuery::baseuri.clear();
    Config::stoc.clear();
    Sys::mydata = syscode::MyData{};
    // The game id is a static; left at g-7 it would still be set when the next case opens the
    // quiz.
    MiniQuiz::gameid = "-1";
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  void Answer(const rt::LocalNetwork::Reply& reply) {
    rt::HttpResponse answer;
    answer.status = 200;
    std::string text = R"({"error":0})";
    // The default success lets a case ignore requests it is not about, such as the close at the
    // end.
    if (!answers.empty()) {
      text = answers.front();
      answers.pop_front();
    }
    answer.body = rt::ToBytes(text);
    reply(answer);
  }
  std::shared_ptr<MiniQuiz> Open() {
    syscode::WinMgr::OpenWindow(MiniQuiz::SYMBOL);
    Run(3000);
    return MiniQuiz::mc;
  }
  /// Plays the game-state request and lets the page slide in and start its input.
  void Play(const std::string& state) {
    answers.push_back(state);
    MiniQuiz::OnLoadGameState();
    Run(2000);
  }
  /// The first object below `from` named `name`, depth first.
  static std::shared_ptr<rt::DisplayObject> Deep(const rt::Container& from, const std::string& name) {
    // The direct children are tried before going deeper, so a name close to the starting point
    // wins over the same name in a nested clip.
    if (auto direct = from.ChildByName(name)) return direct;
    for (const auto& child : from.Children())
      if (auto inner = std::dynamic_pointer_cast<rt::Container>(child))
        if (auto found = Deep(*inner, name)) return found;
    return nullptr;
  }
  /// A path whose first name lies anywhere in the window, the others below it in turn.
  std::shared_ptr<rt::DisplayObject> Find(const std::string& path) const {
    if (!MiniQuiz::mc) return nullptr;
    const size_t dot = path.find('.');
    // Only the first name is searched for at large; the rest of the path is followed from the
    // object it gives.
    auto first = Deep(*MiniQuiz::mc, path.substr(0, dot));
    if (dot == std::string::npos || !first) return first;
    auto inner = std::dynamic_pointer_cast<rt::Container>(first);
    return inner ? inner->Find(path.substr(dot + 1)) : nullptr;
  }
  std::string Text(const std::string& path) const {
    auto found = Find(path);
    auto field = uibase::LabelField(found);
    // A widget without a field of its own, such as an input box, is read through its child named
    // FIELD.
    if (auto holder = std::dynamic_pointer_cast<rt::Container>(found); !field && holder)
      field = uibase::LabelIn(*holder, "FIELD");
    return field ? field->Text() : "(none)";
  }
  /// A tap as the player's finger makes it: over the object for a frame, pressed, released.
  void Tap(const std::string& path) {
    auto target = Find(path);
    ASSERT_TRUE(target) << path;
    // The bounds are taken in the root's coordinates, the same that the mouse handlers are given,
    // and the tap lands in their middle.
    const rt::Rect box = target->GetBounds(syscode::Imitation::rootmc.get());
    const double x = box.x + box.width / 2, y = box.y + box.height / 2;
    syscode::Imitation::HandleMouseMove({x, y, false});
    Run(50);
    syscode::Imitation::HandleMouseDown({x, y, true});
    Run(50);
    syscode::Imitation::HandleMouseUp({x, y, false});
    Run(100);
  }
  // Gives an empty string when nothing was asked, so a check fails with a readable message instead
  // of reading past an empty vector.
  std::string Last() const { return requests.empty() ? "" : requests.back(); }

  rt::LocalNetwork network;
  std::deque<std::string> answers;
  std::vector<std::string> requests;
  bool hold = false;
  std::vector<rt::LocalNetwork::Reply> held;
  std::vector<std::string> sent;
  // Records the command but leaves the result parameter unused, so the sender never hears back.
  // The never button case relies on that silence.
  syscode::CommandTaker commands{[this](const std::string& command, const std::string& attributes,
                                        syscode::CommResult) { sent.push_back(command + " " + attributes); }};
};

TEST_F(MiniQuizTest, EveryValueOfAQueryIsPercentEncodedOnce) {
  struct Case {
    std::string value, written;
  };
  // The plain id passes unchanged, which would not show encoding done twice; the percent sign in
  // the last row does, as it must come out as %25 and not %2525.
  const Case cases[] = {{"q-17", "q-17"},
                        {"41-Ab+c/d=", "41-Ab%2Bc%2Fd%3D"},
                        {"q 1&act=abortgame", "q%201%26act%3Dabortgame"},
                        {"été 100%", "%C3%A9t%C3%A9%20100%25"}};
  for (const Case& c : cases)
    EXPECT_EQ(MiniQuiz::QueryPath({{"act", "questionanswer"}, {"qid", c.value}}),
              "client_qprgame.php?act=questionanswer&qid=" + c.written);
  // The verdict's description arrives as the player typed it and is encoded on its way out.
  MiniQuiz::OnSendRating("q 1&x", MiniQuiz::RATING_WANTED, 2, "Faute : « été » & co");
  Run(500);
  // RATING_WANTED goes out as 5, the mark as wrmark, and each French quotation mark as its two
  // UTF-8 bytes.
  EXPECT_EQ(Last(),
            "client_qprgame.php?act=questionrating&stoc=41-Ab%2Bc%2Fd%3D&qid=q%201%26x&rating=5&wrmark=2"
            "&comment=Faute%20%3A%20%C2%AB%20%C3%A9t%C3%A9%20%C2%BB%20%26%20co");
}

TEST_F(MiniQuizTest, GameStatesLeadFromQuestionToQuestionAndToTheFinishPage) {
  ASSERT_TRUE(Open());
  // A no-break space stands before the question mark, so a comparison with an ordinary space would
  // fail.
  EXPECT_EQ(Text("TXT_QUESTION"), "Prêt pour 5 questions\u00a0?");
  EXPECT_FALSE(Find("BTN_CLOSE")->Visible()) << "the welcome page has no close button";
  Play(State(3, 3, Mc("a")));
  ASSERT_EQ(MiniQuiz::mc->CurrentPageNumber(), MiniQuiz::MC);
  // The counter comes from the two numbers of the state: with 3 questions and 3 open this is the
  // first, and with 2 open, as below, the second.
  EXPECT_EQ(Text("TXT_COUNTER"), "1 / 3");
  EXPECT_EQ(Text("ANSWER_4.TXT"), "La Garonne");
  // Kept to compare addresses and never dereferenced, as the page may be gone by then.
  auto* first = MiniQuiz::mc->CurrentPage();
  // Two multiple-choice questions in a row: a fresh page whose clock starts again.
  answers.push_back(State(3, 2, Mc("b")));
  MiniQuiz::OnSendRating("a", MiniQuiz::RATING_UNWANTED, MiniQuiz::MARK_NONSENSE, "");
  Run(2000);
  EXPECT_NE(MiniQuiz::mc->CurrentPage(), first);
  EXPECT_EQ(Text("TXT_COUNTER"), "2 / 3");
  EXPECT_TRUE(static_cast<QuestionPage*>(MiniQuiz::mc->CurrentPage())->InputRunning());
  // The last rating's reply holds no next question: the quiz is closed with its id.
  answers.push_back(State(3, 0));
  MiniQuiz::OnSendRating("b", MiniQuiz::RATING_UNWANTED, MiniQuiz::MARK_OFFENSIVE, "");
  Run(1000);
  EXPECT_EQ(MiniQuiz::mc->CurrentPageNumber(), MiniQuiz::FINISH);
  ASSERT_GE(requests.size(), 1u);
  // The command travels in the posted body and carries the id taken from the game state, so the
  // server can tell which game has ended.
  EXPECT_NE(Last().find(R"({"cmd":"close_game","gameid":"g-7"})"), std::string::npos) << Last();
  EXPECT_TRUE(Find("BTN_CLOSE")->Visible());
  Tap("BTN_CLOSE");
  Run(1500);
  EXPECT_FALSE(MiniQuiz::mc);
}

TEST_F(MiniQuizTest, AReplyWithoutAGameStateFinishesWithoutClosing) {
  ASSERT_TRUE(Open());
  answers.push_back(R"({"error":0,"data":{}})");
  MiniQuiz::OnLoadGameState();
  Run(1000);
  EXPECT_EQ(MiniQuiz::mc->CurrentPageNumber(), MiniQuiz::FINISH);
  // With no state there is no id to close, so none of the requests may carry the command.
  for (const std::string& r : requests) EXPECT_EQ(r.find("close_game"), std::string::npos) << r;
}

TEST_F(MiniQuizTest, TheKeypadTakesNineDigitsAndAnEmptyAnswerIsZero) {
  ASSERT_TRUE(Open());
  Play(State(1, 1, Guess("t")));
  auto* page = dynamic_cast<GuessQuestionWindow*>(MiniQuiz::mc->CurrentPage());
  ASSERT_TRUE(page);
  // Deleting from an empty entry must leave it empty.
  page->PressKey("DEL");
  EXPECT_EQ(page->Typed(), "");
  // Presses 0 to 9, ten digits in all. The leading zero is kept and the tenth digit is refused,
  // which leaves 012345678.
  for (int i = 0; i < 10; ++i) page->PressKey("NUM" + std::to_string(i % 10));
  EXPECT_EQ(page->Typed(), "012345678");
  EXPECT_EQ(Text("INPUT.VALUE"), "012345678");
  for (int i = 0; i < 9; ++i) page->PressKey("DEL");
  page->PressKey("BTNSEND");
  Run(500);
  // The match stops at atime because the time taken to answer is not fixed here.
  EXPECT_NE(Last().find("act=questionanswer&stoc=41-Ab%2Bc%2Fd%3D&qid=t&answer=0&atime="), std::string::npos) << Last();
  page->PressKey("NUM5");
  EXPECT_EQ(page->Typed(), "") << "a page answers once";
}

TEST_F(MiniQuizTest, TheGuessEvaluationShowsTheBoxAndTheHit) {
  struct Case {
    std::string typed, right, diff;
    bool exact;
  };
  // Typed text is compared as a number, so 01789 is exact. The difference is typed minus right,
  // 1794 - 1789 = +5 and 1780 - 1789 = -9, and a hit shows a zero with a space where the sign
  // would be.
  const Case cases[] = {{"01789", "1789", " 0", true}, {"1794", "1789", "+5", false}, {"1780", "1789", "-9", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Open());
    Play(State(1, 1, Guess("t")));
    auto* page = dynamic_cast<GuessQuestionWindow*>(MiniQuiz::mc->CurrentPage());
    ASSERT_TRUE(page);
    for (char digit : c.typed) page->PressKey(std::string("NUM") + digit);
    answers.push_back(R"({"error":0,"data":{"GOODANSWER":")" + c.right + R"("}})");
    page->PressKey("BTNSEND");
    // Long enough for the whole evaluation to play, down to the rating that is checked last.
    Run(8000);
    EXPECT_EQ(page->Exact(), c.exact) << c.typed;
    EXPECT_EQ(Text("BOX.VALUE_DIFF"), c.diff) << c.typed;
    EXPECT_EQ(Text("GOODANSWER.ANSWER"), c.right);
    // The target sits above the middle of the page, and since y grows downwards the rise is
    // subtracted.
    const rt::Point centre{MiniQuiz::PAGE_WIDTH / 2, MiniQuiz::PAGE_HEIGHT / 2 - GuessQuestionWindow::TARGET_RISE};
    const double distance = std::hypot(page->ArrowEnd().x - centre.x, page->ArrowEnd().y - centre.y);
    if (c.exact) {
      EXPECT_NEAR(distance, GuessQuestionWindow::EXACT_DISTANCE, 1e-9);
      EXPECT_TRUE(Find("CENTER")->Visible());
    } else {
      // A near answer ends at the distance set for its ring. Rings count from 0 and clip frames
      // from 1, hence the + 1 below.
      EXPECT_NEAR(distance, GuessQuestionWindow::HIT_DISTANCES[page->Ring()], 1e-9);
      EXPECT_TRUE(Find("CIRCLEMOV")->Visible());
      EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(Find("CIRCLEMOV"))->CurrentFrame(), page->Ring() + 1);
    }
    EXPECT_NEAR(std::hypot(page->ArrowStart().x - centre.x, page->ArrowStart().y - centre.y),
                GuessQuestionWindow::START_DISTANCE, 1e-9);
    EXPECT_TRUE(Find("RATING")->Visible());
    // A page answers once, so the next row needs a quiz opened afresh.
    syscode::WinMgr::CloseWindow(MiniQuiz::mc.get());
    Run(2000);
  }
  // At most two decimals, without trailing zeros: 16004 ms is 16.00 and is written 16, while 2345
  // ms rounds up to 2.35.
  EXPECT_EQ(GuessQuestionWindow::SecondsText(3500), "3.5");
  EXPECT_EQ(GuessQuestionWindow::SecondsText(16004), "16");
  EXPECT_EQ(GuessQuestionWindow::SecondsText(2345), "2.35");
}

TEST_F(MiniQuizTest, AFailedAnswerShowsTheErrorPanelWhoseOkClosesTheQuiz) {
  ASSERT_TRUE(Open());
  Play(State(2, 2, Mc("a")));
  answers.push_back(R"({"error":3,"errormsg":"La bibliothèque est fermée."})");
  Tap("ANSWER_2");
  Run(500);
  ASSERT_TRUE(uibase::ErrorPanel::active);
  EXPECT_EQ(Text("MSG"), "La bibliothèque est fermée.");
  // The chosen answer is noted even though the server refused it.
  EXPECT_EQ(MCQuestionWindow::myanswer, "2");
  // A second error meanwhile is dropped.
  MiniQuiz::ShowErrorPanel("Encore une");
  EXPECT_EQ(Text("MSG"), "La bibliothèque est fermée.");
  Run(1000);
  Tap("BTN_OK");
  Tap("BTN_OK");
  Run(2000);
  EXPECT_FALSE(uibase::ErrorPanel::active);
  EXPECT_FALSE(MiniQuiz::mc);
}

TEST_F(MiniQuizTest, AnAnswerThatNeverCameIsToldInFrenchNotInTheQueryLayersWords) {
  ASSERT_TRUE(Open());
  Play(State(2, 2, Mc("a")));
  // The reply comes with status 200 but is not JSON, so the failure is found in reading the body
  // and not in the status.
  answers.push_back("<html>Bad gateway</html>");
  Tap("ANSWER_2");
  Run(500);
  ASSERT_TRUE(uibase::ErrorPanel::active);
  EXPECT_EQ(Text("MSG"), "Mes fiches se sont envolées en chemin. Vérifie ta connexion et réessaie.");
}

TEST_F(MiniQuizTest, TheNeverButtonSendsTheWholeFlagWordAloneAndAbortsNotYet) {
  Sys::mydata.flags = 4;
  ASSERT_TRUE(Open());
  Tap("BTN_NEVER");
  Run(1000);
  ASSERT_EQ(sent.size(), 1u);
  // Bit 2 joins the 4 already set, 4 + 2 = 6, and the message carries the sum. Sending 2 alone
  // would drop the flag that was there.
  EXPECT_EQ(sent[0], R"(SETDATA FLAGS="6")");
  // The local copy changes along with the message, without waiting for an answer.
  EXPECT_EQ(Sys::mydata.flags, 6u);
  // The abort waits for the message to be read (the scenario of the quiz when it is down).
  for (const std::string& r : requests) EXPECT_EQ(r.find("abortgame"), std::string::npos) << r;
  EXPECT_TRUE(MiniQuiz::mc);
}

TEST_F(MiniQuizTest, AnAnswerThatComesAfterTheWindowHasGoneShowsNothing) {
  ASSERT_TRUE(Open());
  Play(State(1, 1, Mc("a")));
  // Switched on after the question has loaded, so it is the answer's reply that is held back.
  hold = true;
  Tap("ANSWER_1");
  ASSERT_EQ(held.size(), 1u);
  syscode::WinMgr::CloseWindow(MiniQuiz::mc.get());
  Run(2000);
  ASSERT_FALSE(MiniQuiz::mc);
  // Cleared on closing, so a late reply finds no page to draw on.
  EXPECT_FALSE(MCQuestionWindow::active);
  answers.push_back(R"({"error":3,"errormsg":"Trop tard."})");
  // Runs the held callback after its page has gone. It must neither touch the old page nor raise
  // the error panel.
  Answer(held[0]);
  Run(1000);
  EXPECT_FALSE(uibase::ErrorPanel::active);
  // A game state that ends the quiz still closes it, though nothing is drawn.
  hold = false;
  answers.push_back(State(1, 0));
  // Hands over the final state directly with no window open; the queued copy serves the request
  // that this sets off.
  MiniQuiz::OnRatingResult(rt::Value::ParseJson(State(1, 0)).value());
  Run(500);
  // The game is still closed on the server, so it does not stay open because the player left
  // early.
  EXPECT_NE(Last().find("close_game"), std::string::npos);
}

}  // namespace
}  // namespace miniquiz
