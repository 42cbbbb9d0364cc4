/*
 * Keeps caption, enabled flag and click action in a shared `State` and applies them to the clip
 * when there is one. Without a clip the setters still store their values, and `Click` still runs
 * the action. Real and simulated clicks both end in `Fire`.
 */
#include "uibase/dialogs/DialogButton.h"

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/util/Util.h"

namespace uibase {

DialogButton::DialogButton(std::shared_ptr<rt::Clip> clip) { s_->clip = std::move(clip); }

void DialogButton::SetCaption(const std::string& text) {
  s_->caption = text;
  ShowCaption();
}

void DialogButton::SetLang(const std::string& id) { SetCaption(syscode::Lang::Get(id)); }

void DialogButton::ShowCaption() {
  if (!s_->clip) return;
  auto caption = s_->clip->Child<rt::Clip>("CAPTION");
  auto field = caption ? caption->Child<rt::TextField>("FIELD") : nullptr;
  if (field) syscode::Util::SetText(*field, s_->caption);
  syscode::Imitation::UpdateAll(s_->clip.get());
}

void DialogButton::SetEnabled(bool enabled) {
  s_->enabled = enabled;
  if (!s_->clip) return;
  syscode::Imitation::GotoFrame(*s_->clip, std::string(enabled ? DEFAULT : DISABLED));
  ShowCaption();  // each frame has a caption of its own
}

void DialogButton::OnClick(std::function<void()> fn) {
  s_->click = std::move(fn);
  if (!s_->clip) return;
  // The state owns the clip and the clip's handler leads back to the state; a strong pointer here
  // would keep both alive in a circle.
  std::weak_ptr<State> weak = s_;
  syscode::Imitation::AddEventClick(*s_->clip, [weak](syscode::TouchEvent&) {
    if (auto state = weak.lock()) DialogButton::Fire(*state);
  });
}

void DialogButton::SetVisible(bool visible) {
  if (s_->clip) s_->clip->SetVisible(visible);
}

void DialogButton::Click() { Fire(*s_); }

void DialogButton::Fire(State& state) {
  // Checked at each click, so `SetEnabled` takes effect without registering the handler again.
  if (!state.enabled || !state.click) return;
  auto fn = state.click;  // the click may close the window and with it this button
  fn();
}

}  // namespace uibase
