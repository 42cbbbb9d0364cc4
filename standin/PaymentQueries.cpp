// Crediting of store purchases under "ext/common/googleplay_payment.php": the purchase data
// must carry the simulated store's signature and the login token must be the player's. Each
// order is credited once, with the gold of its pack; asking again for a credited order succeeds without crediting
// twice, so that the client consumes it.
#include <nlohmann/json.hpp>

#include <map>

#include "standin/PlayerTags.h"
#include "standin/ProgressNews.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

constexpr int ERROR_BAD_REQUEST = 1;
constexpr int ERROR_BAD_SIGNATURE = 3;
constexpr int ERROR_NOT_OFFERED = 4;
constexpr int ERROR_BAD_TOKEN = 9;
/// The most gold a record holds, as the store reads it.
constexpr int64_t MAX_GOLD = int64_t(1) << 40;

/// The gold of a store pack ("normal_5", "double_5"), the bonus included; 0 for no pack.
int64_t PackGold(const std::string& id) {
  static const std::map<std::string, int64_t> GOLD = {{"1", 10000},  {"2", 22000},   {"5", 60000},
                                                      {"9", 115000}, {"19", 260000}, {"49", 700000}};
  for (const auto& [kind, times] : {std::pair{"normal_", 1}, {"double_", 2}}) {
    if (id.rfind(kind, 0) != 0) continue;
    const auto it = GOLD.find(id.substr(std::string(kind).size()));
    return it == GOLD.end() ? 0 : it->second * times;
  }
  return 0;
}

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
  const int64_t gold = PackGold(purchase.value("productId", std::string()));
  if (gold <= 0) return JsonAnswer(ERROR_NOT_OFFERED, "Ce pack n’existe pas.");
  const bool fresh = c.store.CreditPurchase(order);
  if (fresh) {
    if (Player* player = c.store.Edit(*uid)) {
      player->record.gold = std::min(player->record.gold + gold, MAX_GOLD);
      c.store.Save();
      NewsFor(*uid, PlayerTags::Both(*player, c.clock.EpochMs()));
    }
  }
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
