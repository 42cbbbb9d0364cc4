// The shop of the builds that pay through the web back end: the offer query of each login
// system, the SMS tab with its code query, and the button to the SMS payment partner's page.
#include <algorithm>
#include <iterator>

#include "bank/Bank.h"
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace bank {

using syscode::Config;
using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// Each of these paths ends in "?" because the parameter text from Stoc() is appended to it
// directly.
constexpr const char* FACE_OFFERS = "ext/common/face_offers.php?";
constexpr const char* YAHOO_OFFERS = "ext/us/yahoo_offers.php?";
constexpr const char* VKON_OFFERS = "ext/common/vkon_offers.php?";
constexpr const char* XSOLLA_OFFERS = "ext/common/xsolla_offers.php?";
constexpr const char* SMS_CODE = "ext/common/smscode.php?";
/// The SMS payment partner's page of the Hungarian site, under the web base.
constexpr const char* PARTNER_PAGE = "ext/hu/smspartner.php";
/// The currency that designer runs of the Yahoo canvas offer with, as a setting.
constexpr const char* YAHOO_TEST_CURRENCY = "YAHOO_TEST_CURRENCY";
constexpr const char* PARTNER_SITE = "hu";
constexpr const char* POPUP_SITES[] = {"ru", "cz"};
constexpr const char* SMS_PAGE_SITES[] = {"pl", "bg", "ro", "hu"};
constexpr int SMS_CODE_BAD_FORMAT = 2;
constexpr int SMS_CODE_UNKNOWN = 3;

// The site is a std::string, so the search compares text and not the addresses of the literals.
bool Among(const std::string& site, const auto& sites) {
  return std::find(std::begin(sites), std::end(sites), site) != std::end(sites);
}

// Callers take an empty text as "the page gave no such parameter".
std::string PageParam(const char* name) { return Util::StringVal(Config::pageparams[name]); }

/// The login token as the offer queries carry it, with a random number where `rnd` asks.
std::string Stoc(bool rnd = false) { return Sys::FormatGetParamsStoc(nullptr, rnd); }

bool Mobile() { return Config::android || Config::ios; }

}  // namespace

// The first matching branch decides and there is no second try: a FACE canvas without its token
// gets nothing, even on a desktop build. The login systems count only in the canvas, so FACE in
// page mode STANDAL runs past the first three tests and gets the XSOLLA query.
std::optional<OfferQuery> Bank::WebOfferQuery() {
  const bool canvas = Config::pagemode == "CANVAS";
  if (Config::loginsystem == "FACE" && canvas) {
    const std::string token = PageParam("fb_access_token"), currency = PageParam("fb_currency");
    // The query carries both values, so without either one no query is made.
    if (token.empty() || currency.empty()) return std::nullopt;
    return OfferQuery{
        FACE_OFFERS + Stoc(true),
        rt::Value::MakeRecord(
            {{"cmd", "fb_offers"}, {"access_token", token}, {"currency", currency}, {"rnd", Util::Random()}})};
  }
  if (Config::loginsystem == "YAHO" && canvas) {
    std::string currency = PageParam("yahoo_currency");
    // In the designer the setting replaces the page's currency even when the page gave one, and an
    // empty setting then means no query.
    if (Config::indesigner) currency = Util::StringVal(Config::settings[YAHOO_TEST_CURRENCY]);
    if (currency.empty()) return std::nullopt;
    return OfferQuery{YAHOO_OFFERS + Stoc(), rt::Value::MakeRecord({{"cmd", "yahoo_offers"}, {"currency", currency}})};
  }
  if (Config::loginsystem == "VKON" && canvas)
    return OfferQuery{VKON_OFFERS + Stoc(), rt::Value::MakeRecord({{"cmd", "vkon_offers"}})};
  if (Config::pagemode == "STANDAL" || Config::desktop) {
    // Unlike the canvas branches, this one does not give up on a missing currency but takes the
    // configured one.
    std::string currency = PageParam("xsolla_currency");
    if (currency.empty()) currency = Config::xsolla_currency;
    return OfferQuery{XSOLLA_OFFERS + Stoc(),
                      rt::Value::MakeRecord({{"cmd", "xsolla_offers"}, {"currency", currency}})};
  }
  return std::nullopt;
}

// The pop-up is tested first and needs the page mode as well as the site. With offers at hand,
// "cz" in STANDAL gives HostingPopup, "cz" in CANVAS matches neither list and gives MobileList,
// and "pl" gives SmsPage in either mode. Without offers the answer is MobileList everywhere.
SmsTab Bank::SmsTabAction(bool sms_offers) {
  if (sms_offers && Config::pagemode == "STANDAL" && Among(Config::siteid, POPUP_SITES)) return SmsTab::HostingPopup;
  if (sms_offers && Among(Config::siteid, SMS_PAGE_SITES)) return SmsTab::SmsPage;
  return SmsTab::MobileList;
}

bool Bank::ShowsPartner() { return Config::siteid == PARTNER_SITE && Config::pagemode != "CANVAS" && !Mobile(); }

