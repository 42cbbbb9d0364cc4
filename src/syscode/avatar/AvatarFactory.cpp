/*
 * Builds avatars from short definition strings out of a catalogue read from the head art. Init
 * reads, for each sex and head shape, which parts the art places and where, and counts the
 * designs; those counts then bound the property values. A definition becomes a properties record,
 * and Build places the matching catalogue parts in a clip, tints them and enters them in the
 * members record for the animations. Still pictures are painted from one reused clip and kept in a
 * list bounded by pixels. The catalogue must be read before anything can be built.
 */
#include "syscode/avatar/AvatarFactory.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Timeline.h"
#include "syscode/avatar/AvatarParts.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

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

/// Where the two dots of a definition string stand.
constexpr int SEPARATOR_1 = 1;
constexpr int SEPARATOR_2 = 16;

// A field beyond the end of the string reads 0, so a short definition still gives a value for each
// field; the mask keeps the result within 0 to 255.
int ReadHexField(std::string_view definition, int position) {
  if (position >= static_cast<int>(definition.size())) return 0;
  return static_cast<int>(Util::HexToInt(definition.substr(static_cast<size_t>(position), HEX_FIELD)) & 0xFF);
}

// An empty string or a first character that is no digit gives 0, which ChangeSex raises to 1.
int ReadSex(std::string_view definition) {
  const char c = definition.empty() ? '\0' : definition[0];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Wraps the value into one byte, negatives included, so that a field is two digits wide whatever
// it holds: 300 becomes 44 and gives "2C", -1 becomes 255 and gives "FF".
std::string Hex2(int value) {
  static constexpr char DIGITS[] = "0123456789ABCDEF";
  const int byte = ((value % BYTE_VALUES) + BYTE_VALUES) % BYTE_VALUES;
  return {DIGITS[byte / HEX_BASE], DIGITS[byte % HEX_BASE]};
}

bool IsKind(const std::string& name) {
  const auto& kinds = AvatarFactory::Kinds();
  return std::find(kinds.begin(), kinds.end(), name) != kinds.end();
}

// A placed state refers to its placement by index; one outside the list gives null and the callers
// pass over it.
const rt::Placement* PlacementOf(const rt::Timeline& timeline, const rt::PlacedState& placed) {
  const bool known = placed.placement >= 0 && placed.placement < static_cast<int>(timeline.placements.size());
  return known ? &timeline.placements[static_cast<size_t>(placed.placement)] : nullptr;
}

/// The frames of the symbol that a frame of `parent` places under `name`, or null.
std::shared_ptr<const rt::Timeline> FramesOfChild(const rt::Timeline& parent, int frame, std::string_view name) {
  if (parent.frames.empty()) return nullptr;
  // Frames count from 1 and the vector from 0; a frame beyond the end reads the last one.
  const size_t shown = static_cast<size_t>(std::clamp(frame, 1, static_cast<int>(parent.frames.size())) - 1);
  for (const rt::PlacedState& placed : parent.frames[shown].items) {
    const rt::Placement* placement = PlacementOf(parent, placed);
    if (placement && placement->name == name) return ClassSpace::Frames(placement->symbol);
  }
  return nullptr;
}

}  // namespace

// These names serve as catalogue kinds, property names and keys of the members' part lists, so a
// change here must match the names used in the art.
const std::vector<std::string>& AvatarFactory::Kinds() {
  static const std::vector<std::string> KINDS = {"head",  "hair",      "hairb", "eye",    "eyeanim", "ear",
                                                 "mouth", "mouthanim", "nose",  "facial", "armor",   "armorb"};
  return KINDS;
}

// ---- Catalogue ----

void AvatarFactory::Init() {
  // Pictures painted from other art are not this art's.
  pictures.clear();
  // Must be zeroed together with the list: a leftover total would make the trimming loop drop
  // pictures that still fit and in the end run past an empty list.
  picturepixels = 0;
  AnalyzeAssetMov();
}

void AvatarFactory::AnalyzeAssetMov() {
  // Without the module or its head symbol the catalogue stays as it was.
  if (!Modules::Loaded(MODULE)) return;
  const std::shared_ptr<const rt::Timeline> avatarhead = ClassSpace::Frames(HEAD_CLASS);
  if (!avatarhead) return;
  for (int sex = sexcount; sex >= 1; --sex) AnalyzeSex(*avatarhead, sex);
}

