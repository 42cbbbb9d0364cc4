// The castle over its art with its tax due: the collect button first saves the statues' badges
// with the web back end, then asks the game server for the tax, even when the save failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../syscode/comm/GameCommands.h"
#include "../uibase/UiFixture.h"
#include "castle/Castle.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/web/JsQuery.h"

namespace castle {
namespace {

using syscode::Sys;

// Serves both as the base address of the queries and as the prefix the local network answers, so
// the two can't drift apart.
constexpr const char* WEB = "http://web.local/";

class CastleTapsTest : public uibase::UiFixture {
 protected:
  CastleTapsTest() {
    for (const char* module : {"buildings", "castle"}) {
      library.LoadFile(ModuleFile(module));
      syscode::Modules::SetModuleData(module, module);
      syscode::Modules::SetModuleSwf(module, library.CreateRoot(module));
    }
    syscode::ClassSpace::Install(&library, &loader);
    LoadTexts({"windows", "village"});
    syscode::JsQuery::baseuri = WEB;
    network.ServeHttp(WEB, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      // Takes the text between "cmd=" and the next ampersand, so "cmd=set&x=1" gives "set". When
      // cmd is the last parameter the length comes out huge and substr stops at the end of the
      // address.
      const std::string cmd =
          r.url.substr(r.url.find("cmd=") + 4, r.url.find('&', r.url.find("cmd=")) - r.url.find("cmd=") - 4);
      queries.push_back(cmd + " " + rt::AsText(r.body));
      rt::HttpResponse answer;
      answer.status = 200;
      // Only the save uses set_answer, so a test can make it fail while the castle's loading still
      // succeeds. The member is read at each request, so a test may change it after the
      // constructor has run.
      answer.body = rt::ToBytes(cmd == "set" ? set_answer : R"({"error":0,"data":{"castlebadges":[],"allbadges":[]}})");
      reply(answer);
    });
    Sys::mydata.castlelevel = 2;
    Sys::mydata.taxtotal = 120;
    Sys::mydata.taxremaining = 0;
    // The remaining time of 0 is paired with the loop's present time, so the tax is due from the
    // start.
    Sys::mydata.time = loop.NowMs();
    Run(100);
  }
  ~CastleTapsTest() override {
    // The window closes and the loop runs on before the shared state is reset and the class space
    // is taken away, so the closing still finds both in place.
    if (Castle::mc) syscode::WinMgr::CloseWindow(Castle::mc.get());
    Run(1000);
    Sys::mydata = syscode::MyData{};
    syscode::JsQuery::baseuri.clear();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  std::shared_ptr<Castle> Open() {
    EXPECT_LE(Castle::Remaining(), 0) << "the tax is due";
    syscode::WinMgr::OpenWindow(Castle::SYMBOL, std::make_shared<syscode::WinProperties>());
    Run(2000);
    return Castle::mc;
  }
  // A failed ASSERT returns from this helper only; the calling test goes on to its own checks.
  void CollectTax(const Castle& w) {
    auto button = w.Find("COLLECT.BTNCOLLECT");
    ASSERT_TRUE(button && w.ChildByName("COLLECT")->Visible()) << "the collect panel shows";
    TapObject(*button);
    Run(1000);
  }

  rt::LocalNetwork network;
  syscode::GameCommands server{http, loop};
  std::vector<std::string> queries;
  std::string set_answer = R"({"error":0})";
};

TEST_F(CastleTapsTest, CollectingSavesTheBadgesThenAsksForTheTax) {
  auto w = Open();
  ASSERT_TRUE(w);
  // Opening the castle may send queries of its own, so the tap is judged by the one query added
  // after this count.
  const size_t loads = queries.size();
  CollectTax(*w);
  ASSERT_EQ(queries.size(), loads + 1);
  EXPECT_EQ(queries.back().substr(0, 4), "set ") << queries.back();
  EXPECT_EQ(server.sent, std::vector<std::string>{"COLLECTTAX"});
  EXPECT_FALSE(w->ChildByName("COLLECT")->Visible()) << "one tap collects once";
}

TEST_F(CastleTapsTest, AFailedSaveIsToldAndTheTaxStaysDue) {
  // An error other than 0 marks the save as failed, and the request for the tax is then not sent:
  // it depends on the answer to the save.
  set_answer = R"({"error":3,"errormsg":"base indisponible"})";
  auto w = Open();
  ASSERT_TRUE(w);
  CollectTax(*w);
  EXPECT_TRUE(server.sent.empty()) << "the tax counts the badges as the back end keeps them";
  EXPECT_TRUE(w->ChildByName("COLLECT")->Visible()) << "the tax is still there to collect";
  Run(1000);
  ASSERT_TRUE(Current()) << "a message window";
  // The player reads the game's own wording, not the errormsg that came with the answer.
  EXPECT_EQ(Text(*Current(), "MESSAGE"), syscode::Lang::Get("castle_badges_not_saved"));
}

}  // namespace
}  // namespace castle
