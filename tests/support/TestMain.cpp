// GoogleTest's runner, with one rule more: an error that reaches a loop fails the running test
// unless the test expects it (support/LoopErrors.h).
#include <gtest/gtest.h>

#include "runtime/loop/Loop.h"
#include "support/LoopErrors.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  rt::Loop::SetErrorObserver([](const std::string& error) {
    if (!testsupport::ExpectLoopErrors::Take(error)) ADD_FAILURE() << "the loop reported an error: " << error;
  });
  const int result = RUN_ALL_TESTS();
  rt::Loop::SetErrorObserver({});
  return result;
}
