/*
 * Replaces letters by table lookup, one code point at a time, with Transliterate doing the work
 * for both alphabets. ToLatin chains the two passes; the Georgian one writes no Armenian letters,
 * so neither pass disturbs the other's result. A character without a table entry passes through,
 * even when it lies inside the alphabet's range.
 */
#include "syscode/util/Romanization.h"

#include "runtime/codec/Utf8.h"

namespace syscode {

namespace {

// One table row: a code point and its replacement as UTF-8, which may be several characters long.
struct Letter {
  char32_t code;
  const char8_t* latin;  ///< empty for a letter that is dropped
};

// The ranges only decide whether a text needs work at all; they are wider than the tables. U+10A0,
// for instance, lies in the Georgian range but has no row, so it is kept.
constexpr char32_t GEORGIAN_FIRST = 0x10A0, GEORGIAN_LAST = 0x10FF;
constexpr char32_t ARMENIAN_FIRST = 0x0530, ARMENIAN_LAST = 0x058F;

// These letters all map to Latin capitals, whereas the Armenian table keeps capital and small
// apart. The apostrophe tells pairs apart: U+10D9 gives K and U+10E5 gives K'. The last two rows
// are empty, so those letters disappear from the name.
constexpr Letter GEORGIAN[] = {
    {0x10D0, u8"A"},       {0x10D1, u8"B"},       {0x10D2, u8"G"},      {0x10D3, u8"D"},      {0x10D4, u8"E"},
    {0x10D5, u8"V"},       {0x10D6, u8"Z"},       {0x10D7, u8"T'"},     {0x10D8, u8"I"},      {0x10D9, u8"K"},
    {0x10DA, u8"L"},       {0x10DB, u8"M"},       {0x10DC, u8"N"},      {0x10DD, u8"O"},      {0x10DE, u8"P"},
    {0x10DF, u8"\u017D"},  {0x10E0, u8"R"},       {0x10E1, u8"S"},      {0x10E2, u8"T"},      {0x10E3, u8"U"},
    {0x10E4, u8"P'"},      {0x10E5, u8"K'"},      {0x10E6, u8"\u1E20"}, {0x10E7, u8"Q"},      {0x10E8, u8"\u0160"},
    {0x10E9, u8"\u010C'"}, {0x10EA, u8"C'"},      {0x10EB, u8"J"},      {0x10EC, u8"C"},      {0x10ED, u8"\u010C"},
    {0x10EE, u8"X"},       {0x10EF, u8"J\u030C"}, {0x10F0, u8"H"},      {0x10F1, u8"\u0112"}, {0x10F2, u8"Y"},
    {0x10F3, u8"W"},       {0x10F4, u8"H\u0331"}, {0x10F5, u8"\u014C"}, {0x10F6, u8"F"},      {0x10F7, u8""},
    {0x10F8, u8""},
};

// Capitals U+0531 to U+0556, small letters U+0561 to U+0586, and the ligature U+0587.
constexpr Letter ARMENIAN[] = {
    {0x0531, u8"A"},
    {0x0561, u8"a"},
    {0x0532, u8"B"},
    {0x0562, u8"b"},
    {0x0533, u8"G"},
    {0x0563, u8"g"},
    {0x0534, u8"D"},
    {0x0564, u8"d"},
    {0x0535, u8"E"},
    {0x0565, u8"e"},
    {0x0536, u8"Z"},
    {0x0566, u8"z"},
    {0x0537, u8"\u0112"},
    {0x0567, u8"\u0113"},
    {0x0538, u8"\u00CB"},
    {0x0568, u8"\u00EB"},
    {0x0539, u8"T'"},
    {0x0569, u8"t'"},
    {0x053A, u8"\u017D"},
    {0x056A, u8"\u017E"},
    {0x053B, u8"I"},
    {0x056B, u8"i"},
    {0x053C, u8"L"},
    {0x056C, u8"l"},
    {0x053D, u8"X"},
    {0x056D, u8"x"},
    {0x053E, u8"\u00C7"},
    {0x056E, u8"\u00E7"},
    {0x053F, u8"K"},
    {0x056F, u8"k"},
    {0x0540, u8"H"},
    {0x0570, u8"h"},
    {0x0541, u8"J"},
    {0x0571, u8"j"},
    {0x0542, u8"\u0120"},
    {0x0572, u8"\u0121"},
    {0x0543, u8"\u010C\u0323"},
    {0x0573, u8"\u010D\u0323"},
    {0x0544, u8"M"},
    {0x0574, u8"m"},
    {0x0545, u8"Y"},
    {0x0575, u8"y"},
    {0x0546, u8"N"},
    {0x0576, u8"n"},
    {0x0547, u8"\u0160"},
    {0x0577, u8"\u0161"},
    {0x0548, u8"O"},
    {0x0578, u8"o"},
    {0x0549, u8"\u010C"},
    {0x0579, u8"\u010D"},
    {0x054A, u8"P"},
    {0x057A, u8"p"},
    {0x054B, u8"\u0134"},
    {0x057B, u8"\u0135"},
    {0x054C, u8"\u1E58"},
    {0x057C, u8"\u1E59"},
    {0x054D, u8"S"},
    {0x057D, u8"s"},
    {0x054E, u8"V"},
    {0x057E, u8"v"},
    {0x054F, u8"T"},
    {0x057F, u8"t"},
    {0x0550, u8"R"},
    {0x0580, u8"r"},
    {0x0551, u8"C'"},
    {0x0581, u8"c'"},
    {0x0552, u8"W"},
    {0x0582, u8"w"},
    {0x0553, u8"P'"},
    {0x0583, u8"p'"},
    {0x0554, u8"K'"},
    {0x0584, u8"k'"},
    {0x0555, u8"\u00D2"},
    {0x0585, u8"\u00F2"},
    {0x0556, u8"F"},
    {0x0586, u8"f"},
    {0x0587, u8"ew"},
};
// Decodes first, because the tables hold code points and not bytes. With the Georgian table,
// U+10D2 followed by "1" becomes "G1".
template <size_t N>
std::string Transliterate(std::string_view text, const Letter (&table)[N], char32_t first, char32_t last) {
  const std::u32string chars = rt::Utf8::Decode(text);
  bool any = false;
  for (char32_t c : chars) any = any || (c >= first && c <= last);
  // A text with no character in the range is returned byte for byte, without being decoded and
  // encoded again.
  if (!any) return std::string(text);
  std::string out;
  for (char32_t c : chars) {
    const Letter* found = nullptr;
    for (const Letter& letter : table) {
      // The scan runs through the whole table, so rows may stand in any order, as the alternating
      // Armenian capitals and small letters do. Codes must stay unique: with a duplicate, the
      // later row would win.
      if (letter.code == c) found = &letter;
    }
    if (found) {
      // The cast only views the UTF-8 bytes as char so that they can be appended. An empty
      // replacement adds nothing, which differs from a missing row, where the character itself is
      // written back.
      out += reinterpret_cast<const char*>(found->latin);
    } else {
      rt::Utf8::Append(out, c);
    }
  }
  return out;
}

}  // namespace

// The inner call runs first, and its result is the Armenian pass's input, so a name mixing both
// alphabets comes out wholly converted wherever the tables have rows.
std::string Romanization::ToLatin(std::string_view text) { return ArmanianToLatin(GeorgianToLatin(text)); }

std::string Romanization::GeorgianToLatin(std::string_view text) {
  return Transliterate(text, GEORGIAN, GEORGIAN_FIRST, GEORGIAN_LAST);
}

std::string Romanization::ArmanianToLatin(std::string_view text) {
  return Transliterate(text, ARMENIAN, ARMENIAN_FIRST, ARMENIAN_LAST);
}

}  // namespace syscode
