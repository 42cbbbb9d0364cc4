// What stands on an area of the match map: its owner's soldier in the owner's colour and skin,
// or the owner's castle with the towers still standing, a fortress, a badge with the area's
// value, the disc that holds a place before a soldier stands there, dust when a castle loses a
// tower, a shadow for jumps, the target ring of a pick and wings when a soldier flies. One
// marker stands on each area; the match screen's moving soldier and the question windows'
// markers are markers too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"
#include "runtime/module/SymbolClip.h"

namespace velmora {

class AreaMarkerMov : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "velmora.AreaMarkerMov";
  /// The skin of a marker whose player has none (a free area's grey soldier).
  static constexpr int DEFAULT_SKIN = 5;
  static constexpr int GREY = 4;
  static constexpr int CASTLE_VALUE = 1000;
  /// `DISC` frames: a player's plain disc is (player - 1) × 2 + 1, a castle's one more; frame 4
  /// also stands for no player; the target disc. Frames from NO_PLAYER_DISC_LIMIT on are no
  /// player's disc.
  static constexpr int NO_PLAYER_DISC = 4;
  static constexpr int TARGET_DISC = 9;
  static constexpr int PLAYER_DISC_LIMIT = 7;
  /// Ring kinds past the player's number: another's area, and this client's own.
  static constexpr int OTHERS_RING = 5;
  static constexpr int MINE_RING = 10;
  static constexpr double RING_SHAPE_OVER_CASTLE = 1.4;
  static constexpr double RING_SECONDS = 1;
  static constexpr double DUST_FPS = 30;
  static constexpr double FORTRESS_SCALE_CASTLE = 0.65;
  static constexpr double FORTRESS_SCALE = 0.55;
  /// The frame on which `FORTRESS` and `FORTRESSBACK` stand built.
  static constexpr int FORTRESS_BUILT_FRAME = 17;
  static constexpr double WINGS_SECONDS = 0.25;
  static constexpr int WINGS_FRAMES = 16;
  /// The marker's pictures are rasterised at this many times their shown scale.
  static constexpr double BITMAP_SCALE = 1.5;
  /// The marker colours of the players' soldier outlines, 1 to 3.
  static constexpr uint32_t MARKER_COLOURS[4] = {0x000000, 0xF40000, 0x00B000, 0x1B80C1};

  /// The area number; from the trailing digits of the clip's name until the map sets it.
  int id = 0;
  int value = 0;
  int player = 0;
  int skin = 0;
  int towers = 0;
  int castlevel = 1;
  bool placeholder = false;
  bool target = false;
  /// The grey soldier is shown in place of the coloured one (set by the map during a war pick).
  bool grayed = false;
  std::optional<rt::Point> defaultpos, shadowdefaultpos;

  void Init() override;

  /// Shows owner `pnum` (0 to 3) with value `val` and, on a castle, `tow` towers.
  void Setup(int pnum, int val, int tow = 3);
  /// Shows only the disc of `pnum`, the place held for a soldier or castle, and the value badge
  /// when `showvalue`.
  void Disc(int pnum, int value, bool showvalue = false);
  void InitDefaultPos();
  void MoveDefaultPos();
  void ShowTargetAnim(bool atarget = true);
  void HideTargetAnim(bool discvisible = false);
  void PlayMagicWingsAnim();
  void HideMagicWingsAnim();

  /// The marker that a clip of the screen is, or null for another clip.
  static AreaMarkerMov* Of(rt::DisplayObject* clip) { return dynamic_cast<AreaMarkerMov*>(clip); }
  /// The soldier outline of a player's colour (`colour` 0xRRGGBB), in the order it is given.
  static std::vector<rt::Filter> SoldierOutline(uint32_t colour);
  /// The value badge's frame for a player and value; 1 for value 0.
  static int ValueFrame(int pnum, int val);
  /// The values a badge shows; any other (0, or one the server should not send) shows none.
  static bool IsShownValue(int val);

 private:
  std::shared_ptr<rt::Clip> Part(const char* name) const;
  std::shared_ptr<rt::Clip> SoldierPart(const char* name) const;
  void SetupOwner(int pnum, int val, int tow);
  void SetupDust(int val, int tow, int oldtowers);
  int RingKind(bool atarget) const;
};

}  // namespace velmora
