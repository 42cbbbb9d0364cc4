// Util's one road for listeners and its page calls: the counting registry of the debug
// overlay, weak registrations, calls into the hosting page, the funnel statistics on a local
// web back end, share-post ids and the filtered debug line.
#include <gtest/gtest.h>

#include "runtime/display/Sprite.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/config/Config.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/displayutil/ListenerRegistry.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/WebHost.h"

namespace syscode {
namespace {

constexpr const char* WEB = "http://web.local/";

// Runs Util against a web back end inside the process that answers 200 to everything and records
// the address asked for. Static state is reset first; then the fixture's own client and console
// callback are hooked in.
class ListenerRegistryTest : public ::testing::Test {
 protected:
  ListenerRegistryTest() {
    Config::ResetForTests();
    DisplayUtilHost::Reset();
    ListenerRegistry::Reset();
    WebHost::Reset();
    WebHost::Current().http = &http;
    JsQuery::baseuri = WEB;
    MyTrace::Reset();
    Util::traceFilter.clear();
    Util::SetDebugConsole([this](const std::string& line) { debug.push_back(line); });
    network.ServeHttp(WEB, [this](const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
      requests.push_back(request.url);
      rt::HttpResponse r;
      r.status = 200;
      reply(r);
    });
  }
  // WebHost holds a pointer to the fixture's client and the console callback captures this, so
  // both are released here, while the members still exist.
  ~ListenerRegistryTest() override {
    ListenerRegistry::Reset();
    Util::traceFilter.clear();
    Util::SetDebugConsole({});
    WebHost::Reset();
    DisplayUtilHost::Reset();
    Config::ResetForTests();
  }
  // A handler is shared because its pointer is its identity: the same object has to be passed to
  // add and to remove, and a weak registration depends on who else owns it.
  static Util::EventHandler Handler(std::function<void(rt::Event&)> fn) {
    return std::make_shared<std::function<void(rt::Event&)>>(std::move(fn));
  }

