// The whole numbers that the stand-in reads from its clients: command attributes, query keys and
// the ids of a JSON body, which the clients send as numbers or as their digits.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace standin {

/// The number that `text` writes in decimal digits, with an optional minus sign; nothing for an
/// empty text, any other character or a number beyond 64 bits.
std::optional<int64_t> WholeNumber(std::string_view text);

/// A user id of a JSON body: a whole number, or a text that `WholeNumber` reads.
std::optional<int64_t> IdOf(const nlohmann::json& value);

}  // namespace standin
