// The platform facade: back-key handlers and the quit question, the pause and resume of the
// client in the background, store purchases credited on a local web back end (and again at the
// next start when crediting failed), and the answers of the builds without a platform layer.
#include "../FakeMirror.h"
#include "../FakeWindows.h"
#include "PlatformFixture.h"
#include "runtime/display/Clip.h"
#include "runtime/net/HttpRequest.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/modules/Modules.h"

namespace syscode {
namespace {

// The constructor puts this into Config::stoc. Tests look for it in the address of a request and
// for its absence from every log line, so it must be text that appears nowhere else in the logs.
constexpr const char* TOKEN = "c2VjcmV0LXRva2Vu";

/// The base UI's dialogs: they keep the question's answer and the resume window's close.
class RecordingDialogs : public DialogsApi {
 public:
  // The list is the test's own, kept by reference, so questions and windows fall into one order
  // with the entries of the platform host's hooks.
  explicit RecordingDialogs(std::vector<std::string>& calls) : calls_(calls) {}
  void ShowMessage(const std::string&, const std::string&, Closed, int) override {}
  void AskYesNo(const std::string& title, const std::string&, const std::string&, const std::string&, Closed answer,
                rt::Value) override {
    calls_.push_back("ask " + title);
    // The facade's callback takes a list, so a bare button number is wrapped: answer_question(2)
    // calls answer([2]). The callback is kept after use, so a test can answer the same question
    // twice.
    answer_question = [answer = std::move(answer)](int number) { answer(rt::Value::MakeList({number})); };
  }
  void ShowWaitAnim(bool) override {}
  void HideWaitAnim() override {}
  void ShowResumeWindow(const std::string& text, std::function<void()> closed) override {
    calls_.push_back("resume window " + text);
    // The window stays open until the test calls close_resume, so a test can look at the state in
    // between.
    close_resume = std::move(closed);
  }
  std::function<void()> close_resume;
  std::function<void(int)> answer_question;

 private:
  std::vector<std::string>& calls_;
};

class PlatformTest : public PlatformFixture {
 protected:
  // The base constructor has already reset Config and PlatformHost when this body runs, so the
  // values and hooks set here last for the test. A test that wants another build must change
  // Config before it calls StartLayer.
  PlatformTest() {
    Modules::SetModuleSwf("uibase", rt::Make<rt::Clip>());
    DialogsApi::Provide(&dialogs);
    Config::android = Config::mobile = true;
    Config::stoc = TOKEN;
    PlatformHost& host = PlatformHost::Current();
    // The hooks read the members when they are called, so a test can change the screen or the
    // connection state midway and the facade sees the new value.
    host.screen = [this] { return screen; };
    host.connstate = [this] { return connstate; };
    host.clear_sequencer = [this] { calls.push_back("clear"); };
    host.pause_tweens = [this] { calls.push_back("pause"); };
    host.resume_tweens = [this] { calls.push_back("resume"); };
    host.stop_sounds = [this] { calls.push_back("sounds"); };
    host.stop_communication = [this](const std::string& reason, const std::string& info) {
      calls.push_back("comm " + reason + " " + info);
      // Once communication is stopped, the connection state reads 0. A test that deactivates again
      // and wants a live connection has to put the state back first.
      connstate = 0;
    };
    host.reconnect = [this](const std::string& to) { calls.push_back("reconnect " + to); };
    host.open_browser = [this](const std::string& address) { opened.push_back(address); };
    host.external_call = [this](const std::string& name, const rt::Value& args) {
      calls.push_back("page " + name + " " + args.ToJson());
      return rt::Value(nullptr);
    };
  }

  /// The web back end's crediting: answers each purchase with `credit_error` and keeps them.
  void ServePayments() {
    // The address and body are kept before the answer goes out, so a refused crediting counts as a
    // request too. The error is read for each request: with credit_error at 3 the answer is
    // {"error":3,"errormsg":""}, and setting it to 0 later makes the next crediting succeed.
    Serve([this](const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
      requests.push_back(request.url);
      bodies.push_back(std::string(request.body.begin(), request.body.end()));
      reply(Answer("{\"error\":" + std::to_string(credit_error) + ",\"errormsg\":\"\"}"));
    });
  }
  // The event goes in at the stage that StartLayer hands to the layer, so these two exercise the
  // layer's own listeners and not the facade's methods directly.
  void Deactivate() { stage->Dispatch(Android::DEACTIVATE); }
  void Activate() { stage->Dispatch(Android::ACTIVATE); }
  /// Starts the layer with a ready store.
  Android& ReadyLayer() {
    Android& android = StartLayer();
    // The store's readiness is reported through the loop, hence the Settle. Without this step a
    // purchase fails at once, as the second half of ACancelledOrRefusedPurchaseReportsFailure
    // shows.
    android.CheckBillingSupport("");
    Settle();
    return android;
  }

