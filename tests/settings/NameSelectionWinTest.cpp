// The name selection wizard's suggestions and country ranking, with the web back end's answers
// given by the test: a failed query does not stop the next ones, a new player record neither
// empties the name typed nor stops the one sent, and the countries follow the ranking, the
// unranked ones last.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "../uibase/UiFixture.h"
#include "runtime/display/Container.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "settings/NameSelectionWin.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/web/JsQuery.h"

namespace settings {
namespace {

constexpr const char* WEB = "http://web.local/";

// Catches every query of the wizard and keeps its reply for the test to call. Bodies are kept for
// the whole test while answered replies are removed, so after the first Answer the two queues no
// longer match by index.
class NameSelectionWinTest : public uibase::UiFixture {
 protected:
  NameSelectionWinTest() {
    for (const char* module : {"avatars", "settings"}) {
      library.LoadFile(ModuleFile(module));
      syscode::Modules::SetModuleData(module, module);
      syscode::Modules::SetModuleSwf(module, library.CreateRoot(module));
    }
    syscode::ClassSpace::Install(&library, &loader);
    LoadTexts({"settings", "windows"});
    syscode::JsQuery::baseuri = WEB;
    network.ServeHttp(WEB, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      bodies.push_back(rt::AsText(r.body));
      replies.push_back(reply);
    });
    // The wizard's state is static and outlives its window, so it is reset before each test and
    // again after it.
    NameSelectionWin::Reset();
    // The name the wizard's first suggestion query is expected to carry.
    syscode::Config::loginusername = "Ermengarde";
  }
  ~NameSelectionWinTest() override {
    if (NameSelectionWin::mc) syscode::WinMgr::CloseWindow(NameSelectionWin::mc.get());
    Run(1000);
    syscode::Config::loginusername.clear();
    NameSelectionWin::Reset();
    syscode::Sys::mydata = syscode::MyData{};
    syscode::JsQuery::baseuri.clear();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  void Answer(const std::string& json, int status = 200) {
    ASSERT_FALSE(replies.empty());
    // Copied and removed before it is called, so that a query sent in response to the answer
    // queues up behind a clean front.
    auto reply = replies.front();
    replies.pop_front();
    rt::HttpResponse response;
    response.status = status;
    response.body = rt::ToBytes(json);
    reply(response);
    Run(100);
  }

  rt::LocalNetwork network;
  std::deque<std::string> bodies;
  std::deque<rt::LocalNetwork::Reply> replies;
};

TEST_F(NameSelectionWinTest, AFailedSuggestionQueryLeavesTheWayOpenForTheNext) {
  syscode::WinMgr::OpenWindow(NameSelectionWin::SYMBOL, std::make_shared<syscode::WinProperties>());
  Run(2000);
  ASSERT_TRUE(NameSelectionWin::mc);
  ASSERT_EQ(replies.size(), 1u) << "the first showing of the name page asks for suggestions";
  EXPECT_NE(bodies.front().find("\"name\":\"Ermengarde\""), std::string::npos) << bodies.front();
  EXPECT_EQ(bodies.front().find("version"), std::string::npos) << "the wizard sends no version";
  Answer("down", 500);
  EXPECT_FALSE(NameSelectionWin::issuggestionsloading);
  // A taken name asks again, with the refused name first.
  NameSelectionWin::activesuggestions = true;
  // Asked for directly instead of by a refused name; the request only goes out if the failed one
  // has not left the wizard waiting.
  NameSelectionWin::mc->LoadSuggestions();
  Run(100);
  ASSERT_EQ(replies.size(), 1u) << "the failure stopped nothing";
  Answer(R"({"error":0,"data":["Ermengarde7","Clovis"]})");
  EXPECT_EQ(NameSelectionWin::namesug, (std::vector<std::string>{"Ermengarde7", "Clovis"}));
}

TEST_F(NameSelectionWinTest, ANewPlayerRecordKeepsTheNameTypedAndTheNameOnItsWayOut) {
  syscode::WinMgr::OpenWindow(NameSelectionWin::SYMBOL, std::make_shared<syscode::WinProperties>());
  Run(2000);
  ASSERT_TRUE(NameSelectionWin::mc);
  // Answers the query of the first showing with no names, so that nothing is pending when the
  // field is filled in.
  Answer(R"({"error":0,"data":[]})");
  const auto holder = NameSelectionWin::mc->Find("PAGE.NAME");
  // If the page has no such container the field stays null and the assertion below ends the test.
  const auto* container = dynamic_cast<const rt::Container*>(holder.get());
  const auto field = container ? container->Child<rt::TextField>("FIELD") : nullptr;
  ASSERT_TRUE(field);
  field->SetText("Ermengarde");
  syscode::Imitation::DispatchGlobalEvent(syscode::Sys::MYDATACHANGE);
  Run(1000);
  EXPECT_EQ(field->Text(), "Ermengarde") << "the page laid out again keeps the name being typed";

  NameSelectionWin::mc->Submit();
  Run(100);
  // Falls between Submit and the sending: the name goes out only after the page has slid away, and
  // the new record must not cut that short.
  syscode::Imitation::DispatchGlobalEvent(syscode::Sys::MYDATACHANGE);
  Run(2000);
  // Searches all bodies, since the suggestion query is among them; "uname_set" marks the one that
  // sends the name.
  const auto sent = std::find_if(bodies.begin(), bodies.end(),
                                 [](const std::string& body) { return body.find("uname_set") != std::string::npos; });
  ASSERT_NE(sent, bodies.end()) << "a record that came during the slide out did not stop the sending";
  EXPECT_NE(sent->find("Ermengarde"), std::string::npos) << *sent;
}

TEST_F(NameSelectionWinTest, TheCountriesFollowTheRankingAndAnUnreadableAnswerKeepsIt) {
  // Lines are keyed by N, so France takes the place of Belgium at 2 and Belgium ends up with no
  // ranking line at all.
  NameSelectionWin::ProcessRLDataCountries(
      R"(<LINE N="1" C="ch" XP="900" /><LINE N="2" C="be" XP="1200" /><LINE N="2" C="fr" XP="5000" />)");
  ASSERT_EQ(NameSelectionWin::countrieslines.size(), 2u) << "a later line of the same N replaces the earlier";
  NameSelectionWin::ProcessRLDataCountries("<LINE N=\"1\"");
  EXPECT_EQ(NameSelectionWin::countrieslines.size(), 2u);
  syscode::Extdata::Reset();
  for (const auto& [id, name] :
       {std::pair{"be", "Belgique"}, {"ch", "Suisse"}, {"fr", "France"}, {"lu", "Luxembourg"}, {"eu", "Europe"}})
    syscode::Extdata::SetCountryData(id, name, "", "");
  // The order goes by XP and not by N: France with 5000 comes before Switzerland with 900,
  // although the latter has N 1. Belgium and Luxembourg have no line and follow, marked by a
  // negative XP.
  const auto items = NameSelectionWin::CountryList("");
  ASSERT_EQ(items.size(), 4u) << "no Europe";
  EXPECT_EQ(items[0].id, "fr");
  EXPECT_EQ(items[1].id, "ch");
  EXPECT_EQ(items[3].id, "lu");
  EXPECT_LT(items[3].xp, 0) << "without a ranking line, last";
  // The filter looks inside the name, not only at its start: of the four, only Suisse contains
  // "ui".
  EXPECT_EQ(NameSelectionWin::CountryList("ui").size(), 1u) << "Suisse, in any case";
}

}  // namespace
}  // namespace settings
