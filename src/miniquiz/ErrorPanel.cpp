/*
 * Shows a message until its OK button is pressed, then hands control back through a callback.
 * `Show` stores both and `Draw` wires the button to `SlideOut`, whose tween ends in `Hide`, where
 * the callback runs. `Drop` is the other way out and discards the callback.
 */
#include "miniquiz/ErrorPanel.h"

#include "components/ButtonComponent.h"
#include "miniquiz/MiniQuiz.h"
#include "runtime/loop/Callback.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace miniquiz {

using syscode::Imitation;

namespace {
constexpr double SLIDE_DELAY = 0.001;
}

void ErrorPanel::Show(const std::string& message, std::function<void()> callback, bool anim) {
  msg_ = message;
  callback_ = std::move(callback);
  syscode::Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = true;
  auto panel = uibase::PartOf(*this, "PANEL");
  // Read before the panel is moved off to the left, since the slide needs this position as its
  // goal.
  if (panel) PANEL_POS = panel->X();
  Draw();
  if (!anim || !panel) return;
  panel->SetAlpha(0);
  panel->SetX(-panel->Width());
  rt::Tween::To(panel, IN_SECONDS, {{"alpha", 1}, {"x", PANEL_POS}},
                {.ease = rt::Ease::QuintOut, .delay = SLIDE_DELAY});
}

void ErrorPanel::Draw() {
  auto panel = uibase::PartOf(*this, "PANEL");
  if (!panel) return;
  if (auto graphics = uibase::PartOf(*panel, "GRAPHICS")) {
    if (auto field = uibase::LabelIn(*graphics, "MSG")) syscode::Util::SetText(*field, msg_);
    Imitation::Combine(*graphics, true);
  }
  if (auto back = ChildByName("BACK")) Imitation::AddButtonStop(*back);
  if (auto ok = panel->Child<components::ButtonComponent>("BTN_OK")) {
    ok->SetSkin("OK");
    ok->SetLang("ok");
    ok->SetEnabled(true);
    ok->AddEventClick(rt::Bind(this, &ErrorPanel::SlideOut));
  }
}

void ErrorPanel::SlideOut() {
  // The OK button reacts once: a second tap during the slide does nothing.
  if (leaving_) return;
  leaving_ = true;
  auto panel = uibase::PartOf(*this, "PANEL");
  if (auto ok = panel ? panel->Child<components::ButtonComponent>("BTN_OK") : nullptr) ok->SetEnabled(false);
  // Without the panel no tween would end and call `Hide`, so it is called directly and the
  // callback still runs.
  if (!panel) return Hide();
  rt::Tween::To(panel, OUT_SECONDS, {{"alpha", 0}, {"x", -panel->Width()}},
                {.ease = rt::Ease::QuadIn, .onComplete = rt::Bind(this, &ErrorPanel::Hide)});
}

void ErrorPanel::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  SetVisible(false);
  active = false;
  // Taken into a local first: it survives even if `HideErrorPanel` releases this panel, and a
  // repeated `Hide` finds nothing left to run.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  MiniQuiz::HideErrorPanel();
  if (callback) callback();
}

void ErrorPanel::Drop() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  // Cleared without being called, and the controller is not told either, unlike in `Hide`.
  callback_ = nullptr;
  SetVisible(false);
  active = false;
}

}  // namespace miniquiz