  std::string screen = "VILLAGE";
  int connstate = 5;
  int credit_error = 0;
  // This body runs before the members and the base fixture are torn down, so the pointer to the
  // dialogs is withdrawn while the dialogs still exist.
  ~PlatformTest() override {
    DialogsApi::Provide(nullptr);
    Modules::Reset();
  }

  // Declared before the dialogs and the mirror, which hold on to it. The hooks and dialogs write
  // their own entries; "stop" and "restart" come in through the mirror, the other holder of the
  // list.
  std::vector<std::string> calls;
  RecordingDialogs dialogs{calls};
  FakeWindows windows;
  FakeMirror mirror{&calls};
  std::vector<std::string> requests;
  std::vector<std::string> bodies;
  std::vector<std::string> opened;
};

TEST_F(PlatformTest, OnlyTheFrontBackHandlerRunsAndTheBareScreenAsksToQuit) {
  StartLayer();
  std::vector<std::string> ran;
  // Functions cannot be compared with each other, so the shared pointer is what tells one handler
  // from another on removal.
  auto lower = std::make_shared<std::function<void(rt::Event&)>>([&](rt::Event&) { ran.push_back("lower"); });
  auto front = std::make_shared<std::function<void(rt::Event&)>>([&](rt::Event&) { ran.push_back("front"); });
  Platform::AddBackHandler(lower);
  Platform::AddBackHandler(front);
  // The same handler is added twice on purpose: one press must still run it once, and one removal
  // must take both entries, leaving only the lower one.
  Platform::AddBackHandler(front);
  stage->Dispatch(Android::BACKBUTTONPRESSED);
  EXPECT_EQ(ran, std::vector<std::string>{"front"});

  Platform::RemoveBackHandler(front);
  EXPECT_EQ(Platform::BackHandlerCount(), 1u) << "one removal takes every occurrence";
  stage->Dispatch(Android::BACKBUTTONPRESSED);
  EXPECT_EQ(ran.back(), "lower");
  Platform::RemoveBackHandler(lower);

  // With the last handler gone, a press reaches the quit question. Each window flag is then tried
  // alone, so each is seen to hold the question back by itself.
  windows.initialized = false;
  stage->Dispatch(Android::BACKBUTTONPRESSED);
  EXPECT_TRUE(calls.empty()) << "no question before the window manager is up";
  windows.initialized = true;
  windows.changing = true;
  stage->Dispatch(Android::BACKBUTTONPRESSED);
  EXPECT_TRUE(calls.empty()) << "no question from behind a window on its way in";
  windows.changing = false;
  stage->Dispatch(Android::BACKBUTTONPRESSED);
  ASSERT_EQ(calls, std::vector<std::string>{"ask (\"quit_app\")"});
  // Answer 2 leaves the program running and answer 1 ends it. The exit service only counts here,
  // so the test process lives on.
  dialogs.answer_question(2);
  EXPECT_EQ(exits, 0);
  dialogs.answer_question(1);
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(Logged("OnCloseApplication:1"));
}

TEST_F(PlatformTest, DeactivationPausesOnlyAfterTheFirstLoginAndOnlyOnce) {
  StartLayer();
  Deactivate();
  EXPECT_TRUE(calls.empty()) << "before the first login nothing changes";
  EXPECT_FALSE(Platform::deactivated());

  Config::afterlogin = true;
  Deactivate();
  // The second event must add nothing: the expected list holds each entry once.
  Deactivate();
  EXPECT_EQ(calls, (std::vector<std::string>{"clear", "pause", "sounds", "stop", "comm OnDeactivate Silent:1"}));
  EXPECT_TRUE(Platform::reconnect());
  EXPECT_EQ(Platform::lastscreen(), "VILLAGE");
}

TEST_F(PlatformTest, TheVillageResumesAtOnceAndAMatchOnlyThroughTheResumeWindow) {
  StartLayer();
  Config::afterlogin = true;
  Deactivate();
  calls.clear();
  Activate();
  EXPECT_EQ(calls, (std::vector<std::string>{"restart", "resume", "reconnect VILLAGE"}));
  EXPECT_FALSE(Platform::deactivated());

  screen = "MAP_FR";
  // The first deactivation's stop_communication set this to 0; it is put back so that the second
  // one starts from a connection again. The screen then makes the difference: VILLAGE is reported
  // as Silent:1, MAP_FR as Silent:0.
  connstate = 5;
  Deactivate();
  EXPECT_EQ(calls.back(), "comm OnDeactivate Silent:0");
  calls.clear();
  Activate();
  // The second activation restarts the mirror and resumes the tweens again, but showactivate is
  // already set, so the expected list holds a single resume window. The reconnect waits for that
  // window to close.
  Activate();
  EXPECT_EQ(calls, (std::vector<std::string>{"restart", "resume", "resume window (\"appdeactivated_msg\")", "restart",
                                             "resume"}))
      << "a second activation opens no second window";
  EXPECT_TRUE(Platform::showactivate());
  dialogs.close_resume();
  EXPECT_EQ(calls.back(), "reconnect MAP_FR");
  EXPECT_FALSE(Platform::showactivate());
}

TEST_F(PlatformTest, TheConnectionLostWindowKeepsControlOfTheReconnect) {
  StartLayer();
  Config::afterlogin = true;
  bool lost = true;
  // The hook reads the local flag at each call, so the window can be made to appear and vanish
  // between events.
  PlatformHost::Current().connection_lost_visible = [&] { return lost; };
  Deactivate();
  EXPECT_TRUE(calls.empty());
  lost = false;
  // With the window away this deactivation goes through; it gives the activation below something
  // to resume.
  Deactivate();
  lost = true;
  calls.clear();
  Activate();
  // Only the mirror restarts. The tweens stay paused, nothing reconnects and the platform still
  // counts as deactivated, because the visible window is in charge.
  EXPECT_EQ(calls, std::vector<std::string>{"restart"});
  EXPECT_TRUE(Platform::deactivated());
}

TEST_F(PlatformTest, AStorePurchaseKeepsTheConnectionAndIsConsumedOnceCredited) {
  ServePayments();
  ReadyLayer();
  Config::afterlogin = true;
  std::optional<Platform::Purchase> credited;
  // silentactivate is set within this call, before the store answers. That is what lets the pair
  // of events below pass without a dropped connection or a reconnect.
  Platform::PurchaseMarketItems("normal_5", "4,99 €", [&](Platform::Purchase outcome) { credited = outcome; });
  EXPECT_TRUE(Platform::silentactivate);
  Deactivate();  // the store's own screen sends the program to the background
  Activate();
  loop.RunUntil([&] { return credited.has_value(); }, SETTLE_MS);
  // The result of RunUntil is not checked, but a timeout shows here: the empty optional does not
  // equal Credited.
  ASSERT_EQ(credited, Platform::Purchase::Credited);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("comm"); }), 0);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("reconnect"); }),
            0);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].starts_with(std::string(WEB) + Platform::GOOGLEPLAY_PAYMENT + "stoc=" + TOKEN));
  const auto body = rt::Value::ParseJson(bodies[0]);
  ASSERT_TRUE(body);
  EXPECT_EQ((*body)["cmd"].Text(), "purchase");
  EXPECT_TRUE((*body).Has("data") && (*body).Has("sign"));
  // Only a credited purchase is consumed, so an empty list means the store holds nothing to credit
  // again. The flag is cleared along with it, so later deactivations drop the connection as usual.
  EXPECT_TRUE(Store().Unconsumed().empty());
  EXPECT_FALSE(Platform::silentactivate);
}

