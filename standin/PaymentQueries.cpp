// Crediting of store purchases under "ext/common/googleplay_payment.php": the purchase data
// must carry the simulated store's signature and the login token must be the player's. Each
// order is credited once, with the gold of its pack; asking again for a credited order succeeds without crediting
// twice, so that the client consumes it. Beside it, the offers of the builds that pay on a web
// page (one answer for every login system), and the premium-SMS codes: a code of six digits that
// begins with 42 gives gold once.
#include <nlohmann/json.hpp>

#include <algorithm>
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
constexpr int ERROR_SMS_FORMAT = 2;
constexpr int ERROR_SMS_UNKNOWN = 3;
constexpr size_t SMS_CODE_DIGITS = 6;
constexpr const char* SMS_CODE_PREFIX = "42";
constexpr int64_t SMS_GOLD = 5000;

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

/// The web offers: the store's six packs with their gold and bonus, an offer of the phone bill,
/// and the premium SMS of the sites that sell gold so.
WebAnswer Offers(WebContext& c, const WebRequest& request) {
  auto stoc = request.query.find("stoc");
  if (stoc == request.query.end() || !c.PlayerOfToken(stoc->second))
    return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  struct Pack {
    const char* pack;
    int64_t base, bonus;
    const char* price;
  };
  static constexpr Pack PACKS[] = {{"1", 10000, 0, "0,99 €"},        {"2", 20000, 2000, "1,99 €"},
                                   {"5", 50000, 10000, "4,99 €"},    {"9", 100000, 15000, "8,99 €"},
                                   {"19", 200000, 60000, "18,99 €"}, {"49", 500000, 200000, "48,99 €"}};
  nlohmann::json offers = nlohmann::json::array();
  for (const Pack& p : PACKS) {
    std::string title = std::to_string(p.base) + " pièces d’or";
    if (p.bonus > 0) title += " + " + std::to_string(p.bonus) + " offertes";
    offers.push_back({{"title", title},
                      {"price", p.price},
                      {"base_gold", p.base},
                      {"bonus_gold", p.bonus},
                      {"pack", std::string("normal_") + p.pack},
                      {"real_currency", "EUR"},
                      {"pricepoint_id", std::string("pp") + p.pack}});
  }
  nlohmann::json mobile = nlohmann::json::array(
      {{{"title", "8000 pièces d’or"}, {"price", "2,00 €"}, {"pack", "mobile_2"}, {"pricepoint_id", "mp2"}}});
  nlohmann::json sms = nlohmann::json::array(
      {{{"display_price", "2,44 €"}, {"keyword", "VELMORA"}, {"shortcode", "7210"}, {"gold", SMS_GOLD}}});
  return JsonAnswer(0, "", nlohmann::json{{"offers", offers}, {"mobile", mobile}, {"sms", sms}}.dump());
}

WebAnswer SmsCode(WebContext& c, const WebRequest& request) {
  auto stoc = request.query.find("stoc");
  const auto uid = stoc == request.query.end() ? std::nullopt : c.PlayerOfToken(stoc->second);
  Player* player = uid ? c.store.Edit(*uid) : nullptr;
  if (!player) return JsonAnswer(ERROR_BAD_TOKEN, "Session expirée.");
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  const std::string code = body.is_object() && body.contains("code") && body["code"].is_string() ? body["code"] : "";
  if (code.size() != SMS_CODE_DIGITS ||
      !std::all_of(code.begin(), code.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return JsonAnswer(ERROR_SMS_FORMAT, "Code mal formé.");
  Progress& p = player->record.progress;
  if (code.rfind(SMS_CODE_PREFIX, 0) != 0 || p.seen.count("SMS:" + code))
    return JsonAnswer(ERROR_SMS_UNKNOWN, "Code inconnu.");
  p.seen.insert("SMS:" + code);
  player->record.gold = std::min(player->record.gold + SMS_GOLD, MAX_GOLD);
  c.store.Save();
  NewsFor(player->id, PlayerTags::Both(*player, c.clock.EpochMs()));
  return JsonAnswer(0, "", nlohmann::json{{"amount", SMS_GOLD}}.dump());
}

}  // namespace

void AddPaymentQueries(WebQueries& queries) {
  WebContext& c = queries.Context();
  queries.Add("ext/common/googleplay_payment.php",
              [&c](const WebRequest& request) { return CreditStorePurchase(c, request); });
  queries.Add("ext/common/applestore_payment.php",
              [](const WebRequest&) { return JsonAnswer(ERROR_NOT_OFFERED, "Ce service n'est pas disponible."); });
  for (const char* path : {"ext/common/face_offers.php", "ext/us/yahoo_offers.php", "ext/common/vkon_offers.php",
                           "ext/common/xsolla_offers.php"})
    queries.Add(path, [&c](const WebRequest& request) { return Offers(c, request); });
  queries.Add("ext/common/smscode.php", [&c](const WebRequest& request) { return SmsCode(c, request); });
}

}  // namespace standin
