// The order of names in French: letters compared without their accents and case first, then
// with the accents, then with the case, so that "Élodie" stands between "Eliott" and "Emma".
// Texts are UTF-8; what is no letter keeps its code order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace collation {

/// Negative, 0 or positive as `a` comes before, with or after `b`.
int CompareFrench(std::string_view a, std::string_view b);
/// Whether `a` comes strictly before `b`: a strict weak order for stable sorts.
inline bool FrenchLess(std::string_view a, std::string_view b) { return CompareFrench(a, b) < 0; }
/// The number of characters of a UTF-8 text (a stray byte counts as one).
size_t CharacterCount(std::string_view text);
/// The text with its letters lower-cased and their accents taken away (é → e, Œ → oe).
std::string FoldFrench(std::string_view text);

}  // namespace collation
