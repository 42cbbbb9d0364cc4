/*
 * Serves the built-in portrait pictures over the web side and builds their addresses. AddQueries
 * stores the base address and registers one query per portrait; until a base is set, Address
 * returns "" even for a valid number. Both build the path with PathOf, so an address always
 * matches its query.
 */
#include "standin/SocialPortraits.h"

#include <span>
#include <string_view>

#include "standin/WebQueries.h"

namespace standin {

// Built in from standin/portraits/portrait-N.png.
extern const std::span<const unsigned char> PORTRAIT_PICTURES[SocialPortraits::COUNT];

namespace {

constexpr std::string_view PATH_HEAD = "social/portrait-";
constexpr std::string_view PATH_TAIL = ".png";

std::string& Base() {
  static std::string base;
  return base;
}

std::string PathOf(int portrait) { return std::string(PATH_HEAD) + std::to_string(portrait) + std::string(PATH_TAIL); }

}  // namespace

void SocialPortraits::SetBase(std::string base) { Base() = std::move(base); }

std::string SocialPortraits::Address(int portrait) {
  if (!Valid(portrait) || Base().empty()) return "";
  return Base() + PathOf(portrait);
}

void SocialPortraits::AddQueries(WebQueries& queries) {
  SetBase(queries.Context().endpoints.BaseAddress());
  for (int n = 1; n <= COUNT; ++n) {
    queries.Add(PathOf(n), [n](const WebRequest&) {
      // Portrait 1 is at index 0. The explicit size keeps zero bytes inside the PNG.
      const auto& bytes = PORTRAIT_PICTURES[n - 1];
      return WebAnswer{200, "image/png", std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())};
    });
  }
}

}  // namespace standin
