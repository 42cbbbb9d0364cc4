#include "bank/Bank.h"

#include <gtest/gtest.h>

namespace bank {
namespace {

TEST(BankOffers, StorePacksAreSortedByTheirSizeAndShowTheirBonus) {
  rt::Value items = rt::Value::MakeList();
  for (const char* id : {"normal_49", "normal_1", "normal_19", "normal_2", "normal_9", "normal_5"})
    items.Push(rt::Value::MakeRecord({{"id", id}}));
  const rt::Value sorted = Bank::SortById(items);
  std::vector<std::string> ids;
  for (const auto& item : sorted.Items()) ids.push_back(item["id"].Text());
  EXPECT_EQ(ids, (std::vector<std::string>{"normal_1", "normal_2", "normal_5", "normal_9", "normal_19", "normal_49"}));
  for (auto [slot, percent] : {std::pair{3, 11}, {4, 32}, {5, 43}, {0, 0}})
    EXPECT_EQ(Bank::BonusPercent(sorted[size_t(slot)], slot, true), percent) << slot;
  const rt::Value web = rt::Value::MakeRecord({{"base_gold", 1000}, {"bonus_gold", 125}});
  EXPECT_EQ(Bank::BonusPercent(web, 4, true), 13);
  EXPECT_EQ(Bank::BonusPercent(rt::Value::MakeRecord(), 4, false), 0) << "a mobile list has no fixed bonus";
}

TEST(BankOffers, ATitleGivesItsGoldAndItsBonus) {
  const OfferTitle title = OfferTitle::Parse("*1000 Gold + 200 Bonus");
  EXPECT_EQ(title.gold, "*1000");
  EXPECT_EQ(title.bonus, "200");
  EXPECT_EQ(OfferTitle::Parse("50 000 pièces d’or").gold, "50 000");
  EXPECT_TRUE(OfferTitle::Parse("50 000 pièces d’or").bonus.empty());
}

}  // namespace
}  // namespace bank
