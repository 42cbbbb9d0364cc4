// A player's castle on the match map: the castles module's picture at one of its levels, in the
// player's colour, with the towers that still stand. Area markers place it as their `CASTLE`
// child; a `GROUND` beside it in the marker follows the level.
#pragma once

#include <array>
#include <memory>

#include "runtime/module/SymbolClip.h"

namespace uibase {

class CastleMov : public rt::SymbolClip {
 public:
  static constexpr const char* MODULE = "castles";
  static constexpr const char* CLASS = "castles.Castles";
  static constexpr const char* NOT_LOADED = "Castles not loaded!";
  /// The castle frame level for each castle level a player can reach.
  static constexpr std::array<int, 10> activecastlelevels = {0, 1, 2, 3, 4, 6, 7, 10, 13, 14};
  /// The picture's frame for level 0, after those of levels 1 to 14.
  static constexpr int LEVEL0_FRAME = 15;
  /// The ground has no plot for a camp: level 0 stands on the smallest one.
  static constexpr int LEVEL0_GROUND_FRAME = 1;
  static constexpr int MIN_COLOR = 1;
  static constexpr int MAX_COLOR = 3;
  static constexpr int MAX_TOWERS = 3;
  /// The picture is rasterised at this many times its shown scale, to stay sharp when markers grow.
  static constexpr double BITMAP_SCALE = 1.5;

  /// The castle frame level, 0 to 14.
  int level = 1;
  /// The player colour, 1 to 3.
  int color = 1;
  /// The towers standing, 0 to 3.
  int towers = 3;
  /// The picture, an instance of "Castles" made by the first `Setup` once its module is loaded;
  /// owned as this clip's child.
  std::shared_ptr<rt::Clip> mc;

  /// The frame level for a player's castle level; 0 for a level out of range.
  static int CastleLevel(int index);
  /// The picture's frame for a frame level.
  static int CastleFrame(int level);

  void Init() override;
  /// Shows the castle of a player's castle level `index` (0 to 9) in `colour` with `towers`
  /// standing. Before the castles module is loaded it only writes a debug line.
  void Setup(int index, int colour, int towers);

 private:
  void ShowFrames(int frame);
  void ShowGround();
};

}  // namespace uibase
