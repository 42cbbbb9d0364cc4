/*
 * Runs a button through one use: `Set` stores what to show and call, `Show` or `Activate`
 * registers the click, and a tap starts the pulse, calls the function and unregisters the click.
 * Both the pulse and the fade end in `Hide`. `Show` makes the button ready for another use.
 */
#include "uibase/widgets/UniqueButton.h"

#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {}

void UniqueButton::Init() {
  LABEL = ChildByName("LABEL");
  BG = ChildByName("BG");
  ICON = ChildByName("ICON");
  syscode::Util::StopAllChildrenMov(this);
}

void UniqueButton::Set(int frame, ClickFunction clickfunction, const rt::Value& clickparams) {
  GotoAndStop(frame);
  // The new frame may hold another icon, so the pointer taken in `Init` is replaced.
  ICON = ChildByName("ICON");
  clickfunction_ = std::move(clickfunction);
  // An absent or null record is kept as a null pointer, which makes `OnTap` pass the event on as
  // it came.
  clickparams_ = clickparams.IsAbsent() || clickparams.IsNull() ? nullptr : std::make_shared<rt::Value>(clickparams);
}

void UniqueButton::SetCaption(const std::string& label) {
  if (const auto field = LabelField(LABEL)) field->SetText(label);
}

void UniqueButton::Activate() { syscode::Imitation::AddEventClick(*this, rt::Bind(this, &UniqueButton::OnTap)); }

void UniqueButton::InActivate() { syscode::Imitation::RemoveEvents(this); }

void UniqueButton::Show() {
  SetVisible(true);
  // Undoes what the last use left: a fade ends at alpha 0, and the three legs of the pulse (1 to
  // 0.8, back to 1, to 0.8) end at the small scale.
  SetAlpha(1);
  SetScale(1);
  Activate();
}

void UniqueButton::Hide() {
  rt::Tween::KillTweensOf(this);
  InActivate();
  SetVisible(false);
}

void UniqueButton::FadeOut() {
  rt::Tween::To(SharedAs<rt::DisplayObject>(), FADE_SECONDS, {{"alpha", 0}},
                {.ease = rt::Ease::Linear, .onComplete = rt::Bind(this, &UniqueButton::Hide)});
}

void UniqueButton::OnTap(syscode::TouchEvent& event) {
  rt::Tween::To(SharedAs<rt::DisplayObject>(), PULSE_LEG_SECONDS, {{"scaleX", PULSE_SCALE}, {"scaleY", PULSE_SCALE}},
                {.ease = rt::Ease::Linear,
                 .repeat = PULSE_LEGS - 1,
                 .yoyo = true,
                 .onComplete = rt::Bind(this, &UniqueButton::Hide)});
  if (clickfunction_) {
    // Function and record are held by local copies, since the function may call `Set` on this
    // button while it runs.
    const ClickFunction call = clickfunction_;
    if (clickparams_) {
      const std::shared_ptr<rt::Value> params = clickparams_;
      syscode::TouchEvent forwarded{event.target,     *params,      event.stageX, event.stageY,
                                    event.buttonDown, event.localX, event.localY};
      call(forwarded);
    } else {
      call(event);
    }
  }
  // A second tap during the pulse finds nobody.
  InActivate();
}

}  // namespace uibase
