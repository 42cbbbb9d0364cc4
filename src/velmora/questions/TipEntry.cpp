/*
 * Maps keyboard codes to edits of a short digit string, and reads the first run of digits in a
 * text as a number.
 */
#include "velmora/questions/TipEntry.h"

namespace velmora {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Beyond this a further digit could overflow; no sent tip comes near it.
constexpr int64_t MAX_TIP_NUMBER = 99'999'999'999'999'999;

}  // namespace

// Writes `digit` only when it returns Key::Digit; otherwise the caller's value stays as it was.
TipEntry::Key TipEntry::OfCharCode(int code, int& digit) {
  if (code >= '0' && code <= '9') {
    digit = code - '0';
    return Key::Digit;
  }
  if (code == KEY_ENTER) return Key::Send;
  if (code == KEY_BACKSPACE) return Key::Delete;
  return Key::None;
}

bool TipEntry::Append(int digit) {
  if (digit < 0 || digit > 9 || text_.size() >= MAX_DIGITS) return false;
  text_ += static_cast<char>('0' + digit);
  return true;
}

bool TipEntry::Delete() {
  if (text_.empty()) return false;
  text_.pop_back();
  return true;
}

std::string TipEntry::TipText(const std::string& text) {
  size_t start = 0;
  while (start < text.size() && !IsDigit(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && IsDigit(text[end]) && end - start < MAX_DIGITS) ++end;
  return text.substr(start, end - start);
}

int64_t TipEntry::TipNumber(const std::string& tip) {
  int64_t value = 0;
  for (char c : tip) {
    // Tested before the multiplication: a value at the limit, times ten plus nine, still fits
    // int64_t. A character that is no digit ends the number, so "12a3" gives 12.
    if (!IsDigit(c) || value > MAX_TIP_NUMBER) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace velmora
