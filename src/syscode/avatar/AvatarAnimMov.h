// An avatar with a level frame and a league crown laid over it, for profile pages, rankings and
// the match's player boxes: its inner `AVATAR` always shows the live avatar, and for the
// player's own id the frame follows the player's own level and league.
#pragma once

#include <memory>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"
#include "syscode/avatar/AvatarMov.h"

namespace rt {
class SvgDocument;
}

namespace syscode {

class AvatarAnimMov : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.AvatarAnimMov";
  static constexpr const char* FRAME_MODULE = "avatarframe";
  static constexpr const char* FRAME_CLASS = "avatarframe.AvatarFrame";
  /// The crown shows frame CROWN_FRAMES - league; league 0 shows none.
  static constexpr int CROWN_FRAMES = 8;

  void ShowUID(const rt::Value& id, const AvatarMov::ReadyCallback& ready = {});
  /// Lays the frame of that level (frame level + 1) with the league's crown over the avatar.
  void ShowFrame(int xplevel = 0, int actleague = 0);
  void Clear();
  /// Parses the level frames' drawings side by side on the workers: the first frame made after
  /// they were let go builds every level's, a few files in many colourings, which alone would
  /// hold a frame. A window drawn over several frames calls it in the frame before the one that
  /// shows a level frame, and keeps what it gives until then; nothing without the frames' module.
  static std::vector<std::shared_ptr<const rt::SvgDocument>> ParseFramesAhead();

  const std::shared_ptr<AvatarMov>& avatar() const { return avatar_; }
  /// The level frame; null before its first use or without the module "avatarframe".
  const std::shared_ptr<rt::Clip>& frame() const { return frame_; }

  void Init() override;

 private:
  std::shared_ptr<AvatarMov> avatar_;
  std::shared_ptr<rt::Clip> frame_;
};

}  // namespace syscode
