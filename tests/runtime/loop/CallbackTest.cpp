// Callbacks tied to their owner: what they pass on, and the error for an owner that no
// shared_ptr holds yet.
#include "runtime/loop/Callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "support/LoopErrors.h"

namespace rt {
namespace {

struct Panel : std::enable_shared_from_this<Panel> {
  std::vector<std::string> heard;
  void OnClick() { heard.push_back("click"); }
  void OnAnswer(int result) { heard.push_back("answer " + std::to_string(result)); }
  void OnRow(const std::string& list, int row) { heard.push_back(list + " " + std::to_string(row)); }
};

TEST(CallbackTest, TheCallbackTakesTheLeadingArgumentsItAccepts) {
  auto panel = std::make_shared<Panel>();
  // Each as its caller's signature wants it: a click with its event, an answer with its record.
  std::function<void(std::string&)> click = Bind(panel.get(), &Panel::OnClick);
  std::function<void(int, const std::string&, double)> answer = Bind(panel.get(), &Panel::OnAnswer);
  // The argument given at binding goes in front of those of the call: OnRow gets "shop" and 3, and
  // the bool is dropped.
  std::function<void(int, bool)> row = Bind(panel.get(), &Panel::OnRow, std::string("shop"));
  std::function<void(int)> lambda =
      Bind(panel.get(), [&panel](int n) { panel->heard.push_back("n" + std::to_string(n)); });
  // The callback takes a non-const reference, so a literal would not do.
  std::string event = "tap";
  click(event);
  answer(77, "<R />", 1.5);
  row(3, true);
  lambda(4);
  EXPECT_EQ(panel->heard, (std::vector<std::string>{"click", "answer 77", "shop 3", "n4"}));
}

TEST(CallbackTest, ACallbackWhoseOwnerHasGoneDoesNothing) {
  auto panel = std::make_shared<Panel>();
  std::function<void(int)> answer = Bind(panel.get(), &Panel::OnAnswer);
  std::function<bool()> allowed = Bind(panel.get(), [] { return true; });
  // Any object held by a shared_ptr can serve as owner; here only its lifetime matters, as the
  // lambda never uses it.
  auto token = std::make_shared<char>();
  int by_token = 0;
  std::function<void()> tied = Bind(std::weak_ptr<char>(token), [&by_token] { ++by_token; });
  EXPECT_TRUE(allowed());
  panel.reset();
  token.reset();
  answer(0);  // must not touch the freed panel; the sanitizer would tell
  tied();
  EXPECT_EQ(by_token, 0);
  // A callback that returns a value must still return something, and for bool that is false.
  EXPECT_FALSE(allowed()) << "a question put to a gone owner is answered no";
}

struct EarlyBinder : std::enable_shared_from_this<EarlyBinder> {
  // Throws when run: make_shared sets the weak reference behind shared_from_this only after the
  // constructor has returned, so Bind finds no owner yet.
  EarlyBinder() { click = Bind(this, &EarlyBinder::OnClick); }
  void OnClick() {}
  std::function<void()> click;
};

TEST(CallbackTest, BindingToAnOwnerThatNoSharedPointerHoldsIsAnError) {
  EXPECT_THROW(std::make_shared<EarlyBinder>(), UnheldOwner) << "in its constructor";
  // No shared_ptr ever holds this one, so binding fails for a method and for a lambda alike,
  // already at Bind and not at the first call.
  Panel on_stack;
  EXPECT_THROW(Bind(&on_stack, &Panel::OnClick), UnheldOwner);
  EXPECT_THROW(Bind(&on_stack, [] {}), UnheldOwner);
}

TEST(CallbackTest, TheLoopReportsABindToAnUnheldOwnerMadeAtATurn) {
  VirtualClock clock;
  Loop loop{clock};
  std::vector<std::string> errors;
  loop.SetErrorHandler([&](const std::string& e) { errors.push_back(e); });
  const testsupport::ExpectLoopErrors expected;
  // The exception leaves the posted call in the middle of Turn, where the loop catches it and
  // passes its text to the handler.
  loop.Post([] { std::make_shared<EarlyBinder>(); });
  loop.Turn();
  // Stops the test here when nothing was reported, as errors[0] would then be out of range.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no shared_ptr holds"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace rt
