// Lays out the avatars' contact sheet: random avatars drawn by the real avatar builder as the
// lists show them, each with its definition string, a row of one avatar in its reactions and
// with a level frame, and the avatar clips' dolls and empty states, for judging the avatar art
// as a whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "syscode/avatar/AvatarFactory.h"

namespace sheets {

class AvatarSheet {
 public:
  /// The side of one avatar picture, in pixels.
  static constexpr int AVATAR_SIZE = 120;
  static constexpr int COLUMNS = 8;

  /// Draws `count` random avatars from the loop's random source, then the reaction row.
  std::shared_ptr<rt::BitmapData> Draw(int count);
  /// Draws every choice of the editor for one sex: for each head shape a row of every part, each
  /// avatar differing from its row's first in that part alone, then a row of each colour table.
  std::shared_ptr<rt::BitmapData> DrawParts(int sex);

 private:
  void AddCell(const std::shared_ptr<rt::DisplayObject>& picture, const std::string& caption, int index);
  void AddReactionRow(int first);
  void AddFramedAvatar(const std::string& definition, int index);
  /// The dolls, the empty seat and the placeholder of the avatar clips.
  void AddEmptyStates(int first);
  /// One row from the next free one: the base avatar with `name` taking each of its values.
  void AddChoiceRow(const syscode::AvatarProperties& base, const std::string& name, const std::string& caption);
  std::shared_ptr<rt::BitmapData> Picture();

  std::shared_ptr<rt::Sprite> sheet_ = std::make_shared<rt::Sprite>();
  int cells_ = 0;
  /// Cells a row: the random avatars' sheet keeps COLUMNS; the choices' sheet holds two groups.
  int columns_ = COLUMNS;
};

}  // namespace sheets
