#include "runtime/loop/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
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

}  // namespace
}  // namespace rt