  // The fixed start time, in milliseconds, makes the post ids below predictable.
  rt::VirtualClock clock{1700000000LL * 1000};
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  std::vector<std::string> debug;
  std::vector<std::string> requests;
};

TEST_F(ListenerRegistryTest, WithoutTheDebugSwitchNothingIsCounted) {
  auto target = rt::Make<rt::Sprite>();
  int calls = 0;
  auto handler = Handler([&](rt::Event&) { ++calls; });
  Util::AddEventListener(*target, "tick", handler);
  Util::AddEventListener(*target, "tick", handler);  // stands once
  target->Dispatch("tick");
  EXPECT_EQ(calls, 1);
  // Listeners work the same with the switch off, but neither the registrations nor the dispatches
  // are counted.
  EXPECT_EQ(Util::CountEventListeners(), 0);
  EXPECT_EQ(Util::dispatch_count, 0);
  Util::RemoveEventListener(*target, "tick", handler);
  target->Dispatch("tick");
  EXPECT_EQ(calls, 1);
}

TEST_F(ListenerRegistryTest, TheDebugSwitchCountsEntriesAndDispatches) {
  // The switch is set before anything is registered, so that both handlers below pass through the
  // counting registry.
  Util::debug_listeners = true;
  auto target = rt::Make<rt::Sprite>();
  target->SetName("PANEL");
  std::vector<std::string> order;
  auto kept = Handler([&](rt::Event&) { order.push_back("kept"); });
  auto passing = Handler([](rt::Event&) {});
  Util::AddEventListener(*target, "tick", kept);
  Util::AddEventListener(*target, "tick", passing);
  Util::RemoveEventListener(*target, "tick", passing);
  EXPECT_EQ(Util::CountEventListeners(), 1) << "adding and removing leaves the count unchanged";

  target->Dispatch("tick");
  EXPECT_EQ(Util::dispatch_count, 1);
  EXPECT_EQ(order, std::vector<std::string>{"kept"});
  // The flag asks for one report: the next count prints a line for the entry with target name,
  // event and number of dispatches, then clears the flag. It has to be set again for a second
  // report.
  Util::trace_event_listeners = true;
  EXPECT_EQ(Util::CountEventListeners(), 1);
  EXPECT_FALSE(Util::trace_event_listeners);
  ASSERT_FALSE(debug.empty());
  EXPECT_EQ(debug.back(), "PANEL tick 1");
  Util::trace_event_listeners = true;
  Util::CountEventListeners();
  EXPECT_EQ(debug.back(), "PANEL tick 0") << "each reading starts the counts again";

  target.reset();
  EXPECT_EQ(Util::CountEventListeners(), 0) << "a gone target leaves the registry";
}

TEST_F(ListenerRegistryTest, AWeakRegistrationDoesNotKeepItsHandler) {
  auto target = rt::Make<rt::Sprite>();
  int calls = 0;
  auto handler = Handler([&](rt::Event&) { ++calls; });
  // The last argument makes the registration weak. The local variable is then the only owner, so
  // resetting it ends the handler without a call to remove it.
  Util::AddEventListener(*target, "tick", handler, false, 0, true);
  target->Dispatch("tick");
  handler.reset();
  target->Dispatch("tick");
  EXPECT_EQ(calls, 1);
}

TEST_F(ListenerRegistryTest, PageCallsFindNoHostingPageAndSaySo) {
  // Outside a browser the call is only printed to the console with its arguments and gives null.
  // With inbrowser set it is attempted, and the failure goes to the trace log instead.
  EXPECT_TRUE(Util::ExternalCall("StartPayment", rt::Value::MakeList({"gold", 5})).IsNull());
  EXPECT_EQ(debug.back(), "ExternalCall: StartPayment [\"gold\",5]");

  Config::inbrowser = true;
  EXPECT_TRUE(Util::ExternalCall("StartPayment", rt::Value::MakeList({"gold"})).IsNull());
  EXPECT_NE(MyTrace::tracelog().back().find("ExternalCall unavailable: StartPayment"), std::string::npos);
}

TEST_F(ListenerRegistryTest, FunnelStatisticsGoOutOnlyWithAFunnelId) {
  Util::SendProstatData("lang");
  Config::pageparams = rt::Value::MakeRecord({{"prostatid", "0"}});
  Util::SendProstatData("lang");
  Config::pageparams = rt::Value::MakeRecord({{"prostatid", "77"}});
  Util::SendProstatData("lang");
  loop.RunUntil([&] { return !requests.empty(); }, 1000);
  // The loop runs on after the first request, so that requests from the first two calls, with no
  // id and with id 0, would also be in the list if they had been sent.
  loop.RunFor(100);
  EXPECT_EQ(requests, std::vector<std::string>{std::string(WEB) + "prostat_v11.php?cmd=lang&psid=77"});
}

TEST_F(ListenerRegistryTest, PostIdsAndFilteredTraceLines) {
  // The id is built from reversed hexadecimal text. 1234567 is 12d687, giving 786d21; the clock's
  // 1700000000 seconds are 6553f100, giving 001f3556; F fills the rest up to sixteen characters.
  EXPECT_EQ(Util::NewPostId("1234567"), "786d21001f3556FF");
  EXPECT_EQ(Util::NewPostId("abc").substr(0, 3), "NaN");
  // This number alone has twelve hexadecimal digits, which with the eight of the time make twenty,
  // so the result is cut to sixteen.
  EXPECT_EQ(Util::NewPostId("98765432109876").size(), 16u);

  Util::traceFilter = {"Sq"};
  // The filter is matched against the line's first item, so SqControl passes and Comm is dropped.
  Util::Trace({"SqControl", 3});
  Util::Trace({"Comm", "sent"});
  EXPECT_EQ(debug, std::vector<std::string>{"SqControl 3"});
  EXPECT_DOUBLE_EQ(Util::GetPlayerVersion(), 11.8);
}

TEST_F(ListenerRegistryTest, ACheckBoxClickTogglesItsMark) {
  auto box = rt::Make<rt::Sprite>();
  auto mark = rt::Make<rt::Sprite>();
  mark->SetName("CHECK");
  box->AddChild(mark);
  auto click = Handler(&Util::OnCheckBoxClicked);
  Util::AddEventListener(*box, "click", click);
  // The mark starts visible, so the first click hides it. The handler finds it as the child named
  // CHECK of the clicked box.
  box->Dispatch("click");
  EXPECT_FALSE(mark->Visible());
  box->Dispatch("click");
  EXPECT_TRUE(mark->Visible());
}

}  // namespace
}  // namespace syscode
