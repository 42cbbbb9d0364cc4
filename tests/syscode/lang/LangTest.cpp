/*
 * Checks text lookup, parameter filling and delayed field filling in Lang and Help against small
 * JSON tables that a stub network answers with. Both keep static state, so the fixture resets them
 * before and after each test. A test sets up the answer, starts a load and runs the event loop
 * until the callback reports success or failure. Fields set before that point wait and are filled
 * when the table arrives, while later ones are filled at once.
 */
#include "syscode/lang/Lang.h"

#include <optional>

#include "../web/WebFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/lang/Help.h"
#include "syscode/util/UtilHost.h"

namespace syscode {
namespace {

// The "empty" and "nulled" entries are present yet must read as missing.
constexpr const char* TABLE = R"({
  "display_name": "Nom affiché",
  "twice": "$1 et $1",
  "chain": "a=$1 c=$3",
  "four": "$4$3$2$1",
  "empty": "",
  "nulled": null,
  "greeting": "Bonjour $1 !"
})";

class LangTest : public WebFixture {
 protected:
  void SetUp() override {
    Lang::Reset();
    Help::Reset();
    // The answer and status are read through this at request time, so a test can change them after
    // SetUp as long as it does so before loading. A URL without "lang.json" gets the help table.
    Serve([this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      if (r.url.find("lang.json") != std::string::npos) return reply(Answer(lang_answer, lang_status));
      reply(Answer(R"({"castle":"<b>Le château</b>","blank":""})"));
    });
  }
  void TearDown() override {
    UtilHost::Reset();
    Lang::Reset();
    Help::Reset();
  }

  bool LoadLang() {
    std::optional<bool> ok;
    Lang::LoadLangData(std::string(WEB) + "lang.json", [&](bool result) { ok = result; });
    // If the callback has not come when the limit runs out, this check fails and the function
    // returns false, so a timeout is told from a reported failure by the recorded error.
    EXPECT_TRUE(loop.RunUntil([&] { return ok.has_value(); }, 60000));
    return ok.value_or(false);
  }

  std::string lang_answer = TABLE;
  int lang_status = 200;
};

// Just the first $1 takes the name. With an empty name the placeholder goes together with the
// space or comma before it; at the start of a line the comma after it goes too and the next letter
// is raised, accented ones included.
TEST(LangName, ThePlayersNameTakesThePlaceholderAndANamelessPlayerIsNotAddressed) {
  const struct {
    const char* line;
    const char* name;
    const char* shown;
  } CASES[] = {
      {"Salut $1, $1 !", "Aline", "Salut Aline, $1 !"},
      {"$1, l’impôt du jour est prêt !", "Aline", "Aline, l’impôt du jour est prêt !"},
      {"$1, l’impôt du jour est prêt !", "", "L’impôt du jour est prêt !"},
      {"$1, épargne ton or.", "", "Épargne ton or."},
      {"$1, Une mission !", "", "Une mission !"},
      {"Salut $1 !", "", "Salut !"},
      {"Message du roi, $1 ! Ton château t’attend.", "", "Message du roi ! Ton château t’attend."},
      {"Bravo $1, tu as gagné.", "", "Bravo, tu as gagné."},
      {"$1", "", ""},
      {"Sans nom.", "", "Sans nom."},
  };
  for (const auto& c : CASES) EXPECT_EQ(Lang::WithName(c.line, c.name), c.shown) << c.line << " / " << c.name;
}

TEST_F(LangTest, IdsSuffixesAndParametersFollowTheirRules) {
  ASSERT_TRUE(LoadLang());
  struct Case {
    const char* id;
    std::vector<rt::Value> params;
    const char* text;
  };
  // Text after the first + is appended and a second + ends it; a missing id loses its suffix.
  // Parameters are replaced in order on the running text: in "chain", $1 becomes "$3", giving
  // "a=$3 c=$3", and the third parameter then turns both into "C". A leading ^ is removed and the
  // rest used as the text itself, while a leading @ stays.
  const Case cases[] = {
      {"display_name", {}, "Nom affiché"},
      {"display_name+:", {}, "Nom affiché:"},
      {"display_name+ :+dropped", {}, "Nom affiché :"},
      {"missing+:", {}, "(\"missing\")"},
      {"empty", {}, "(\"empty\")"},
      {"nulled", {}, "(\"nulled\")"},
      {"twice", {5}, "5 et 5"},
      {"twice", {}, "$1 et $1"},
      {"twice", {nullptr}, "null et null"},
      {"twice", {2.5}, "2.5 et 2.5"},
      {"chain", {"$3", "b", "C"}, "a=C c=C"},
      {"four", {1, 2, 3, 4}, "4321"},
      {"four", {rt::Value(), 2}, "$4$32$1"},
      {"greeting+ ?", {"Ana"}, "Bonjour Ana ! ?"},
      {"^raw $1 text+x", {"P"}, "raw P text+x"},
      {"@as+is $1", {}, "@as+is $1"},
  };
  for (const Case& c : cases) {
    std::vector<rt::Value> p = c.params;
    // Padding with default values stands for parameters not given: their placeholders stay in the
    // text, whereas an explicit null prints "null".
    p.resize(4);
    EXPECT_EQ(Lang::Get(c.id, p[0], p[1], p[2], p[3]), c.text) << c.id;
  }
  EXPECT_EQ(Lang::ReplaceStr("a-b-c", "-", "+"), "a+b+c");
  EXPECT_EQ(UtilHost::Current().translate("display_name"), "Nom affiché") << "the helpers translate through it";
}

