/*
 * Reads whole numbers strictly, from plain text or from a JSON value that holds a number or its
 * digits.
 */
#include "standin/WholeNumber.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string>

namespace standin {

std::optional<int64_t> WholeNumber(std::string_view text) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int64_t> IdOf(const nlohmann::json& value) {
  // A JSON number with a fraction part, even 3.0, is not an integer here and gives nothing.
  if (value.is_number_integer()) return value.get<int64_t>();
  if (!value.is_string()) return std::nullopt;
  return WholeNumber(value.get_ref<const std::string&>());
}

}  // namespace standin
