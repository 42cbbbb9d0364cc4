// The question library over its art and French wording, with a small back end behind it: the
// subject table of a list answer, the query texts, a list that fails while the window opens, and
// an edit that the back end refuses and then stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../uibase/UiFixture.h"
#include "library/Library.h"
#include "library/QuestionQueries.h"
#include "library/UserQuestionEdit.h"
#include "library/UserQuestions.h"
#include "library/WarningPanel.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/config/Config.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "uibase/widgets/WidgetText.h"

namespace library {
namespace {

// Checks the library's static helpers directly, then plays whole window sessions against an HTTP
// handler living in the fixture. The handler notes each request in asked and builds its reply from
// down, listed and saved, so a case sets those members before the opening or tap that sends the
// request and reads asked afterwards. Library and UserQuestions keep subjects, tab and position in
// statics, which the fixture resets before a case. Calls to Run between the steps let replies
// arrive and pages change before the checks.
constexpr const char* WEB = "http://web.local/";

// Dereferences the parse result at once, so the text handed in must be valid JSON.
rt::Value Parse(const std::string& json) { return *rt::Value::ParseJson(json); }

TEST(LibraryThemes, SubjectsFollowTheirNumbersAndTheTabsStartAtTheLastOneTakingQuestions) {
  // Keys in the order a JSON object sorts them, one outside the subjects.
  Library::ProcessThemes(Parse(R"({
    "THEMESTATS": {"10": {"USQSTATE": 1, "CURW": 2, "ALLG": 5},
                   "11": {"USQSTATE": 1, "CURW": 100},
                   "2": {"USQSTATE": "1", "CURW": "3"},
                   "7": {"USQSTATE": 3, "CURQ": 4}},
    "QUESTIONS": [{"ID": 1, "THEMEID": 7}, {"ID": 2, "THEMEID": "10"}, {"ID": 3, "THEMEID": 0},
                  {"ID": 4, "THEMEID": 11}, {"ID": 5, "THEMEID": 2.5}, {"ID": 6}, {"ID": 7, "THEMEID": 7}]})"));
  // Sorted as text the keys run 10, 11, 2, 7, so taking the last open subject in that order would
  // give 2. By number the open subjects are 2 and 10, and 10 wins; 11 is open as well but lies
  // outside the range.
  EXPECT_EQ(Library::defaultthemeid, 10);
  // Slot 0 stays 0. The default subject moves to tab 1 and the others follow in ascending order,
  // with 10 taken out of its usual last place.
  const std::array<int, 11> tabs = {0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(Library::PAGE_THEMES, tabs);
  // Entry 0 sums the subjects: CURW is 2 + 3 = 5, with the 3 arriving as text, and the 100 of
  // subject 11 is not counted. LASTF appears in no subject and reads as 0.
  const rt::Value& summary = Library::themes[0];
  EXPECT_EQ(syscode::Util::NumberVal(summary["CURW"]), 5);
  EXPECT_EQ(syscode::Util::NumberVal(summary["CURQ"]), 4);
  EXPECT_EQ(syscode::Util::NumberVal(summary["ALLG"]), 5);
  EXPECT_EQ(syscode::Util::NumberVal(summary["LASTF"]), 0);
  // Questions 1 and 7 belong to subject 7, and question 2 reaches subject 10 although its THEMEID
  // is text. The subjects 0, 11 and 2.5 and the missing one are dropped, which leaves the total of
  // three below.
  EXPECT_EQ(Library::themes[7]["questions"].Size(), 2u);
  EXPECT_EQ(Library::themes[10]["questions"].Size(), 1u);
  size_t listed = 0;
  for (int t = 1; t <= Library::THEME_COUNT; ++t) listed += Library::themes[t]["questions"].Size();
  EXPECT_EQ(listed, 3u);
  // TabState takes a tab, not a subject: tab 1 holds subject 10 with state 1, and tab 8 holds
  // subject 7 with state 3.
  EXPECT_EQ(Library::TabState(1), 1);
  EXPECT_EQ(Library::TabState(8), 3);

  // An answer without any subjects must undo the earlier order: the default falls back to 1 and
  // the tabs return to plain numbering.
  Library::ProcessThemes(rt::Value::MakeRecord());
  EXPECT_EQ(Library::defaultthemeid, 1);
  EXPECT_EQ(Library::PAGE_THEMES[1], 1);
  EXPECT_EQ(Library::PAGE_THEMES[10], 10);
}

TEST(LibraryQueries, EveryValueIsEncodedOnceAndEachKindCarriesItsOwnAnswers) {
  // These punctuation marks stay as they are, the same set that JavaScript's encodeURIComponent
  // leaves alone.
  EXPECT_EQ(QuestionQueries::Encode("Aa9-_.!~*'()"), "Aa9-_.!~*'()");
  // The é is encoded byte by byte from its UTF-8 form, hence two escapes, and a space becomes %20
  // rather than a plus sign.
  EXPECT_EQ(QuestionQueries::Encode("a b&c=d%e+é?"), "a%20b%26c%3Dd%25e%2B%C3%A9%3F");
  // Left unencoded, the & in this value would end stoc early and add a parameter x to the query.
  EXPECT_EQ(QuestionQueries::ListQuery("t&x=1", 4), "client_myquestions.php?act=list&stoc=t%26x%3D1&themeid=4");

  SavedQuestion q{.stoc = "abc", .platform = 2, .id = 17, .qtype = QuestionQueries::MULTIPLE_CHOICE, .themeid = 3};
  q.question = "100 % sûr ?";
  q.source = "A&B";
  q.a1 = "oui";
  q.a2 = "non";
  q.a3 = "peut-être";
  // Without encoding, this answer would slip a second id into the query after the real 17.
  q.a4 = "jamais&id=9";
  // Filled in although the question is multiple choice, to show that SaveQuery picks fields by
  // qtype: anstip must be missing from the first query.
  q.anstip = "42";
  EXPECT_EQ(QuestionQueries::SaveQuery(q),
            "client_myquestions.php?act=savequestion&stoc=abc&platform=2&id=17&qtype=1&themeid=3"
            "&question=100%20%25%20s%C3%BBr%20%3F&source=A%26B&a1=oui&a2=non&a3=peut-%C3%AAtre&a4=jamais%26id%3D9");
  // The same record now goes out as a tip question. Its a1 to a4 are still filled but must stay
  // out, and the id of -1 is written as it stands.
  q.qtype = QuestionQueries::TIP;
  q.id = -1;
  q.anstip = "12&a1=x";
  EXPECT_EQ(QuestionQueries::SaveQuery(q),
            "client_myquestions.php?act=savequestion&stoc=abc&platform=2&id=-1&qtype=2&themeid=3"
            "&question=100%20%25%20s%C3%BBr%20%3F&source=A%26B&anstip=12%26a1%3Dx");
}

TEST(LibraryRows, StatesAndRatingsFollowTheirTable) {
  struct Case {
    int qstate, ratings;
    const char* text;
    const char* rating;
  };
  // The rows sit close to the limits for showing an average. Three ratings are enough in state 31
  // and two are too few in 39; four are too few in 21 and 41, while five are enough in 11, 45 and
  // 70. Below the limit a dash stands in for the average.
  const Case cases[] = {
      {11, 5, "usq_state_waiting", "4,5"},    {21, 4, "usq_state_qualifying", "-"},
      {31, 3, "usq_state_qualifying", "4,5"}, {39, 2, "usq_state_notqualified", "-"},
      {41, 4, "usq_state_final", "-"},        {45, 5, "usq_state_notqualified", "4,5"},
      {62, 9, "usq_state_ingame", "4,5"},     {70, 5, "usq_state_notqualified", "4,5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserQuestions::StateText(c.qstate), c.text) << c.qstate;
    const rt::Value q = rt::Value::MakeRecord({{"QSTATE", c.qstate}, {"RATINGCOUNT", c.ratings}, {"AVGRATING", "4,5"}});
    EXPECT_EQ(UserQuestions::RatingText(q), c.rating) << c.qstate;
  }
  // The flag picks the first word and the tab number the second; tab 5 has no second word, so its
  // label is the bare prefix.
  EXPECT_EQ(UserQuestions::TabLabel(true, 1), "ACTIVE_SENDING");
  EXPECT_EQ(UserQuestions::TabLabel(false, 4), "INACTIVE_PROCESSING");
  EXPECT_EQ(UserQuestions::TabLabel(false, 5), "INACTIVE");
  // Characters count, not bytes.
  EXPECT_EQ(UserQuestionEdit::Counter("Élève à l’école", 120), "(105)");
  // Past the limit the counter goes negative instead of stopping at zero: 120 - 121 = -1. In the
  // line above, 15 characters leave 105, where the 21 UTF-8 bytes of the same text would have left
  // 99.
  EXPECT_EQ(UserQuestionEdit::Counter(std::string(121, 'a'), 120), "(-1)");
}

/// The library over a back end whose answers the test chooses.
class LibraryTest : public uibase::UiFixture {
 protected:
  // The art has to be loaded before a root is created from it. ClassSpace is handed pointers to
  // fixture members, which the destructor takes out again.
  LibraryTest() {
    library.LoadFile(ModuleFile("library"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("library", "library");
    syscode::Modules::SetModuleSwf("library", library.CreateRoot("library"));
    LoadTexts({"windows", "questions", "minitournament", "library"});
    syscode::Config::stoc = "jeton";
    syscode::JsQuery::baseuri = WEB;
    // The lambda reads the fixture's members when a request arrives, so a case can change the
    // answers halfway through.
    network.ServeHttp(WEB, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      // Cutting off the base address lets the checks compare from the script name on.
      asked.push_back(r.url.substr(std::string(WEB).size()));
      rt::HttpResponse answer;
      answer.status = down ? 500 : 200;
      const bool save = asked.back().find("act=savequestion") != std::string::npos;
      // A back end that is down fails saves and lists alike; otherwise a save gets saved and any
      // other request gets listed.
      answer.body = rt::ToBytes(down ? "fault" : save ? saved : listed);
      reply(answer);
    });
    // The library keeps its subjects and tab between openings: each case starts from none.
    Library::ProcessThemes(rt::Value::MakeRecord());
    UserQuestions::currenttab = 1;
    UserQuestions::currentpos = -1;
    UserQuestions::refresh = true;
    Library::firstwarningshwon = true;
  }
  // The window is closed, and given time to finish closing, while the class space and the base
  // address are still in place. A case that has already closed it leaves mc null.
  ~LibraryTest() override {
    if (Library::mc) syscode::WinMgr::CloseWindow(Library::mc.get());
    Run(2000);
    syscode::JsQuery::baseuri.clear();
    syscode::Config::stoc.clear();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  // Returns null when no window came up, so callers assert on the result. The wait covers the list
  // request as well as the opening.
  std::shared_ptr<Library> Open() {
    syscode::WinMgr::OpenWindow(Library::SYMBOL);
    Run(3000);
    return Library::mc;
  }
  /// A child of the page shown, or else of the window.
  static std::shared_ptr<rt::DisplayObject> Part(const char* path) {
    if (!Library::mc) return nullptr;
    // The page is searched first, so a path present in both page and window means the one on the
    // page; other paths, such as a warning panel held by the window, are found by the second
    // search.
    auto page = Library::mc->CurrentPage();
    auto found = page ? page->Find(path) : nullptr;
    return found ? found : Library::mc->Find(path);
  }
  // A missing field reads as (none), which keeps it apart from a field that is there but empty.
  std::string Text(const char* path) const {
    auto field = uibase::LabelField(Part(path));
    return field ? syscode::Util::GetRTLEditText(*field) : "(none)";
  }
  void Tap(const char* path) {
    auto target = Part(path);
    // A failed assertion here leaves Tap but not the case that called it, so the checks after the
    // call still run.
    ASSERT_TRUE(target) << path;
    TapObject(*target);
    Run(1500);
  }

  rt::LocalNetwork network;
  std::vector<std::string> asked;
  bool down = false;
  // Subject 4 is the one that takes questions, so this answer makes it the default and puts it on
  // tab 1, where question 31 is then listed.
  std::string listed = R"({"error": 0, "data": {"THEMESTATS": {"4": {"USQSTATE": 1, "CURW": 1}},
      "QUESTIONS": [{"ID": 31, "QSTATE": 11, "QTYPE": 1, "THEMEID": 4, "QUESTION": "Qui a fondé Paris ?",
                     "A1": "Les Parisii", "A2": "César", "A3": "Clovis", "A4": "Charlemagne", "SOURCE": "Atlas",
                     "SENDTIME": 1767225600, "RATINGCOUNT": 0}]}})";
  // A non-zero error with its own message is a refusal; the edit case later swaps in a success.
  std::string saved = R"({"error": 3, "errormsg": "Cette question existe déjà."})";
};

TEST_F(LibraryTest, AListThatFailsWhileOpeningShowsTheErrorAndItsOkClosesTheWindow) {
  down = true;
  ASSERT_TRUE(Open()) << "the window does not wait for ever";
  EXPECT_FALSE(Library::isdatawaiting);
  EXPECT_TRUE(WarningPanel::active);
  // The player reads the library's own wording for a lost connection, not the body of the failed
  // reply.
  EXPECT_EQ(Text("WARNING.ERROR_PANEL.GRAPHICS.MSG"), syscode::Lang::Get("library_error_connection"));
  Tap("WARNING.ERROR_PANEL.BTN_OK");
  EXPECT_FALSE(Library::mc);
  // Nothing holds the next window.
  down = false;
  // The second opening must ask anew and come up without the old warning. The failed answer
  // brought no subjects, so the request still names subject 1.
  ASSERT_TRUE(Open());
  EXPECT_FALSE(WarningPanel::active);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "client_myquestions.php?act=list&stoc=jeton&themeid=1");
}

TEST_F(LibraryTest, ARefusedEditKeepsTheTypedTextsInTheEditorAndOutOfTheList) {
  ASSERT_TRUE(Open());
  // A position of 0 means that the text begins with the subject's name; whatever follows it is
  // left open.
  EXPECT_EQ(Text("TXT_SUBJECT").find("Histoire"), 0u);
  Tap("LIST.LINES.LINE_1");
  ASSERT_EQ(Library::mc->CurrentPageNumber(), Library::USER_QUESTION_EDIT);
  auto input = uibase::LabelField(Part("EDITOR.INPUT_Q"));
  ASSERT_TRUE(input);
  EXPECT_EQ(syscode::Util::GetRTLEditText(*input), "Qui a fondé Paris ?");
  // The & shows that a text typed in the editor is encoded on its way into the query.
  syscode::Util::SetRTLEditText(*input, "Qui a fondé Lutèce & quand ?");
  Tap("BTN_SEND");
  // The first request is the list asked for on opening, the second the save.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(
      asked[1],
      "client_myquestions.php?act=savequestion&stoc=jeton&platform=1&id=31&qtype=1&themeid=4"
      "&question=Qui%20a%20fond%C3%A9%20Lut%C3%A8ce%20%26%20quand%20%3F&source=Atlas&a1=Les%20Parisii&a2=C%C3%A9sar"
      "&a3=Clovis&a4=Charlemagne");
  EXPECT_TRUE(WarningPanel::active);
  EXPECT_EQ(Text("WARNING.ERROR_PANEL.GRAPHICS.MSG"), "Cette question existe déjà.");
  Tap("WARNING.ERROR_PANEL.BTN_OK");
  // The refusal must not reset the editor, or the player would have to type the text again.
  EXPECT_EQ(Text("EDITOR.INPUT_Q"), "Qui a fondé Lutèce & quand ?");
  // Cancelled, the list shows the question as the back end keeps it.
  Tap("BTN_CANCEL");
  EXPECT_EQ(Text("LIST.LINES.LINE_1.QUESTION"), "Qui a fondé Paris ?");

