// The clan shield drawn from its packed number, over the base UI's art: which field and symbol
// show, the empty shield for no symbol, and the numbers that no clan can hold.
#include <gtest/gtest.h>

#include <limits>

#include "WidgetFixture.h"
#include "uibase/widgets/ClanShield.h"

namespace uibase {
namespace {

class ClanShieldTest : public WidgetFixture {
 protected:
  std::shared_ptr<rt::Clip> shield = Place<rt::Clip>(ClanShield::SYMBOL, 100, 100);
  int SymbolFrame() const {
    auto symbol = std::dynamic_pointer_cast<rt::Clip>(shield->ChildByName("SYMBOL"));
    return symbol && symbol->Visible() ? symbol->CurrentFrame() : 0;
  }
};

TEST_F(ClanShieldTest, APackedNumberShowsItsFieldAndSymbolAndNoSymbolShowsTheEmptyShield) {
  struct Case {
    double packed;
    int frame, symbol;
  };
  const Case cases[] = {{0, 4, 0},         {1, 1, 1},   {513, 3, 1},
                        {256, 4, 0},       {512, 4, 0}, {517, 3, 5},
                        {256 + 40, 2, 40}, {-3, 4, 0},  {std::numeric_limits<double>::quiet_NaN(), 4, 0}};
  for (const Case& c : cases) {
    ClanShield::Draw(*shield, c.packed);
    EXPECT_EQ(shield->CurrentFrame(), c.frame) << c.packed;
    if (c.symbol > 0) {
      EXPECT_EQ(SymbolFrame(), c.symbol) << c.packed;
    } else {
      EXPECT_EQ(shield->ChildByName("SYMBOL"), nullptr) << c.packed;
    }
  }
}

TEST_F(ClanShieldTest, TheArtHoldsAtLeastFortySymbolsAndOneBeyondThemDrawsTheEmptyShield) {
  const int count = ClanShield::SymbolCount(*shield);
  EXPECT_GE(count, 40);
  EXPECT_LE(count, 255);
  ClanShield::Draw(*shield, ClanShield::Pack(count, 1));
  EXPECT_EQ(shield->CurrentFrame(), 2);
  EXPECT_EQ(SymbolFrame(), count);
  ClanShield::Draw(*shield, ClanShield::Pack(count + 1, 1));
  EXPECT_EQ(shield->CurrentFrame(), ClanShield::EMPTY_FRAME);
}

TEST_F(ClanShieldTest, SplittingKeepsTheFieldInRangeAndPackingIsItsInverse) {
  EXPECT_EQ(ClanShield::Split(ClanShield::Pack(12, 2)).symbol, 12);
  EXPECT_EQ(ClanShield::Split(ClanShield::Pack(12, 2)).field, 2);
  EXPECT_EQ(ClanShield::Split(3 * 256 + 7).field, 0);  // a field the editor never offers
  EXPECT_EQ(ClanShield::Split(1e12).symbol, 0);
}

}  // namespace
}  // namespace uibase
