/*
 * Finds avatar values by name and part clips by kind and index. Both Field overloads and Set go
 * through one lookup, so a new property becomes reachable by name once it is added there.
 */
#include "syscode/avatar/AvatarProperties.h"

#include "runtime/display/Clip.h"

namespace syscode {

namespace {

// P is deduced as const or non-const, and the return type follows it: a const object gives const
// int*, so one list of names serves both overloads.
template <class P>
auto FieldOf(P& p, std::string_view name) -> decltype(&p.sex) {
  if (name == "sex") return &p.sex;
  if (name == "head") return &p.head;
  if (name == "hair") return &p.hair;
  if (name == "eye") return &p.eye;
  if (name == "ear") return &p.ear;
  if (name == "mouth") return &p.mouth;
  if (name == "nose") return &p.nose;
  if (name == "facial") return &p.facial;
  if (name == "backcolor") return &p.backcolor;
  if (name == "headcolor") return &p.headcolor;
  if (name == "haircolor") return &p.haircolor;
  if (name == "eyecolor") return &p.eyecolor;
  if (name == "facialcolor") return &p.facialcolor;
  if (name == "armor") return &p.armor;
  if (name == "armorb") return &p.armorb;
  if (name == "eyeanim") return &p.eyeanim;
  if (name == "mouthanim") return &p.mouthanim;
  // The pointer leads into the optional's own storage and is no longer valid once hairb is reset.
  if (name == "hairb") return p.hairb ? &*p.hairb : nullptr;
  return nullptr;
}

}  // namespace

int* AvatarProperties::Field(std::string_view name) { return FieldOf(*this, name); }
const int* AvatarProperties::Field(std::string_view name) const { return FieldOf(*this, name); }

bool AvatarProperties::Set(std::string_view name, int value) {
  // This must come before Field, which reports an absent hairb as null and would make Set fail.
  if (name == "hairb" && !hairb) hairb = 0;
  int* field = Field(name);
  if (!field) return false;
  *field = value;
  return true;
}

std::shared_ptr<rt::Clip> AvatarMembers::Part(std::string_view kind, int index) const {
  const auto list = parts.find(kind);
  // The sign is checked before the cast to size_t, which would turn -1 into a huge index. A null
  // result can also come from an entry whose part was not placed.
  if (list == parts.end() || index < 0 || index >= static_cast<int>(list->second.size())) return nullptr;
  return list->second[static_cast<size_t>(index)];
}

}  // namespace syscode