TEST_F(LangTest, FieldsSetBeforeTheTableArriveAreFilledWhenItDoesAndTheLastFillWins) {
  auto label = std::make_shared<rt::TextField>();
  auto other = std::make_shared<rt::TextField>();
  label->SetText("old");
  Lang::Set(label, "display_name+:");
  Lang::Set(other, "twice", 1);
  Lang::Set(other, "greeting", "Bo");
  {
    // The block releases the test's own pointer before the table loads, so this entry is still
    // waiting when its field is gone.
    auto gone = std::make_shared<rt::TextField>();
    Lang::Set(gone, "display_name");
  }
  EXPECT_EQ(label->Text(), "") << "a waiting field is cleared";
  EXPECT_EQ(Lang::Get("display_name"), "(\"display_name\")");
  ASSERT_TRUE(LoadLang());
  EXPECT_EQ(label->Text(), "Nom affiché:");
  EXPECT_EQ(other->Text(), "Bonjour Bo !");
  EXPECT_NE(Debug().find("Lang.ProcessTodoList ERROR:"), std::string::npos) << "the field that went is skipped";

  Lang::Set(label, "greeting", "Cy");
  EXPECT_EQ(label->Text(), "Bonjour Cy !") << "after the table, fields are filled at once";
}

TEST_F(LangTest, AMissingFieldIsTracedInAReleaseBuildAndRaisedInOthers) {
  Lang::Set(nullptr, "display_name");
  EXPECT_NE(TraceLog().find("Lang.SetLang"), std::string::npos);
  Config::releaseversion = false;
  EXPECT_THROW(Lang::Set(nullptr, "display_name"), std::invalid_argument);
}

TEST_F(LangTest, AFailedOrDamagedTableReportsFalseAndEveryIdShowsMissing) {
  struct Case {
    const char* answer;
    int status;
  };
  // Cut-off JSON, valid JSON that is an array instead of an object, and an error status.
  const Case cases[] = {{"{\"display_name\":", 200}, {"[1]", 200}, {"not here", 404}};
  for (const Case& c : cases) {
    Lang::Reset();
    lang_answer = c.answer;
    lang_status = c.status;
    auto label = std::make_shared<rt::TextField>();
    Lang::Set(label, "display_name");
    EXPECT_FALSE(LoadLang()) << c.answer;
    // A failed load still counts as initialised, so init() says that loading ended, not that texts
    // exist.
    EXPECT_TRUE(Lang::init());
    EXPECT_EQ(Lang::Get("display_name"), "(\"display_name\")");
    // The waiting field stays cleared and does not show the marker that Get returns for the same
    // id.
    EXPECT_EQ(label->Text(), "");
  }
  EXPECT_NE(Debug().find("Lang.LoadLangData ERROR:" + std::string(WEB) + "lang.json: "), std::string::npos)
      << "the error names the file";
}

TEST_F(LangTest, HelpTextsFillFieldsAsHtmlAndMissingOnesShowTheirId) {
  auto field = std::make_shared<rt::TextField>();
  Help::Set(field, "blank");
  Help::Set(field, "castle");
  EXPECT_EQ(Help::Get("castle"), "{castle}");
  std::optional<bool> ok;
  Help::LoadData(std::string(WEB) + "dat/help.json?ut=1", [&](bool result) { ok = result; });
  ASSERT_TRUE(loop.RunUntil([&] { return ok.has_value(); }, 60000));
  EXPECT_TRUE(*ok);
  EXPECT_EQ(field->Text(), "Le château") << "the last of two fills wins, shown as HTML";
  EXPECT_EQ(Help::Get("blank"), "{blank}");
  EXPECT_EQ(Help::Get("nothing"), "{nothing}");
}

}  // namespace
}  // namespace syscode
