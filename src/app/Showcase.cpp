#include "app/Showcase.h"

#include <fmt/format.h>

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"

namespace app {

namespace {
constexpr int64_t SECOND_MS = 1000;
constexpr int NEXT_UNIT_SECONDS = 5 * 60;
constexpr int MAX_NAME_CHARS = 24;
constexpr double OPEN_SECONDS = 0.45;
constexpr double BREATH_SECONDS = 1.6;

std::shared_ptr<rt::TextField> FieldOf(const rt::Container& holder, const char* label) {
  auto clip = holder.Child<rt::Container>(label);
  return clip ? clip->Child<rt::TextField>("FIELD") : nullptr;
}
}  // namespace

void Showcase::Build() {
  backdrop_ = library_.Create("demo.Backdrop");
  AddChild(backdrop_);
  energy_ = library_.Create("demo.Energy");
  window_ = rt::Make<rt::Sprite>();
  window_->AddChild(energy_);
  const rt::Rect box = energy_->GetBounds(energy_.get());
  energy_->SetPosition(-(box.x + box.width / 2), -(box.y + box.height / 2));
  AddChild(window_);
  name_entry_ = library_.Create("demo.NameEntry");
  AddChild(name_entry_);

  countdown_ = FieldOf(*energy_, "NEXT");
  name_field_ = FieldOf(*name_entry_, "NAME");
  if (name_field_) {
    name_field_->SetType(rt::TextType::Input);
    name_field_->SetMaxChars(MAX_NAME_CHARS);
  }
}

void Showcase::Start(rt::Stage& stage) {
  Build();
  resized_ =
      stage.AddListener(rt::events::RESIZE,
                        rt::Guard(this, [this, &stage](rt::Event&) { Fit(stage.StageWidth(), stage.StageHeight()); }));
  Fit(stage.StageWidth(), stage.StageHeight());
  if (name_field_) stage.SetFocus(name_field_);

  // The window opens as every window of the game does: it grows out of its middle.
  rt::Tween::FromTo(window_, OPEN_SECONDS, {{"scale", 0.6}, {"alpha", 0}}, {{"scale", 1}, {"alpha", 1}},
                    {.ease = rt::Ease::BackOut});
  // The elder in the portrait breathes, slowly, for as long as the window is open.
  if (auto npc = energy_->ChildByName("NPC")) {
    rt::Tween::To(npc, BREATH_SECONDS, {{"scaleY", npc->ScaleY() * 1.03}},
                  {.ease = rt::Ease::SineInOut, .repeat = -1, .yoyo = true});
  }
  ticker_ = rt::Loop::Current().Every(SECOND_MS, rt::Guard(this, [this] { Tick(); }));
}

void Showcase::Tick() {
  seconds_left_ = seconds_left_ > 0 ? seconds_left_ - 1 : NEXT_UNIT_SECONDS;
  if (countdown_) {
    countdown_->SetText(fmt::format("Prochaine unité dans {:02}:{:02}", seconds_left_ / 60, seconds_left_ % 60));
  }
}

void Showcase::Fit(int width, int height) {
  // The scene keeps its proportions inside the window; the meadow stretches to the edges.
  const double scale = std::min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT);
  SetScale(scale);
  SetPosition((width - DESIGN_WIDTH * scale) / 2, (height - DESIGN_HEIGHT * scale) / 2);
  backdrop_->SetScaleX(width / scale / DESIGN_WIDTH);
  backdrop_->SetScaleY(height / scale / DESIGN_HEIGHT);
  backdrop_->SetPosition(-X() / scale, -Y() / scale);
  // The window stands in the upper part of the screen, the name entry in the free band below.
  const rt::Rect entry = name_entry_->GetBounds(name_entry_.get());
  const double window_height = energy_->Height();
  const double gap = (DESIGN_HEIGHT - window_height - entry.height) / 3;
  window_->SetPosition(DESIGN_WIDTH / 2, gap + window_height / 2);
  name_entry_->SetPosition((DESIGN_WIDTH - entry.width) / 2 - entry.x, 2 * gap + window_height - entry.y);
}

}  // namespace app
