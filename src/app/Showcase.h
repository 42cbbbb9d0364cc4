// The first screen of the program while the game's start-up is being built: the energy window
// of the art opening with its animation over the meadow, its countdown ticking, the elder in
// its portrait breathing, and a name field to type into.
#pragma once

#include <memory>

#include "runtime/display/Sprite.h"
#include "runtime/loop/Loop.h"

namespace rt {
class Clip;
class Library;
class Stage;
class TextField;
}  // namespace rt

namespace app {

class Showcase : public rt::Sprite {
 public:
  /// The stage's design size: everything is laid out in these units and scaled to the window.
  static constexpr double DESIGN_WIDTH = 800;
  static constexpr double DESIGN_HEIGHT = 480;

  /// The scene is made of the library's symbols; the library must outlive it.
  explicit Showcase(const rt::Library& library) : library_(library) {}
  /// Builds the scene and starts its animations; call it once the scene is on the stage.
  void Start(rt::Stage& stage);
  const std::shared_ptr<rt::TextField>& NameField() const { return name_field_; }

 private:
  void Build();
  void Fit(int width, int height);
  void Tick();

  const rt::Library& library_;
  std::shared_ptr<rt::Clip> backdrop_;
  std::shared_ptr<rt::Sprite> window_;  // holds the energy window with its middle at the origin
  std::shared_ptr<rt::Clip> energy_;
  std::shared_ptr<rt::Clip> name_entry_;
  std::shared_ptr<rt::TextField> countdown_;
  std::shared_ptr<rt::TextField> name_field_;
  int seconds_left_ = 4 * 60 + 32;
  rt::Timer ticker_;
  rt::ScopedConnection resized_;
};

}  // namespace app
