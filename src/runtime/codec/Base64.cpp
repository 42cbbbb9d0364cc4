/*
 * Converts between bytes and Base64 text, three bytes to four characters, with a lookup table for
 * the way back that is built at compile time. Encoding always pads; decoding ignores blanks and
 * line breaks, accepts text with or without its padding, and returns nothing for malformed input.
 */
#include "runtime/codec/Base64.h"

#include <array>

namespace rt {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t SKIP = -2;
constexpr int8_t INVALID = -1;

// Covers all 256 byte values, so any character can index it once cast to unsigned char; a plain
// char may be negative. Values 0 to 63 are digits, the negative ones are marks.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> table{};
  for (auto& t : table) t = INVALID;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
  for (char c : {' ', '\t', '\r', '\n'}) table[static_cast<unsigned char>(c)] = SKIP;
  return table;
}
constexpr auto DECODE = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(ByteView bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t n = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    for (int shift : {18, 12, 6, 0}) out += ALPHABET[(n >> shift) & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Missing bytes count as zero bits: the single byte 77 gives the digits 19 and 16, so "TQ==".
    uint32_t n = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    out += ALPHABET[(n >> 18) & 63];
    out += ALPHABET[(n >> 12) & 63];
    out += rest == 2 ? ALPHABET[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::optional<Bytes> Base64::Decode(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  size_t padding = 0;
  for (char c : text) {
    if (c == '=') {
      ++padding;
      continue;
    }
    int8_t d = DECODE[static_cast<unsigned char>(c)];
    if (d == SKIP) continue;
    if (d == INVALID || padding > 0) return std::nullopt;  // nothing may follow the padding
    bits = bits << 6 | static_cast<uint32_t>(d);
    if (++count == 4) {
      out.push_back(static_cast<uint8_t>(bits >> 16));
      out.push_back(static_cast<uint8_t>(bits >> 8));
      out.push_back(static_cast<uint8_t>(bits));
      bits = 0;
      count = 0;
    }
  }
  // One leftover digit carries 6 bits, too few for a byte. Padding, if present, must complete a
  // group of four: "TQ==" and "TQ" pass, "TQ=" and "TWFu=" do not.
  if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return std::nullopt;
  // Two digits hold 12 bits, of which the low 4 are dropped: "TQ" is 19 << 6 | 16 = 1232, and 1232
  // >> 4 = 77. Three digits hold 18 bits and lose the low 2.
  if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
  if (count == 3) {
    out.push_back(static_cast<uint8_t>(bits >> 10));
    out.push_back(static_cast<uint8_t>(bits >> 2));
  }
  return out;
}

}  // namespace rt
