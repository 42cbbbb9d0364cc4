// A soldier figure from the soldiers module, in one of its skins and a colour: the players' 1 to
// 3 and 4, the grey of a figure nobody owns. Area markers place two of them in their `SOLDIER`
// child; the profile and settings pages show the skins on sale.
#pragma once

#include <memory>

#include "runtime/module/SymbolClip.h"

namespace uibase {

class SoldierMov : public rt::SymbolClip {
 public:
  static constexpr const char* MODULE = "soldiers";
  static constexpr const char* CLASS = "soldiers.Soldiers";
  static constexpr const char* NOT_LOADED = "Soldiers not loaded!";
  /// The figures are drawn big; this brings them to the size of a map marker.
  static constexpr double PICTURE_SCALE = 0.39;
  /// The picture is rasterised at this many times its shown scale, to stay sharp when markers grow.
  static constexpr double BITMAP_SCALE = 1.5;

  /// The skin shown, 1 to `skincount`.
  int skin = 1;
  /// The colour shown: 1 to 3 a player's, 4 grey; 0 before the first `Setup`.
  int color = 0;
  /// The number of skins: the frame count of the picture; 1 until it is made.
  int skincount = 1;
  /// The picture, an instance of "Soldiers" made by the first `Setup` once its module is loaded;
  /// owned as this clip's child.
  std::shared_ptr<rt::Clip> mc;

  void Init() override;
  /// Shows the soldier of `skin` in `colour`; an unknown skin shows skin 1. Before the soldiers
  /// module is loaded it only writes a debug line.
  void Setup(int skin, int colour);
};

}  // namespace uibase
