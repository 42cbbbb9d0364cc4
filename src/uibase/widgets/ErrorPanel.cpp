/*
 * Shows a message on a panel that slides in, waits for OK, slides out and then runs the caller's
 * callback. `Open` makes the panel and calls `Show`; a press of OK leads through `OnOk` and
 * `SlideOut` to `Hide`, while `Drop` ends the panel without the callback. `shown_` belongs to one
 * panel, but `active` is shared by them all, so `Hide`, `Drop` and the destructor of a shown panel
 * each clear it.
 */
#include "uibase/widgets/ErrorPanel.h"

#include "runtime/loop/Callback.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

using syscode::Imitation;

ErrorPanel::~ErrorPanel() {
  // A panel that goes with its window leaves no other panel locked out.
  if (shown_) active = false;
}

std::shared_ptr<ErrorPanel> ErrorPanel::Open(rt::Container& holder, const std::string& symbol,
                                             const std::string& message, std::function<void()> gone, bool animate) {
  auto panel = std::dynamic_pointer_cast<ErrorPanel>(syscode::ClassSpace::Create(symbol));
  // `gone` is not run in this case, so a caller that waits for it has to check the result for
  // null.
  if (!panel) return nullptr;
  holder.AddChild(panel);
  Imitation::CollectChildrenAll(&holder);
  panel->Show(message, std::move(gone), animate);
  return panel;
}

void ErrorPanel::Show(const std::string& message, std::function<void()> callback, bool animate) {
  message_ = message;
  callback_ = std::move(callback);
  // A panel that was closed with OK still has this set; without the reset its button would do
  // nothing when it is shown again.
  leaving_ = false;
  syscode::Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = shown_ = true;
  auto panel = PartOf(*this, "PANEL");
  if (panel) PANEL_POS = panel->X();
  Draw();
  if (animate && panel) SlideIn(panel, PANEL_POS);
}

void ErrorPanel::Draw() {
  auto panel = PartOf(*this, "PANEL");
  if (!panel) return;
  if (auto graphics = PartOf(*panel, "GRAPHICS")) {
    if (auto field = LabelIn(*graphics, "MSG")) syscode::Util::SetText(*field, message_);
    Imitation::Combine(*graphics, true);
  }
  if (auto back = ChildByName("BACK")) Imitation::AddButtonStop(*back);
  if (auto ok = std::dynamic_pointer_cast<Button>(panel->ChildByName("BTN_OK"))) {
    ok->SetLang("ok");
    ok->SetEnabled(true);
    // A button keeps one click handler, so drawing again replaces this one instead of adding a
    // second.
    ok->AddEventClick(rt::Bind(this, &ErrorPanel::OnOk));
  }
}

void ErrorPanel::OnOk() {
  // The OK button reacts once: a second tap during the slide does nothing.
  if (leaving_) return;
  leaving_ = true;
  auto panel = PartOf(*this, "PANEL");
  if (auto ok = panel ? std::dynamic_pointer_cast<Button>(panel->ChildByName("BTN_OK")) : nullptr)
    ok->SetEnabled(false);
  // With no PANEL there is nothing to slide and no tween whose end would call `Hide`, so it is
  // called directly.
  if (!panel) return Hide();
  SlideOut(panel, rt::Bind(this, &ErrorPanel::Hide));
}

void ErrorPanel::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  SetVisible(false);
  active = shown_ = false;
  // The callback may remove this panel: nothing of it is touched after.
  auto callback = std::move(callback_);
  // Emptied before the call, because the callback may show this panel again with a new callback,
  // which a later reset would erase.
  callback_ = nullptr;
  if (callback) callback();
}

void ErrorPanel::Drop() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  // The callback is dropped unrun, so a later `Hide` finds nothing to call.
  callback_ = nullptr;
  SetVisible(false);
  active = shown_ = false;
}

void ErrorPanel::SlideIn(const std::shared_ptr<rt::DisplayObject>& panel, double x) {
  // Set at once and not by the tween, so the panel is already out of sight during the tween's
  // delay: one 300 wide waits at x -300.
  panel->SetAlpha(0);
  panel->SetX(-panel->Width());
  rt::Tween::To(panel, IN_SECONDS, {{"alpha", 1}, {"x", x}}, {.ease = rt::Ease::QuintOut, .delay = IN_DELAY_SECONDS});
}

void ErrorPanel::SlideOut(const std::shared_ptr<rt::DisplayObject>& panel, std::function<void()> done) {
  rt::Tween::To(panel, OUT_SECONDS, {{"alpha", 0}, {"x", -panel->Width()}},
                {.ease = rt::Ease::QuadIn, .onComplete = std::move(done)});
}

}  // namespace uibase