void AvatarFactory::AnalyzeSex(const rt::Timeline& avatarhead, int sex) {
  auto& counts = propcounts[static_cast<size_t>(sex)];
  counts.clear();
  counts["head"] = 0;
  AvatarParts::SetColorCounts(counts, sex);
  const std::shared_ptr<const rt::Timeline> head = FramesOfChild(avatarhead, sex, HEAD_CHILD);
  if (!head) return;
  // The parts' places are read as the head frames hold them; a probe turns each placement into
  // the position, scale and rotation that a placed part would report.
  const auto probe = rt::Make<rt::Sprite>();
  const int frames = static_cast<int>(head->frames.size());
  for (int frame = 1; frame < frames; ++frame) {
    // Keyed by sex and head shape, because each frame of the head symbol places the parts to suit
    // its own shape. The list is cleared since the analysis can run again.
    auto& parts = data[{sex, frame}];
    parts.clear();
    // The head count runs on through the frames, so with one head drawing to a frame its id equals
    // the frame number, which is how Build looks it up. The other kinds start again in each frame,
    // and their ids count within one head shape.
    for (const std::string& kind : Kinds())
      if (kind != "head") counts[kind] = 0;
    for (const rt::PlacedState& placed : head->frames[static_cast<size_t>(frame - 1)].items) {
      const rt::Placement* placement = PlacementOf(*head, placed);
      if (!placement) continue;
      const std::vector<std::string> fields = AvatarParts::NameFields(placement->name);
      const std::string kind = AvatarParts::Kind(fields);
      const auto count = counts.find(kind);
      // The counts map also holds what SetColorCounts entered, so finding a name there is not
      // enough; IsKind keeps such entries from being counted as parts.
      if (fields.size() < AvatarParts::MIN_NAME_FIELDS || count == counts.end() || !IsKind(kind)) continue;
      probe->SetMatrix(placed.matrix);
      AvatarPart part;
      // Ids follow the order of placement and start at 1, which leaves 0 free to mean "none" in
      // GetSymbolIndex.
      part.id = count->second + 1;
      part.classdef = placement->symbol;
      part.name = kind;
      part.color = fields[AvatarParts::COLOR_FIELD];
      part.num = AvatarParts::DesignNumber(fields);
      part.x = probe->X(), part.y = probe->Y();
      part.scaleX = probe->ScaleX(), part.scaleY = probe->ScaleY(), part.rotation = probe->Rotation();
      part.matrix = probe->GetMatrix();
      part.make = placement->make;
      parts.push_back(std::move(part));
      ++count->second;
    }
  }
}

// Null means an unknown sex or name, unlike a count of 0. The pointer leads into the map and must
// not be kept across another analysis or Reset.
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
    // An empty definition gives a random avatar, and sex 0 is raised to 1.
    RandomizeProperties(p, 0);
    return p;
  }
  // The sex comes first, because SetProperty limits each value by the counts of the sex already
  // set.
  ChangeSex(p, ReadSex(definition));
  for (const auto& field : AvatarParts::StringFields())
    SetProperty(p, field.name, ReadHexField(definition, field.position));
  return p;
}

// Writes what CreateProperties reads. A dot goes before the fields at positions 2 and 17, so the
// dots land at 1 and 16 with seven two-digit fields between them; this holds only while the fields
// are listed in order of position without gaps.
std::string AvatarFactory::FormatProperties(const AvatarProperties& p) {
  std::string text = std::to_string(p.sex);
  for (const auto& field : AvatarParts::StringFields()) {
    if (field.position == SEPARATOR_2 + 1) text += '.';
    if (field.position == SEPARATOR_1 + 1) text += '.';
    const int* value = p.Field(field.name);
    text += Hex2(value ? *value : 0);
  }
  return text;
}

void AvatarFactory::ChangeSex(AvatarProperties& p, int sex) {
  // The bound also protects the array access below.
  p.sex = std::max(1, std::min(sex, sexcount));
  AvatarParts::ClampToCounts(p, propcounts[static_cast<size_t>(p.sex)]);
}

int AvatarFactory::SetProperty(AvatarProperties& p, std::string_view name, int value) {
  static const std::map<std::string, int, std::less<>> UNCOUNTED;
  const bool counted = p.sex >= 1 && p.sex <= sexcount;
  // A record whose sex is out of range must not index the counts, so it is limited by an empty map
  // instead.
  return AvatarParts::SetClamped(p, name, value, counted ? propcounts[static_cast<size_t>(p.sex)] : UNCOUNTED);
}

