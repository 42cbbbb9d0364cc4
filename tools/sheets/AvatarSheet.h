// Lays out the avatars' contact sheet: random avatars drawn by the real avatar builder as the
// lists show them, each with its definition string, and a row of one avatar in its reactions
// and with a level frame, for judging the avatar art as a whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"

namespace sheets {

class AvatarSheet {
 public:
  /// The side of one avatar picture, in pixels.
  static constexpr int AVATAR_SIZE = 120;
  static constexpr int COLUMNS = 8;

  /// Draws `count` random avatars from the loop's random source, then the reaction row.
  std::shared_ptr<rt::BitmapData> Draw(int count);

 private:
  void AddCell(const std::shared_ptr<rt::DisplayObject>& picture, const std::string& caption, int index);
  void AddReactionRow(int first);
  void AddFramedAvatar(const std::string& definition, int index);

  std::shared_ptr<rt::Sprite> sheet_ = std::make_shared<rt::Sprite>();
  int cells_ = 0;
};

}  // namespace sheets
