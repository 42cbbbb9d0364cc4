/*
 * Switches a strip of tabs through one method, `SetActiveTab`, which both `Set` and a click go
 * through: it picks each tab's frame, registers the pointer handlers, fills the captions and then
 * reports the number. The handlers are the same for every tab and work out which one was meant
 * from the parent of the event's target.
 */
#include "uibase/widgets/TabMov.h"

#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/tween/Tween.h"
#include "syscode/lang/Lang.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
constexpr int MAX_TABS = 9;
}  // namespace

std::shared_ptr<rt::Clip> TabMov::Tab(int n) const { return Child<rt::Clip>("TTAB" + std::to_string(n)); }

void TabMov::Set(std::vector<std::string> newtitles, Callback cb) {
  titles = std::move(newtitles);
  callback = std::move(cb);
  SetActiveTab(1);
}

void TabMov::SetActiveTab(int n) {
  for (int i = 1; i <= MAX_TABS; ++i) {
    const auto tab = Tab(i);
    // Tabs must be numbered without a gap: with `TTAB1` to `TTAB4` present the loop ends at 5.
    if (!tab) break;
    // The frame changes first, so that the button and caption looked up below are those of the
    // frame now shown.
    tab->GotoAndStop(i == n ? "ACTIVE" : "INACTIVE");
    if (const auto btn = tab->ChildByName("BTN")) {
      using syscode::Imitation;
      Imitation::AddEventClick(*btn, rt::Bind(this, &TabMov::OnClick));
      Imitation::AddEventMouseOver(*btn, rt::Bind(this, &TabMov::OnOver));
      Imitation::AddEventMouseOut(*btn, rt::Bind(this, &TabMov::OnOut));
    }
    const auto caption = LabelField(tab->ChildByName("CAPTION"));
    // Tabs count from 1 and titles from 0, so tab 3 takes `titles[2]`; a tab beyond the list keeps
    // the caption it has.
    if (caption && static_cast<size_t>(i) <= titles.size()) syscode::Lang::Set(caption, titles[i - 1]);
  }
  current = n;
  if (callback) {
    // The callback may call `Set` and replace `callback`; the copy keeps the running function
    // alive.
    const Callback call = callback;
    call(n);
  }
}

std::shared_ptr<rt::Clip> TabMov::TabOfButton(const syscode::TouchEvent& event, int& number) const {
  number = 0;
  const auto tab = event.target ? std::dynamic_pointer_cast<rt::Clip>(event.target->ParentPtr()) : nullptr;
  if (!tab || tab->Parent() != this || tab->Name().empty()) return nullptr;
  // A tab's number is the last character of its name.
  const char last = tab->Name().back();
  // "TTAB3" gives 3; a name ending in anything but 1 to 9 leaves 0 and counts as no tab.
  if (last >= '1' && last <= '9') number = last - '0';
  return number ? tab : nullptr;
}

void TabMov::OnClick(syscode::TouchEvent& event) {
  int number = 0;
  if (!TabOfButton(event, number)) return;
  SetActiveTab(number);
  Lift(Tab(number), true);
}

void TabMov::OnOver(syscode::TouchEvent& event) {
  int number = 0;
  Lift(TabOfButton(event, number), true);
}

void TabMov::OnOut(syscode::TouchEvent& event) {
  int number = 0;
  Lift(TabOfButton(event, number), false);
}

void TabMov::Lift(const std::shared_ptr<rt::Clip>& tab, bool up) {
  // The pointer handlers pass on the result of `TabOfButton` unchecked, so a null tab ends here.
  if (!tab || tab->CurrentFrame() != 1) return;
  if (const auto bg = tab->ChildByName("BG"))
    rt::Tween::To(bg, LIFT_SECONDS, {{"scaleY", up ? LIFT_SCALE : 1.0}}, {.ease = rt::Ease::QuadOut});
  if (const auto caption = tab->ChildByName("CAPTION"))
    rt::Tween::To(caption, LIFT_SECONDS, {{"y", up ? LIFTED_CAPTION_Y : CAPTION_Y}}, {.ease = rt::Ease::QuadOut});
}

}  // namespace uibase
