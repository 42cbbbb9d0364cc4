// Numbers as the outside world writes them: the lenient reading of a number in a text, the
// shortest decimal form, and the wrap of any number into a 32-bit integer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace syscode {

class NumberText {
 public:
  NumberText() = delete;

  /// Reads a whole text as a number: surrounding white space ignored, "" gives 0, 0x and hex
  /// digits, decimals with an optional sign, point and exponent, and [+-]Infinity. Anything
  /// else, trailing characters included, gives NaN.
  static double Parse(std::string_view text);
  /// The shortest digits that read back to the same number, with an exponent only for
  /// magnitudes below 1e-6 or from 1e21 on; negative zero gives "0".
  static std::string Format(double n);
  /// The fraction cut off and the whole part taken modulo 2^32; NaN and infinities give 0.
  static int32_t ToInt32(double n);

 private:
  /// The number's shortest significant digits and the power of ten of the first one.
  struct Digits {
    std::string digits;
    int exponent = 0;
  };
  static Digits Shortest(double positive);
  static double ParseDecimal(std::string_view text);
  static double ParseHex(std::string_view digits);
};

}  // namespace syscode
