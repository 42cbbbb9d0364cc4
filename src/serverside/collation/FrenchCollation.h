// The order and matching of names in French, for every list that the client and the stand-in
// sort or search: letters compared without their accents and case first, then with the accents,
// then with the case (small letters first), so that "Élodie" stands between "Eliott" and "Emma".
// Texts are UTF-8; a malformed byte stands for itself, and what is no letter keeps its code order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace collation {

/// Negative, 0 or positive as `a` comes before, with or after `b`; 0 only for equal texts.
int CompareFrench(std::string_view a, std::string_view b);
/// Whether `a` comes strictly before `b`: a strict weak order for stable sorts.
inline bool FrenchLess(std::string_view a, std::string_view b) { return CompareFrench(a, b) < 0; }
/// The number of characters of a UTF-8 text (a stray byte counts as one).
size_t CharacterCount(std::string_view text);
/// The text in small letters, accents kept: the Latin, Greek and Cyrillic letters change,
/// everything else stays byte for byte.
std::string Lower(std::string_view text);
/// Whether the text holds the needle, neither case counting; an empty needle is always held.
bool Contains(std::string_view text, std::string_view needle);
/// The text with its letters lower-cased and their accents taken away (é → e, Œ → oe).
std::string FoldFrench(std::string_view text);

}  // namespace collation
