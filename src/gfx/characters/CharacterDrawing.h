// A character drawing whose timeline carries a little behaviour: each of its first four frames
// puts its hand clip `HAN` on the pose of that number ("1" to "4"), and its last frame sends it
// back to the frame labelled "DEFAULT", so that a playing drawing idles from "DEFAULT" to its end
// over and over while a stopped one keeps its pose.
#pragma once

#include "runtime/module/SymbolClip.h"

namespace gfx {

class CharacterDrawing : public rt::SymbolClip {
 public:
  /// Frames 1 to POSES each bring the hand pose of their number.
  static constexpr int POSES = 4;
  static constexpr const char* HAND = "HAN";
  static constexpr const char* LOOP_LABEL = "DEFAULT";

  /// `lastFrame` is the frame from which the drawing goes back to "DEFAULT".
  explicit CharacterDrawing(int lastFrame);

  void Init() override;

 private:
  void ShowPose(int pose);

  const int last_frame_;
};

}  // namespace gfx