// Goes through the counted names only; one without any designs gets 1.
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
  // Build returns early on an invalid sex or head and leaves the members alone; setting them here
  // makes them name this clip in that case too.
  if (members) {
    members->mc = clip;
    members->properties = p;
  }
  // The background is hidden, not removed, so it can be found by name and shown later. After a
  // refused build there is none.
  if (auto back = clip->ChildByName(BACK_CHILD); back && !background) back->SetVisible(false);
  return clip;
}

void AvatarFactory::UpdateProperties(rt::Clip& clip, const AvatarProperties& p,
                                     const std::shared_ptr<AvatarMembers>& members, int anim) {
  // Build writes to a members record in any case; a caller who wants none gets one that is thrown
  // away.
  AvatarMembers scratch;
  Build(clip, p, members ? *members : scratch, anim, true);
}

void AvatarFactory::Build(rt::Clip& clip, const AvatarProperties& p, AvatarMembers& members, int anim, bool announce) {
  // Both checks come before the clip is emptied, so invalid properties leave its present content
  // standing.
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
  // An empty clip keeps the BACK child present when the background symbol cannot be made.
  if (!back) back = rt::Make<rt::Clip>();
  back->SetName(BACK_CHILD);
  auto head = rt::Make<rt::Clip>();
  head->SetName(HEAD_CHILD);
  clip.AddChild(back);
  clip.AddChild(head);
  auto* backclip = dynamic_cast<rt::Container*>(back.get());
  auto backbase = backclip ? backclip->ChildByName(BASE_CHILD) : nullptr;
  // Only the background's BASE is tinted when it has one, which leaves its other drawings in their
  // own colours.
  Imitation::SetColor(backbase ? *backbase : *back, AvatarParts::ColorAt(back_colors, p.backcolor));

  members.parts.clear();
  // Enters an empty list for each kind, so that readers find all of them even when no part was
  // placed.
  for (const std::string& kind : Kinds()) members.parts[kind];
  // The members follow the latest build, so that the animations read the values shown.
  members.mc = std::dynamic_pointer_cast<rt::Clip>(clip.weak_from_this().lock());
  members.properties = p;
  // Parts are added in the order in which the art's frame lists them, and that order decides what
  // covers what.
  if (const auto parts = data.find({p.sex, p.head}); parts != data.end())
    for (const AvatarPart& part : parts->second)
      if (Places(part, p, anim)) PlacePart(*head, part, p, members, announce);
  Util::StopAllChildrenMov(&clip);
}

// With anim 0 the still eye and mouth whose ids match the properties are placed and no animation
// part. With anim 2 both are left out, and the animation parts with id 2 take their place.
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
  // A part with its own maker uses it; the others are created by class name. What is not a clip is
  // skipped.
  auto made = part.make ? part.make() : ClassSpace::Create(part.classdef);
  auto clip = std::dynamic_pointer_cast<rt::Clip>(made);
  if (!clip) return;
  clip->SetMatrix(part.matrix);
  clip->GotoAndStop(1);
  clip->SetVisible(true);
  const bool live = part.name == "eye" || IsAnimKind(part.name);
  // Eyes and animation parts stay uncached, since a cached bitmap would have to be drawn again at
  // each change of theirs.
  if (!live) clip->SetCacheAsBitmap(true);
  if (part.name == "armor") clip->SetName(ARMOR_CHILD);
  head.AddChild(clip);

  const bool backhair = part.name == "hairb";
  // Back hair is filed under the design number from its name, other parts under their id. Design 3
  // goes to index 2, and places never filled stay null, so readers must test them.
  const int index = (backhair ? part.num : part.id) - 1;
  if (index >= 0) {
    auto& list = members.parts[part.name];
    if (static_cast<int>(list.size()) <= index) list.resize(static_cast<size_t>(index) + 1);
    list[static_cast<size_t>(index)] = clip;
  }
  if (backhair) clip->SetVisible(part.num == p.hair);

  auto base = clip->ChildByName(BASE_CHILD);
  // Shadow and tint go only to pieces that show; a hidden back hair is left in the art's colours.
  if (clip->Visible() && base) {
    if (part.name == "head")
      clip->SetFilters({rt::Filter::DropShadow(SHADOW_DISTANCE, SHADOW_ANGLE, 0x000000, SHADOW_ALPHA, 0, 0)});
    if (const auto tint = AvatarParts::TintOf(part.name, p)) Imitation::SetColor(*base, *tint);
  }
  if (announce) Imitation::Update(*clip);
}

