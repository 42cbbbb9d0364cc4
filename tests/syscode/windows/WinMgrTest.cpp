#include "syscode/windows/WinMgr.h"

#include <gtest/gtest.h>

#include <optional>

#include <array>
#include <string>
#include <vector>

#include "WinFixture.h"
#include "runtime/display/SvgDocument.h"
#include "runtime/module/ModuleParser.h"
#include "runtime/tween/Tween.h"
#include "support/LoopErrors.h"
#include "syscode/modules/ClassSpace.h"

namespace syscode {
namespace {

/// What the windows of these tests were told, in order: "Prepare A", "AfterOpen A"...
std::vector<std::string> calls;

/// A window that logs its protocol calls; the properties key "wait" makes it wait for data,
/// "noclose" clears `canclose`, and "canclose" gives its CanClose() answer.
class Probe : public Win {
 public:
  void Prepare(const std::shared_ptr<WinProperties>& properties) override {
    name = properties->values["name"].Text("?");
    calls.push_back("Prepare " + name);
    prepared_at = {ScaleX(), X(), Y()};
    if (properties->values["wait"].Bool()) properties->waitfordata = true;
    if (properties->values["noclose"].Bool()) properties->canclose = false;
    answer = properties->values["canclose"];
  }
  void AfterOpen() override { calls.push_back("AfterOpen " + name); }
  std::optional<bool> CanClose() override {
    if (answer.IsBool()) return answer.Bool();
    return std::nullopt;
  }
  void AfterClose() override { calls.push_back("AfterClose " + name); }

  std::string name;
  rt::Value answer;
  /// The scale and place the window had while it prepared.
  std::array<double, 3> prepared_at{};
};

/// May open many times, as the message window does.
class ManyWin : public Probe {};
class SingleA : public Probe {
 public:
  static inline std::shared_ptr<SingleA> mc;
};
class SingleB : public Probe {
 public:
  static inline std::shared_ptr<SingleB> mc;
};
/// A single window that lives in a module file loaded on demand.
class Remote : public Probe {
 public:
  static inline std::shared_ptr<Remote> mc;
};

/// A window of a module loaded on demand that makes a symbol of another module as it prepares,
/// and says so; it notes how many of that symbol's drawings were still unparsed then.
class Maker : public Probe {
 public:
  static inline std::shared_ptr<Maker> mc;
  static constexpr std::array<const char*, 1> MAKES = {"art.Part"};
  void Prepare(const std::shared_ptr<WinProperties>& properties) override {
    Probe::Prepare(properties);
    if (const rt::Library* library = ClassSpace::Library()) unparsed = library->ParseAhead("art.Part").size();
  }
  static inline std::optional<size_t> unparsed;
};

const WinRegistration<ManyWin> MANY("wintest.ManyWin");
const WinRegistration<SingleA> SINGLE_A("wintest.SingleA");
const WinRegistration<SingleB> SINGLE_B("wintest.SingleB");
const WinRegistration<Remote> REMOTE("remote.Remote");
const WinRegistration<Maker> MAKER("remote.Maker");

std::shared_ptr<WinProperties> Props(const std::string& name, rt::Value extra = rt::Value::MakeRecord()) {
  auto properties = std::make_shared<WinProperties>();
  properties->values = std::move(extra);
  properties->values.Set("name", name);
  return properties;
}

class WinMgrTest : public WinFixture {
 protected:
  WinMgrTest() { calls.clear(); }
  ~WinMgrTest() override {
    SingleA::mc.reset();
    SingleB::mc.reset();
    Remote::mc.reset();
    Maker::mc.reset();
    Maker::unparsed.reset();
  }
  static const WinClass& Many() { return WinClasses::Of<ManyWin>(); }
  static const WinClass& A() { return WinClasses::Of<SingleA>(); }
  static const WinClass& B() { return WinClasses::Of<SingleB>(); }
};

TEST_F(WinMgrTest, QueuedWindowsOpenOneAfterTheOtherAndCoveredOnesComeBack) {
  int changes = 0;
  rt::ScopedConnection listening = stage->AddListener(WinMgr::WINDOWCHANGE, [&](rt::Event&) { ++changes; });
  WinMgr::OpenWindow(Many(), Props("1"));
  WinMgr::OpenWindow(Many(), Props("2"));  // not a single window: both wait
  EXPECT_EQ(WinMgr::sheduledwindows.size(), 2u);
  Settle();
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare 1", "AfterOpen 1"}));
  EXPECT_EQ(changes, 1);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->Alpha(), 1);
  EXPECT_EQ(WinMgr::sheduledwindows.size(), 1u);  // the end of an opening moves nothing
  EXPECT_EQ(Platform::BackHandlerCount(), 1u);

