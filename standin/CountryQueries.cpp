// The country table: every country a player can give as home, named in French.
#include <nlohmann/json.hpp>

#include "standin/CountryTable.h"
#include "standin/WebQueries.h"

namespace standin {

namespace {

// The text is parsed on the first call and the result kept, so callers can hold on to references
// into it.
const nlohmann::json& Countries() {
  static const nlohmann::json rows = [] {
    // With exceptions off, unreadable text gives a discarded value, which is no array; the table
    // is then empty and each lookup misses.
    nlohmann::json parsed = nlohmann::json::parse(COUNTRY_TABLE, nullptr, false);
    return parsed.is_array() ? parsed : nlohmann::json::array();
  }();
  return rows;
}

}  // namespace

bool IsCountry(std::string_view id) {
  for (const auto& row : Countries())
    if (row.value("id", "") == id) return true;
  return false;
}

std::string CountryNameOf(std::string_view id) {
  for (const auto& row : Countries())
    if (row.value("id", "") == id) return row.value("name", "");
  // An unknown id gives an empty name.
  return "";
}

void AddCountryQueries(WebQueries& queries) {
  queries.Add("client_countries.php", [](const WebRequest&) { return JsonAnswer(0, "", Countries().dump()); });
}

}  // namespace standin
