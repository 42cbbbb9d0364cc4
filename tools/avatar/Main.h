// The avatar picture program's main clip: given the page parameters, it loads the parts file,
// draws the avatar of `astrdef` into `IMG`, and for a slot above 0 hands the picture to the page
// as the Base64 text of a PNG through the page's picture function.
//
//   rlpos   the slot; 0 or absent: show only
//   parts   the parts file; empty or absent: the program's own "avatars" module file
//   size    the picture's side for slots above 0; absent or 0: 120 for slot 1, 78 for others
//   astrdef the avatar definition string
#pragma once

#include <memory>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/value/Value.h"

namespace avatarpicture {

class Main : public rt::Sprite {
 public:
  /// The page function that receives a picture: (Base64 PNG text, slot number).
  static constexpr const char* PICTURE_FUNCTION = "setAvatarPicture";
  static constexpr unsigned FIRST_SLOT_SIZE = 120;
  static constexpr unsigned OTHER_SLOT_SIZE = 78;
  static constexpr unsigned INITIAL_SIZE = 100;
  /// The largest picture side drawn, whatever the page asks: a slot's picture is small.
  static constexpr unsigned MAX_SIZE = 2048;

  /// The one instance.
  static inline Main* self = nullptr;
  /// The last width of the program's area.
  static inline double size = INITIAL_SIZE;

  /// `defaultparts` is the parts file used when the page names none.
  Main(rt::Value pageparams, std::string defaultparts);
  ~Main() override;

  /// The program is shown in an area `width` units wide: starts loading and drawing.
  void Start(double width);
  /// The area's width changed: the picture is drawn again at that width once the parts are in.
  void Resize(double width);

  std::shared_ptr<rt::Sprite> IMG = rt::Make<rt::Sprite>();
  std::shared_ptr<rt::Sprite> COVER = rt::Make<rt::Sprite>();
  double rlpos = 0;
  unsigned avatarsize = INITIAL_SIZE;

 private:
  void StartSteps(double width);
  void Draw();
  void HandToPage();

  rt::Value pageparams_;
  std::string defaultparts_;
};

}  // namespace avatarpicture