// Sets the visibility both ways, so a button that the frame brings along is hidden where it does
// not belong. The click handler captures nothing of the window and needs no lifetime check.
void Bank::DrawPartnerButton() {
  auto partner = std::dynamic_pointer_cast<uibase::VuzoButton>(ChildByName("PARTNERINFO"));
  if (!partner) return;
  const bool shown = ShowsPartner();
  partner->SetVisible(shown);
  if (!shown) return;
  partner->SetIcon("HELP");
  partner->AddEventClick([](syscode::TouchEvent&) {
    syscode::PlatformHost::Current().open_browser(Config::extdatauribase + PARTNER_PAGE);
  });
}

// A list in sms_items is what counts as having offers; ShowSmsPage then reads its first entry.
void Bank::ShowSmsTab() {
  switch (SmsTabAction(sms_items.IsList())) {
    case SmsTab::HostingPopup: Util::ExternalCall("DaoPayPopUp"); return;
    case SmsTab::SmsPage: ShowSmsPage(); return;
    case SmsTab::MobileList: DrawList(mobile_items, false); return;
  }
}

// Moves to the SMS frame before it looks up children by name. The panel starts hidden and appears
// only once it has been filled, so an incomplete offer leaves the page without it.
void Bank::ShowSmsPage() {
  GotoAndStop("SMS");
  DrawPartnerButton();
  auto panel = std::dynamic_pointer_cast<rt::Clip>(ChildByName("SMSPANEL"));
  if (!panel) return;
  panel->SetVisible(false);
  panel->Stop();
  const rt::Value& sms = sms_items[0];
  const std::string price = Util::StringVal(sms["display_price"]), keyword = Util::StringVal(sms["keyword"]),
                    shortcode = Util::StringVal(sms["shortcode"]);
  const double gold = Util::NumberVal(sms["gold"]);
  // SetupSMSWindow runs last, only for an offer with all four values, and its false also keeps the
  // panel hidden.
  if (!price.empty() && !keyword.empty() && !shortcode.empty() && gold != 0 &&
      SetupSMSWindow(*panel, Config::siteid, price, keyword, shortcode, gold, "")) {
    panel->SetVisible(true);
    if (auto ok = std::dynamic_pointer_cast<uibase::Button>(panel->ChildByName("BTNOK"))) {
      ok->SetLang("ok");
      ok->SetEnabled(true);
      // The handler is stored in a button inside this window, so a strong pointer here would make
      // the window keep itself alive.
      std::weak_ptr<Bank> weak = std::static_pointer_cast<Bank>(shared_from_this());
      ok->AddEventClick([weak](syscode::TouchEvent&) {
        if (auto self = weak.lock()) self->SendSmsCode();
      });
    }
  }
  Imitation::UpdateAll(this);
}

// Posts the typed code and shows the outcome in the panel's ERROR label. The answer comes later,
// so the callback holds the window weakly and looks up its widgets afresh.
void Bank::SendSmsCode() {
  auto* holder = dynamic_cast<rt::Container*>(ChildByName("SMSPANEL").get());
  if (!holder) return;
  auto ok = std::dynamic_pointer_cast<uibase::Button>(holder->ChildByName("BTNOK"));
  // Disabled until the answer arrives, so that one code is not sent twice by a second click.
  if (ok) ok->SetEnabled(false);
  auto input = uibase::LabelIn(*holder, "INPUT");
  const std::string code = input ? Util::GetRTLEditText(*input) : std::string();
  std::weak_ptr<Bank> weak = std::static_pointer_cast<Bank>(shared_from_this());
  syscode::JsQuery::Load(
      [weak](rt::Value& args) {
        auto self = weak.lock();
        // The shop may have been closed, or another one opened, while the query ran; such an
        // answer is dropped.
        if (!self || mc != self) return;
        auto* panel = dynamic_cast<rt::Container*>(self->ChildByName("SMSPANEL").get());
        if (!panel) return;
        // Enabled again before the answer is examined, so the player can retry whatever it says.
        if (auto button = std::dynamic_pointer_cast<uibase::Button>(panel->ChildByName("BTNOK")))
          button->SetEnabled(true);
        const rt::Value& answer = args[0];
        auto error = uibase::LabelIn(*panel, "ERROR");
        if (!error) return;
        // An answer without a usable error number reads as -1 and falls to the default, so it is
        // not mistaken for the 0 of success.
        switch (syscode::IntVal(answer["error"], -1)) {
          case 0:
            // The field is cleared on success only; after an error the typed code stays for
            // correction.
            if (auto typed = uibase::LabelIn(*panel, "INPUT")) Util::SetRTLEditText(*typed, "");
            Util::SetText(*error,
                          Lang::Get("sms_code_gold", Util::FormatNumber(Util::NumberVal(answer["data"]["amount"]))));
            break;
          case SMS_CODE_BAD_FORMAT: Util::SetText(*error, Lang::Get("sms_code_format")); break;
          case SMS_CODE_UNKNOWN: Util::SetText(*error, Lang::Get("sms_code_error")); break;
          default: break;
        }
        Imitation::UpdateAll(panel);
      },
      rt::Value::MakeList(), SMS_CODE + Stoc(true),
      rt::Value::MakeRecord({{"cmd", "smscode"}, {"code", code}, {"offer", ""}, {"version", Sys::FunnelVersion()}}));
}

}  // namespace bank
