#include "runtime/loop/Loop.h"
#include "support/LoopErrors.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rt {
namespace {

class LoopTest : public ::testing::Test {
 protected:
  VirtualClock clock;
  Loop loop{clock, 7};
};

TEST_F(LoopTest, TimersFireInDueOrderOnTheVirtualClock) {
  std::vector<int> fired;
  Timer late = loop.After(300, [&] { fired.push_back(300); });
  Timer early = loop.After(100, [&] { fired.push_back(100); });
  Timer same = loop.After(100, [&] { fired.push_back(101); });
  loop.RunFor(299);
  EXPECT_EQ(fired, (std::vector<int>{100, 101}));
  loop.RunFor(1);
  EXPECT_EQ(fired, (std::vector<int>{100, 101, 300}));
  EXPECT_EQ(clock.NowMs(), 300);
  EXPECT_FALSE(late.Active());
}

TEST_F(LoopTest, RepeatingTimerKeepsItsRhythmAndStopsWithItsHandle) {
  int ticks = 0;
  {
    Timer every = loop.Every(250, [&] { ++ticks; });
    loop.RunFor(1000);
    EXPECT_EQ(ticks, 4);
  }
  loop.RunFor(1000);
  EXPECT_EQ(ticks, 4);
}

TEST_F(LoopTest, TimerMayCancelItselfAndArmAnother) {
  Timer self, next;
  int a = 0, b = 0;
  self = loop.Every(10, [&] {
    ++a;
    self.Cancel();
    next = loop.After(0, [&] { ++b; });
  });
  loop.RunFor(100);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(LoopTest, FrameEventsFollowTheFrameRate) {
  loop.SetFrameRate(30);
  int frames = 0;
  ScopedConnection c = loop.AddFrameListener([&] { ++frames; });
  loop.RunFor(1000);
  EXPECT_NEAR(frames, 30, 1);
}

TEST_F(LoopTest, EachFrameIsTimedAfterAllItsListenersRan) {
  std::vector<int> order;
  std::vector<double> times;
  ScopedConnection frame = loop.AddFrameListener([&] { order.push_back(1); });
  ScopedConnection timed = loop.OnFrameTimed([&](double ms) {
    order.push_back(2);
    times.push_back(ms);
  });
  ScopedConnection late = loop.AddFrameListener([&] { order.push_back(3); });
  loop.RunFor(100);
  ASSERT_EQ(times.size(), loop.FrameCount());
  ASSERT_FALSE(times.empty());
  for (double ms : times) EXPECT_GE(ms, 0);
  EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{1, 3, 2}));
}

TEST_F(LoopTest, AFramesTimeHoldsTheWorkTheLoopDidBeforeItAndNotAfter) {
  // On the virtual clock a frame is due every 100 ms from 100 on; a timer due between the first
  // frame and the second, and a call posted in the second, each take 30 ms of wall time.
  loop.SetFrameRate(10);
  std::vector<double> times;
  ScopedConnection timed = loop.OnFrameTimed([&](double ms) { times.push_back(ms); });
  const auto busy = [] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); };
  Timer before = loop.After(150, busy);
  ScopedConnection posting = loop.AddFrameListener([&] {
    if (loop.FrameCount() == 2) loop.Post(busy);
  });
  loop.RunFor(350);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_GE(times[1], 30) << "the timer ran between the first frame and the second";
  EXPECT_GE(times[2], 30) << "the call posted in the second frame ran after it";
}

TEST_F(LoopTest, WorkSplitOverFramesRunsOncePartAfterEachFrameEvent) {
  loop.SetFrameRate(10);
  std::vector<uint64_t> parts;  // the frame count at each part
  std::function<void()> part = [&] {
    parts.push_back(loop.FrameCount());
    if (parts.size() < 3) loop.AfterNextFrame(part);
  };
  Timer start = loop.After(150, [&] { loop.AfterNextFrame(part); });  // between frames 1 and 2
  loop.RunFor(1000);
  EXPECT_EQ(parts, (std::vector<uint64_t>{2, 3, 4}));
}

TEST_F(LoopTest, AnExceptionIsReportedAndTheLoopGoesOn) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  std::vector<std::string> errors;
  loop.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
  int after = 0;
  Timer bad = loop.After(5, [] { throw std::runtime_error("boom"); });
  Timer good = loop.After(10, [&] { ++after; });
  loop.RunFor(20);
  EXPECT_EQ(errors, std::vector<std::string>{"boom"});
  EXPECT_EQ(after, 1);
}

TEST_F(LoopTest, DeferredDestructionWaitsForTheEndOfTheTurn) {
  auto object = std::make_shared<int>(5);
  std::weak_ptr<int> weak = object;
  loop.Post([&] {
    loop.DestroyLater(std::move(object));
    EXPECT_FALSE(weak.expired());
  });
  loop.Turn();
  EXPECT_TRUE(weak.expired());
}