  WinMgr::CloseWindow(Current());
  Settle();
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare 1", "AfterOpen 1", "AfterClose 1", "Prepare 2", "AfterOpen 2"}));

  // A request while nothing is under way covers the window in front; closing it brings that one back.
  rt::Clip* second = Current();
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  ASSERT_EQ(WinMgr::windowstack.size(), 1u);
  EXPECT_EQ(WinMgr::windowstack.back()->mc.get(), second);
  EXPECT_EQ(Current(), SingleA::mc.get());
  WinMgr::CloseWindow(Current());
  Settle();
  EXPECT_EQ(Current(), second);
  EXPECT_TRUE(WinMgr::windowstack.empty());
  EXPECT_EQ(calls.back(), "AfterClose A");  // the returning window gets no call
  EXPECT_EQ(SingleA::mc, nullptr);

  WinMgr::CloseWindow(Current());
  Settle();
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
  EXPECT_EQ(Platform::BackHandlerCount(), 0u);
  EXPECT_EQ(changes, 6);  // three windows made and three hidden; raising and returning announce nothing
  EXPECT_TRUE(errors.empty());
}

TEST_F(WinMgrTest, ASingleWindowIsQueuedOnceAndRaisedWhenCovered) {
  WinMgr::OpenWindow(A(), Props("A"));
  WinMgr::OpenWindow(A(), Props("A again"));
  EXPECT_TRUE(Traced("WinMgr.OpenWindow: Window \"wintest::SingleA\" is already sheduled for Open!"));
  EXPECT_TRUE(WinMgr::WindowOpened(A()));
  EXPECT_FALSE(WinMgr::WindowOpened(B()));
  Settle();
  WinMgr::OpenWindow(B(), Props("B"));
  Settle();
  ASSERT_EQ(Current(), SingleB::mc.get());

  // Asked for again while covered: to the front at once, without animation or call.
  calls.clear();
  WinMgr::OpenWindow(A(), Props("A third"));
  EXPECT_EQ(Current(), SingleA::mc.get());
  EXPECT_EQ(Current()->Alpha(), 1);
  ASSERT_EQ(WinMgr::windowstack.size(), 1u);
  EXPECT_EQ(WinMgr::windowstack.back()->mc.get(), SingleB::mc.get());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(Traced("WinMgr.OpenWindow: window is already open!"));
}

TEST_F(WinMgrTest, AWindowRaisedWhileTheOneInFrontClosesStaysInFront) {
  // As a tutorial over its window does: its button asks for the covered window and closes itself.
  for (const int requests : {1, 2}) {
    WinMgr::OpenWindow(A(), Props("A"));
    Settle();
    WinMgr::OpenWindow(B(), Props("B"));
    Settle();
    ASSERT_EQ(Current(), SingleB::mc.get());
    WinMgr::CloseWindow(SingleB::mc.get());
    for (int i = 0; i < requests; ++i) WinMgr::OpenWindow(A(), Props("A again"));
    Settle();
    EXPECT_EQ(SingleB::mc, nullptr) << requests;
    ASSERT_NE(WinMgr::currentwindow, nullptr) << requests;
    EXPECT_EQ(WinMgr::currentwindow->classname, "wintest::SingleA") << requests;
    EXPECT_EQ(Current(), SingleA::mc.get()) << requests;
    EXPECT_TRUE(WinMgr::windowstack.empty()) << requests;
    // And it still closes, leaving nothing behind.
    WinMgr::CloseWindow(SingleA::mc.get());
    Settle();
    EXPECT_EQ(SingleA::mc, nullptr) << requests;
    EXPECT_EQ(WinMgr::currentwindow, nullptr) << requests;
    EXPECT_TRUE(WinMgr::windowstack.empty()) << requests;
  }
}

TEST_F(WinMgrTest, AWindowCoveredWhileItOpensStillSettles) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  WinMgr::OpenWindow(B(), Props("B"));
  loop.RunFor(250);  // B is in the middle of its open animation
  ASSERT_EQ(Current(), SingleB::mc.get());
  ASSERT_TRUE(WinMgr::currentwindow->properties->openanim);
  std::shared_ptr<WinProperties> b = WinMgr::currentwindow->properties;

