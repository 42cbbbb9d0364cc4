// The one small free-form value of the program: tag records, JSON answers, window properties.
// Where the fields are known, code uses structs; this type serves only what is really
// free-form.
//
// A value is absent, null, a truth value, a number, a text, a list or a record whose keys keep
// the order in which they were first set. Absent, null, empty and zero all differ. Reading is
// safe: `v["a"]["b"]` or `v[3]` on anything that lacks them gives an absent value, never an
// error. Values are plain data, copied deeply.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

enum class ValueType { Absent, Null, Bool, Number, Text, List, Record };

class Value {
 public:
  /// An absent value: what a missing member reads as.
  Value() = default;
  Value(std::nullptr_t) : type_(ValueType::Null) {}              // NOLINT: implicit by design
  Value(bool b) : type_(ValueType::Bool), number_(b ? 1 : 0) {}  // NOLINT
  Value(int n) : type_(ValueType::Number), number_(n) {}         // NOLINT
  /// Whole numbers keep all 64 bits (user ids), beyond what a double holds exactly.
  Value(int64_t n) : type_(ValueType::Number), number_(static_cast<double>(n)), integer_(n), exact_(true) {}  // NOLINT
  Value(uint64_t n);                                                                                          // NOLINT
  Value(double n) : type_(ValueType::Number), number_(n) {}                                                   // NOLINT
  Value(const char* text) : type_(ValueType::Text), text_(text) {}                                            // NOLINT
  Value(std::string text) : type_(ValueType::Text), text_(std::move(text)) {}                                 // NOLINT
  Value(std::string_view text) : type_(ValueType::Text), text_(text) {}                                       // NOLINT

  static Value MakeList(std::initializer_list<Value> items = {});
  static Value MakeRecord(std::initializer_list<std::pair<std::string, Value>> members = {});

  ValueType Type() const { return type_; }
  bool IsAbsent() const { return type_ == ValueType::Absent; }
  bool IsNull() const { return type_ == ValueType::Null; }
  bool IsBool() const { return type_ == ValueType::Bool; }
  bool IsNumber() const { return type_ == ValueType::Number; }
  bool IsText() const { return type_ == ValueType::Text; }
  bool IsList() const { return type_ == ValueType::List; }
  bool IsRecord() const { return type_ == ValueType::Record; }
  /// True for everything but an absent value.
  explicit operator bool() const { return !IsAbsent(); }

  // ---- Reading: the value itself when its type matches, else the fallback ----
  bool Bool(bool fallback = false) const { return IsBool() ? number_ != 0 : fallback; }
  double Number(double fallback = 0) const { return IsNumber() ? number_ : fallback; }
  /// A whole number exactly, 64-bit ids included; the fallback for a fraction, a number out
  /// of range or another type.
  int64_t Integer(int64_t fallback = 0) const;
  const std::string& Text() const;
  std::string Text(std::string_view fallback) const { return IsText() ? text_ : std::string(fallback); }

  /// The member `key` of a record; absent for a missing key or a value that is not a record.
  const Value& operator[](std::string_view key) const;
  const Value& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
  /// The item at `index` of a list; absent past its end or on a value that is not a list.
  const Value& operator[](size_t index) const;
  const Value& operator[](int index) const;
  bool Has(std::string_view key) const { return !(*this)[key].IsAbsent(); }
  /// Items of a list or members of a record; 0 for anything else.
  size_t Size() const { return items_.size(); }
  /// The keys of a record in order; empty for anything else.
  const std::vector<std::string>& Keys() const { return keys_; }
  /// The items of a list, or the member values of a record in key order.
  const std::vector<Value>& Items() const { return items_; }

  // ---- Changing ----
  /// Sets a member, keeping its place when the key exists. A value that is not a record becomes
  /// an empty record first. Setting an absent value removes the member.
  Value& Set(std::string_view key, Value value);
  /// The member `key`, made (absent) when missing; turns this value into a record if need be.
  Value& Member(std::string_view key);
  /// Appends to a list; a value that is not a list becomes an empty list first.
  Value& Push(Value value);
  /// Inserts at the front of a list (or makes one).
  Value& PushFront(Value value);
  /// The item at `index` of a list, for changing it; null when out of range.
  Value* ItemAt(size_t index);
  bool Remove(std::string_view key);

  bool operator==(const Value& other) const;

  // ---- JSON ----
  /// Parses a JSON text; nothing on a text that is not JSON, with the reason in `error`.
  static std::optional<Value> ParseJson(std::string_view text, std::string* error = nullptr);
  /// The JSON text of this value. Absent members are left out, absent items and numbers that
  /// are not finite are written as null, numbers take their shortest form.
  std::string ToJson() const;

  /// The shortest text that reads back as the same number: 5, 0.1, 1e+21, -0.5.
  static std::string FormatNumber(double n);

  /// How deeply lists and records may nest in a parsed JSON text.
  static constexpr int MAX_JSON_DEPTH = 256;

 private:
  void MakeType(ValueType type);
  void WriteJson(std::string& out) const;

  ValueType type_ = ValueType::Absent;
  double number_ = 0;
  int64_t integer_ = 0;  // the exact value of a whole number given as an integer
  bool exact_ = false;
  std::string text_;
  std::vector<std::string> keys_;  // for a record, parallel to items_
  std::vector<Value> items_;
};

}  // namespace rt
