// The avatar clip that module layouts place wherever a player is shown (rows, chat lines, match
// boxes, profile pages): told a user id, it shows that user's built-in avatar as a picture or as
// a live, animated clip, or the user's outside picture, fetching users the user cache does not
// hold yet. Negative ids show placeholder dolls. A click opens the user's profile, or the avatar
// editor.
//
// The layout gives it a 70 × 70 square with `PIC` (frame 1 the placeholder, frames 2 and 3 the
// dolls); the clip's own frame "MT" is the empty seat of a tournament match.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"
#include "syscode/avatar/AvatarProperties.h"

namespace rt {
class Bitmap;
}

namespace syscode {

struct TouchEvent;

class AvatarMov : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.AvatarMov";
  /// The side of the clip's square in its own units.
  static constexpr double SIDE = 70;
  /// Clips wider than this show the larger outside picture.
  static constexpr double SMALL_PICTURE_WIDTH = 35;
  static constexpr const char* EMPTY_SEAT_FRAME = "MT";

  using ReadyCallback = std::function<void()>;

  /// Tells whether the pointer gesture under way drags a scroll area, so that it opens nothing.
  /// The base UI's scroll bar installs it; unset, no gesture is a drag.
  static inline std::function<bool()> scroll_dragging;

  /// Shows that user (an id as text or number); `ready` comes once the avatar shows. The id
  /// already shown changes nothing and calls nothing.
  void ShowUID(const rt::Value& id, const ReadyCallback& ready = {}, int anim_id = 0);
  /// Removes what is shown and forgets the user; the empty state shows.
  void Clear();
  /// No click from now on, for the clip's lifetime.
  void DisableClick();
  void ShowInternalBitmap(const std::string& uid, const std::string& definition, const ReadyCallback& ready = {});
  void ShowInternalShape(const std::string& uid, const std::string& definition, const ReadyCallback& ready = {},
                         int anim_id = 0);
  void ShowExternal(const std::string& uid, const std::string& address, const ReadyCallback& ready = {});
  /// `Clear`, then the first doll.
  void ShowDoll();

  /// The display object shown (a picture or a live avatar clip), or null.
  const std::shared_ptr<rt::DisplayObject>& avatar() const { return avatar_; }
  /// The user shown; "" when clear.
  const std::string& uid() const { return uid_; }
  /// The members object of the live avatar shown, or null.
  const std::shared_ptr<AvatarMembers>& members() const { return members_; }
  /// The clip's width in its parent's units.
  double ClipWidth() const;

  /// Show built-in avatars live and animated instead of as pictures.
  bool anim = false;
  bool clickenabled = true;
  /// True after a built-in avatar, false after an outside picture.
  bool isinternal = true;
  /// Mirror built-in avatars (the player's own in chats).
  bool internal_flipped = false;
  /// The empty state is the frame "MT".
  bool mt = false;

  void Init() override;

 private:
  void ShowPicture(const std::shared_ptr<rt::Bitmap>& picture, const std::string& uid, const ReadyCallback& ready,
                   double scale, bool external);
  void ShowEmpty();
  void OnClick(TouchEvent& event);
  static void OpenAvatarEditor();
  static bool ProfileOpen(const std::string& module, const std::string& symbol);

  std::shared_ptr<rt::DisplayObject> avatar_;
  std::shared_ptr<AvatarMembers> members_;
  std::string uid_;
};

}  // namespace syscode
