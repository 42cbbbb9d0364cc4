/*
 * Checks that listeners may come and go while a signal emits, and that connections and signals may
 * be destroyed in either order.
 */
#include "runtime/loop/Signal.h"

#include <gtest/gtest.h>

#include <vector>

namespace rt {
namespace {

TEST(SignalTest, ListenersMayRemoveThemselvesAndOthersDuringADispatch) {
  Signal<int> signal;
  std::vector<std::string> calls;
  Connection first, second;
  first = signal.Add([&](int) {
    calls.push_back("first");
    first.Disconnect();
    second.Disconnect();  // removed before its turn: not called
  });
  second = signal.Add([&](int) { calls.push_back("second"); });
  signal.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });
  signal.Emit(1);
  signal.Emit(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third 1", "third 2"}));
}

TEST(SignalTest, AListenerAddedDuringADispatchWaitsForTheNext) {
  Signal<> signal;
  int late = 0;
  ScopedConnection keep;
  signal.Add([&] { keep = signal.Add([&] { ++late; }); });
  signal.Emit();
  EXPECT_EQ(late, 0);
}

TEST(SignalTest, ScopedConnectionAndSignalMayDieInEitherOrder) {
  int calls = 0;
  {
    auto signal = std::make_unique<Signal<>>();
    ScopedConnection c = signal->Add([&] { ++calls; });
    signal->Emit();
    // The signal goes first here, so the destructor of c runs with no signal left to leave.
    signal.reset();
  }
  Signal<> signal;
  {
    ScopedConnection c = signal.Add([&] { ++calls; });
  }
  signal.Emit();
  // The one call is the emit in the first block: in the second, the connection ended with its
  // scope, before the last emit.
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace rt
