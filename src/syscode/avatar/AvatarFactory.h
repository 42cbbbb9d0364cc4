// The avatar builder: reads the part symbols of the graphics module "avatars" once into a part
// catalogue, parses and writes avatar definition strings, builds avatar clips from property
// objects by placing and tinting new part instances, animates them (an idle loop of blinks and
// glances, three short reactions), draws them into square pictures for lists, and hands the
// avatar editor its picker symbols.
//
// A definition string is 27 characters: the sex, ".", seven part numbers (head, hair, eye, ear,
// mouth, nose, facial), ".", five colour indexes (background, head, hair, eye, facial), each a
// 1-based number in two hexadecimal digits ("1.01010101010101.0101010101").
//
// An avatar clip holds `BACK` (the background square) and `HEAD` (the placed parts, armour as
// `ARMOR`); it is drawn on a square of 250 units whose origin is the middle of its bottom edge.
// Every user scales it to its own size. All state is static and lives on the loop's thread.
//
// What the module "avatars" holds for it: "AVATARHEAD" with frame 1 for men and 2 for women; on
// each a `HEAD` with one frame per head shape (its last frame is not read), whose children are
// the parts, named `kind_colour_x_number` (kinds: head, hair, hairb, eye, eyeanim, ear, mouth,
// mouthanim, nose, facial, armor, armorb; back hair numbered after the hair it belongs to); a
// part's child `BASE` takes its colour; an eye shows open on frame 1 and closed on frame 2, its
// `BASE` the pupil; eye and mouth variants 1 to 3 serve the reactions, eye variant 3 with 20
// frames of tears. A `TOOLS` holds the editor's picker symbols, named after its tabs, and a frame
// "CLEAR". "AvatarBackground" is the square, its `BASE` (or itself) tinted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Geometry.h"
#include "syscode/avatar/AvatarProperties.h"

namespace rt {
class Bitmap;
class BitmapData;
class Clip;
class Container;
class DisplayObject;
struct Timeline;
}  // namespace rt

namespace syscode {

/// One part of the catalogue: a child of a head frame of the art.
struct AvatarPart {
  /// The part's number within its kind (head parts count across the head frames).
  int id = 0;
  /// The symbol of the part.
  std::string classdef;
  /// The kind, lower case.
  std::string name;
  /// The colour code of the child's name (kept, not used).
  std::string color;
  /// The design number of the child's name; 0 when absent.
  int num = 0;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
  /// The whole placement, skew included.
  rt::Matrix matrix;
  /// Makes a new instance of the part, as the head frame of the art makes its child.
  std::function<std::shared_ptr<rt::DisplayObject>()> make;
};

class AvatarFactory {
 public:
  AvatarFactory() = delete;

  static constexpr const char* MODULE = "avatars";
  static constexpr const char* HEAD_CLASS = "avatars.AVATARHEAD";
  static constexpr const char* BACKGROUND_CLASS = "avatars.AvatarBackground";
  /// The side of the design square of an avatar, in units.
  static constexpr double DESIGN_SIZE = 250;
  static constexpr int DEFINITION_LENGTH = 27;
  static constexpr int sexcount = 2;

  static constexpr std::array<uint32_t, 14> back_colors = {0xFFFFFF, 0xB5DBB8, 0xBBE2EF, 0xFFFBC8, 0xFFC9F3,
                                                           0xE8E8E8, 0xA48060, 0x80B3B7, 0xDFB975, 0xF59C00,
                                                           0x479C43, 0xBC7DC3, 0x838383, 0x266CB5};
  static constexpr std::array<uint32_t, 6> head_colors = {0xFFF0F0, 0xFFD9D9, 0xF7D9B7, 0xF3A778, 0xB97831, 0x744B1F};
  static constexpr std::array<uint32_t, 7> hair_colors = {0xFFE384, 0xCE9F00, 0xF99C2B, 0xC94D1D,
                                                          0x682E1E, 0x20150D, 0xEEEEEE};
  static constexpr std::array<uint32_t, 6> eye_colors = {0x000000, 0x7A7A7A, 0x186AAD, 0x30A7A4, 0x21781D, 0x93583C};
  static constexpr std::array<uint32_t, 7> male_facial_colors = hair_colors;
  static constexpr std::array<uint32_t, 8> female_hairdecor_colors = {0xFFE384, 0xFF7777, 0xAA44FF, 0xE94D1D,
                                                                      0x55AA55, 0x333333, 0xEEEEEE, 0x5588FF};

  /// The twelve part kinds, in the order of the members object.
  static const std::vector<std::string>& Kinds();
  /// The kinds of the reactions' eye and mouth variants.
  static bool IsAnimKind(std::string_view kind) { return kind == "eyeanim" || kind == "mouthanim"; }

