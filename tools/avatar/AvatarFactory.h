// The picture program's avatar builder: an older, simpler form of the client's. It reads the
// same definition strings, but builds the avatar on an instance of the parts file's
// "AVATARHEAD" itself, by showing the sex and head frames and the chosen child of every part
// kind, tinted through their `BASE` children. No drop shadow, armour, variants or animation.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "syscode/avatar/AvatarProperties.h"

namespace rt {
class Bitmap;
class Clip;
}  // namespace rt

namespace avatarpicture {

struct LoadedModule;

/// The part clips shown, by kind, for whoever wants to move them.
struct AvatarMembers {
  std::map<std::string, std::vector<std::shared_ptr<rt::Clip>>, std::less<>> parts;
};

class AvatarFactory {
 public:
  AvatarFactory() = delete;

  /// The head shapes of the parts file: frames 1 to 5 of `HEAD`.
  static constexpr int headcount = 5;
  static constexpr int sexcount = 2;
  static constexpr double DESIGN_SIZE = 250;

  /// The side of the pictures drawn, in pixels.
  static inline unsigned size = 50;
  /// The choices of every property per sex (entries 1 and 2).
  static inline std::array<std::map<std::string, int, std::less<>>, sexcount + 1> propcounts;

  /// Loads the parts file, analyses it and then calls `done`; a file that fails to load writes
  /// "error loading Avatar asset movie!" and `done` never comes.
  static void Init(const std::string& address, unsigned side, std::function<void()> done);
  /// True once a parts file has been analysed.
  static bool Ready() { return static_cast<bool>(parts_); }

  /// Every value 1 (sex 1) for an empty definition; otherwise parsed and clamped. Only the
  /// digits "0" to "9" and "A" to "F" are read; a field stops at any other character.
  static syscode::AvatarProperties CreateProperties(std::string_view definition);
  static void ChangeSex(syscode::AvatarProperties& p, int sex);
  static int SetProperty(syscode::AvatarProperties& p, std::string_view name, int value);

  /// A new "AVATARHEAD" showing the avatar, or null before the parts file is there.
  static std::shared_ptr<rt::Clip> CreateAvatarMov(const syscode::AvatarProperties& p,
                                                   AvatarMembers* members = nullptr);
  static void UpdateProperties(rt::Clip& clip, const syscode::AvatarProperties& p, AvatarMembers* members = nullptr);
  /// A picture of `size` × `size` pixels on opaque white, or null before the parts file is there.
  static std::shared_ptr<rt::Bitmap> CreateAvatarBitmap(std::string_view definition);

  /// Forgets the parts file and the counts.
  static void Reset();

 private:
  static void AnalyzeAssetMov();
  static inline std::shared_ptr<LoadedModule> parts_;
};

}  // namespace avatarpicture
