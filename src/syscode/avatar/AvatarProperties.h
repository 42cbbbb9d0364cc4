// The avatar property object and the members object: what an avatar is made of, and the part
// clips placed for one avatar so that its owner can animate them.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {
class Clip;
class DisplayObject;
}  // namespace rt

namespace syscode {

/// The values of one avatar. Only `sex`, the seven part numbers and the five colour indexes are
/// stored in a definition string; the rest is rebuilt whenever a string is parsed.
struct AvatarProperties {
  int sex = 1;
  int head = 1, hair = 1, eye = 1, ear = 1, mouth = 1, nose = 1, facial = 1;
  int backcolor = 1, headcolor = 1, haircolor = 1, eyecolor = 1, facialcolor = 1;
  int armor = 1, armorb = 1;
  /// The back-hair part; absent until the first sex change.
  std::optional<int> hairb;
  int eyeanim = 0, mouthanim = 0;

  /// The field of a kind or colour property by its name ("hair", "backcolor"), or null for a
  /// name the object does not hold (an absent `hairb` included).
  int* Field(std::string_view name);
  const int* Field(std::string_view name) const;
  /// Sets a field by its name; `hairb` is created. False for an unknown name.
  bool Set(std::string_view name, int value);

  bool operator==(const AvatarProperties&) const = default;
};

/// The part clips of one built avatar, by kind, each list indexed by part number minus 1 (back
/// hair by its design number minus 1); entries for parts not placed are null. The caller that
/// animates the avatar owns it; rebuilding refills the lists.
struct AvatarMembers {
  std::map<std::string, std::vector<std::shared_ptr<rt::Clip>>, std::less<>> parts;
  /// The avatar clip.
  std::shared_ptr<rt::Clip> mc;
  /// The property object the avatar was built from; none before the first build.
  std::optional<AvatarProperties> properties;
  /// Where the pupil of the idle loop rests.
  rt::Point pupilrest;

  /// The part of that kind at a 0-based index, or null.
  std::shared_ptr<rt::Clip> Part(std::string_view kind, int index) const;
};

}  // namespace syscode
