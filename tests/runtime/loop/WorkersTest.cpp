#include "runtime/loop/Workers.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace rt {
namespace {

TEST(WorkersTest, EveryPieceRunsOnceAndAllHaveRunWhenTheCallReturns) {
  for (size_t count : {0u, 1u, 2u, 7u, 300u}) {
    std::vector<std::atomic<int>> runs(count);
    Workers::ForEach(count, [&](size_t i) { runs[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "piece " << i << " of " << count;
  }
}

TEST(WorkersTest, PiecesShareTheThreadsWhenThePoolHasAny) {
  if (Workers::Width() < 2) GTEST_SKIP() << "one core: the pieces run on the caller's thread";
  // Each piece waits until two run at the same time, which only a second thread can bring about.
  std::atomic<int> running{0}, met{0};
  Workers::ForEach(2, [&](size_t) {
    running.fetch_add(1);
    for (int spins = 0; spins < 2'000'000 && running.load() < 2; ++spins) std::this_thread::yield();
    if (running.load() == 2) met.fetch_add(1);
  });
  EXPECT_EQ(met.load(), 2);
}

TEST(WorkersTest, AFailingPieceLetsTheOthersRunAndItsErrorComesBack) {
  std::atomic<int> ran{0};
  EXPECT_THROW(Workers::ForEach(50,
                                [&](size_t i) {
                                  ran.fetch_add(1);
                                  if (i % 10 == 3) throw std::runtime_error("piece failed");
                                }),
               std::runtime_error);
  EXPECT_EQ(ran.load(), 50);
  // The pool serves the next call as before.
  std::atomic<int> after{0};
  Workers::ForEach(20, [&](size_t) { after.fetch_add(1); });
  EXPECT_EQ(after.load(), 20);
}

TEST(WorkersTest, APieceMaySplitItsOwnWork) {
  std::atomic<int> inner{0};
  Workers::ForEach(4, [&](size_t) { Workers::ForEach(5, [&](size_t) { inner.fetch_add(1); }); });
  EXPECT_EQ(inner.load(), 20);
}

TEST(WorkersDeathTest, ThePoolHasNoMoreThreadsThanTheCoresTheProgramMayRunOn) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 3) GTEST_SKIP() << "fewer than three cores to choose two of";
  cpu_set_t two;
  CPU_ZERO(&two);
  for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
    if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++taken;
  }
  // A program of its own, bound to two cores before its pool is first used, as one started on
  // chosen cores is.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (sched_setaffinity(0, sizeof two, &two) != 0) std::_Exit(2);
        std::_Exit(Workers::Width() == 2 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rt