  WinMgr::OpenWindow(A(), Props("A again"));  // raises A, covers B mid-animation
  Settle();
  EXPECT_EQ(Current(), SingleA::mc.get());
  EXPECT_FALSE(b->openanim);
  EXPECT_EQ(calls.back(), "AfterOpen B");
  EXPECT_EQ(Platform::BackHandlerCount(), 2u);

  // B can close and a new request is not held back by a stuck opening.
  WinMgr::CloseWindow(SingleB::mc.get());
  EXPECT_EQ(SingleB::mc, nullptr);
  WinMgr::OpenWindow(Many(), Props("M"));
  Settle();
  EXPECT_EQ(calls.back(), "AfterOpen M");
}

TEST_F(WinMgrTest, AWindowClosedWhileItOpensAndRaisedOverEndsItsCloseWithoutAnError) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  WinMgr::OpenWindow(B(), Props("B"));
  loop.RunFor(250);  // B is in the middle of its open animation
  ASSERT_EQ(Current(), SingleB::mc.get());
  WinMgr::CloseWindow(SingleB::mc.get());
  WinMgr::OpenWindow(A(), Props("A again"));  // raises A while B closes
  Settle();
  EXPECT_EQ(SingleB::mc, nullptr);
  EXPECT_EQ(Current(), SingleA::mc.get());
  EXPECT_TRUE(WinMgr::windowstack.empty());
  EXPECT_FALSE(Traced("OnOpenAnimFinished ERROR"));
}

TEST_F(WinMgrTest, AWindowWhoseOwnCodeStopsItsTweensStillOpensAndCloses) {
  // As a window's code does when an answer redraws it, or its close is asked for twice: it stops
  // the tweens of its clip and of everything in it.
  for (const rt::Tween::Scope scope : {rt::Tween::Scope::Object, rt::Tween::Scope::Subtree}) {
    WinMgr::OpenWindow(A(), Props("A"));
    loop.RunUntil([] { return SingleA::mc && rt::Tween::IsTweening(SingleA::mc.get()); }, SETTLE_MS);
    loop.RunFor(100);  // in the middle of its open animation
    ASSERT_NE(SingleA::mc, nullptr);
    ASSERT_TRUE(WinMgr::currentwindow->properties->openanim);
    rt::Tween::KillTweensOf(SingleA::mc.get(), scope);
    rt::Tween::KillTweensOf(SingleA::mc.get(), scope, rt::Tween::Finish::Complete);
    Settle();
    ASSERT_TRUE(WinMgr::currentwindow && WinMgr::currentwindow->opened);
    EXPECT_EQ(Current()->Alpha(), 1);
    EXPECT_EQ(Platform::BackHandlerCount(), 1u);

    WinMgr::CloseWindow(SingleA::mc.get());
    loop.RunFor(100);
    rt::Tween::KillTweensOf(SingleA::mc.get(), scope);
    WinMgr::CloseWindow(SingleA::mc.get());
    Settle();
    EXPECT_EQ(SingleA::mc, nullptr);
    EXPECT_EQ(WinMgr::currentwindow, nullptr);
    EXPECT_EQ(WinMgr::closingwindow, nullptr);
    EXPECT_EQ(Platform::BackHandlerCount(), 0u);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare A", "AfterOpen A", "AfterClose A", "Prepare A", "AfterOpen A",
                                             "AfterClose A"}));
}

TEST_F(WinMgrTest, AWindowRaisedWhileAnotherIsBeingMadeIsCoveredByItAndComesBackAfter) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  const std::shared_ptr<SingleA> a = SingleA::mc;
  WinMgr::OpenWindow(B(), Props("B"));
  loop.RunUntil([] { return WinMgr::loadingwindow != nullptr; }, SETTLE_MS);
  ASSERT_NE(WinMgr::loadingwindow, nullptr);
  WinMgr::OpenWindow(A(), Props("A again"));  // raised from under the shade while B is made
  Settle();
  ASSERT_EQ(Current(), SingleB::mc.get());
  ASSERT_EQ(WinMgr::windowstack.size(), 1u);
  EXPECT_EQ(WinMgr::windowstack.back()->mc.get(), SingleA::mc.get());
  EXPECT_EQ(Platform::BackHandlerCount(), 2u);
  PressBack();
  Settle();
  EXPECT_EQ(SingleB::mc, nullptr);
  EXPECT_EQ(Current(), SingleA::mc.get());
  PressBack();
  Settle();
  EXPECT_EQ(SingleA::mc, nullptr);
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
  EXPECT_EQ(Platform::BackHandlerCount(), 0u);
  EXPECT_EQ(a->Parent(), nullptr) << "no window left on the screen";
}

