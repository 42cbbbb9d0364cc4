// The typed tip of the tip window, apart from its keys' display: at most nine digits, removed
// from the end, and the tip text that the command sends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

class TipEntry {
 public:
  static constexpr size_t MAX_DIGITS = 9;
  /// Character codes of the keyboard that the window takes.
  static constexpr int KEY_ENTER = 13;
  static constexpr int KEY_BACKSPACE = 8;

  enum class Key { None, Digit, Delete, Send };

  /// The key of a keyboard character code, with its digit.
  static Key OfCharCode(int code, int& digit);

  /// Appends a digit while fewer than nine characters are typed; false when it was not added.
  bool Append(int digit);
  /// Removes the last character; false on an empty entry.
  bool Delete();
  void Clear() { text_.clear(); }
  void Set(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }

  /// The first run of at most nine digits in the text, characters before it skipped; empty
  /// when it holds no digit.
  static std::string TipText(const std::string& text);
  /// The number of a tip text; 0 for an empty one.
  static int64_t TipNumber(const std::string& tip);

 private:
  std::string text_;
};

}  // namespace velmora
