// Crediting of store purchases under "ext/common/googleplay_payment.php": the purchase data
// must carry the simulated store's signature and the login token must be the player's. Each
// order is credited once; asking again for a credited order succeeds without crediting twice,
// so that the client consumes it.
#include <nlohmann/json.hpp>

#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_REQUEST = 1;
constexpr int ERROR_BAD_SIGNATURE = 3;
constexpr int ERROR_NOT_OFFERED = 4;
constexpr int ERROR_BAD_TOKEN = 9;

WebAnswer CreditStorePurchase(WebContext& c, const WebRequest& request) {
  auto stoc = request.query.find("stoc");
  const auto uid = stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
  if (!uid) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  if (!body.is_object() || body.value("cmd", "") != "purchase" || !body.contains("data") || !body["data"].is_string())
    return JsonAnswer(ERROR_BAD_REQUEST, "Requête incomplète.");
  const std::string data = body["data"];
  const std::string sign = body.contains("sign") && body["sign"].is_string() ? body["sign"].get<std::string>() : "";
  if (!c.keys.VerifyStoreSignature(data, sign)) {
    c.log("web: purchase of user " + std::to_string(*uid) + " refused: the store's signature does not match");
    return JsonAnswer(ERROR_BAD_SIGNATURE, "Achat non reconnu.");
  }
  const auto purchase = nlohmann::json::parse(data, nullptr, false);
  const std::string order = purchase.is_object() ? purchase.value("orderId", purchase.value("purchaseToken", "")) : "";
  if (order.empty()) return JsonAnswer(ERROR_BAD_REQUEST, "Achat sans numéro de commande.");
  const bool fresh = c.store.CreditPurchase(order);
  c.log("web: purchase of user " + std::to_string(*uid) + (fresh ? " credited" : " was credited before"));
  return JsonAnswer(0, "", nlohmann::json{{"credited", fresh}}.dump());
}

}  // namespace

void AddPaymentQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("ext/common/googleplay_payment.php",
              [&c](const WebRequest& request) { return CreditStorePurchase(c, request); });
  queries.Add("ext/common/applestore_payment.php",
              [](const WebRequest&) { return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n'est pas disponible."); });
}

}  // namespace standin
