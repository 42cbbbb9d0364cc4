// The runner's rule: an error that reaches a loop fails the running test, whether or not the loop
// has a handler of its own, unless the test has said that it expects errors.
#include "support/LoopErrors.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"

namespace testsupport {
namespace {

void ThrowAtATurn(bool with_handler) {
  rt::VirtualClock clock;
  rt::Loop loop(clock);
  if (with_handler) loop.SetErrorHandler([](const std::string&) {});
  loop.Post([] { throw std::runtime_error("a broken handler"); });
  loop.Turn();
}

TEST(LoopErrors, AnErrorNobodyExpectedFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(ThrowAtATurn(false), "the loop reported an error: a broken handler");
  EXPECT_NONFATAL_FAILURE(ThrowAtATurn(true), "the loop reported an error: a broken handler");
}

TEST(LoopErrors, ExpectedErrorsAreCountedByTheInnermostExpectation) {
  const ExpectLoopErrors outer;
  {
    const ExpectLoopErrors inner;
    ThrowAtATurn(true);
    ThrowAtATurn(false);
    EXPECT_EQ(inner.Seen(), (std::vector<std::string>{"a broken handler", "a broken handler"}));
  }
  EXPECT_TRUE(outer.Seen().empty());
  ThrowAtATurn(false);
  EXPECT_EQ(outer.Seen(), std::vector<std::string>{"a broken handler"});
}

}  // namespace
}  // namespace testsupport
