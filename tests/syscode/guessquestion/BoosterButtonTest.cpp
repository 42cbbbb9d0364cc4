// How the server's price code shows a booster button: its frame, its label and whether it is
// shown and can be pressed.
#include <gtest/gtest.h>

#include "syscode/guessquestion/BoosterButton.h"

namespace syscode {
namespace {

TEST(BoosterButtonTest, APriceCodeChoosesTheLook) {
  using Label = BoosterLook::Label;
  struct Case {
    int code;
    const char* frame;
    Label label;
    bool shown, usable;
  };
  for (const Case& c : {Case{2000, "FORGOLD", Label::Price, true, true}, Case{0, "INSTOCK", Label::Stock, true, true},
                        Case{-2, "USED", Label::Applied, true, false}, Case{-5, "LOCKED", Label::Keep, true, false},
                        Case{-1, "NOGOLD", Label::NoGold, true, false}, Case{-3, "NOGOLD", Label::NoGold, true, false},
                        Case{-4, "NOGOLD", Label::NoGold, true, false}, Case{-6, "NOGOLD", Label::NoGold, false, false},
                        Case{-9, "NOGOLD", Label::NoGold, false, false}}) {
    const BoosterLook look = BoosterButton::LookOf(c.code);
    EXPECT_EQ(look.frame, c.frame) << c.code;
    EXPECT_EQ(look.label, c.label) << c.code;
    EXPECT_EQ(look.shown, c.shown) << c.code;
    EXPECT_EQ(look.usable, c.usable) << c.code;
  }
}

}  // namespace
}  // namespace syscode
