/*
 * Holds free-form data in memory and converts it to and from JSON text. Parsing first measures the
 * nesting, then lets nlohmann::ordered_json build a tree, which is copied recursively into values.
 * Reads hand out references into the value or to a shared absent one, while the changing methods
 * first turn the value into the kind they need. List items and record members share one vector,
 * and a record's keys lie in a second one at the same indices, so both have to change together.
 */
#include "runtime/value/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace rt {

namespace {

const Value ABSENT;
const std::string EMPTY_TEXT;

using Json = nlohmann::ordered_json;

// No case yields an absent value, so a JSON null stays in its record as a null member; Set would
// remove an absent one.
Value FromJson(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null: return Value(nullptr);
    case Json::value_t::boolean: return Value(json.get<bool>());
    case Json::value_t::number_integer: return Value(json.get<int64_t>());
    case Json::value_t::number_unsigned: return Value(json.get<uint64_t>());
    case Json::value_t::number_float: return Value(json.get<double>());
    case Json::value_t::string: return Value(json.get<std::string>());
    case Json::value_t::array: {
      Value list = Value::MakeList();
      for (const Json& item : json) list.Push(FromJson(item));
      return list;
    }
    case Json::value_t::object: {
      Value record = Value::MakeRecord();
      for (const auto& [key, item] : json.items()) record.Set(key, FromJson(item));
      return record;
    }
    default: return Value(nullptr);
  }
}

/// The deepest nesting of lists and records in a JSON text, counted outside strings; checked
/// before parsing so that a hostile text cannot exhaust the stack.
int NestingDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      // A backslash shields just the character after it, which keeps an escaped quote from closing
      // the string.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
      continue;
    }
    if (c == '"') in_string = true;
    if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

void WriteJsonText(std::string& out, const std::string& text) {
  static constexpr char HEX[] = "0123456789abcdef";
  out += '"';
  // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and fall under
  // the 0x20 test; they are copied unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += HEX[c >> 4];
          out += HEX[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

}  // namespace

Value Value::MakeList(std::initializer_list<Value> items) {
  Value v;
  v.type_ = ValueType::List;
  v.items_.assign(items.begin(), items.end());
  return v;
}

Value Value::MakeRecord(std::initializer_list<std::pair<std::string, Value>> members) {
  Value v;
  v.type_ = ValueType::Record;
  for (const auto& [key, item] : members) v.Set(key, item);
  return v;
}

Value::Value(uint64_t n) : type_(ValueType::Number), number_(static_cast<double>(n)) {
  // Above INT64_MAX only the rounded double is kept and exact_ stays false, so Integer gives its
  // fallback for such a number.
  if (n <= static_cast<uint64_t>(INT64_MAX)) {
    integer_ = static_cast<int64_t>(n);
    exact_ = true;
  }
}

int64_t Value::Integer(int64_t fallback) const {
  if (!IsNumber()) return fallback;
  if (exact_) return integer_;
  // 2^63 is exactly representable; everything below it in magnitude converts safely.
  constexpr double LIMIT = 9223372036854775808.0;
  // Written so that NaN, which fails both comparisons, also takes the fallback. The range test
  // comes before the cast, which is undefined for a double outside int64_t: -2^63 passes, 2^63 and
  // 2.5 do not.
  if (!(number_ >= -LIMIT && number_ < LIMIT) || std::trunc(number_) != number_) return fallback;
  return static_cast<int64_t>(number_);
}

const std::string& Value::Text() const { return IsText() ? text_ : EMPTY_TEXT; }

const Value& Value::operator[](std::string_view key) const {
  if (!IsRecord()) return ABSENT;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return items_[i];
  }
  return ABSENT;
}

const Value& Value::operator[](size_t index) const {
  if (!IsList() || index >= items_.size()) return ABSENT;
  return items_[index];
}

// The literal in v[0] converts equally well to size_t and to a null const char*; this exact match
// settles the choice.
const Value& Value::operator[](int index) const {
  if (index < 0) return ABSENT;
  return (*this)[static_cast<size_t>(index)];
}

