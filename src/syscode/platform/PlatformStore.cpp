// The store side of the platform facade: item queries, purchases, their crediting on the web
// back end, the inventory check at start and the payment pages of the other builds.
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/SecretFilter.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/CustomEvent.h"
#include "syscode/platform/Platform.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"

namespace syscode {

namespace {

constexpr const char* YAHOO_LOGIN = "YAHO";
constexpr const char* CANVAS_PAGE = "CANVAS";
constexpr const char* HUNGARIAN_SITE = "hu";

// Formats an empty record, so the string holds just what the host's formatter adds by itself. The
// crediting and payment calls append it directly to their endpoint.
std::string StocQuery() { return PlatformHost::Current().format_get_params_stoc(rt::Value::MakeRecord()); }

/// True when the answer says, in so many words, that the purchase was credited.
bool Credited(const rt::Value& result) { return result.Has("error") && Util::NumberVal(result["error"], 1) == 0; }

}  // namespace

// Outside the mobile builds the callback gets an empty value at once, inside this call, so a
// caller must be ready for the answer before it asks.
void Platform::QueryMarketItems(bool eldorado, const Callback& cb) {
  if (Mobile()) {
    Util::DebugConsole("Platform.QueryMarketItems");
    flamc_->QueryBillingItems(eldorado, cb);
  } else if (cb) {
    cb(rt::Value());
  }
}

void Platform::PurchaseMarketItems(const rt::Value& item, const std::string& payload, const PurchaseCallback& cb) {
  if (Mobile()) {
    silentactivate = true;
    // A purchase that is not a record, null included, is reported as Failed without asking the web
    // back end. The flag is cleared whichever way the purchase went, after the callback or the
    // crediting call has returned.
    flamc_->MakePlayPurchase(Util::StringVal(item), payload, [cb](const rt::Value& purchase) {
      if (purchase.IsRecord())
        CreditMarketItem(purchase, cb);
      else if (cb)
        cb(Purchase::Failed);
      silentactivate = false;
    });
    return;
  }
  // The other builds hand the player to a payment page; the answer never comes back here.
  silentactivate = true;
  PlatformHost& host = PlatformHost::Current();
  // All four conditions must hold for this route, and the record test comes before the lookup in
  // `params`. The whole `params` record is handed over here, while the two other routes reduce the
  // item to its string.
  if (Config::loginsystem == YAHOO_LOGIN && Config::pagemode == CANVAS_PAGE && item.IsRecord() &&
      Util::StringVal(item["params"]["real_currency"]) == "USD") {
    host.external_call("YahooPayment", rt::Value::MakeList({item["params"]}));
  } else if (Config::desktop) {
    StartDesktopPayment(Util::StringVal(item));
  } else {
    host.external_call("StartPayment", rt::Value::MakeList({Util::StringVal(item), payload}));
  }
}

void Platform::StartDesktopPayment(const std::string& item) {
  // The item is captured by value, because the reference parameter may no longer be valid when the
  // answer arrives.
  JsQuery::Load([item](rt::Value& args) { OpenPaymentPage(args[0], item); }, rt::Value::MakeList(),
                std::string(XSOLLA_SESSION) + StocQuery());
}

void Platform::OpenPaymentPage(const rt::Value& result, const std::string& item) {
  const std::string token = Util::StringVal(result["data"]["payment_stoc"]);
  // An error or an empty token ends the payment quietly: no page opens and no caller is told.
  if (Util::NumberVal(result["error"]) != 0 || token.empty()) return;
  // The payment token opens the page; the trace log shows the answer without it.
  const rt::Value shown = SecretFilter::Record(result);
  // Both branches must set the page and the query together, since the two pages name the item
  // differently: `pack` for one, `request` for the other.
  rt::Value query = rt::Value::MakeRecord();
  std::string page;
  if (Config::siteid == HUNGARIAN_SITE) {
    DBG::Trace("OnPayplazaPayment:", shown);
    page = PAYPLAZA;
    query = rt::Value::MakeRecord({{"cmd", "start"}, {"pack", item}, {"payment_stoc", token}});
  } else {
    DBG::Trace("OnXsollaPayment:", shown);
    page = XSOLLA_POPUP;
    query = rt::Value::MakeRecord({{"request", item}, {"payment_stoc", token}});
  }
  // The address is built from the real token in `query`; `shown` is for the trace alone and must
  // not be used here.
  PlatformHost::Current().open_browser(Config::extdatauribase + page + Util::FormatGetParams(&query));
}

// Builds that are not mobile get null at once. CheckMarketInventory accepts that, as it credits
// nothing unless it is given a list.
void Platform::QueryMarketInventory(const Callback& cb) {
  if (Config::android && flamc_) {
    Util::DebugConsole("Platform.QueryMarketInventory");
    flamc_->QueryPlayInventory(cb);
  } else if (!Mobile() && cb) {
    cb(nullptr);
  }
}

void Platform::ConsumeInventoryItem(const std::string& id) {
  // OnServerPurchase calls this for every credited purchase, iOS ones included, where the id is a
  // transaction. This early return makes the call do nothing there.
  if (!Config::android || !flamc_) return;
  Util::DebugConsole("Platform.ConsumeInventoryItem:" + id);
  flamc_->ConsumeInventoryItem(id);
}

void Platform::CreditMarketItem(const rt::Value& purchase, const PurchaseCallback& cb) {
  const std::string id = Util::StringVal(purchase["id"]);
  if (Config::android) {
    // `data` goes out as the very text the store delivered, because `sign` is a signature of that
    // text; parsing it and writing it out again could break the match.
    const rt::Value post = rt::Value::MakeRecord({{"cmd", "purchase"},
                                                  {"data", Util::StringVal(purchase["data"])},
                                                  {"sign", Util::StringVal(purchase["sign"])}});
    // The item id travels with the request, since the answer is matched to the inventory by it: a
    // credited purchase is consumed under this id.
    JsQuery::Load([id, cb](rt::Value& args) { OnServerPurchase(args[0], id, cb); }, rt::Value::MakeList(),
                  std::string(GOOGLEPLAY_PAYMENT) + StocQuery(), post);
  } else if (Config::ios) {
    const std::string transaction = Util::StringVal(purchase["transaction"]);
    Util::DebugConsole("CreditMarketItem, id:" + id + ", transaction:" + transaction);
    // iOS sends no signature. The product and the transaction go as fields of their own, and the
    // transaction, not the product, is what OnServerPurchase receives as its id.
    const rt::Value post = rt::Value::MakeRecord({{"cmd", "purchase"},
                                                  {"data", Util::StringVal(purchase["data"])},
                                                  {"product_id", id},
                                                  {"transaction", transaction}});
    JsQuery::Load([transaction, cb](rt::Value& args) { OnServerPurchase(args[0], transaction, cb); },
                  rt::Value::MakeList(), std::string(APPLESTORE_PAYMENT) + StocQuery(), post);
  }
}

// Turns the back end's answer into an outcome: `error` 0 gives Credited, while `error` 3, or an
// answer with no `error` field, gives Pending. The item is consumed before the callback hears of
// it.
void Platform::OnServerPurchase(const rt::Value& result, const std::string& id, const PurchaseCallback& cb) {
  DBG::Trace("Platform.OnServerPurchase: " + id, SecretFilter::Record(result));
  // Only an answer that credited the purchase consumes it; any other keeps it with the store,
  // and the next start's inventory check credits it again.
  const bool credited = Credited(result);
  if (credited) ConsumeInventoryItem(id);
  if (cb) cb(credited ? Purchase::Credited : Purchase::Pending);
}

void Platform::CheckMarketInventory(const rt::Value& list) {
  std::string ids;
  if (list.IsList()) {
    // This first pass only builds the trace text: ids normal_1 and double_5 give
    // "normal_1,double_5".
    for (const rt::Value& purchase : list.Items()) ids += (ids.empty() ? "" : ",") + Util::StringVal(purchase["id"]);
  }
  DBG::Trace("Platform.CheckMarketInventory: " + ids);
  if (!list.IsList()) return;
  for (const rt::Value& purchase : list.Items()) {
    // Each record is credited by a request of its own, so one refusal does not hold back the
    // others. No callback is passed, as no purchase call is waiting for these.
    if (purchase.IsRecord()) CreditMarketItem(purchase, nullptr);
  }
}

void Platform::OnPurchaseSuccess(rt::Event& event) {
  // An event of another type is ignored; a CustomEvent carries the purchase record in its params.
  if (auto* custom = dynamic_cast<CustomEvent*>(&event)) CreditMarketItem(custom->params(), nullptr);
}

}  // namespace syscode