TEST_F(WinMgrTest, TwoWindowsClosingAtOnceAreBothHidden) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  const std::shared_ptr<SingleA> a = SingleA::mc;
  WinMgr::OpenWindow(B(), Props("B"));
  Settle();
  const std::shared_ptr<SingleB> b = SingleB::mc;
  WinMgr::CloseWindow(b.get());
  WinMgr::OpenWindow(A(), Props("A again"));  // raised while B closes
  ASSERT_EQ(Current(), a.get());
  WinMgr::CloseWindow(a.get());  // and closed before B's close has ended
  Settle();
  EXPECT_EQ(SingleA::mc, nullptr);
  EXPECT_EQ(SingleB::mc, nullptr);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(b->Parent(), nullptr);
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
  EXPECT_EQ(WinMgr::closingwindow, nullptr);
  EXPECT_TRUE(WinMgr::windowstack.empty());
  EXPECT_EQ(Platform::BackHandlerCount(), 0u);
  EXPECT_EQ(calls.back(), "AfterClose A");
}

TEST_F(WinMgrTest, ADoubleRequestWhileTheModuleLoadsOpensTheWindowOnce) {
  WriteModule("remote", "Remote");
  WinMgr::OpenWindow("remote.Remote", Props("R"));
  loop.RunUntil([] { return WinMgr::loadingwindow != nullptr; }, SETTLE_MS);
  ASSERT_NE(WinMgr::loadingwindow, nullptr);
  EXPECT_TRUE(WinMgr::WindowOpened("remote.Remote"));
  WinMgr::OpenWindow("remote.Remote", Props("R again"));
  EXPECT_TRUE(WinMgr::sheduledwindows.empty());
  Settle();
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare R", "AfterOpen R"}));
  EXPECT_EQ(Current(), Remote::mc.get());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WinMgrTest, AWindowIsMadeAfterTheFrameInWhichItsModuleLoaded) {
  WriteModule("remote", "Remote");
  // At the first frame event that finds the module loaded, the window is not made yet: the
  // loading had the frame, the making comes after it.
  std::optional<size_t> made_at_first_loaded_frame;
  rt::ScopedConnection frames = loop.AddFrameListener([&] {
    if (!made_at_first_loaded_frame && Modules::Loaded("remote")) made_at_first_loaded_frame = calls.size();
  });
  WinMgr::OpenWindow("remote.Remote", Props("R"));
  ASSERT_TRUE(loop.RunUntil([] { return !calls.empty(); }, SETTLE_MS));
  frames.Disconnect();
  ASSERT_TRUE(made_at_first_loaded_frame);
  EXPECT_EQ(*made_at_first_loaded_frame, 0u);
  Settle();
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare R", "AfterOpen R"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WinMgrTest, ALoadedWindowIsPreparedAFrameAfterItsMakingAndARemovalBetweenDropsIt) {
  WriteModule("remote", "Remote");
  WinMgr::OpenWindow("remote.Remote", Props("R"));
  ASSERT_TRUE(loop.RunUntil([] { return WinMgr::loadingwindow && WinMgr::loadingwindow->made; }, SETTLE_MS));
  EXPECT_TRUE(calls.empty()) << "made, not prepared yet";
  WinMgr::RemoveWindow("remote.Remote");
  Settle();
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(WinMgr::WindowOpened("remote.Remote"));
  WinMgr::OpenWindow("remote.Remote", Props("again"));
  Settle();
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare again", "AfterOpen again"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(WinMgrTest, NamesOfUnknownModulesOrClassesRaiseAndQueueNothing) {
  EXPECT_THROW(WinMgr::OpenWindow("nowhere.Thing"), std::runtime_error);
  WriteModule("remote", "Remote");
  Modules::SetModuleSwf("remote", rt::Make<rt::Clip>());
  EXPECT_THROW(WinMgr::OpenWindow("remote.Missing"), std::runtime_error);
  EXPECT_TRUE(WinMgr::sheduledwindows.empty());
  // A class asked for by class and by name counts as two windows.
  Modules::SetModuleData("wintest", "wintest");
  WinMgr::OpenWindow(A(), Props("A"));
  EXPECT_FALSE(WinMgr::WindowOpened("wintest.SingleA"));
}

