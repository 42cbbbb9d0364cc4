/*
 * Loads the country table once, answers lookups from it and builds the flag addresses.
 * LoadCountries lets one request run at a time and collects the callbacks of everyone who asks
 * meanwhile; OnCountries either repeats the request, gives up, or fills the table and runs them.
 * Lookups work at any time and give the unknown country until the table is filled.
 */
#include <utility>

#include "runtime/loop/Loop.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"

namespace syscode {
namespace {

struct CountryTable {
  std::vector<ExtCountry> countries;
  // Position of each id in countries. Single countries are never removed, so a stored position
  // stays right until the whole table is replaced.
  std::map<std::string, size_t, std::less<>> index;
  bool loaded = false;
  /// True while a request is out: later callers wait for its answer instead of asking again.
  bool loading = false;
  std::vector<Extdata::Callback> waiting;
};

CountryTable& Table() {
  static CountryTable table;
  return table;
}

/// The flag folder of a site: its own id when it is two characters and does not begin with "x".
std::string FlagFolder(const std::string& siteid) {
  // "hu" stays "hu", while "xa", "eng" and an empty id all give "xx".
  return siteid.size() != 2 || siteid.starts_with('x') ? std::string("xx") : siteid;
}

}  // namespace

// On the web, site "hu" and country "ar" give "client/assets/flags/hu/ar.gif"; without a site id
// the address is empty.
std::string Extdata::FlagAddress(const std::string& id) {
  if (Config::siteid.empty()) return {};
  const std::string prefix =
      Config::ios || Config::desktop ? Util::StringVal(Config::bootparams["appbaseurl"]) : std::string("client/");
  return prefix + "assets/flags/" + FlagFolder(Config::siteid) + "/" + id + ".gif";
}

// With the table already loaded, the callback runs before this method returns.
void Extdata::LoadCountries(Callback callback) {
  CountryTable& table = Table();
  if (table.loaded) {
    if (callback) callback();
    return;
  }
  if (callback) table.waiting.push_back(std::move(callback));
  if (table.loading) return;
  // Set before the request goes out, so that an answer arriving at once finds it set and can clear
  // it.
  table.loading = true;
  RequestCountries();
}

void Extdata::RequestCountries() {
  std::string path = COUNTRY_QUERY;
  const std::string query = ExtdataHost::Current().stoc_query();
  if (!query.empty()) path += "?" + query;
  JsQuery::Load(&Extdata::OnCountries, rt::Value::MakeList(), path);
}

void Extdata::OnCountries(rt::Value& args) {
  CountryTable& table = Table();
  const rt::Value& result = args[0];
  const int error = IntVal(result["error"]);
  // A timeout asks again at once, and the errors below only after a pause. In both cases loading
  // stays true, so new callers join the waiting list and no second request starts.
  if (error == JsQuery::ERROR_TIMEOUT) {
    RequestCountries();
    return;
  }
  if (error == JsQuery::ERROR_IO || error == JsQuery::ERROR_SECURITY) {
    rt::Loop::Current().After(COUNTRY_RETRY_MS, &Extdata::RequestCountries).Release();
    return;
  }
  table.loading = false;
  if (error != 0) {
    // The waiting callbacks are dropped without being run. Since loaded is still false, the next
    // LoadCountries asks again.
    table.waiting.clear();
    return;
  }
  // Set before the callbacks run, so one that calls LoadCountries again is answered directly.
  table.loaded = true;
  const rt::Value& rows = result["data"];
  if (rows.IsList()) {
    for (const rt::Value& row : rows.Items()) {
      if (!row.IsRecord()) continue;
      const std::string id = Util::StringVal(row["id"]);
      SetCountryData(id, Util::StringVal(row["name"]), Util::StringVal(row["description"]), FlagAddress(id));
    }
  }
  for (const Callback& callback : std::exchange(table.waiting, {})) callback();
}

void Extdata::SetCountryData(const std::string& id, const std::string& name, const std::string& description,
                             const std::string& flag) {
  CountryTable& table = Table();
  ExtCountry country{id, name, description, flag, LOADED_KNOWN};
  const auto found = table.index.find(id);
  if (found != table.index.end()) {
    // A repeated id replaces the earlier country in its old place, so the order of the list does
    // not change.
    table.countries[found->second] = std::move(country);
  } else {
    table.index.emplace(id, table.countries.size());
    table.countries.push_back(std::move(country));
  }
}

ExtCountry Extdata::GetCountryData(const std::string& id) {
  const CountryTable& table = Table();
  const auto found = table.index.find(id);
  if (found == table.index.end()) return ExtCountry{std::string(UNKNOWN_COUNTRY), "", "", "", LOADED_KNOWN};
  return table.countries[found->second];
}

std::string Extdata::CountryName(const std::string& id) { return GetCountryData(id).name; }

std::string Extdata::CountryDescription(const std::string& id) { return GetCountryData(id).description; }

const std::vector<ExtCountry>& Extdata::countries() { return Table().countries; }

bool Extdata::countriesloaded() { return Table().loaded; }

void Extdata::Reset() {
  Table() = CountryTable();
  ResetUsers();
}

}  // namespace syscode