TEST_F(PlatformTest, AFailedCreditingIsCreditedAtTheNextStart) {
  ServePayments();
  ReadyLayer();
  credit_error = 3;
  std::optional<Platform::Purchase> credited;
  Platform::PurchaseMarketItems("normal_1", "0,99 €", [&](Platform::Purchase outcome) { credited = outcome; });
  loop.RunUntil([&] { return credited.has_value(); }, SETTLE_MS);
  EXPECT_EQ(credited, Platform::Purchase::Pending) << "bought, so never failed; not credited, so not a success";
  ASSERT_EQ(Store().Unconsumed().size(), 1u) << "an error leaves it with the store";

  // The next run: the first connection checks the inventory.
  Platform::Reset();
  credit_error = 0;
  // The new layer's store works in the same folder as the old one, which is how the uncredited
  // purchase outlives the first run.
  ReadyLayer();
  Platform::QueryMarketInventory(&Platform::CheckMarketInventory);
  loop.RunUntil([&] { return Store().Unconsumed().empty(); }, SETTLE_MS);
  EXPECT_TRUE(Store().Unconsumed().empty());
  // An empty list alone would also be seen if the purchase had been lost with the first layer. The
  // second request, with the same body, shows that it was kept and sent again.
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(bodies[0], bodies[1]) << "the same purchase is sent again";
  EXPECT_NE(Logs().find("Platform.CheckMarketInventory: normal_1"), std::string::npos);
  EXPECT_EQ(Logs().find(TOKEN), std::string::npos) << "no login token in any log";
}

