#include "components/Component.h"

#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "syscode/displayutil/DisplayUtilHost.h"

namespace components {

void Component::Init() {
  if (const auto box = ChildByName("BOX")) {
    boxwidth_ = box->Width();
    boxheight_ = box->Height();
    RemoveChild(box.get());
  }
  // The layout scales the component to its placed size only once it has made it.
  placed_listener_ = AddListener(rt::events::ADDED, rt::Bind(this, &Component::OnPlaced));
  Setup();
  ScheduleDraw();
}

void Component::OnPlaced(rt::Event& event) {
  if (event.Target() != this || placed_) return;
  placed_ = true;
  placed_listener_ = {};
  const double sx = ScaleX(), sy = ScaleY();
  if (sx == 1 && sy == 1) return;
  SetScaleX(1);
  SetScaleY(1);
  SetSize(boxwidth_ * sx, boxheight_ * sy);
}

void Component::SetWidth(double w) { SetSize(w, boxheight_); }
void Component::SetHeight(double h) { SetSize(boxwidth_, h); }

void Component::SetSize(double w, double h) {
  if (w == boxwidth_ && h == boxheight_) return;
  boxwidth_ = w;
  boxheight_ = h;
  ScheduleDraw();
}

void Component::ScheduleDraw() {
  if (draw_pending_ || !rt::Loop::HasCurrent()) return;
  draw_pending_ = true;
  draw_listener_ = rt::Loop::Current().AddFrameListener(rt::Bind(this, [this] {
    draw_pending_ = false;
    draw_listener_ = {};
    Draw();
  }));
}

std::shared_ptr<rt::DisplayObject> Component::NewInstance(const std::string& module, const std::string& className) {
  // A symbol's name holds one dot, between the module and the name: "gfx.lock" of "uibase" is
  // the symbol "uibase.gfx_lock".
  std::string name = className;
  for (char& c : name)
    if (c == '.') c = '_';
  return syscode::DisplayUtilHost::Current().new_instance(module, module + "." + name);
}

}  // namespace components
