// The shop for the game's gold: on the mobile builds it lists six gold packs from the device's
// store and buys one there (the back end credits it, and the new gold arrives with the next
// player record); the other builds list the web back end's offers for their login system and
// pay on a payment page or in the hosting page. A gift-code page redeems codes where the
// settings switch it on, and an SMS page serves the sites that sell gold by premium SMS. The
// shop never changes the gold itself.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/platform/Platform.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Container;
}

namespace bank {

/// An offer's title split into its gold amount and its bonus: every character but blanks,
/// digits, ".", "," and "*" dropped from each part, then trimmed.
struct OfferTitle {
  std::string gold;
  std::string bonus;  ///< empty without a "+" part
  static OfferTitle Parse(const std::string& title);
};

/// A web offer query: the path under the web base, with its query text, and the posted body.
struct OfferQuery {
  std::string path;
  rt::Value body;
};

/// What the SMS tab does.
enum class SmsTab { HostingPopup, SmsPage, MobileList };

class Bank : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "bank.Bank";
  static constexpr int SLOTS = 6;
  static constexpr int64_t NO_PAYMENT_MS = 500;

  static inline std::shared_ptr<Bank> mc;

  std::string funnelid = "BANK";
  rt::Value normal_items, mobile_items, sms_items;
  bool loaded = false;
  bool prepared = false;
  bool first_show = true;
  bool normal_shown = true;
  int currenttype = 1;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;

  /// The store's answer: a list of packs, or nothing.
  void OnStoreItems(const rt::Value& items);
  /// The answer of a web offer query.
  void ProcessFaceOffers(const rt::Value& answer);
  void DrawList(const rt::Value& items, bool normal);
  void Buy(int slot);
  void DrawTabs();
  void ShowGiftCode();
  void SendGiftCode();
  void ShowSmsTab();
  void ShowSmsPage();
  void SendSmsCode();
  void OnGiftCodeAnswer(rt::Value& args);
  void Hide();

  /// The bonus percentage shown in a slot: from the offer's gold amounts, else fixed ones for
  /// the slots 3 to 5 of a normal list.
  static int BonusPercent(const rt::Value& offer, int slot, bool normal);
  /// Fills an SMS panel; the texts from the web back end are escaped before they go into the
  /// panel's HTML. False when the panel has no frame for the site.
  static bool SetupSMSWindow(rt::Container& panel, const std::string& site, const std::string& price,
                             const std::string& keyword, const std::string& shortcode, double gold,
                             const std::string& offer);
  /// The offers sorted by the number at the end of their ids.
  static rt::Value SortById(const rt::Value& items);
  /// The web back end's offer query for the login system, the page mode and the page's
  /// parameters of this run; nothing where the build has no payment system.
  static std::optional<OfferQuery> WebOfferQuery();
  /// What the SMS tab does on this site and page mode, with SMS offers at hand or not.
  static SmsTab SmsTabAction(bool sms_offers);
  /// Whether the button to the SMS payment partner's page shows.
  static bool ShowsPartner();

 private:
  void QueryOffers();
  void DrawPartnerButton();
  void OnTab(int tab);
  void OnStorePurchase(syscode::Platform::Purchase outcome);
  void SetBuyEnabled(bool enabled);
  void Released();
  const rt::Value& ItemsShown() const { return normal_shown ? normal_items : mobile_items; }

  rt::Timer no_payment_;
};

}  // namespace bank
