/*
 * Parses the store's skin records into a map keyed by skin number, and answers questions about
 * that map: the next skin to show, the time left and whether a choice is sent.
 */
#include "uibase/army/SoldierSkins.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace uibase {

namespace {

// Reads the leading number after any spaces, so " 12x" gives 12. Empty text, text without a number
// and a value too big for 64 bits give 0.
int64_t Field(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? value : 0;
}

}  // namespace

SoldierSkins::Catalogue SoldierSkins::Build(std::string_view text, const std::vector<int>& owned) {
  Catalogue catalogue;
  auto owns = [&owned](int64_t n) { return n > 0 && n < static_cast<int64_t>(owned.size()) && owned[size_t(n)] != 0; };
  // Owned skins go in first, at cost 1, so that a store record for the same number overwrites the
  // entry below.
  for (size_t n = 1; n < owned.size(); ++n)
    if (owned[n] != 0) catalogue[int(n)] = SoldierSkin{1, SoldierSkin::FOR_SALE, 0, true};
  while (!text.empty()) {
    const size_t end = text.find(';');
    std::string_view record = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // A short record leaves its last fields at 0: "5,300" is skin 5 at cost 300, for sale, with no
    // countdown.
    int64_t fields[4] = {0, 0, 0, 0};
    for (int64_t& field : fields) {
      const size_t comma = record.find(',');
      field = Field(record.substr(0, comma));
      record = comma == std::string_view::npos ? std::string_view() : record.substr(comma + 1);
    }
    // Drops empty records and numbers that would not fit the map's int key.
    if (fields[0] <= 0 || fields[0] > INT32_MAX) continue;
    catalogue[int(fields[0])] = SoldierSkin{fields[1], int(fields[2]), fields[3], owns(fields[0])};
  }
  return catalogue;
}

// At most `count` steps are tried, so a catalogue with nothing to show cannot loop forever. With
// count 5, a step of 1 from 5 goes on to 1.
int SoldierSkins::Browse(const Catalogue& catalogue, int from, int step, int count) {
  int skin = from;
  for (int tries = 0; tries < count; ++tries) {
    skin += step;
    if (skin > count) skin = 1;
    if (skin < 1) skin = count;
    auto it = catalogue.find(skin);
    if (it != catalogue.end() && it->second.type != SoldierSkin::HIDDEN) return skin;
  }
  return from;
}

std::string SoldierSkins::StoreText(const pugi::xml_node& answer) {
  const pugi::xml_node store = std::string_view(answer.name()) == "STORE" ? answer : answer.child("STORE");
  // In pugixml a missing child is an empty node whose own lookups are empty too, so the chain
  // needs no checks.
  return store.child("SOLDIERS").child("P").attribute("VALUE").as_string();
}

int64_t SoldierSkins::SecondsLeft(const SoldierSkin& skin, int64_t ms_since) {
  // After 1499 ms 1 second has passed, after 1500 ms 2, so a countdown of 10 shows 8.
  const double passed = std::floor(double(ms_since) / 1000.0 + 0.5);
  return std::max<int64_t>(0, skin.remaining - int64_t(passed));
}

bool SoldierSkins::ChoiceToSend(const Catalogue& catalogue, int chosen, int in_use) {
  const auto entry = catalogue.find(chosen);
  return chosen > 0 && chosen != in_use && entry != catalogue.end() && entry->second.have;
}

}  // namespace uibase