TEST_F(WinMgrTest, ClosingAStaleClipLeavesTheWindowInFrontAlone) {
  WinMgr::OpenWindow(Many(), Props("old"));
  Settle();
  std::shared_ptr<rt::Clip> stale = WinMgr::currentwindow->mc;
  WinMgr::CloseWindow(stale.get());
  Settle();
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  ASSERT_EQ(Current(), SingleA::mc.get());

  WinMgr::CloseWindow(stale.get());  // a late second tap on the old close button
  Settle();
  EXPECT_EQ(Current(), SingleA::mc.get());
  EXPECT_NE(SingleA::mc->Parent(), nullptr);

  // Replacing a stale clip shows the new window in front of the old one, which stays covered.
  WinMgr::ReplaceWindow(stale.get(), B(), Props("B"));
  Settle();
  EXPECT_EQ(Current(), SingleB::mc.get());
  ASSERT_EQ(WinMgr::windowstack.size(), 1u);
  EXPECT_EQ(WinMgr::windowstack.back()->mc, SingleA::mc);
}

TEST_F(WinMgrTest, TheBackKeyClosesOnlyWindowsThatMayClose) {
  struct Case {
    const char* name;
    rt::Value extra;
    bool closes;
  };
  const Case cases[] = {
      {"plain", rt::Value::MakeRecord(), true},
      {"canclose false", rt::Value::MakeRecord({{"noclose", true}}), false},
      {"CanClose false", rt::Value::MakeRecord({{"canclose", false}}), false},
      {"CanClose overrides", rt::Value::MakeRecord({{"noclose", true}, {"canclose", true}}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinMgr::OpenWindow(Many(), Props(c.name, c.extra));
    Settle();
    PressBack();
    Settle();
    EXPECT_EQ(WinMgr::currentwindow == nullptr, c.closes);
    if (WinMgr::currentwindow) WinMgr::CloseWindow(Current());
    Settle();
  }
}

TEST_F(WinMgrTest, TheBackKeyDuringAnOpeningReachesTheWindowBelow) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  WinMgr::OpenWindow(B(), Props("B"));
  loop.RunFor(200);
  PressBack();  // A's handler is the last registered: A is hidden at once
  EXPECT_EQ(SingleA::mc, nullptr);
  EXPECT_TRUE(WinMgr::windowstack.empty());
  Settle();
  EXPECT_EQ(Current(), SingleB::mc.get());
}

TEST_F(WinMgrTest, TheBackKeyClosesTheOpenWindowInFrontEvenWhenACoveredOneSettledAfterIt) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  WinMgr::OpenWindow(B(), Props("B"));
  loop.RunFor(250);                           // B is in the middle of its open animation
  WinMgr::OpenWindow(A(), Props("A again"));  // raises A, covers B, which settles behind it
  Settle();
  ASSERT_EQ(Current(), SingleA::mc.get());
  PressBack();
  Settle();
  EXPECT_EQ(SingleA::mc, nullptr) << "the window in front closes";
  EXPECT_EQ(Current(), SingleB::mc.get()) << "and the covered one comes back";
}

TEST_F(WinMgrTest, AWindowThatStaysInFrontHoldsLaterRequestsAndRaisesUntilItCloses) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  std::shared_ptr<WinProperties> stays = Props("S");
  stays->staysinfront = true;
  WinMgr::OpenWindow(Many(), stays);
  Settle();
  rt::Clip* front = Current();
  ASSERT_NE(front, SingleA::mc.get());
  WinMgr::OpenWindow(B(), Props("B"));
  WinMgr::OpenWindow(A(), Props("A again"));  // covered, and it stays so
  Settle();
  EXPECT_EQ(Current(), front);
  EXPECT_EQ(SingleB::mc, nullptr);
  WinMgr::CloseWindow(front);
  Settle();
  EXPECT_EQ(Current(), SingleB::mc.get()) << "the queue goes on once it has closed";
  WinMgr::CloseWindow(Current());
  Settle();
  EXPECT_EQ(Current(), SingleA::mc.get()) << "and the covered window comes back";
}

