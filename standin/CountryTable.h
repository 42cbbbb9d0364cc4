// The country table of the game in French, `[{"id", "name", "description"}]`, built into the
// stand-in from the names that the build takes from the system's country tables.
#pragma once

#include <string_view>

namespace standin {

extern const char* const COUNTRY_TABLE;

/// Whether the table has a country of that id.
bool IsCountry(std::string_view id);

}  // namespace standin
