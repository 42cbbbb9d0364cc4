#include "gfx/characters/CharacterDrawing.h"

#include <string>

namespace gfx {

CharacterDrawing::CharacterDrawing(int lastFrame) : last_frame_(lastFrame) {}

void CharacterDrawing::Init() {
  // The actions belong to the clip itself, so they cannot outlive it.
  for (int pose = 1; pose <= POSES; ++pose) SetFrameAction(pose, [this, pose] { ShowPose(pose); });
  SetFrameAction(last_frame_, [this] { GotoAndPlay(LOOP_LABEL); });
  // The drawing is made on frame 1, which it has not entered through the timeline.
  if (CurrentFrame() <= POSES) ShowPose(CurrentFrame());
}

void CharacterDrawing::ShowPose(int pose) {
  if (const auto hand = Child<rt::Clip>(HAND)) hand->GotoAndStop(std::to_string(pose));
}

}  // namespace gfx
