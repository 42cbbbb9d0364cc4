/*
 * Splits part names into fields, picks the tint for a kind of part and holds avatar values to
 * their counts. There is no stored state: callers pass in the properties and the count map. A name
 * goes through NameFields first, and Kind and DesignNumber read the resulting fields; TintOf then
 * takes a kind together with the avatar's colour indexes. SetColorCounts fills the map that
 * ClampToCounts and SetClamped work from, so it has to run again after a change of sex and before
 * the values are clamped.
 */
#include "syscode/avatar/AvatarParts.h"

#include <algorithm>
#include <cstdlib>

#include "syscode/avatar/AvatarFactory.h"

namespace syscode {

const std::array<AvatarParts::StringField, 12>& AvatarParts::StringFields() {
  // Each value takes two characters, so the part numbers fill positions 2 to 15 and the colours 17
  // to 26; position 16 belongs to no entry.
  static constexpr std::array<StringField, 12> FIELDS = {{{"head", 2},
                                                          {"hair", 4},
                                                          {"eye", 6},
                                                          {"ear", 8},
                                                          {"mouth", 10},
                                                          {"nose", 12},
                                                          {"facial", 14},
                                                          {"backcolor", 17},
                                                          {"headcolor", 19},
                                                          {"haircolor", 21},
                                                          {"eyecolor", 23},
                                                          {"facialcolor", 25}}};
  return FIELDS;
}

std::vector<std::string> AvatarParts::NameFields(const std::string& name) {
  // Starting with one empty field means the result is never empty, and neighbouring separators
  // keep their empty field: "a__b" gives "a", "" and "b", so later positions do not shift.
  std::vector<std::string> fields(1);
  for (char c : name) {
    if (c == '_')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

std::string AvatarParts::Kind(const std::vector<std::string>& fields) {
  std::string kind = fields.empty() ? std::string() : fields[0];
  for (char& c : kind)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return kind;
}

int AvatarParts::DesignNumber(const std::vector<std::string>& fields) {
  // A name with three fields or fewer gives 0, and so does a number field that does not start with
  // digits.
  return fields.size() > NUMBER_FIELD ? std::atoi(fields[NUMBER_FIELD].c_str()) : 0;
}

uint32_t AvatarParts::ColorAt(std::span<const uint32_t> table, int index) {
  // The table must hold at least one colour. With 8 colours, index 0 reads entry 0 and index 12
  // reads entry 7.
  const int clamped = std::max(1, std::min(index, static_cast<int>(table.size())));
  return table[static_cast<size_t>(clamped - 1)];
}

std::optional<uint32_t> AvatarParts::TintOf(std::string_view kind, const AvatarProperties& p) {
  using F = AvatarFactory;
  if (kind == "head" || kind == "ear" || kind == "nose") return ColorAt(F::head_colors, p.headcolor);
  if (kind == "hair" || kind == "hairb") return ColorAt(F::hair_colors, p.haircolor);
  if (kind == "eye" || kind == "eyeanim") return ColorAt(F::eye_colors, p.eyecolor);
  // Sex 2 reads facialcolor from a different table, the same choice SetColorCounts makes for its
  // count; the two must stay in step.
  if (kind == "facial")
    return p.sex == 2 ? ColorAt(F::female_hairdecor_colors, p.facialcolor)
                      : ColorAt(F::male_facial_colors, p.facialcolor);
  return std::nullopt;
}

void AvatarParts::SetColorCounts(std::map<std::string, int, std::less<>>& counts, int sex) {
  using F = AvatarFactory;
  counts["backcolor"] = static_cast<int>(F::back_colors.size());
  counts["headcolor"] = static_cast<int>(F::head_colors.size());
  counts["haircolor"] = static_cast<int>(F::hair_colors.size());
  counts["eyecolor"] = static_cast<int>(F::eye_colors.size());
  counts["facialcolor"] = static_cast<int>(sex == 2 ? F::female_hairdecor_colors.size() : F::male_facial_colors.size());
}

void AvatarParts::ClampToCounts(AvatarProperties& p, const std::map<std::string, int, std::less<>>& counts) {
  for (const auto& [name, count] : counts) {
    // Field gives null for an absent hairb, which would skip it below; created as 0, it is raised
    // to 1 like other low values.
    if (name == "hairb" && !p.hairb) p.hairb = 0;
    int* value = p.Field(name);
    if (!value) continue;
    if (*value < 1)
      *value = 1;
    else if (*value > count)
      *value = count;
  }
}

int AvatarParts::SetClamped(AvatarProperties& p, std::string_view name, int value,
                            const std::map<std::string, int, std::less<>>& counts) {
  if (!p.Set(name, value)) return 0;
  // Set has just succeeded, so Field cannot be null here, even for a hairb that was absent before.
  int& stored = *p.Field(name);
  if (stored < 1) stored = 1;
  // A name without a count is held only to the lower limit of 1.
  if (const auto count = counts.find(name); count != counts.end() && stored > count->second) stored = count->second;
  return stored;
}

}  // namespace syscode