std::shared_ptr<rt::Bitmap> AvatarFactory::CreateAvatarBitmap(std::string_view definition, int size, double scale) {
  const double side = size * scale;
  const auto kept = std::find_if(pictures.begin(), pictures.end(), [&](const KeptPicture& k) {
    // Size and side must both match: size 60 at scale 2 and size 120 at scale 1 both have side
    // 120, but only the first is enlarged.
    return k.size == size && k.side == side && k.definition == definition;
  });
  if (kept != pictures.end()) {
    // The list runs from the latest used to the oldest. Splicing moves the entry without
    // invalidating the iterator, so it can still be read below.
    pictures.splice(pictures.begin(), pictures, kept);
    return rt::Make<rt::Bitmap>(kept->data, true);
  }

  const AvatarProperties p = CreateProperties(definition);
  if (!avatarmc) avatarmc = rt::Make<rt::Clip>();
  AvatarMembers members;
  // Built without announcing the parts, as this clip serves only to be painted and is reused for
  // the next picture.
  Build(*avatarmc, p, members, 0, false);

  // Rounds to the nearest pixel, and a side near 0 still gives a picture of one pixel.
  const int pixels = std::max(1, static_cast<int>(std::floor(side + 0.5)));
  auto picture = std::make_shared<rt::BitmapData>(pixels, pixels, true, PICTURE_WHITE);
  const double drawn = size < ENLARGE_BELOW ? ENLARGEMENT * side : side;
  // The art's origin goes to the middle of the width, half the drawn height below the centre. Size
  // 64 at scale 1 is drawn at 80 with the origin at (32, 72), so art standing 80 high on it spans
  // -8 to 72 and loses the same strip above and below.
  const rt::Matrix matrix = rt::Matrix::Scaling(drawn / DESIGN_SIZE, drawn / DESIGN_SIZE)
                                .Then(rt::Matrix::Translation(side / 2, side / 2 + drawn / 2));
  picture->Draw(*avatarmc, matrix, {}, {}, true);
  const int64_t area = int64_t(pixels) * pixels;
  // A picture larger than the whole allowance is returned but not kept. Any other fits by itself,
  // so the loop stops at the latest when only the new one is left.
  if (area <= KEPT_PIXELS) {
    pictures.push_front({std::string(definition), size, side, picture});
    picturepixels += area;
    while (picturepixels > KEPT_PIXELS) {
      const int64_t w = pictures.back().data->Width();
      // The entry's area has to be taken off before the entry goes.
      picturepixels -= w * pictures.back().data->Height();
      pictures.pop_back();
    }
  }
  return rt::Make<rt::Bitmap>(picture, true);
}

// ---- The avatar editor ----

std::shared_ptr<rt::Clip> AvatarFactory::NewAvatarMC() {
  if (!Modules::Loaded(MODULE)) return nullptr;
  return ClassSpace::Create(HEAD_CLASS);
}

std::vector<std::shared_ptr<rt::DisplayObject>> AvatarFactory::NewSymbols(const std::string& name, int sex) {
  std::vector<std::shared_ptr<rt::DisplayObject>> symbols;
  // One clip serves all calls and the symbols returned remain its children, so the next call,
  // which moves its timeline, may change them.
  if (!symbolsmc) symbolsmc = NewAvatarMC();
  if (!symbolsmc) return symbols;
  symbolsmc->GotoAndStop(sex);
  auto tools = symbolsmc->Child<rt::Clip>("TOOLS");
  if (!tools) return symbols;
  // Going by way of "CLEAR" makes sure that frame 1 is entered from another frame, even when the
  // clip already stands on it.
  tools->GotoAndStop("CLEAR");
  tools->GotoAndStop(1);
  for (const auto& child : tools->Children())
    if (AvatarParts::NameFields(child->Name())[0] == name) symbols.push_back(child);
  return symbols;
}

// Finds the id by symbol name for one head shape; 0 means that the shape has no such part.
int AvatarFactory::GetSymbolIndex(int sex, int head, const rt::DisplayObject& symbol) {
  const auto parts = data.find({sex, head});
  if (parts == data.end()) return 0;
  for (const AvatarPart& part : parts->second)
    if (!part.classdef.empty() && part.classdef == symbol.SymbolName()) return part.id;
  return 0;
}

// With the counts gone, Count finds nothing and Build refuses every avatar until Init has read the
// art again.
void AvatarFactory::Reset() {
  for (auto& counts : propcounts) counts.clear();
  data.clear();
  avatarmc.reset();
  symbolsmc.reset();
  pictures.clear();
  picturepixels = 0;
}

}  // namespace syscode
