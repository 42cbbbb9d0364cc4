#include "syscode/avatar/AvatarFactory.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr char NAME_SEPARATOR = '_';
/// A part's name: kind, colour code, an unread field, design number.
constexpr size_t MIN_NAME_FIELDS = 3;
constexpr size_t COLOR_FIELD = 1;
constexpr size_t NUMBER_FIELD = 3;
/// Below this size a picture shows the face enlarged.
constexpr int ENLARGE_BELOW = 70;
constexpr double ENLARGEMENT = 1.25;
constexpr uint32_t PICTURE_WHITE = 0xFFFFFFFF;
constexpr int HEX_FIELD = 2;
constexpr int HEX_BASE = 16;
constexpr int BYTE_VALUES = 256;
constexpr const char* BASE_CHILD = "BASE";
constexpr const char* BACK_CHILD = "BACK";
constexpr const char* HEAD_CHILD = "HEAD";
constexpr const char* ARMOR_CHILD = "ARMOR";
/// The head's soft shadow to the lower right.
constexpr double SHADOW_DISTANCE = 6;
constexpr double SHADOW_ANGLE = 45;
constexpr double SHADOW_ALPHA = 0.05;

/// Where the twelve values of a definition string stand, in the order they are read.
struct StringField {
  const char* name;
  int position;
};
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
constexpr int SEPARATOR_1 = 1;
constexpr int SEPARATOR_2 = 16;

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == NAME_SEPARATOR)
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

int ReadHexField(std::string_view definition, int position) {
  if (position >= static_cast<int>(definition.size())) return 0;
  return static_cast<int>(Util::HexToInt(definition.substr(static_cast<size_t>(position), HEX_FIELD)) & 0xFF);
}

int ReadSex(std::string_view definition) {
  const char c = definition.empty() ? '\0' : definition[0];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

std::string Hex2(int value) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  const int byte = ((value % BYTE_VALUES) + BYTE_VALUES) % BYTE_VALUES;
  return {DIGITS[byte / HEX_BASE], DIGITS[byte % HEX_BASE]};
}

/// The colour at a 1-based index, held to the table.
uint32_t ColorAt(std::span<const uint32_t> table, int index) {
  const int clamped = std::max(1, std::min(index, static_cast<int>(table.size())));
  return table[static_cast<size_t>(clamped - 1)];
}

/// The tint of a part's `BASE`, or none for parts that keep their drawn colours.
std::optional<uint32_t> TintOf(std::string_view kind, const AvatarProperties& p) {
  using F = AvatarFactory;
  if (kind == "head" || kind == "ear" || kind == "nose") return ColorAt(F::head_colors, p.headcolor);
  if (kind == "hair" || kind == "hairb") return ColorAt(F::hair_colors, p.haircolor);
  if (kind == "eye" || kind == "eyeanim") return ColorAt(F::eye_colors, p.eyecolor);
  if (kind == "facial")
    return p.sex == 2 ? ColorAt(F::female_hairdecor_colors, p.facialcolor)
                      : ColorAt(F::male_facial_colors, p.facialcolor);
  return std::nullopt;
}

/// The colour tables' lengths, the colour counts of a sex.
void SetColorCounts(std::map<std::string, int, std::less<>>& counts, int sex) {
  using F = AvatarFactory;
  counts["backcolor"] = static_cast<int>(F::back_colors.size());
  counts["headcolor"] = static_cast<int>(F::head_colors.size());
  counts["haircolor"] = static_cast<int>(F::hair_colors.size());
  counts["eyecolor"] = static_cast<int>(F::eye_colors.size());
  counts["facialcolor"] = static_cast<int>(sex == 2 ? F::female_hairdecor_colors.size() : F::male_facial_colors.size());
}

bool IsKind(const std::string& name) {
  const auto& kinds = AvatarFactory::Kinds();
  return std::find(kinds.begin(), kinds.end(), name) != kinds.end();
}

}  // namespace

