/*
 * Checks the shop's static rules without opening a window: how store packs are ordered and given a
 * bonus, how an offer title is split, and which offer query, SMS tab action and partner button a
 * configuration yields. The first two cases pass their input as arguments. The configuration cases
 * write the global Config through Run and then ask Bank, so Run has to come before the question,
 * and the fixture resets Config when a test ends.
 */
#include "bank/Bank.h"

#include <gtest/gtest.h>

#include "syscode/config/Config.h"

namespace bank {
namespace {

TEST(BankOffers, StorePacksAreSortedByTheirSizeAndShowTheirBonus) {
  rt::Value items = rt::Value::MakeList();
  for (const char* id : {"normal_49", "normal_1", "normal_19", "normal_2", "normal_9", "normal_5"})
    items.Push(rt::Value::MakeRecord({{"id", id}}));
  // The number inside the id decides the order, not its text: compared as strings, normal_19 would
  // come before normal_2.
  const rt::Value sorted = Bank::SortById(items);
  std::vector<std::string> ids;
  for (const auto& item : sorted.Items()) ids.push_back(item["id"].Text());
  EXPECT_EQ(ids, (std::vector<std::string>{"normal_1", "normal_2", "normal_5", "normal_9", "normal_19", "normal_49"}));
  // These records hold just an id, so no gold figures can give the percentage. After sorting, slot
  // 3 is normal_9 with 11, slot 4 is normal_19 with 32 and slot 5 is normal_49 with 43.
  for (auto [slot, percent] : {std::pair{3, 11}, {4, 32}, {5, 43}, {0, 0}})
    EXPECT_EQ(Bank::BonusPercent(sorted[size_t(slot)], slot, true), percent) << slot;
  // Gold figures in the record win over the 32 that slot 4 gave above: 125 of 1000 is 12.5 %,
  // which rounds up to 13.
  const rt::Value web = rt::Value::MakeRecord({{"base_gold", 1000}, {"bonus_gold", 125}});
  EXPECT_EQ(Bank::BonusPercent(web, 4, true), 13);
  EXPECT_EQ(Bank::BonusPercent(rt::Value::MakeRecord(), 4, false), 0) << "a mobile list has no fixed bonus";
}

TEST(BankOffers, ATitleGivesItsGoldAndItsBonus) {
  // The leading star stays with the gold, while the words and the plus sign are dropped. A
  // grouping space inside the number, as in the French title below, does not end it.
  const OfferTitle title = OfferTitle::Parse("*1000 Gold + 200 Bonus");
  EXPECT_EQ(title.gold, "*1000");
  EXPECT_EQ(title.bonus, "200");
  EXPECT_EQ(OfferTitle::Parse("50 000 pièces d’or").gold, "50 000");
  EXPECT_TRUE(OfferTitle::Parse("50 000 pièces d’or").bonus.empty());
}

/// The configuration of one run, set for a case and undone after it.
class BankConfigTest : public ::testing::Test {
 protected:
  // Config is static, so without this reset the settings of one test would reach the next.
  ~BankConfigTest() override { syscode::Config::ResetForTests(); }
  static void Run(const char* loginsystem, const char* pagemode, rt::Value page = rt::Value::MakeRecord(),
                  bool desktop = false) {
    syscode::Config::loginsystem = loginsystem;
    syscode::Config::pagemode = pagemode;
    syscode::Config::pageparams = std::move(page);
    syscode::Config::desktop = desktop;
    // The ampersand proves the escaping: unescaped it would end the stoc parameter, so the paths
    // below expect t%26k.
    syscode::Config::stoc = "t&k";
  }
};

TEST_F(BankConfigTest, EachLoginSystemAsksItsOwnOffersOrHasNone) {
  struct Case {
    const char* loginsystem;
    const char* pagemode;
    rt::Value page;
    bool desktop;
    const char* path;  ///< the start of the query's path, "" for no payment system
    const char* cmd;
  };
  // FACE and YAHO on CANVAS need their currency in the page's parameters, or there is no query.
  // VKON needs none, and the desktop run gets the xsolla offers with an empty page.
  const Case cases[] = {
      {"FACE", "CANVAS", rt::Value::MakeRecord({{"fb_access_token", "tok"}, {"fb_currency", "EUR"}}), false,
       "ext/common/face_offers.php?stoc=t%26k&rnd=", "fb_offers"},
      {"FACE", "CANVAS", rt::Value::MakeRecord({{"fb_access_token", "tok"}}), false, "", ""},
      {"YAHO", "CANVAS", rt::Value::MakeRecord({{"yahoo_currency", "USD"}}), false,
       "ext/us/yahoo_offers.php?stoc=t%26k", "yahoo_offers"},
      {"YAHO", "CANVAS", rt::Value::MakeRecord(), false, "", ""},
      {"VKON", "CANVAS", rt::Value::MakeRecord(), false, "ext/common/vkon_offers.php?stoc=t%26k", "vkon_offers"},
      {"FACE", "STANDAL", rt::Value::MakeRecord({{"xsolla_currency", "HUF"}}), false,
       "ext/common/xsolla_offers.php?stoc=t%26k", "xsolla_offers"},
      {"MAIL", "DESKTOP", rt::Value::MakeRecord(), true, "ext/common/xsolla_offers.php?stoc=t%26k", "xsolla_offers"},
      {"FACE", "NONE", rt::Value::MakeRecord(), false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.loginsystem) + " " + c.pagemode);
    Run(c.loginsystem, c.pagemode, c.page, c.desktop);
    const std::optional<OfferQuery> query = Bank::WebOfferQuery();
    // An empty path starts with the terminating zero, so this compares "has a query" with "a path
    // is expected".
    ASSERT_EQ(query.has_value(), *c.path != 0);
    if (!query) continue;
    EXPECT_TRUE(query->path.starts_with(c.path)) << query->path;
    EXPECT_EQ(query->body["cmd"].Text(), c.cmd);
  }
  Run("FACE", "CANVAS", rt::Value::MakeRecord({{"fb_access_token", "tok"}, {"fb_currency", "EUR"}}));
  EXPECT_EQ(Bank::WebOfferQuery()->body["access_token"].Text(), "tok");
  Run("FACE", "STANDAL", rt::Value::MakeRecord({{"xsolla_currency", "HUF"}}));
  EXPECT_EQ(Bank::WebOfferQuery()->body["currency"].Text(), "HUF") << "the page's currency before the boot record's";
}

TEST_F(BankConfigTest, TheSmsTabAndThePartnerButtonFollowTheSite) {
  struct Case {
    const char* site;
    const char* pagemode;
    bool sms;
    SmsTab tab;
    bool partner;
  };
  const Case cases[] = {
      {"ru", "STANDAL", true, SmsTab::HostingPopup, false}, {"cz", "CANVAS", true, SmsTab::MobileList, false},
      {"pl", "CANVAS", true, SmsTab::SmsPage, false},       {"hu", "STANDAL", true, SmsTab::SmsPage, true},
      {"hu", "CANVAS", false, SmsTab::MobileList, false},   {"fr", "STANDAL", true, SmsTab::MobileList, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.site) + " " + c.pagemode);
    Run("FACE", c.pagemode);
    // Run does not touch siteid, so it is set here for each case before Bank is asked.
    syscode::Config::siteid = c.site;
    EXPECT_EQ(Bank::SmsTabAction(c.sms), c.tab);
    EXPECT_EQ(Bank::ShowsPartner(), c.partner);
  }
  // The page mode is still STANDAL from the last case, so with site hu the partner button would
  // show; android alone turns it off.
  syscode::Config::siteid = "hu";
  syscode::Config::android = true;
  EXPECT_FALSE(Bank::ShowsPartner()) << "never on a phone";
}

}  // namespace
}  // namespace bank