TEST_F(LoopTest, RunUntilStopsOnTheConditionOrTheTimeout) {
  bool done = false;
  Timer t = loop.After(400, [&] { done = true; });
  EXPECT_TRUE(loop.RunUntil([&] { return done; }, 1000));
  EXPECT_EQ(clock.NowMs(), 400);
  EXPECT_FALSE(loop.RunUntil([] { return false; }, 500));
  EXPECT_EQ(clock.NowMs(), 900);
}

struct Service : Owner {
  int calls = 0;
  void OnTick() { ++calls; }
};

TEST_F(LoopTest, BoundCallbacksDoNothingOnceTheirOwnerIsGone) {
  auto service = std::make_unique<Service>();
  auto fn = Bind(service.get(), &Service::OnTick);
  fn();
  EXPECT_EQ(service->calls, 1);
  service.reset();
  fn();  // must not touch the freed object; the sanitizer would tell
}

struct Window : std::enable_shared_from_this<Window> {
  int calls = 0;
  std::shared_ptr<Window>* holder = nullptr;
  void CloseSelf() {
    holder->reset();  // the window drops the last outside reference to itself
    ++calls;          // and may still touch its members: the dispatch pins it
  }
};

TEST_F(LoopTest, SharedOwnersArePinnedWhileTheirCallbackRuns) {
  auto window = std::make_shared<Window>();
  std::weak_ptr<Window> weak = window;
  window->holder = &window;
  auto fn = Bind(window.get(), &Window::CloseSelf);
  fn();
  EXPECT_TRUE(weak.expired());
  fn();
}

TEST_F(LoopTest, OffloadedWorkRunsOnAWorkerAndComesBackAtALaterTurnInTheOrderItWasHandedOut) {
  const std::thread::id loop_thread = std::this_thread::get_id();
  std::vector<std::string> delivered;
  std::vector<std::thread::id> workers, deliverers;
  std::vector<int64_t> times;
  // The first work finishes last; its result still comes first.
  loop.Offload<std::string>(
      [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        return std::string("slow");
      },
      [&](std::string r) {
        delivered.push_back(r);
        deliverers.push_back(std::this_thread::get_id());
        times.push_back(clock.NowMs());
      });
  loop.Offload<std::string>([&] { return std::string("quick"); },
                            [&](std::string r) {
                              delivered.push_back(r);
                              deliverers.push_back(std::this_thread::get_id());
                            });
  loop.Offload<std::thread::id>([] { return std::this_thread::get_id(); },
                                [&](std::thread::id id) { workers.push_back(id); });
  EXPECT_TRUE(delivered.empty());  // never within the call that hands the work out
  EXPECT_TRUE(loop.Working());
  ASSERT_TRUE(loop.RunUntil([&] { return !loop.Working(); }, 1000));
  EXPECT_EQ(delivered, (std::vector<std::string>{"slow", "quick"}));
  EXPECT_EQ(deliverers, (std::vector<std::thread::id>{loop_thread, loop_thread}));
  ASSERT_EQ(workers.size(), 1u);
  EXPECT_NE(workers[0], loop_thread);
  // On the virtual clock the work took no time at all.
  EXPECT_EQ(times, (std::vector<int64_t>{0}));
}

TEST_F(LoopTest, OnTheVirtualClockWorkComesBackAfterAFrameEventOfALaterTurn) {
  // Handed out by a frame event's listener and by a timer: either comes back in a frame of its
  // own, as long work does in play, and always the same one.
  uint64_t handed = 0, back = 0, timer_back = 0;
  bool once = false;
  Connection frames = loop.AddFrameListener([&] {
    if (once) return;
    once = true;
    handed = loop.FrameCount();
    loop.Offload<int>([] { return 1; }, [&](int) { back = loop.FrameCount(); });
  });
  loop.RunFor(200);
  EXPECT_EQ(back, handed + 1);
  uint64_t timer_handed = 0;
  Timer timer = loop.After(1, [&] {
    timer_handed = loop.FrameCount();
    loop.Offload<int>([] { return 1; }, [&](int) { timer_back = loop.FrameCount(); });
  });
  loop.RunFor(200);
  EXPECT_GT(timer_back, timer_handed);
}

TEST_F(LoopTest, AWaitForAWorkersResultInATurnRunByHandIsInNoFramesTime) {
  // Turns run one by one, with no wait between them: the turn after the next frame event waits
  // for the work handed out before it, which on the real clock would not hold the loop at all.
  loop.SetFrameRate(10);
  std::vector<double> times;
  ScopedConnection timed = loop.OnFrameTimed([&](double ms) { times.push_back(ms); });
  static constexpr int WORK_MS = 300;
  bool back = false;
  ScopedConnection handing = loop.AddFrameListener([&] {
    if (loop.FrameCount() != 1) return;
    loop.Offload<int>(
        [] {
          std::this_thread::sleep_for(std::chrono::milliseconds(WORK_MS));
          return 1;
        },
        [&](int) { back = true; });
  });
  for (int frame = 1; frame <= 3; ++frame) {
    clock.Advance(100);
    loop.Turn();
  }
  ASSERT_TRUE(back);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_LT(times[2], WORK_MS / 2) << "the frame after the one that waited for the work";
}