const std::vector<std::string>& AvatarFactory::Kinds() {
  static const std::vector<std::string> KINDS = {"head",  "hair",      "hairb", "eye",    "eyeanim", "ear",
                                                 "mouth", "mouthanim", "nose",  "facial", "armor",   "armorb"};
  return KINDS;
}

// ---- Catalogue ----

void AvatarFactory::Init() { AnalyzeAssetMov(); }

void AvatarFactory::AnalyzeAssetMov() {
  std::shared_ptr<rt::Clip> avatarhead = NewAvatarMC();
  if (!avatarhead) return;
  for (int sex = sexcount; sex >= 1; --sex) AnalyzeSex(*avatarhead, sex);
}

void AvatarFactory::AnalyzeSex(rt::Clip& avatarhead, int sex) {
  avatarhead.GotoAndStop(sex);
  auto& counts = propcounts[static_cast<size_t>(sex)];
  counts.clear();
  counts["head"] = 0;
  SetColorCounts(counts, sex);
  auto head = avatarhead.Child<rt::Clip>(HEAD_CHILD);
  if (!head) return;
  for (int frame = 1; frame < head->TotalFrames(); ++frame) {
    head->GotoAndStop(frame);
    auto& parts = data[{sex, frame}];
    parts.clear();
    for (const std::string& kind : Kinds())
      if (kind != "head") counts[kind] = 0;
    for (const auto& child : head->Children()) {
      const std::vector<std::string> fields = Split(child->Name());
      const std::string kind = Lower(fields[0]);
      const auto count = counts.find(kind);
      if (fields.size() < MIN_NAME_FIELDS || count == counts.end() || !IsKind(kind)) continue;
      AvatarPart part;
      part.id = count->second + 1;
      part.classdef = child->SymbolName();
      part.name = kind;
      part.color = fields[COLOR_FIELD];
      part.num = fields.size() > NUMBER_FIELD ? std::atoi(fields[NUMBER_FIELD].c_str()) : 0;
      part.x = child->X(), part.y = child->Y();
      part.scaleX = child->ScaleX(), part.scaleY = child->ScaleY(), part.rotation = child->Rotation();
      part.matrix = child->GetMatrix();
      part.prototype = child;
      parts.push_back(std::move(part));
      ++count->second;
    }
  }
}

const int* AvatarFactory::Count(int sex, std::string_view name) {
  if (sex < 1 || sex > sexcount) return nullptr;
  const auto& counts = propcounts[static_cast<size_t>(sex)];
  const auto found = counts.find(name);
  return found == counts.end() ? nullptr : &found->second;
}

// ---- Definition strings ----

AvatarProperties AvatarFactory::CreateProperties(std::string_view definition) {
  AvatarProperties p;
  if (definition.empty()) {
    RandomizeProperties(p, 0);
    return p;
  }
  ChangeSex(p, ReadSex(definition));
  for (const StringField& field : STRING_FIELDS) SetProperty(p, field.name, ReadHexField(definition, field.position));
  return p;
}

std::string AvatarFactory::FormatProperties(const AvatarProperties& p) {
  std::string text = std::to_string(p.sex);
  for (const StringField& field : STRING_FIELDS) {
    if (field.position == SEPARATOR_2 + 1) text += '.';
    if (field.position == SEPARATOR_1 + 1) text += '.';
    const int* value = p.Field(field.name);
    text += Hex2(value ? *value : 0);
  }
  return text;
}

void AvatarFactory::ChangeSex(AvatarProperties& p, int sex) {
  p.sex = std::max(1, std::min(sex, sexcount));
  for (const auto& [name, count] : propcounts[static_cast<size_t>(p.sex)]) {
    if (name == "hairb" && !p.hairb) p.hairb = 0;
    int* value = p.Field(name);
    if (!value) continue;
    if (*value < 1)
      *value = 1;
    else if (*value > count)
      *value = count;
  }
}