// Anything held under another type is dropped: Push on a text loses the text. Size, Keys and Items
// read the vectors without a type check, so no leftovers may stay.
void Value::MakeType(ValueType type) {
  if (type_ == type) return;
  *this = Value();
  type_ = type;
}

Value& Value::Set(std::string_view key, Value value) {
  // This returns before any change of type, so setting an absent member on a text leaves the text
  // alone.
  if (value.IsAbsent()) {
    Remove(key);
    return *this;
  }
  Member(key) = std::move(value);
  return *this;
}

// The reference holds only until members are added or removed, since that can move the items. A
// member made here counts in Size, yet Has and ToJson pass over it while it is absent.
Value& Value::Member(std::string_view key) {
  MakeType(ValueType::Record);
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return items_[i];
  }
  keys_.emplace_back(key);
  return items_.emplace_back();
}

Value& Value::Push(Value value) {
  MakeType(ValueType::List);
  items_.push_back(std::move(value));
  return *this;
}

Value& Value::PushFront(Value value) {
  MakeType(ValueType::List);
  items_.insert(items_.begin(), std::move(value));
  return *this;
}

Value* Value::ItemAt(size_t index) {
  if (!IsList() || index >= items_.size()) return nullptr;
  return &items_[index];
}

bool Value::Remove(std::string_view key) {
  if (!IsRecord()) return false;
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) {
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
  }
  return false;
}

bool Value::operator==(const Value& other) const {
  if (type_ != other.type_) return false;
  switch (type_) {
    case ValueType::Bool: return number_ == other.number_;
    // Two exact integers compare in all 64 bits, so ids that round to the same double still
    // differ. Otherwise the doubles decide, and an int 5 equals an int64_t 5.
    case ValueType::Number: return exact_ && other.exact_ ? integer_ == other.integer_ : number_ == other.number_;
    case ValueType::Text: return text_ == other.text_;
    case ValueType::List:
    // Key order counts: the same members set in another order make an unequal record.
    case ValueType::Record: return keys_ == other.keys_ && items_ == other.items_;
    default: return true;
  }
}

std::optional<Value> Value::ParseJson(std::string_view text, std::string* error) {
  if (NestingDepth(text) > MAX_JSON_DEPTH) {
    if (error) *error = "lists and records nest too deeply";
    return std::nullopt;
  }
  // The parser takes a zero byte for the end of the text; JSON has no place for one, and what
  // follows it must not be dropped unseen.
  Json json = text.find('\0') == std::string_view::npos ? Json::parse(text.begin(), text.end(), nullptr, false)
                                                        : Json(Json::value_t::discarded);
  if (json.is_discarded()) {
    if (error) *error = "not a JSON text";
    return std::nullopt;
  }
  return FromJson(json);
}

std::string Value::FormatNumber(double n) {
  if (n == 0) return "0";  // also for -0
  char buffer[32];
  // Picks plain or exponent form, whichever is shorter: 1000 stays 1000, but 100000 becomes 1e+05.
  // The longest result, 24 characters, fits the buffer.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, result.ptr);
}

std::string Value::ToJson() const {
  std::string out;
  WriteJson(out);
  return out;
}

void Value::WriteJson(std::string& out) const {
  switch (type_) {
    case ValueType::Absent:
    case ValueType::Null: out += "null"; break;
    case ValueType::Bool: out += number_ != 0 ? "true" : "false"; break;
    case ValueType::Number:
      if (exact_) {
        out += std::to_string(integer_);
      } else {
        out += std::isfinite(number_) ? FormatNumber(number_) : "null";
      }
      break;
    case ValueType::Text: WriteJsonText(out, text_); break;
    case ValueType::List:
      out += '[';
      for (size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) out += ',';
        items_[i].WriteJson(out);
      }
      out += ']';
      break;
    case ValueType::Record: {
      out += '{';
      bool first = true;
      for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].IsAbsent()) continue;
        // The index cannot decide the comma, as skipped members use up indices: with the first of
        // two absent, it would put a comma right after the brace.
        if (!first) out += ',';
        first = false;
        WriteJsonText(out, keys_[i]);
        out += ':';
        items_[i].WriteJson(out);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace rt