  /// The number of choices of every kind and colour property, per sex (entry 0 holds nothing).
  static inline std::array<std::map<std::string, int, std::less<>>, sexcount + 1> propcounts;
  /// The part records of (sex, head frame), in the head frame's child order.
  static inline std::map<std::pair<int, int>, std::vector<AvatarPart>> data;
  /// The kept pictures' pixels by definition, size and pixel side, the last used at the front.
  struct KeptPicture {
    std::string definition;
    int size;
    double side;
    std::shared_ptr<rt::BitmapData> data;
  };
  static inline std::list<KeptPicture> pictures;
  static inline int64_t picturepixels = 0;

  /// Builds the catalogue and the counts from the frames of the module "avatars", without
  /// making any part: each is made when an avatar first places it. Nothing without the module.
  static void Init();
  /// True once the catalogue holds the heads of both sexes: avatars can be built.
  static bool Ready() { return !propcounts[1].empty() && !propcounts[2].empty(); }
  /// The count of a property for a sex, or none when the sex does not count it.
  static const int* Count(int sex, std::string_view name);

  // ---- Definition strings and property objects ----
  /// The property object of a definition string; an empty one gives a random male avatar.
  static AvatarProperties CreateProperties(std::string_view definition = "");
  static std::string FormatProperties(const AvatarProperties& p);
  static void RandomizeProperties(AvatarProperties& p, int sex);
  static void ChangeSex(AvatarProperties& p, int sex);
  /// Stores the value clamped to 1..count for p's sex (0 for a kind without parts).
  static int SetProperty(AvatarProperties& p, std::string_view name, int value);

  // ---- Building ----
  static std::shared_ptr<rt::Clip> CreateAvatarMov(const AvatarProperties& p,
                                                   const std::shared_ptr<AvatarMembers>& members = nullptr,
                                                   int anim = 0);
  static std::shared_ptr<rt::Clip> CreateAvatarAnim(std::string_view definition, bool background,
                                                    const std::shared_ptr<AvatarMembers>& members = nullptr,
                                                    int anim = 0);
  /// A picture of round(size × scale) pixels a side on opaque white; below 70 the face is drawn
  /// 1.25 times larger about the centre. The pixels of the pictures made last are kept and
  /// shared by every picture of the same definition, size and scale, which nothing paints over:
  /// a list shows the same few players again and again, and each face costs a frame's share.
  static std::shared_ptr<rt::Bitmap> CreateAvatarBitmap(std::string_view definition, int size = 35, double scale = 1);
  /// How many pictures' pixels are kept now, and how many pixels they hold.
  static size_t KeptPictures() { return pictures.size(); }
  static int64_t KeptPixels() { return picturepixels; }
  /// The most pixels the kept pictures hold; the longest unused go first.
  static constexpr int64_t KEPT_PIXELS = 512 * 1024;
  /// Rebuilds the avatar inside the clip; a property object with an invalid sex or head shape
  /// leaves the clip as it was.
  static void UpdateProperties(rt::Clip& clip, const AvatarProperties& p,
                               const std::shared_ptr<AvatarMembers>& members = nullptr, int anim = 0);

  // ---- Animation ----
  /// The idle loop (anim 0) or a reaction (1 to 3), after stopping what ran; `repeat` -1 runs a
  /// reaction without end.
  static void StartAnim(const std::shared_ptr<AvatarMembers>& members, int anim = 0, int repeat = 10);
  /// Stops every motion and shows the still pose of a reaction.
  static void PreviewAnim(const std::shared_ptr<AvatarMembers>& members, int anim = 0);
  /// Ends a reaction: the avatar is rebuilt with its own eyes and mouth and blinks again.
  static void RestoreDefaultAnim(const std::shared_ptr<AvatarMembers>& members);

  // ---- The avatar editor ----
  /// Fresh instances of the picker symbols of a tab ("HEAD", "EYE"...) for a sex.
  static std::vector<std::shared_ptr<rt::DisplayObject>> NewSymbols(const std::string& name, int sex);
  /// The part number of a picker symbol for a sex and head shape, or 0 when no part matches.
  static int GetSymbolIndex(int sex, int head, const rt::DisplayObject& symbol);
  /// A new instance of "AVATARHEAD", or null while the module is not loaded.
  static std::shared_ptr<rt::Clip> NewAvatarMC();

  /// Forgets the catalogue, the counts and the kept clips (tests, a new run).
  static void Reset();

 private:
  static void AnalyzeAssetMov();
  static void AnalyzeSex(const rt::Timeline& avatarhead, int sex);
  static void Build(rt::Clip& clip, const AvatarProperties& p, AvatarMembers& members, int anim, bool announce);
  static bool Places(const AvatarPart& part, const AvatarProperties& p, int anim);
  static void PlacePart(rt::Container& head, const AvatarPart& part, const AvatarProperties& p, AvatarMembers& members,
                        bool announce);
  static void StopAnims(AvatarMembers& members);
  static void StartIdle(const std::shared_ptr<AvatarMembers>& members);
  static void BlinkStep(const std::weak_ptr<AvatarMembers>& members);
  static void StartReaction(const std::shared_ptr<AvatarMembers>& members, int anim, int repeat);

  static inline std::shared_ptr<rt::Clip> avatarmc;
  static inline std::shared_ptr<rt::Clip> symbolsmc;
};

}  // namespace syscode