TEST_F(WinMgrTest, AWindowWaitingForDataStaysHiddenAndHoldsTheQueue) {
  WinMgr::OpenWindow(Many(), Props("W", rt::Value::MakeRecord({{"wait", true}})));
  Settle();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->Alpha(), 0);
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  EXPECT_EQ(SingleA::mc, nullptr);
  EXPECT_EQ(WinMgr::sheduledwindows.size(), 1u);

  WinMgr::WindowDataArrived(Current());
  Settle();
  EXPECT_EQ(Current()->Alpha(), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare W", "AfterOpen W"}));
  EXPECT_FALSE(WinMgr::loadwait->Visible());
}

TEST_F(WinMgrTest, AWindowWhoseDataNeverComeOpensAsItStandsAndLetsTheQueueGoOn) {
  WinMgr::OpenWindow(Many(), Props("W", rt::Value::MakeRecord({{"wait", true}})));
  Settle();
  WinMgr::OpenWindow(A(), Props("A"));
  loop.RunFor(WinMgr::DATA_LIMIT_MS / 2);
  Settle();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->Alpha(), 0) << "still waiting";
  loop.RunFor(WinMgr::DATA_LIMIT_MS / 2);
  Settle();
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare W", "AfterOpen W"}));
  EXPECT_EQ(Current()->Alpha(), 1);
  WinMgr::CloseWindow(Current());
  Settle();
  EXPECT_NE(SingleA::mc, nullptr) << "the queue goes on";
}

TEST_F(WinMgrTest, AWindowShowsFromTheFrameAfterItsPreparingAndHoldsRequestsUntilThen) {
  WinMgr::OpenWindow(Many(), Props("M"));
  ASSERT_TRUE(loop.RunUntil([] { return WinMgr::currentwindow != nullptr; }, SETTLE_MS));
  const uint64_t prepared = loop.FrameCount();
  EXPECT_EQ(calls, std::vector<std::string>{"Prepare M"});
  EXPECT_FALSE(Current()->Visible()) << "prepared, not shown yet";
  EXPECT_TRUE(WinMgr::Busy()) << "as while it opens";
  WinMgr::OpenWindow(A(), Props("A"));
  EXPECT_EQ(WinMgr::sheduledwindows.size(), 1u);
  ASSERT_TRUE(loop.RunUntil([] { return WinMgr::currentwindow->properties->openanim; }, SETTLE_MS));
  EXPECT_EQ(loop.FrameCount(), prepared + 1) << "its opening starts after the next frame event";
  EXPECT_TRUE(Current()->Visible());
  EXPECT_EQ(SingleA::mc, nullptr) << "the request still waits";
  Settle();
  EXPECT_EQ(calls.at(1), "AfterOpen M");
}

TEST_F(WinMgrTest, RemovingTheWindowInFrontShowsNothingNext) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  WinMgr::OpenWindow(B(), Props("B"));
  Settle();
  WinMgr::RemoveWindow(B());
  EXPECT_EQ(SingleB::mc, nullptr);
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
  EXPECT_EQ(WinMgr::windowstack.size(), 1u);  // A stays covered until the next request or close
  Settle();
  EXPECT_EQ(WinMgr::currentwindow, nullptr);
  EXPECT_EQ(calls.back(), "AfterClose B");
}

TEST_F(WinMgrTest, OpenAnimationsStartFromTheirPoseAndEndOnTheFittedOne) {
  struct Case {
    const char* fade;
    double scale;  // at the start
    double dx;     // start x less the fitted x
  };
  const Case cases[] = {{"zoom_in", 0.75, 0}, {"zoom_out", 1.5, 0}, {"left", 1, -WINDOW_WIDTH}, {"fade", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fade);
    auto properties = Props(c.fade);
    properties->fadeIn = c.fade;
    WinMgr::OpenWindow(Many(), properties);
    // The opening starts a frame after the window is made and prepared.
    loop.RunUntil([] { return WinMgr::currentwindow && WinMgr::currentwindow->properties->openanim; }, SETTLE_MS);
    ASSERT_NE(Current(), nullptr);
    const double fitted_x = (STAGE_WIDTH - WINDOW_WIDTH) / 2;
    EXPECT_DOUBLE_EQ(Current()->ScaleX(), c.scale);
    if (c.scale == 0.75)
      EXPECT_DOUBLE_EQ(Current()->X(), STAGE_WIDTH / 2.0 * 0.25 + fitted_x * 0.75);
    else
      EXPECT_DOUBLE_EQ(Current()->X(), fitted_x + c.dx);
    Settle();
    EXPECT_DOUBLE_EQ(Current()->ScaleX(), 1);
    EXPECT_DOUBLE_EQ(Current()->X(), fitted_x);
    WinMgr::CloseWindow(Current());
    Settle();
  }
}

