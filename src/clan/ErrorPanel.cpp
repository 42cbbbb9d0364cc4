/*
 * Shows a message over the window and runs a callback once it is gone. Open stores the callback,
 * the OK button leads to Close, and Closed hides the panel before the callback runs.
 */
#include "clan/ErrorPanel.h"

#include "clan/Clan.h"
#include "runtime/loop/Callback.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace clan {

using syscode::Imitation;

void ErrorPanel::Open(const std::string& text, std::function<void()> callback, bool animate) {
  callback_ = std::move(callback);
  syscode::Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = true;
  auto panel = std::dynamic_pointer_cast<rt::Container>(ChildByName("PANEL"));
  if (!panel) return;
  PANEL_POS = panel->X();
  if (auto graphics = uibase::PartOf(*panel, "GRAPHICS")) {
    uibase::WriteLabel(*graphics, "MSG", text);
    Imitation::Combine(*graphics, true);
  }
  if (auto back = ChildByName("BACK")) Imitation::AddButtonStop(*back);
  if (auto ok = panel->Child<uibase::VuzoButton>("BTN_OK")) {
    ok->SetLang("ok");
    ok->SetEnabled(true);
    ok->AddEventClick(rt::Bind(this, &ErrorPanel::Close));
  }
  if (!animate) return;
  // The slide starts one panel width left of 0: a panel 300 wide goes from -300 to PANEL_POS.
  panel->SetAlpha(0);
  panel->SetX(-panel->Width());
  rt::Tween::To(panel, IN_SECONDS, {{"alpha", 1}, {"x", PANEL_POS}}, {.ease = rt::Ease::QuintOut, .delay = 0.001});
}

void ErrorPanel::Close() {
  auto panel = std::dynamic_pointer_cast<rt::Container>(ChildByName("PANEL"));
  // With no panel to slide, closing finishes at once, so the callback still runs.
  if (!panel) return Closed();
  // Switched off during the slide, so that a second tap does not start it again.
  if (auto ok = panel->Child<uibase::VuzoButton>("BTN_OK")) ok->SetEnabled(false);
  rt::Tween::To(panel, OUT_SECONDS, {{"alpha", 0}, {"x", -panel->Width()}},
                {.onComplete = rt::Bind(this, &ErrorPanel::Closed)});
}

void ErrorPanel::Closed() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  SetVisible(false);
  active = false;
  // Taken out before HideErrorPanel and run last, so the callback may open a new message without
  // its own callback being overwritten.
  auto callback = std::move(callback_);
  Clan::HideErrorPanel();
  if (callback) callback();
}

}  // namespace clan
