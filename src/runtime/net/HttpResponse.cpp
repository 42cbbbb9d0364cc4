/*
 * Finds a header by walking the list in order and comparing names without regard to case.
 */
#include "runtime/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace rt {

std::string HttpResponse::Header(std::string_view name) const {
  const auto same = [&](const std::string& other) {
    // Given both ends, std::equal compares lengths too: "Content" does not match "Content-Type".
    return std::equal(other.begin(), other.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  for (const auto& [key, value] : headers) {
    if (same(key)) return value;
  }
  return "";
}

}  // namespace rt
