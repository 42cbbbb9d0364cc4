// The shop over its art, on the mobile build with the simulated store: its first visit is told
// to the game server, and a tap on a pack buys it and has the web back end credit it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../syscode/comm/GameCommands.h"
#include "../uibase/UiFixture.h"
#include "bank/Bank.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/config/Config.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/Platform.h"
#include "syscode/web/JsQuery.h"

namespace bank {
namespace {

constexpr const char* WEB = "http://web.local/";

class BankTapsTest : public uibase::UiFixture {
 protected:
  BankTapsTest() {
    library.LoadFile(ModuleFile("bank"));
    syscode::Modules::SetModuleData("bank", "bank");
    syscode::Modules::SetModuleSwf("bank", library.CreateRoot("bank"));
    syscode::ClassSpace::Install(&library, &loader);
    LoadTexts({"windows", "village"});
    syscode::Config::android = syscode::Config::mobile = true;
    syscode::JsQuery::baseuri = WEB;
    network.ServeHttp(WEB, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      web.push_back({r.url, rt::AsText(r.body)});
      rt::HttpResponse answer;
      answer.status = 200;
      answer.body = rt::ToBytes(R"({"error":0})");
      reply(answer);
    });
    // The device's store stands in, as the settings of a build without one ask.
    syscode::Platform::Reset();
    layer.reset();
    syscode::DeviceServices services =
        syscode::DeviceServices::ForDesktop(loop, rt::Value::MakeRecord({{"SIMSTORE", "1"}}), app_root, "");
    services.store = std::make_unique<rt::RecordStore>(app_root / "records", rt::StoreKeyBytes{7});
    layer = std::make_unique<syscode::Android>(stage, std::move(services));
    syscode::Platform::Init(layer.get());
    layer->CheckBillingSupport("");
    Run(1000);
  }
  ~BankTapsTest() override {
    if (Bank::mc) syscode::WinMgr::CloseWindow(Bank::mc.get());
    Run(1000);
    syscode::JsQuery::baseuri.clear();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  std::shared_ptr<Bank> Open() {
    syscode::WinMgr::OpenWindow(Bank::SYMBOL, std::make_shared<syscode::WinProperties>());
    Run(2000);
    return Bank::mc;
  }

  rt::LocalNetwork network;
  syscode::GameCommands server{http, loop};
  /// The web back end's requests: address and body.
  std::vector<std::pair<std::string, std::string>> web;
};

TEST_F(BankTapsTest, TheFirstVisitIsToldAndATapBuysThePackAndHasItCredited) {
  auto w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(server.sent, std::vector<std::string>{R"(SEENWINDOW WINDOW="BANK:FIRST_VISIT")"});
  auto buy = w->Find("OFFER1.BTNBUY");
  ASSERT_TRUE(buy && w->ChildByName("OFFER1")->Visible()) << "the store's second pack is offered";
  TapObject(*buy);
  Run(3000);
  ASSERT_EQ(web.size(), 1u);
  EXPECT_TRUE(web[0].first.starts_with(std::string(WEB) + syscode::Platform::GOOGLEPLAY_PAYMENT)) << web[0].first;
  const auto body = rt::Value::ParseJson(web[0].second);
  ASSERT_TRUE(body) << web[0].second;
  EXPECT_EQ((*body)["cmd"].Text(), "purchase");
  EXPECT_NE((*body)["data"].Text().find("normal_2"), std::string::npos) << "the pack of the second slot";
  EXPECT_FALSE(Bank::mc) << "a credited purchase closes the shop";
}

}  // namespace
}  // namespace bank
