/*
 * Turns pointer events into the looks of a button. A press saves the geometry and applies the
 * pressed shape, and a release or the pointer leaving puts the geometry back; `pressed_` tells
 * whether the saved values are in force. Changes of look finish by freeing the button's bitmaps,
 * so a new visual change should do the same.
 */
#include "uibase/widgets/VuzoButton.h"

#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sound/Sounds.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
rt::Filter PressedShadow() {
  rt::Filter shadow = rt::Filter::DropShadow(2, 45, 0x000000, 0.8, 2, 2, 1, 1);
  // An inner shadow falls inside the outline instead of behind it, which makes the button look
  // sunk.
  shadow.inner = true;
  return shadow;
}
}  // namespace

void VuzoButton::Init() {
  caption = ChildByName("CAPTION");
  captionfield = LabelField(caption);
  icon = Child<rt::Clip>("ICON");
  GotoAndStop(1);
  if (icon) {
    icon->GotoAndStop(1);
    icon->SetVisible(false);
  }
  // Icon and caption both start hidden; `SetCaption` and `SetIcon` each show one and hide the
  // other.
  if (caption) caption->SetVisible(false);
  using syscode::Imitation;
  Imitation::AddEventMouseOver(*this, rt::Bind(this, &VuzoButton::OnMouseOver));
  Imitation::AddEventMouseOut(*this, rt::Bind(this, &VuzoButton::OnMouseOut));
  Imitation::AddEventMouseDown(*this, rt::Bind(this, &VuzoButton::OnMouseDown));
  Imitation::AddEventMouseUp(*this, rt::Bind(this, &VuzoButton::OnMouseUp));
  Imitation::AddEventClick(*this, rt::Bind(this, &VuzoButton::OnClick));
}

void VuzoButton::SetCaption(const std::string& text) {
  // An empty text, which is the default argument, leaves the caption or icon shown as it is.
  if (text.empty() || !captionfield) return;
  if (icon) icon->SetVisible(false);
  caption->SetVisible(true);
  syscode::Util::SetText(*captionfield, text);
  FreeBitmaps();
}

void VuzoButton::SetLang(const std::string& id) { SetCaption(syscode::Lang::Get(id)); }

void VuzoButton::SetEnabled(bool enabled) {
  const bool changed = enabled != btnenabled;
  btnenabled = enabled;
  SetMouseEnabled(enabled);
  GotoAndStop(enabled ? DEFAULT : DISABLED);
  // Setting the same state again keeps the bitmaps.
  if (changed) FreeBitmaps();
}

void VuzoButton::SetIcon(const std::string& name) {
  if (name.empty() || !icon) return;
  if (caption) caption->SetVisible(false);
  icon->SetVisible(true);
  icon->GotoAndStop(icon->HasLabel(name) ? name : NO_ICON);
  FreeBitmaps();
}

void VuzoButton::OnMouseDown(syscode::TouchEvent&) {
  if (!btnenabled) return;
  GotoAndStop(OVER);
  // Only the first press saves the geometry. If a second press came without a release, saving
  // again would take the shrunk size for the original: a width of 100 would come back as 98.
  if (!pressed_) {
    // The layout places the button after making it; where it stands now is what release restores.
    pressed_ = true;
    origx_ = X();
    origy_ = Y();
    origw_ = Width();
    origh_ = Height();
  }
  // Computed from the saved values, so repeated presses do not add up: a button 100 by 40 at (10,
  // 10) is 98 by 38 at (11, 11) however often this runs.
  SetWidth(origw_ - PRESS_SHRINK);
  SetHeight(origh_ - PRESS_SHRINK);
  SetPosition(origx_ + PRESS_SHIFT, origy_ + PRESS_SHIFT);
  SetFilters({PressedShadow()});
  syscode::Imitation::SetBitmapScale(*this, PRESS_RASTER_SCALE);
  FreeBitmaps();
  syscode::Sounds::PlayEffect(CLICK_SOUND, CLICK_SOUND_START);
}

void VuzoButton::OnMouseUp(syscode::TouchEvent&) {
  if (!btnenabled) return;
  GotoAndStop(DEFAULT);
  RestoreShape();
  syscode::Imitation::SetBitmapScale(*this, 1);
  FreeBitmaps();
}

void VuzoButton::OnMouseOver(syscode::TouchEvent&) {
  if (!btnenabled) return;
  GotoAndStop(OVER);
  FreeBitmaps();
}

void VuzoButton::OnMouseOut(syscode::TouchEvent&) {
  if (!btnenabled) return;
  GotoAndStop(DEFAULT);
  // Leaving ends the press, so a release that arrives later finds `pressed_` false and does not
  // move the button.
  RestoreShape();
  FreeBitmaps();
}

void VuzoButton::OnClick(syscode::TouchEvent& event) { CallHandler("click", event); }

void VuzoButton::RestoreShape() {
  // The filters go even when no press was saved; size and position are touched only after one.
  SetFilters({});
  if (!pressed_) return;
  pressed_ = false;
  SetWidth(origw_);
  SetHeight(origh_);
  SetPosition(origx_, origy_);
}

void VuzoButton::FreeBitmaps() { syscode::Imitation::FreeBitmapAll(this); }

}  // namespace uibase