TEST_F(LoopTest, WorkThatThrowsIsReportedAndDeliversNothingWhileTheRestComesBack) {
  const testsupport::ExpectLoopErrors expected;  // the errors are the point
  std::vector<std::string> errors;
  loop.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
  bool failed_delivered = false, next_delivered = false;
  loop.Offload<int>([]() -> int { throw std::runtime_error("no memory for the picture"); },
                    [&](int) { failed_delivered = true; });
  loop.Offload<int>([] { return 2; }, [&](int v) { next_delivered = v == 2; });
  loop.RunFor(100);
  EXPECT_FALSE(failed_delivered);
  EXPECT_TRUE(next_delivered);
  EXPECT_EQ(errors, (std::vector<std::string>{"no memory for the picture"}));
  EXPECT_FALSE(loop.Working());
}

TEST(LoopRealClockTest, FinishedWorkWakesTheSleepingLoopBeforeItsNextFrame) {
  RealClock clock;
  Loop loop(clock);
  loop.SetFrameRate(1);  // the next frame event is a second away
  loop.Turn();
  const uint64_t frames = loop.FrameCount();
  bool delivered = false;
  loop.Offload<int>(
      [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 1;
      },
      [&](int) { delivered = true; });
  ASSERT_TRUE(loop.RunUntil([&] { return delivered; }, 5000));
  EXPECT_EQ(loop.FrameCount(), frames);
}

/// A source that waits on a pipe and takes whatever has been written to it.
class PipeSource : public LoopSource {
 public:
  PipeSource() {
    if (pipe(fds_) != 0) throw std::runtime_error("no pipe");
  }
  ~PipeSource() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  PipeSource(const PipeSource&) = delete;
  PipeSource& operator=(const PipeSource&) = delete;
  void Poll() override {
    char byte = 0;
    // What is written is taken at once, so the descriptor is never left readable.
    if (Readable() && read(fds_[0], &byte, 1) == 1) ++taken;
  }
  int64_t MaxSleepMs() const override { return 60'000; }
  int WakeDescriptor() const override { return fds_[0]; }
  void WriteLater(int ms) {
    writer_ = std::thread([this, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      const char byte = 1;
      EXPECT_EQ(write(fds_[1], &byte, 1), 1);
    });
  }
  void Join() {
    if (writer_.joinable()) writer_.join();
  }
  int taken = 0;

 private:
  bool Readable() const {
    pollfd fd{fds_[0], POLLIN, 0};
    return ::poll(&fd, 1, 0) == 1;
  }
  int fds_[2] = {-1, -1};
  std::thread writer_;
};

TEST(LoopRealClockTest, AReadableDescriptorWakesTheSleepingLoopBeforeItsNextFrame) {
  // Alone, and while work handed out is still running: either way the data is taken long
  // before the next frame event, a second away, and the work's end.
  for (const bool working : {false, true}) {
    RealClock clock;
    Loop loop(clock);
    PipeSource source;
    loop.AddSource(&source);
    loop.SetFrameRate(1);
    loop.Turn();
    const uint64_t frames = loop.FrameCount();
    bool delivered = false;
    if (working) {
      loop.Offload<int>(
          [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            return 1;
          },
          [&](int) { delivered = true; });
    }
    source.WriteLater(20);
    EXPECT_TRUE(loop.RunUntil([&] { return source.taken == 1; }, 5000)) << "working: " << working;
    source.Join();
    EXPECT_EQ(loop.FrameCount(), frames) << "working: " << working;
    EXPECT_FALSE(delivered);
    loop.RemoveSource(&source);
  }
}

TEST(RandomTest, ASeedReplaysTheSameSequenceAndBoundsHold) {
  Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    const int64_t v = a.NextInt(-3, 3);
    EXPECT_EQ(v, b.NextInt(-3, 3));
    EXPECT_GE(v, -3);
    EXPECT_LE(v, 3);
    const double d = a.NextDouble();
    b.NextDouble();
    EXPECT_GE(d, 0);
    EXPECT_LT(d, 1);
  }
  EXPECT_EQ(a.NextInt(5, 5), 5);
  EXPECT_EQ(a.NextInt(5, 1), 5);
}

TEST(CalendarTest, UtcDatesAndWeekdays) {
  const Date d = Calendar::Utc(VirtualClock::DEFAULT_EPOCH_MS + 1234);
  EXPECT_EQ(d.year, 2026);
  EXPECT_EQ(d.month, 6);
  EXPECT_EQ(d.day, 1);
  EXPECT_EQ(d.hour, 12);
  EXPECT_EQ(d.millisecond, 234);
  EXPECT_EQ(d.weekday, 1);  // a Monday
}

}  // namespace
}  // namespace rt