TEST_F(PlatformTest, ACancelledOrRefusedPurchaseReportsFailure) {
  ServePayments();
  StartLayer(rt::Value::MakeRecord({{"SIMSTORE", "cancel"}})).CheckBillingSupport("");
  // The store must have reported ready first; otherwise the purchase would fail for the reason
  // tested further down and not through the cancel setting.
  Settle();
  std::optional<Platform::Purchase> credited;
  Platform::PurchaseMarketItems("normal_1", "", [&](Platform::Purchase outcome) { credited = outcome; });
  Settle();
  EXPECT_EQ(credited, Platform::Purchase::Failed);
  EXPECT_FALSE(Platform::silentactivate);

  StartLayer();  // billing never reported ready
  // Clears the Failed left by the first purchase, which would satisfy the next check by itself. No
  // loop runs after the second purchase, so this failure has to be reported within the call.
  credited.reset();
  Platform::PurchaseMarketItems("normal_1", "", [&](Platform::Purchase outcome) { credited = outcome; });
  EXPECT_EQ(credited, Platform::Purchase::Failed);
  EXPECT_TRUE(requests.empty());
}

TEST_F(PlatformTest, BuildsWithoutALayerAnswerOnTheirOwn) {
  // Changed before the layer starts. StartLayer still hands a layer to the facade, yet with both
  // flags off the facade answers by itself.
  Config::android = Config::mobile = false;
  StartLayer();
  bool called = false;
  Platform::QueryMarketItems(false, [&](const rt::Value& v) {
    called = true;
    EXPECT_TRUE(v.IsAbsent()) << "called back with no argument, not null";
  });
  EXPECT_TRUE(called);
  // Starts as text, so a callback that is never made cannot pass for one that delivers null.
  rt::Value inventory = "unset";
  Platform::QueryMarketInventory([&](const rt::Value& v) { inventory = v; });
  EXPECT_TRUE(inventory.IsNull());
  rt::Value login = "unset";
  Platform::FacebookLogin([&](const rt::Value& v) { login = v; });
  EXPECT_TRUE(login.IsNull());
  EXPECT_TRUE(Platform::LoadPersistentData("login").IsNull());
  EXPECT_FALSE(Platform::SavePersistentData("login", rt::Value::MakeRecord()));
  Platform::CheckMarketInventory(nullptr);
  Settle();
  EXPECT_TRUE(requests.empty());

  Platform::PurchaseMarketItems("offer_12", "12", nullptr);
  // Outside the mobile build the purchase goes to the surrounding page as a call with the item and
  // its price. No callback is given, and the flag remains set after the call returns.
  EXPECT_EQ(calls.back(), "page StartPayment [\"offer_12\",\"12\"]");
  EXPECT_TRUE(Platform::silentactivate);
}

TEST_F(PlatformTest, AnInterstitialKeepsTheConnectionWhileItShows) {
  StartLayer();
  EXPECT_FALSE(Platform::InitInterstitial("pub", "unit")) << "no ads on this build";
  std::vector<bool> silent_at_ready;
  // The flag is noted inside the callback, since it is already cleared when the call returns. The
  // one-element list also shows that the callback ran exactly once.
  Platform::ShowInterstitial([&] { silent_at_ready.push_back(Platform::silentactivate); }, true);
  EXPECT_EQ(silent_at_ready, std::vector<bool>{true});
  EXPECT_FALSE(Platform::silentactivate);

  rt::Value handed;
  Platform::LoadAndShowInterstitial([&](const rt::Value& p) { handed = p; }, rt::Value::MakeRecord({{"slot", 2}}));
  EXPECT_EQ(handed["slot"], rt::Value(2));
  EXPECT_FALSE(Platform::silentactivate);
}

TEST_F(PlatformTest, TheDesktopOpensThePaymentPageWithoutLoggingItsToken) {
  Config::android = Config::mobile = false;
  Config::desktop = true;
  Config::extdatauribase = WEB;
  // A handler of its own, because this answer must carry data: the payment_stoc in it has to come
  // back in the address handed to the browser.
  Serve([this](const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
    requests.push_back(request.url);
    reply(Answer(R"({"error":0,"data":{"payment_stoc":"PAYSECRET42"}})"));
  });
  StartLayer();
  Platform::PurchaseMarketItems("normal_5", "", nullptr);
  loop.RunUntil([&] { return !opened.empty(); }, SETTLE_MS);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string(WEB) + Platform::XSOLLA_POPUP + "request=normal_5&payment_stoc=PAYSECRET42");
  EXPECT_TRUE(requests[0].starts_with(std::string(WEB) + Platform::XSOLLA_SESSION));
  // Finding this line first shows that the payment was logged at all; the two absence checks below
  // would hold for an empty log too.
  EXPECT_NE(Logs().find("OnXsollaPayment:"), std::string::npos);
  EXPECT_EQ(Logs().find("PAYSECRET42"), std::string::npos);
  EXPECT_EQ(Logs().find(TOKEN), std::string::npos);
}

}  // namespace
}  // namespace syscode