TEST_F(WinMgrTest, AWindowPreparesAtThePoseItIsFittedTo) {
  // Images made while a window prepares are made at its scale then: a window fitted only after
  // preparing would make them twice.
  Aligner::basescale = 1.5;
  WinMgr::OpenWindow(Many(), Props("big"));
  Settle();
  auto* window = dynamic_cast<Probe*>(Current());
  ASSERT_NE(window, nullptr);
  EXPECT_DOUBLE_EQ(window->ScaleX(), 1.5);
  EXPECT_EQ(window->prepared_at, (std::array<double, 3>{window->ScaleX(), window->X(), window->Y()}));
  Aligner::basescale = 1;
}

TEST_F(WinMgrTest, TheBackgroundShaderStandsBehindOpenAndCoveredWindows) {
  rt::DisplayObject* shader = Imitation::rootmc->ChildAt(0)->SharedAs<rt::Container>()->ChildAt(2).get();
  EXPECT_FALSE(shader->Visible());
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  EXPECT_TRUE(shader->Visible());
  EXPECT_DOUBLE_EQ(shader->Alpha(), 1);
  EXPECT_DOUBLE_EQ(shader->Width(), STAGE_WIDTH + 2);
  WinMgr::CloseWindow(Current());
  Settle();
  EXPECT_FALSE(shader->Visible());
}

}  // namespace
}  // namespace syscode

namespace syscode {
namespace {

TEST_F(WinMgrTest, BaseScreensReplaceEachOtherUnderEveryWindow) {
  WinMgr::ShowBaseHandler(A(), Props("base A"));
  ASSERT_NE(SingleA::mc, nullptr);
  EXPECT_EQ(SingleA::mc->Parent(), WinMgr::basemc.get());
  EXPECT_EQ(WinMgr::basehandler->mc, SingleA::mc);
  WinMgr::OpenWindow(Many(), Props("window"));
  Settle();
  WinMgr::ShowBaseHandler(B(), Props("base B"));  // the window in front stays
  EXPECT_EQ(SingleA::mc, nullptr);
  EXPECT_EQ(SingleB::mc->Parent(), WinMgr::basemc.get());
  ASSERT_NE(Current(), nullptr);
  WinMgr::HideBaseHandler(B());
  EXPECT_EQ(SingleB::mc, nullptr);
  EXPECT_EQ(WinMgr::basehandler, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare base A", "Prepare window", "AfterOpen window",
                                             "AfterClose base A", "Prepare base B", "AfterClose base B"}));
  WriteModule("remote", "Remote");
  EXPECT_THROW(WinMgr::ShowBaseHandler("remote.Remote"), std::runtime_error);  // its module is not loaded
}

TEST_F(WinMgrTest, AScreenTakenDownLetsGoOfItsImagesBeforeTheNextScreenIsMade) {
  WinMgr::ShowBaseHandler(A(), Props("village"));
  Imitation::UpdateAll();
  const std::shared_ptr<rt::Clip> village = SingleA::mc;  // kept, so that only the images can go
  ASSERT_NE(Imitation::FindImitator(village.get()), nullptr);
  WinMgr::ShowBaseHandler(B(), Props("match"));
  // Left to the next update, the village's images would lie in memory beside the match's.
  EXPECT_EQ(Imitation::FindImitator(village.get()), nullptr);
  Imitation::UpdateAll();
  EXPECT_NE(Imitation::FindImitator(SingleB::mc.get()), nullptr);
}