int AvatarFactory::SetProperty(AvatarProperties& p, std::string_view name, int value) {
  if (!p.Set(name, value)) return 0;
  int& stored = *p.Field(name);
  if (stored < 1) stored = 1;
  if (const int* count = Count(p.sex, name); count && stored > *count) stored = *count;
  return stored;
}

void AvatarFactory::RandomizeProperties(AvatarProperties& p, int sex) {
  ChangeSex(p, sex);
  for (const auto& [name, count] : propcounts[static_cast<size_t>(p.sex)])
    p.Set(name, count > 0 ? Util::Random(count, 1) : 1);
}

// ---- Building ----

std::shared_ptr<rt::Clip> AvatarFactory::CreateAvatarMov(const AvatarProperties& p,
                                                         const std::shared_ptr<AvatarMembers>& members, int anim) {
  auto clip = rt::Make<rt::Clip>();
  UpdateProperties(*clip, p, members, anim);
  return clip;
}

std::shared_ptr<rt::Clip> AvatarFactory::CreateAvatarAnim(std::string_view definition, bool background,
                                                          const std::shared_ptr<AvatarMembers>& members, int anim) {
  const AvatarProperties p = CreateProperties(definition);
  auto clip = CreateAvatarMov(p, members, anim);
  if (members) {
    members->mc = clip;
    members->properties = p;
  }
  if (auto back = clip->ChildByName(BACK_CHILD); back && !background) back->SetVisible(false);
  return clip;
}

void AvatarFactory::UpdateProperties(rt::Clip& clip, const AvatarProperties& p,
                                     const std::shared_ptr<AvatarMembers>& members, int anim) {
  AvatarMembers scratch;
  Build(clip, p, members ? *members : scratch, anim, true);
}

void AvatarFactory::Build(rt::Clip& clip, const AvatarProperties& p, AvatarMembers& members, int anim, bool announce) {
  const int* heads = Count(p.sex, "head");
  if (!heads) {
    Util::DebugConsole("AvatarFactory: invalid sex: " + std::to_string(p.sex));
    return;
  }
  if (p.head < 1 || p.head > *heads) {
    Util::DebugConsole("AvatarFactory: invalid head shape: " + std::to_string(p.head));
    return;
  }
  clip.RemoveChildren();
  std::shared_ptr<rt::DisplayObject> back = ClassSpace::Create(BACKGROUND_CLASS);
  if (!back) back = rt::Make<rt::Clip>();
  back->SetName(BACK_CHILD);
  auto head = rt::Make<rt::Clip>();
  head->SetName(HEAD_CHILD);
  clip.AddChild(back);
  clip.AddChild(head);
  auto* backclip = dynamic_cast<rt::Container*>(back.get());
  auto backbase = backclip ? backclip->ChildByName(BASE_CHILD) : nullptr;
  Imitation::SetColor(backbase ? *backbase : *back, ColorAt(back_colors, p.backcolor));

  members.parts.clear();
  for (const std::string& kind : Kinds()) members.parts[kind];
  // The members follow the latest build, so that the animations read the values shown.
  members.mc = std::dynamic_pointer_cast<rt::Clip>(clip.weak_from_this().lock());
  members.properties = p;
  if (const auto parts = data.find({p.sex, p.head}); parts != data.end())
    for (const AvatarPart& part : parts->second)
      if (Places(part, p, anim)) PlacePart(*head, part, p, members, announce);
  Util::StopAllChildrenMov(&clip);
}

bool AvatarFactory::Places(const AvatarPart& part, const AvatarProperties& p, int anim) {
  const int* value = p.Field(part.name);
  if (!value) return false;
  if (IsAnimKind(part.name)) return anim > 0 && part.id == anim;
  if (part.name == "eye" || part.name == "mouth") return anim == 0 && part.id == *value;
  // Every back-hair piece of the head frame is placed; it shows only with the hair it belongs to.
  if (part.name == "hairb") return true;
  return part.id == *value;
}

