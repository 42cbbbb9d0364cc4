// The queue of timed calls: calls run in order when due, at most one tick late, `running` holds
// while anything is queued, and a stopped queue resumes with its old due times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/MyTimer.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"

namespace lobby {
namespace {

class MyTimerTest : public ::testing::Test {
 protected:
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  MyTimer timer;
  std::vector<std::string> calls;
};

TEST_F(MyTimerTest, AnEmptyQueueStopsAtItsFirstTickAndSaysSo) {
  int ready = 0;
  timer.onReady = [&] { ++ready; };
  timer.Start();
  EXPECT_TRUE(timer.running());
  loop.RunFor(MyTimer::TICK_MS);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(ready, 1);
}

TEST_F(MyTimerTest, CallsRunInOrderWhenDueAndRunningHoldsUntilTheLast) {
  timer.AddFunction(3, [&] { calls.push_back("three"); });
  timer.AddFunction(1, [&] { calls.push_back("one"); });
  timer.AddFunction(0, [&] { calls.push_back("now"); });
  loop.RunFor(5000);
  EXPECT_TRUE(calls.empty()) << "nothing runs before Start";
  timer.Start();
  loop.RunFor(MyTimer::TICK_MS);
  EXPECT_EQ(calls, std::vector<std::string>{"now"});
  loop.RunFor(1000);
  EXPECT_EQ(calls, (std::vector<std::string>{"now", "one"}));
  EXPECT_TRUE(timer.running());
  loop.RunFor(2000);
  EXPECT_EQ(calls, (std::vector<std::string>{"now", "one", "three"}));
  EXPECT_FALSE(timer.running());
}

TEST_F(MyTimerTest, AStoppedQueueKeepsItsDueTimesAndRunsWhatHasPassedAtTheNextStart) {
  timer.AddFunction(3, [&] { calls.push_back("due"); });
  timer.Start();
  loop.RunFor(1000);
  timer.Stop();
  EXPECT_FALSE(timer.running());
  loop.RunFor(5000);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(timer.Pending(), 1u);
  timer.Start();
  loop.RunFor(MyTimer::TICK_MS);
  EXPECT_EQ(calls, std::vector<std::string>{"due"});
}

}  // namespace
}  // namespace lobby
