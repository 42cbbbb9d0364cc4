// The country table: every country a player can give as home, named in French.
#include <nlohmann/json.hpp>

#include "standin/WebQueries.h"

namespace standin {

namespace {

struct Country {
  const char* id;
  const char* name;
  const char* description;
};

constexpr Country COUNTRIES[] = {
    {"fr", "France", "République française"},
    {"be", "Belgique", "Royaume de Belgique"},
    {"ch", "Suisse", "Confédération suisse"},
    {"lu", "Luxembourg", "Grand-Duché de Luxembourg"},
    {"mc", "Monaco", "Principauté de Monaco"},
    {"ca", "Canada", "Canada"},
    {"de", "Allemagne", "République fédérale d'Allemagne"},
    {"es", "Espagne", "Royaume d'Espagne"},
    {"it", "Italie", "République italienne"},
    {"pt", "Portugal", "République portugaise"},
    {"gb", "Royaume-Uni", "Royaume-Uni de Grande-Bretagne et d'Irlande du Nord"},
    {"nl", "Pays-Bas", "Royaume des Pays-Bas"},
    {"ma", "Maroc", "Royaume du Maroc"},
    {"dz", "Algérie", "République algérienne démocratique et populaire"},
    {"tn", "Tunisie", "République tunisienne"},
    {"sn", "Sénégal", "République du Sénégal"},
    {"ci", "Côte d'Ivoire", "République de Côte d'Ivoire"},
    {"us", "États-Unis", "États-Unis d'Amérique"},
};

}  // namespace

void AddCountryQueries(WebQueries& queries) {
  queries.Add("client_countries.php", [](const WebRequest&) {
    nlohmann::json rows = nlohmann::json::array();
    for (const Country& c : COUNTRIES) rows.push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}});
    return JsonAnswer(0, "", rows.dump());
  });
}

}  // namespace standin
