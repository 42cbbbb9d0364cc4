/*
 * Builds avatar pictures from a short definition string and a loaded module of head parts. Init
 * loads the module and AnalyzeAssetMov counts the designs for each sex; those counts then cap the
 * values that CreateProperties, ChangeSex and SetProperty store. CreateAvatarMov makes a head clip
 * and UpdateProperties sets its frames, visible parts and colours, while CreateAvatarBitmap draws
 * the result into a square. The module, the counts and the size are shared by all calls, so Init
 * has to complete before an avatar can be made, and Reset undoes it.
 */
#include "AvatarFactory.h"

#include <cstdlib>

#include "MyLoader.h"
#include "Util.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/module/Library.h"
#include "syscode/avatar/AvatarFactory.h"

namespace avatarpicture {

namespace {

using Tables = syscode::AvatarFactory;

constexpr const char* HEAD_CLASS = "AVATARHEAD";
constexpr const char* BASE_CHILD = "BASE";
// Part names are split at underscores and need at least three fields. The design number of a
// "hairb" part is the fourth, at index 3.
constexpr size_t MIN_NAME_FIELDS = 3;
constexpr size_t NUMBER_FIELD = 3;
constexpr uint32_t PICTURE_WHITE = 0xFFFFFFFF;
/// The kinds counted and shown; the head part keeps its own visibility.
const std::vector<std::string> KINDS = {"hair", "hairb", "eye", "ear", "mouth", "nose", "facial"};

// A property and the zero-based place of its two digits in the definition.
struct StringField {
  const char* name;
  size_t position;
};
// Character 0 is the sex, read separately, and characters 1 and 16 are not read. The last field
// ends at character 26, so a full definition has 27 characters.
constexpr std::array<StringField, 12> STRING_FIELDS = {{{"head", 2},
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

// Starts with one empty field, so fields[0] exists even for an unnamed child; two underscores in a
// row give an empty field between them.
std::vector<std::string> Fields(const std::string& name) {
  std::vector<std::string> fields(1);
  for (char c : name) {
    if (c == '_')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

/// Two upper-case hexadecimal digits at a position; reading stops at any other character.
int ReadField(std::string_view definition, size_t position) {
  // "1F" gives 31, "1f" stops after the 1 and gives 1, and a position past the end gives 0, which
  // SetProperty raises to 1.
  int value = 0;
  for (size_t i = position; i < position + 2 && i < definition.size(); ++i) {
    const char c = definition[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return value;
}

bool IsKind(const std::string& kind) { return std::find(KINDS.begin(), KINDS.end(), kind) != KINDS.end(); }

// Indices count from 1 and are clamped: 0 gives the first colour and a number past the end the
// last. The table must hold at least one colour.
uint32_t ColorAt(std::span<const uint32_t> table, int index) {
  return table[static_cast<size_t>(std::max(1, std::min(index, static_cast<int>(table.size()))) - 1)];
}

// Ears and nose follow the skin of the head, and back hair follows the hair. A kind without a
// table, such as the mouth, returns nothing and keeps its drawn colours.
std::optional<uint32_t> TintOf(const std::string& kind, const syscode::AvatarProperties& p) {
  if (kind == "head" || kind == "ear" || kind == "nose") return ColorAt(Tables::head_colors, p.headcolor);
  if (kind == "hair" || kind == "hairb") return ColorAt(Tables::hair_colors, p.haircolor);
  if (kind == "eye") return ColorAt(Tables::eye_colors, p.eyecolor);
  if (kind == "facial")
    return p.sex == 2 ? ColorAt(Tables::female_hairdecor_colors, p.facialcolor)
                      : ColorAt(Tables::male_facial_colors, p.facialcolor);
  return std::nullopt;
}

/// A plain colour transform: the whole `BASE` in the colour, its transparency kept.
void Tint(rt::DisplayObject& base, uint32_t rgb) { base.SetColorTransform(rt::ColorTransform::Tint(rgb)); }

}  // namespace

// The size applies at once, but the parts and counts only when the load completes. On failure
// `done` is not called and the parts loaded earlier stay in use.
void AvatarFactory::Init(const std::string& address, unsigned side, std::function<void()> done) {
  size = side;
  MyLoader::LoadModuleFile(address, [done = std::move(done)](std::shared_ptr<LoadedModule> module, const rt::Value&) {
    if (!module) {
      Util::DebugConsole("error loading Avatar asset movie!");
      return;
    }
    parts_ = std::move(module);
    // The counts must be ready before `done` runs, since the caller may create avatars there.
    AnalyzeAssetMov();
    if (done) done();
  });
}

// Counts the designs by the names of the children in the first head shape only. Every other head
// shape therefore needs the same designs, or a permitted number may show nothing there.
void AvatarFactory::AnalyzeAssetMov() {
  std::shared_ptr<rt::Clip> avatarhead;
  try {
    avatarhead = parts_->library->Create(parts_->name + "." + HEAD_CLASS);
  } catch (const std::exception&) {
    return;  // a module without heads: nothing is counted, every avatar is refused
  }
  for (int sex = 1; sex <= sexcount; ++sex) {
    auto& counts = propcounts[static_cast<size_t>(sex)];
    counts.clear();
    // The frame number of the head clip is the sex.
    avatarhead->GotoAndStop(sex);
    counts["head"] = headcount;
    for (const std::string& kind : KINDS)
      if (kind != "hairb") counts[kind] = 0;
    counts["backcolor"] = static_cast<int>(Tables::back_colors.size());
    counts["headcolor"] = static_cast<int>(Tables::head_colors.size());
    counts["haircolor"] = static_cast<int>(Tables::hair_colors.size());
    counts["eyecolor"] = static_cast<int>(Tables::eye_colors.size());
    counts["facialcolor"] =
        static_cast<int>(sex == 2 ? Tables::female_hairdecor_colors.size() : Tables::male_facial_colors.size());
    auto head = avatarhead->Child<rt::Clip>("HEAD");
    if (!head) continue;
    head->GotoAndStop(1);
    for (const auto& child : head->Children()) {
      const std::vector<std::string> fields = Fields(child->Name());
      const auto count = counts.find(Lower(fields[0]));
      // The IsKind test keeps a child named after the head or a colour from raising those fixed
      // counts.
      if (fields.size() >= MIN_NAME_FIELDS && count != counts.end() && IsKind(count->first)) ++count->second;
    }
  }
}

// The sex has to be set before the other fields, because SetProperty caps them by that sex's
// counts. A first character that is no digit counts as 0 and becomes sex 1. An empty definition
// returns early, with only the two animation values set.
syscode::AvatarProperties AvatarFactory::CreateProperties(std::string_view definition) {
  syscode::AvatarProperties p;
  p.eyeanim = p.mouthanim = 1;
  if (definition.empty()) return p;
  const char sex = definition[0];
  ChangeSex(p, sex >= '0' && sex <= '9' ? sex - '0' : 0);
  for (const StringField& field : STRING_FIELDS) SetProperty(p, field.name, ReadField(definition, field.position));
  return p;
}

// Also brings the values already stored into the new sex's range: hair 9 becomes 6 if that sex has
// 6 designs.
void AvatarFactory::ChangeSex(syscode::AvatarProperties& p, int sex) {
  p.sex = std::max(1, std::min(sex, sexcount));
  for (const auto& [name, count] : propcounts[static_cast<size_t>(p.sex)]) {
    int* value = p.Field(name);
    if (!value) continue;
    if (*value < 1)
      *value = 1;
    else if (*value > count)
      *value = count;
  }
}

// Returns the value really stored, which may differ from the one asked for, or 0 for an unknown
// name. Without a count, as before Init completes, only the lower limit of 1 applies. With a count
// of 0 the cap wins and 0 is stored.
int AvatarFactory::SetProperty(syscode::AvatarProperties& p, std::string_view name, int value) {
  int* stored = p.Field(name);
  if (!stored) return 0;
  *stored = std::max(value, 1);
  const auto& counts = propcounts[static_cast<size_t>(p.sex)];
  if (const auto count = counts.find(name); count != counts.end() && *stored > count->second) *stored = count->second;
  return *stored;
}

// Returns null when no module is loaded or it has no head class. If UpdateProperties refuses the
// values, the clip still comes back, on its initial frames.
std::shared_ptr<rt::Clip> AvatarFactory::CreateAvatarMov(const syscode::AvatarProperties& p, AvatarMembers* members) {
  if (!parts_) return nullptr;
  std::shared_ptr<rt::Clip> clip;
  try {
    clip = parts_->library->Create(parts_->name + "." + HEAD_CLASS);
  } catch (const std::exception&) {
    return nullptr;
  }
  UpdateProperties(*clip, p, members);
  return clip;
}

void AvatarFactory::UpdateProperties(rt::Clip& clip, const syscode::AvatarProperties& p, AvatarMembers* members) {
  // Empty counts mean that the module has not been analysed, so even a valid sex is refused.
  if (p.sex < 1 || p.sex > sexcount || propcounts[static_cast<size_t>(p.sex)].empty()) {
    Util::DebugConsole("AvatarFactory: invalid sex: " + std::to_string(p.sex));
    return;
  }
  if (p.head < 1 || p.head > headcount) {
    Util::DebugConsole("AvatarFactory: invalid head shape: " + std::to_string(p.head));
    return;
  }
  // The order matters: the sex frame decides which BACK and HEAD are found, and the head frame
  // decides which parts are its children.
  clip.GotoAndStop(p.sex);
  if (auto back = clip.Child<rt::Container>("BACK")) {
    auto base = back->ChildByName(BASE_CHILD);
    // A background without a BASE child is tinted as a whole.
    Tint(base ? *base : *back, ColorAt(Tables::back_colors, p.backcolor));
  }
  auto head = clip.Child<rt::Clip>("HEAD");
  if (!head) return;
  head->GotoAndStop(p.head);
  AvatarMembers scratch;
  // The lists are needed even if the caller wants none, as their length numbers the designs below.
  AvatarMembers& lists = members ? *members : scratch;
  lists.parts.clear();
  // Indexing creates an empty list for each kind, so a caller finds every key even when no part
  // exists.
  for (const std::string& kind : KINDS) lists.parts[kind];
  for (const auto& child : head->Children()) {
    if (auto part = std::dynamic_pointer_cast<rt::Clip>(child)) part->GotoAndStop(1);
    const std::vector<std::string> fields = Fields(child->Name());
    const std::string kind = Lower(fields[0]);
    if (fields.size() >= MIN_NAME_FIELDS && IsKind(kind)) {
      auto& list = lists.parts[kind];
      auto part = std::dynamic_pointer_cast<rt::Clip>(child);
      if (kind == "hairb") {
        // Back hair carries its number in its name, so styles without any can be left out. A part
        // numbered 3 alone makes a list of three whose first two entries are null.
        const int design = fields.size() > NUMBER_FIELD ? std::atoi(fields[NUMBER_FIELD].c_str()) : 0;
        if (design >= 1) {
          if (static_cast<int>(list.size()) < design) list.resize(static_cast<size_t>(design));
          list[static_cast<size_t>(design - 1)] = part;
        }
        child->SetVisible(design == p.hair);
      } else {
        list.push_back(part);
        // The other kinds are numbered by their order among the children: the third ear is design
        // 3. Reordering the parts in the module would change existing avatars. A part that is not
        // a Clip is stored as null but still keeps its number.
        child->SetVisible(static_cast<int>(list.size()) == *p.Field(kind));
      }
    }
    auto* container = dynamic_cast<rt::Container*>(child.get());
    auto base = container ? container->ChildByName(BASE_CHILD) : nullptr;
    // Hidden parts are not tinted, so showing another design needs a new call and not just a
    // change of visibility. The head part also comes through here, with the visibility it already
    // had.
    if (child->Visible() && base)
      if (const auto tint = TintOf(kind, p)) Tint(*base, *tint);
  }
}

std::shared_ptr<rt::Bitmap> AvatarFactory::CreateAvatarBitmap(std::string_view definition) {
  auto avatar = CreateAvatarMov(CreateProperties(definition));
  if (!avatar) return nullptr;
  // A size of 0 still gives a bitmap of one pixel.
  const int side = static_cast<int>(std::max(1u, size));
  auto picture = std::make_shared<rt::BitmapData>(side, side, true, PICTURE_WHITE);
  const double scale = size / DESIGN_SIZE;
  // Scales about the clip's origin, then moves that origin to the middle of the bottom edge: for
  // size 50 to (25, 50). The head is therefore expected to be drawn upwards from its origin.
  picture->Draw(*avatar, rt::Matrix::Scaling(scale, scale).Then(rt::Matrix::Translation(size / 2.0, size)));
  return rt::Make<rt::Bitmap>(picture, true);
}

// With the module gone and the counts empty, avatars are refused until Init has loaded again.
void AvatarFactory::Reset() {
  parts_.reset();
  for (auto& counts : propcounts) counts.clear();
  size = 50;
}

}  // namespace avatarpicture