TEST_F(WinMgrTest, TheSymbolsAWindowMakesAsItPreparesAreParsedBeforeItsPreparing) {
  ClassSpace::Install(&library, &loader);
  library.Add(rt::ModuleParser::Parse(
      "art",
      {{"a.xml", R"(<module name="art"><symbol name="Part"><draw file="part.svg"/><place symbol="Inner"/></symbol>
           <symbol name="Inner"><draw file="inner.svg"/></symbol></module>)"},
       {"part.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><rect width="8" height="8"/></svg>)"},
       {"inner.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 9"><rect width="9" height="9"/></svg>)"}},
      "art"));
  // The window's module loads on demand: its class is taken from the module only as it is made,
  // after its drawings are parsed.
  WriteModule("remote", "Maker");
  WinMgr::OpenWindow("remote.Maker", Props("M"));
  Settle();
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare M", "AfterOpen M"}));
  ASSERT_TRUE(Maker::unparsed);
  EXPECT_EQ(*Maker::unparsed, 0u) << "the window's preparing parsed what it makes on the loop's thread";
  EXPECT_TRUE(errors.empty()) << errors.front();
  ClassSpace::Install(nullptr, nullptr);
}

TEST_F(WinMgrTest, AScreenTakenDownLetsGoOfItsDrawingsAndTheShownScreenKeepsItsOwn) {
  ClassSpace::Install(&library, &loader);
  library.Add(rt::ModuleParser::Parse(
      "art",
      {{"a.xml", R"(<module name="art"><symbol name="Ground"><draw file="ground.svg"/></symbol>
           <symbol name="Hall"><draw file="hall.svg"/></symbol></module>)"},
       {"ground.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><rect width="8" height="8"/></svg>)"},
       {"hall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9 9"><rect width="9" height="9"/></svg>)"}},
      "art"));
  WinMgr::ShowBaseHandler(A(), Props("village"));
  SingleA::mc->AddChild(library.Create("art.Ground"));
  const std::weak_ptr<const rt::SvgDocument> ground = library.Document("art", "ground.svg");
  Settle();
  WinMgr::ShowBaseHandler(B(), Props("match"));
  SingleB::mc->AddChild(library.Create("art.Hall"));
  const std::weak_ptr<const rt::SvgDocument> hall = library.Document("art", "hall.svg");
  Settle();
  // Kept parsed, every screen's drawings would add up from one screen to the next.
  EXPECT_TRUE(ground.expired()) << "the village's drawing stayed parsed while the match shows";
  EXPECT_EQ(library.Document("art", "hall.svg"), hall.lock()) << "the shown screen's drawing was parsed again";
  ClassSpace::Install(nullptr, nullptr);
}

}  // namespace
}  // namespace syscode

namespace syscode {
namespace {

TEST_F(WinMgrTest, AModuleThatNeverLoadsDoesNotHoldTheQueueForEver) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  Modules::SetModuleData("ghost", "ghost");      // no such file
  WinMgr::OpenWindow("ghost.Ghost", Props("ghost"));
  Settle();
  EXPECT_NE(WinMgr::loadingwindow, nullptr);
  EXPECT_FALSE(errors.empty());  // the loader's own error report
  WinMgr::OpenWindow(Many(), Props("next"));
  Settle();
  EXPECT_EQ(WinMgr::currentwindow, nullptr);  // still waiting behind the load
  loop.RunFor(WinMgr::MODULE_LOAD_LIMIT_MS);
  Settle();
  EXPECT_EQ(WinMgr::loadingwindow, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"Prepare next", "AfterOpen next"}));
}

}  // namespace
}  // namespace syscode

namespace syscode {
namespace {

TEST_F(WinMgrTest, AWindowCoveredWhileItWaitsForDataOpensWhenItComesBack) {
  WinMgr::OpenWindow(A(), Props("A"));
  Settle();
  WinMgr::OpenWindow(Many(), Props("W", rt::Value::MakeRecord({{"wait", true}})));
  Settle();
  rt::Clip* waiting = Current();
  WinMgr::OpenWindow(A(), Props("A again"));  // raised in front of the waiting window
  WinMgr::WindowDataArrived(waiting);         // the data arrive while it is covered
  EXPECT_EQ(waiting->Alpha(), 0);
  WinMgr::CloseWindow(Current());
  Settle();
  ASSERT_EQ(Current(), waiting);
  EXPECT_EQ(waiting->Alpha(), 1);
  EXPECT_EQ(calls.back(), "AfterOpen W");
  EXPECT_FALSE(WinMgr::Busy());
}

}  // namespace
}  // namespace syscode