void AvatarFactory::PlacePart(rt::Container& head, const AvatarPart& part, const AvatarProperties& p,
                              AvatarMembers& members, bool announce) {
  auto made = part.prototype ? part.prototype->FreshCopy() : ClassSpace::Create(part.classdef);
  auto clip = std::dynamic_pointer_cast<rt::Clip>(made);
  if (!clip) return;
  clip->SetMatrix(part.matrix);
  clip->GotoAndStop(1);
  clip->SetVisible(true);
  const bool live = part.name == "eye" || IsAnimKind(part.name);
  if (!live) clip->SetCacheAsBitmap(true);
  if (part.name == "armor") clip->SetName(ARMOR_CHILD);
  head.AddChild(clip);

  const bool backhair = part.name == "hairb";
  const int index = (backhair ? part.num : part.id) - 1;
  if (index >= 0) {
    auto& list = members.parts[part.name];
    if (static_cast<int>(list.size()) <= index) list.resize(static_cast<size_t>(index) + 1);
    list[static_cast<size_t>(index)] = clip;
  }
  if (backhair) clip->SetVisible(part.num == p.hair);

  auto base = clip->ChildByName(BASE_CHILD);
  if (clip->Visible() && base) {
    if (part.name == "head")
      clip->SetFilters({rt::Filter::DropShadow(SHADOW_DISTANCE, SHADOW_ANGLE, 0x000000, SHADOW_ALPHA, 0, 0)});
    if (const auto tint = TintOf(part.name, p)) Imitation::SetColor(*base, *tint);
  }
  if (announce) Imitation::Update(*clip);
}

std::shared_ptr<rt::Bitmap> AvatarFactory::CreateAvatarBitmap(std::string_view definition, int size, double scale) {
  const AvatarProperties p = CreateProperties(definition);
  if (!avatarmc) avatarmc = rt::Make<rt::Clip>();
  AvatarMembers members;
  Build(*avatarmc, p, members, 0, false);

  const double side = size * scale;
  const int pixels = std::max(1, static_cast<int>(std::floor(side + 0.5)));
  auto picture = std::make_shared<rt::BitmapData>(pixels, pixels, true, PICTURE_WHITE);
  const double drawn = size < ENLARGE_BELOW ? ENLARGEMENT * side : side;
  const rt::Matrix matrix = rt::Matrix::Scaling(drawn / DESIGN_SIZE, drawn / DESIGN_SIZE)
                                .Then(rt::Matrix::Translation(side / 2, side / 2 + drawn / 2));
  picture->Draw(*avatarmc, matrix, {}, {}, true);
  return rt::Make<rt::Bitmap>(picture, true);
}

// ---- The avatar editor ----

std::shared_ptr<rt::Clip> AvatarFactory::NewAvatarMC() {
  if (!Modules::Loaded(MODULE)) return nullptr;
  return ClassSpace::Create(HEAD_CLASS);
}

std::vector<std::shared_ptr<rt::DisplayObject>> AvatarFactory::NewSymbols(const std::string& name, int sex) {
  std::vector<std::shared_ptr<rt::DisplayObject>> symbols;
  if (!symbolsmc) symbolsmc = NewAvatarMC();
  if (!symbolsmc) return symbols;
  symbolsmc->GotoAndStop(sex);
  auto tools = symbolsmc->Child<rt::Clip>("TOOLS");
  if (!tools) return symbols;
  tools->GotoAndStop("CLEAR");
  tools->GotoAndStop(1);
  for (const auto& child : tools->Children())
    if (Split(child->Name())[0] == name) symbols.push_back(child);
  return symbols;
}

int AvatarFactory::GetSymbolIndex(int sex, int head, const rt::DisplayObject& symbol) {
  const auto parts = data.find({sex, head});
  if (parts == data.end()) return 0;
  for (const AvatarPart& part : parts->second)
    if (!part.classdef.empty() && part.classdef == symbol.SymbolName()) return part.id;
  return 0;
}

void AvatarFactory::Reset() {
  for (auto& counts : propcounts) counts.clear();
  data.clear();
  avatarmc.reset();
  symbolsmc.reset();
}

}  // namespace syscode