  // Sent again and stored, the list is asked again and shows it.
  Tap("LIST.LINES.LINE_1");
  syscode::Util::SetRTLEditText(*uibase::LabelField(Part("EDITOR.INPUT_Q")), "Qui a fondé Lutèce ?");
  saved = R"({"error": 0, "data": {"id": 31}})";
  // Guards the replacement below: if the list text did not change, the last check could not tell a
  // fresh list from the old one.
  const std::string before = listed;
  listed.replace(listed.find("Qui a fondé Paris ?"), std::string("Qui a fondé Paris ?").size(), "Qui a fondé Lutèce ?");
  ASSERT_NE(listed, before);
  Tap("BTN_SEND");
  // List, refused save, stored save, list again: four requests, so neither cancelling nor
  // reopening the editor asked the server anything.
  ASSERT_EQ(asked.size(), 4u);
  // The first list was asked for subject 1; this one names subject 4, which that answer made the
  // default.
  EXPECT_EQ(asked[3], "client_myquestions.php?act=list&stoc=jeton&themeid=4");
  EXPECT_EQ(Library::mc->CurrentPageNumber(), Library::USER_QUESTIONS);
  EXPECT_EQ(Text("LIST.LINES.LINE_1.QUESTION"), "Qui a fondé Lutèce ?");
}

}  // namespace
}  // namespace library
