/*
 * Fills and slides in one of two panels, chosen by `kind_`, and runs the caller's callback when
 * the panel is gone. Init has to run before the first Show, because it reads from the layout the
 * two resting places that the slides end at. Show keeps the message, kind and callback, and Draw
 * fills the panel from them. OK leads through the slide-out to Hide, which clears the state and
 * calls the callback last.
 */
#include "library/WarningPanel.h"

#include "library/Library.h"
#include "library/UserQuestionStats.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/ErrorPanel.h"
#include "uibase/widgets/VuzoButton.h"

namespace library {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

void WarningPanel::Init() {
  if (auto error = Part("ERROR_PANEL")) ERROR_POS = error->X();
  if (auto warning = Part("WARNING_PANEL")) WARNING_POS = warning->X();
  SetVisible(false);
}

std::shared_ptr<rt::DisplayObject> WarningPanel::Shown() const {
  return Part(kind_ == ERROR ? "ERROR_PANEL" : "WARNING_PANEL");
}

void WarningPanel::Show(const std::string& message, int kind, std::function<void()> callback, bool animate) {
  message_ = message;
  kind_ = kind;
  callback_ = std::move(callback);
  Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = true;
  Draw();
  if (auto back = Part("BACK")) Imitation::AddButtonStop(*back);
  auto panel = Shown();
  if (!panel) return;
  if (auto ok = Part<uibase::VuzoButton>(kind_ == ERROR ? "ERROR_PANEL.BTN_OK" : "WARNING_PANEL.BTN_OK")) {
    ok->AddEventClick(rt::Bind(this, &WarningPanel::OnOk));
    // OnOk leaves the button disabled, so each showing has to enable it again.
    ok->SetEnabled(true);
  }
  const double place = kind_ == ERROR ? ERROR_POS : WARNING_POS;
  // Without a slide nothing else sets the place and the opacity, so both are set here.
  if (!animate) {
    panel->SetX(place);
    panel->SetAlpha(1);
    return;
  }
  uibase::ErrorPanel::SlideIn(panel, place);
}

void WarningPanel::Draw() {
  ShowPart("ERROR_PANEL", false);
  ShowPart("WARNING_PANEL", false);
  if (kind_ == ERROR) {
    DrawError();
  } else {
    DrawWarning();
  }
}

void WarningPanel::DrawError() {
  ShowPart("ERROR_PANEL", true);
  if (auto ok = Part<uibase::VuzoButton>("ERROR_PANEL.BTN_OK")) ok->SetLang("ok");
  auto graphics = Part("ERROR_PANEL.GRAPHICS");
  // Combining is off while the text changes and moves; the timer below turns it on again.
  if (graphics) Imitation::Combine(*graphics, false);
  auto label = Part("ERROR_PANEL.GRAPHICS.MSG");
  auto field = Field("ERROR_PANEL.GRAPHICS.MSG");
  // The text is set before its height is read: a text 83 high goes to 30 + (183 - 83) / 2 = 80.
  if (field) {
    Util::SetText(*field, message_);
  }
  // The message stands in the middle of its box, however many lines it takes.
  if (label && field) label->SetY(MESSAGE_TOP + (MESSAGE_HEIGHT - field->TextHeight()) / 2);
  if (!graphics || !rt::Loop::HasCurrent()) return;
  // The timer holds a weak pointer, so waiting does not keep the graphics alive.
  std::weak_ptr<rt::DisplayObject> weak = graphics;
  still_ = rt::Loop::Current().After(GRAPHICS_STILL_MS, rt::Bind(this, [weak] {
                                       if (auto shown = weak.lock()) Imitation::Combine(*shown, true);
                                     }));
}

void WarningPanel::DrawWarning() {
  ShowPart("WARNING_PANEL", true);
  if (auto ok = Part<uibase::VuzoButton>("WARNING_PANEL.BTN_OK")) ok->SetLang("ok");
  auto title = Field("WARNING_PANEL.CONTENT.NFO.TITLE");
  auto text = Field("WARNING_PANEL.CONTENT.NFO.TXT");
  for (const auto& field : {title, text})
    if (field) field->SetAutoSize(rt::AutoSize::Center);
  if (syscode::Config::rtl) {
    if (title) Util::SetText(*title, Lang::Get("question_sending_info_title"));
    if (text) Util::SetText(*text, message_);
  } else {
    // Here the message is read as HTML, so markup in it takes effect.
    if (title) title->SetHtmlText(Lang::Get("question_sending_info_title"));
    if (text) text->SetHtmlText(message_);
  }
  // A notice scrolled down earlier would otherwise open away from its top.
  if (auto nfo = Part("WARNING_PANEL.CONTENT.NFO")) nfo->SetY(0);
  ScrollColumn(*this, "WARNING_PANEL.CONTENT.NFO", "WARNING_PANEL.CONTENT.MASK", "WARNING_PANEL.CONTENT.SB",
               NOTICE_LIMIT, NOTICE_VIEW, ARROW_STEP);
}

void WarningPanel::OnOk() {
  auto panel = Shown();
  // A second press during the slide-out must not start it again.
  if (auto ok = Part<uibase::VuzoButton>(kind_ == ERROR ? "ERROR_PANEL.BTN_OK" : "WARNING_PANEL.BTN_OK"))
    ok->SetEnabled(false);
  if (!panel) return Hide();
  uibase::ErrorPanel::SlideOut(panel, rt::Bind(this, &WarningPanel::Hide));
}

void WarningPanel::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  still_.Cancel();
  SetVisible(false);
  active = false;
  if (Library::mc && Library::mc->CurrentPage()) Imitation::Combine(*Library::mc->CurrentPage(), false);
  // The callback is taken out before it runs: it may call Show, whose new callback would be lost
  // if the member were cleared afterwards.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
}

}  // namespace library
