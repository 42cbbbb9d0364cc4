// The characters a player may type into a field: ranges such as "a-zA-Z0-9 _-", "^" to exclude
// what follows (a leading "^" allows everything else), "\\" to take the next character as it is.
#pragma once

#include <string>
#include <vector>

namespace rt {

class CharFilter {
 public:
  /// "" allows every character.
  explicit CharFilter(const std::string& pattern = "");
  bool Allows(char32_t c) const;
  /// The characters of `text` that pass, in order.
  std::u32string Filter(const std::u32string& text) const;

 private:
  struct Range {
    char32_t low, high;
    bool allow;
  };
  std::vector<Range> ranges_;
  bool allow_by_default_ = true;
};

}  // namespace rt
