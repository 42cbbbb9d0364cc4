#include "Hostile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <nlohmann/json.hpp>

namespace drive {

namespace {

constexpr size_t MAX_DAMAGES = 4;
/// How many of the latest messages count as what the screen in front was sent.
constexpr size_t LATEST = 16;
constexpr std::string_view HEADER_END = "\r\n";
constexpr std::array<std::string_view, 3> HUGE_NUMBERS = {"99999999999999999999999999", "1e400", "9223372036854775808"};
constexpr std::array<std::string_view, 3> NEGATIVES = {"-1", "-2147483649", "-0.5"};
constexpr std::array<std::string_view, 6> NOT_NUMBERS = {"x", "NaN", "0x1F", " 3", "1,5", "&#0;"};

/// Where an attribute's value lies in an element text, and where the attribute starts.
struct Attribute {
  size_t start = 0;  ///< the blank before its name
  size_t value = 0;  ///< the first character after the opening quote
  size_t end = 0;    ///< the closing quote
};

std::vector<Attribute> Attributes(const std::string& text) {
  std::vector<Attribute> found;
  for (size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 2)) {
    size_t name = at;
    while (name > 0 && (std::isalnum(static_cast<unsigned char>(text[name - 1])) || text[name - 1] == '_')) --name;
    if (name == at || name == 0 || text[name - 1] != ' ') continue;
    const size_t end = text.find('"', at + 2);
    if (end == std::string::npos) break;
    found.push_back({name - 1, at + 2, end});
    at = end - 1;
  }
  return found;
}

}  // namespace

void Hostile::Record(std::string_view text) {
  const size_t header = text.find(HEADER_END);
  if (header == std::string_view::npos) return;
  const std::string_view body = text.substr(header + HEADER_END.size());
  if (body.empty() || body.size() > MAX_MESSAGE_BYTES || recorded_.size() >= MAX_KEPT) return;
  if (!seen_.insert(std::hash<std::string_view>{}(body)).second) return;
  recorded_.emplace_back(body);
}

std::string Hostile::DamagedMessage() {
  if (recorded_.empty()) return {};
  // Half the time one of the latest: what the screen in front has just been sent.
  const size_t latest = std::min(recorded_.size(), LATEST);
  const size_t at = Below(2) ? recorded_.size() - 1 - Below(latest) : Below(recorded_.size());
  return DamageElements(recorded_[at]);
}

Hostile::Damage Hostile::AnyDamage(bool json) { return static_cast<Damage>(Below(json ? 7 : 6)); }

std::string Hostile::Value(Damage damage) {
  switch (damage) {
    case Damage::EMPTY: return "";
    case Damage::HUGE_NUMBER: return std::string(HUGE_NUMBERS[Below(HUGE_NUMBERS.size())]);
    case Damage::HUGE_TEXT: return std::string(HUGE_BYTES, Below(2) ? '9' : 'W');
    case Damage::NEGATIVE: return std::string(NEGATIVES[Below(NEGATIVES.size())]);
    default: return std::string(NOT_NUMBERS[Below(NOT_NUMBERS.size())]);
  }
}

namespace {

/// A value of another kind than the one it had, the `kind`-th of four: the reader must not take
/// one for the other.
nlohmann::json WrongType(const nlohmann::json& value, size_t kind) {
  switch (kind % 4) {
    case 0: return value.is_array() ? nlohmann::json::object() : nlohmann::json::array({value});
    case 1: return value.is_object() ? nlohmann::json("x") : nlohmann::json::object({{"v", value}});
    case 2: return value.is_boolean() ? nlohmann::json(7) : nlohmann::json(true);
    default: return nullptr;
  }
}

}  // namespace

std::string Hostile::DamageElements(std::string text) {
  const auto attributes = Attributes(text);
  if (attributes.empty()) return text;
  std::vector<size_t> chosen;
  const size_t count = 1 + Below(MAX_DAMAGES);
  for (size_t i = 0; i < count; ++i) chosen.push_back(Below(attributes.size()));
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  // From the last to the first, so that the places of the others stay true.
  for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
    const Attribute& a = attributes[*it];
    const Damage damage = AnyDamage();
    if (damage == Damage::DROP) {
      text.erase(a.start, a.end + 1 - a.start);
    } else {
      text.replace(a.value, a.end - a.value, Value(damage));
    }
  }
  return text;
}

std::string Hostile::DamageJson(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::string(text.substr(0, Below(text.size() + 1)));
  // Every value below the top, with the container that holds it.
  std::vector<std::pair<nlohmann::json*, nlohmann::json::iterator>> values;
  std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
    if (!node.is_structured()) return;
    for (auto it = node.begin(); it != node.end(); ++it) {
      values.emplace_back(&node, it);
      walk(*it);
    }
  };
  walk(json);
  if (values.empty()) return std::string(text);
  // One damage a walk: a dropped value makes the places found before it stale.
  const size_t count = 1 + Below(MAX_DAMAGES);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) {
      values.clear();
      walk(json);
      if (values.empty()) break;
    }
    auto [parent, it] = values[Below(values.size())];
    const Damage damage = AnyDamage(true);
    if (damage == Damage::DROP) {
      parent->erase(it);
    } else if (damage == Damage::WRONG_TYPE) {
      *it = WrongType(*it, Below(4));
    } else if (damage == Damage::HUGE_NUMBER && Below(2)) {
      *it = 1e300;
    } else if (damage == Damage::NEGATIVE && Below(2)) {
      *it = -1;
    } else {
      *it = Value(damage);
    }
  }
  return json.dump();
}

}  // namespace drive
