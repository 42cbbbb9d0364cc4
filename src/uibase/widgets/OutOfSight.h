// A part of an open window drawn anew in one go (a page's list when its answer comes), shown
// only once it is whole: what the drawing brings into view stays out of sight while the rows'
// avatars are drawn a few a frame and the images made a part a frame, the way the window manager
// opens a window, then shows together. Hidden parts take no taps meanwhile. What was already in
// view when the drawing began stays in view, unless an avatar of it is still to draw. A scroll
// bar is made transparent rather than hidden, since its list reads whether it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/loop/Callback.h"
#include "runtime/value/Value.h"

namespace rt {
class Container;
class DisplayObject;
}  // namespace rt

namespace syscode {
class AvatarMov;
}

namespace uibase {

class OutOfSight : public rt::Owner {
 public:
  /// The new images made in one frame, in pixels, as for an opening window.
  static constexpr int64_t PIXELS_PER_FRAME = 400000;
  /// A drawing whose images change at every frame shows after this many, all made at once.
  static constexpr int MAX_FRAMES = 12;
  /// Each avatar is a picture composed from its drawings: a few of them fill a frame.
  static constexpr size_t AVATARS_PER_FRAME = 2;

  /// Parts that stand whatever is drawn (a window's frame, its tabs), never put out of sight.
  using Lasting = std::function<bool(const rt::DisplayObject&)>;

  /// Begins a drawing of the children of `watched` (each a container inside `root` or `root`
  /// itself), whose images `root` holds; `root` is hidden until `End`. A drawing still waiting
  /// shows first, at once; its avatars still due stay due.
  void Begin(rt::Container& root, std::vector<std::shared_ptr<rt::Container>> watched, Lasting lasting = {});
  /// Ends the drawing: the children of the watched containers that it brought into view are
  /// put out of sight until their avatars and images are all made; `shown` runs once they show.
  /// `anew` when the drawing replaced everything in view (another page), all of which then waits.
  void End(std::function<void()> shown = {}, bool anew = false);
  /// Shows at once whatever still waits, the avatars still due drawn now.
  void Stop();
  /// Shows at once whatever still waits, and forgets the avatars still due (the window goes).
  void Cancel();
  /// True from `End` until the parts show.
  bool Waiting() const { return waiting_; }
  /// True between `Begin` and `End`.
  bool Drawing() const { return drawing_; }

  /// Shows the user in the avatar now, or, inside a drawing, later while its part is out of sight.
  void ShowAvatar(syscode::AvatarMov& avatar, const rt::Value& id);
  /// Runs `draw`, which draws into `avatar`, now, or, inside a drawing, later while its part is
  /// out of sight.
  void DrawAvatar(const std::shared_ptr<rt::DisplayObject>& avatar, std::function<void()> draw);
  /// Clears the avatar now, and forgets a drawing of it still due.
  void ClearAvatar(syscode::AvatarMov& avatar);
  /// How many avatars are still to draw.
  size_t AvatarsDue() const { return due_.size(); }

 private:
  struct Due {
    std::weak_ptr<rt::DisplayObject> avatar;
    std::function<void()> draw;
  };
  void Forget(const rt::DisplayObject& avatar);
  void Step();
  void ShowWaiting();
  bool Waits(const rt::DisplayObject& part) const;

  bool drawing_ = false;
  bool waiting_ = false;
  bool stepdue_ = false;
  bool rootshown_ = true;
  int frames_ = 0;
  std::weak_ptr<rt::Container> root_;
  std::vector<std::weak_ptr<rt::Container>> watched_;
  Lasting lasting_;
  /// The children in view when the drawing began, and those kept out of sight since it ended.
  std::vector<std::weak_ptr<rt::DisplayObject>> shown_;
  std::vector<std::weak_ptr<rt::DisplayObject>> hidden_;
  /// The scroll bars made transparent meanwhile, with their own alpha.
  std::vector<std::pair<std::weak_ptr<rt::DisplayObject>, double>> faded_;
  std::vector<Due> due_;
  std::function<void()> onshown_;
};

}  // namespace uibase
