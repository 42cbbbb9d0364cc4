// The base of the editor components: pieces that designers drop into layouts and size freely.
// A component keeps the box it was given in the layout (reading its width or height gives the
// box, not what it draws), takes its parameters from the layout after it has been made, and
// draws once after creation and after each change of its box, each time on the next frame.
//
// In the art a component's symbol holds one drawing `BOX` of 100 × 100 units, so that the size
// a layout places it at tells the box; the component takes that size over and drops the drawing.
#pragma once

#include <memory>
#include <string>

#include "runtime/loop/Signal.h"
#include "runtime/module/SymbolClip.h"

namespace rt {
class Event;
}

namespace components {

class Component : public rt::SymbolClip {
 public:
  /// The size of the stand-in drawing `BOX` in the art.
  static constexpr double EDITOR_BOX = 100;

  double Width() const override { return boxwidth_; }
  double Height() const override { return boxheight_; }
  void SetWidth(double w) override;
  void SetHeight(double h) override;
  void SetSize(double w, double h);

  /// Whether the component takes the keyboard focus.
  bool focusEnabled = true;

  void Init() final;

 protected:
  /// The component's own set-up, once, after the base has taken over the box.
  virtual void Setup() {}
  /// The draw step that the base calls (deferred) after creation and after each box change.
  virtual void Draw() {}
  /// A new instance of a module's class ("gfx.lock" of "uibase"), null while the module is not
  /// loaded or lacks it.
  static std::shared_ptr<rt::DisplayObject> NewInstance(const std::string& module, const std::string& className);

 private:
  void OnPlaced(rt::Event& event);
  void ScheduleDraw();

  double boxwidth_ = 0;
  double boxheight_ = 0;
  bool placed_ = false;
  rt::ScopedConnection placed_listener_;
  rt::ScopedConnection draw_listener_;
  bool draw_pending_ = false;
};

}  // namespace components
