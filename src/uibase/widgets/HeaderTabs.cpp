/*
 * Runs a row of tab clips of which one is open, with the tabs after it standing further right.
 * `Set` reads the clips into `tabs_` and the x of each place into `places_`; clicks, `Set` and
 * `Reorder` all go through `SetActiveTab`, which tells the owner and runs or queues `Slide`.
 * `Reorder` changes a tab's `position` and `origx` but not its `callbackid`, so the owner knows a
 * tab by the same number wherever it stands. `animating` holds back clicks until the frame after
 * the slide, but not direct calls of `SetActiveTab`.
 */
#include "uibase/widgets/HeaderTabs.h"

#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
constexpr const char* INACTIVE = "INACTIVE";
constexpr const char* ACTIVE = "ACTIVE";
constexpr const char* TOINACTIVE = "TOINACTIVE";
constexpr const char* TOACTIVE = "TOACTIVE";

std::shared_ptr<rt::Clip> Part(const rt::Clip& tab, const char* name) { return tab.Child<rt::Clip>(name); }

// An id that comes back in quotes and brackets, ("shop") for shop, counts as having no
// translation.
bool HasTranslation(const std::string& id) { return syscode::Lang::Get(id) != "(\"" + id + "\")"; }

/// The end of a tab's turn to the front or back: the mirror is told of the frame it stops on,
/// or it would go on showing a frame of the turn.
std::function<void()> AnnounceLastFrame(const std::shared_ptr<rt::Clip>& tab) {
  // The raw pointer is captured under a `Bind` to the same tab, so the callback does not itself
  // keep the clip alive.
  return rt::Bind(tab.get(), [shown = tab.get()] {
    syscode::Imitation::FreeBitmapAll(shown);
    syscode::Imitation::UpdateAll(shown);
  });
}
}  // namespace

std::shared_ptr<rt::Clip> HeaderTabs::TabClip(int n) const { return Child<rt::Clip>("TTAB" + std::to_string(n)); }

// Tabs are matched by the identity of their clip. The pointer leads into `tabs_` and is good only
// until `Set` refills it.
const HeaderTabs::Tab* HeaderTabs::TabOf(const rt::Clip& tab) const {
  for (const Tab& t : tabs_)
    if (t.mc.get() == &tab) return &t;
  return nullptr;
}

HeaderTabs::Tab* HeaderTabs::Find(const rt::Clip& tab) { return const_cast<Tab*>(TabOf(tab)); }

void HeaderTabs::Set(std::vector<std::string> newtitles, std::vector<std::string> newicons, Callback cb, int selected) {
  titles = std::move(newtitles);
  icons = std::move(newicons);
  callback = std::move(cb);
  // With 0, the default, the place that was current stays current.
  if (selected > 0) current = selected;
  tabs_.clear();
  places_.clear();
  for (int i = 1;; ++i) {
    const auto mc = TabClip(i);
    if (!mc) break;
    const size_t k = static_cast<size_t>(i - 1);
    // Place and own number start out equal; only the place changes later. A tab beyond the end of
    // either list gets an empty text there.
    Tab tab{mc, mc->X(), i, i, k < titles.size() ? titles[k] : "", k < icons.size() ? icons[k] : ""};
    places_.push_back(mc->X());
    if (const auto badge = Part(*mc, "NOTIFY")) {
      rt::Tween::KillTweensOf(badge.get());
      badge->Stop();
      badge->SetVisible(false);
    }
    if (const auto value = mc->ChildByName("VALUEMC")) value->SetVisible(false);
    // A tab needs both an icon and a translated title to show. A hidden one still gets its entry
    // and its place, so entry i - 1 always belongs to the clip `TTAB` + i.
    const bool shown = !tab.icon.empty() && HasTranslation(tab.title);
    mc->SetVisible(shown);
    tabs_.push_back(std::move(tab));
    if (shown) {
      SetIcon(tabs_.back(), tabs_.back().icon);
      Listen(tabs_.back());
    }
  }
  SetActiveTab(TabClip(current));
}

void HeaderTabs::SetIcon(Tab& tab, const std::string& icon) {
  if (const auto iconset = tab.mc->Child<VuzoIconset>("ICONSET")) iconset->Set(icon);
}

void HeaderTabs::Listen(Tab& tab) {
  syscode::Imitation::AddEventClick(*tab.mc, rt::Bind(this, &HeaderTabs::OnTabClick));
}

void HeaderTabs::OnTabClick(syscode::TouchEvent& event) {
  if (animating) return;
  SetActiveTab(std::dynamic_pointer_cast<rt::Clip>(event.target));
}

void HeaderTabs::SetActiveTab(const std::shared_ptr<rt::Clip>& target) {
  Tab* tab = target ? Find(*target) : nullptr;
  if (!tab) return;
  animating = true;
  // The step may wait in the sequencer for some time, so it holds the tab weakly, and `Slide`
  // returns early if the clip has gone by then.
  const std::weak_ptr<rt::Clip> weak = target;
  const std::shared_ptr<syscode::SqControl> sequencer = own_pace ? nullptr : syscode::Sys::gsqc;
  auto step = rt::Bind(this, [this, weak] { Slide(weak); });
  // Queued before the owner's callback runs, so the slide stands ahead of any steps the callback
  // queues itself.
  if (sequencer) sequencer->AddCallBack2(step);
  syscode::Imitation::CollectChildrenAll(this);
  current = tab->position;
  if (callback) {
    // A copy is called because the owner may call `Set` from inside it, which replaces `callback`
    // and clears `tabs_`. For the same reason `tab` is not used after the call.
    const Callback call = callback;
    call(tab->callbackid);
  }
  // Without a sequencer the slide runs now. One that is already running reaches the step in its
  // turn, so only an idle one is started.
  if (!sequencer)
    step();
  else if (!sequencer->running)
    sequencer->Start();
}

void HeaderTabs::Slide(const std::weak_ptr<rt::Clip>& weak) {
  const auto target = weak.lock();
  const Tab* active = target ? Find(*target) : nullptr;
  if (!active) return;
  if (!target->Visible()) {
    // A hidden tab has no slide to wait for: clicks count again from the next frame.
    rt::Tween::DelayedCall(0, rt::Bind(this, [this] { animating = false; }));
  }
  const int place = active->position;
  // With places at x 0, 60 and 120 and the second tab active, the tabs go to 0, 60 and 224. A
  // hidden tab is skipped but keeps its place, so the others do not close the gap.
  for (Tab& tab : tabs_) {
    if (!tab.mc->Visible()) continue;
    if (tab.position < place) {
      SlideTab(tab, TOINACTIVE, INACTIVE, tab.origx);
    } else if (tab.position > place) {
      SlideTab(tab, TOINACTIVE, INACTIVE, tab.origx + SLIDE);
    } else {
      if (tab.mc->CurrentFrame() != tab.mc->FrameOfLabel(ACTIVE)) {
        tab.mc->GotoAndStop(TOACTIVE);
        rt::Tween::To(tab.mc, SLIDE_SECONDS, {{"frame", ACTIVE}},
                      {.ease = rt::Ease::CubicOut, .onComplete = AnnounceLastFrame(tab.mc)});
      }
      // `FillCaption` looks the field up anew, so it runs after the jump to the opening frames.
      FillCaption(tab);
      syscode::Imitation::CollectChildrenAll(tab.mc.get());
      syscode::Imitation::FreeBitmapAll(tab.mc.get());
      // Started even when the tab is already open and in place, because the end of this tween is
      // what lets clicks count again.
      rt::Tween::To(tab.mc, SLIDE_SECONDS, {{"x", tab.origx}},
                    {.ease = rt::Ease::CubicOut, .onComplete = rt::Bind(this, [this] {
                                                   // Clicks count again from the frame after the slide.
                                                   rt::Tween::DelayedCall(
                                                       0, rt::Bind(this, [this] { animating = false; }));
                                                 })});
    }
  }
}

void HeaderTabs::SlideTab(Tab& tab, const char* transition, const char* label, double x) {
  // A tab that already rests on the frame is not turned again and only moves.
  if (tab.mc->CurrentFrame() != tab.mc->FrameOfLabel(label)) {
    tab.mc->GotoAndStop(transition);
    rt::Tween::To(tab.mc, SLIDE_SECONDS, {{"frame", label}},
                  {.ease = rt::Ease::CubicOut, .onComplete = AnnounceLastFrame(tab.mc)});
  }
  rt::Tween::To(tab.mc, SLIDE_SECONDS, {{"x", x}}, {.ease = rt::Ease::CubicOut});
}

void HeaderTabs::SetTitle(int n, const std::string& title) {
  // `n` is the tab's own number and not its place: `tabs_` keeps the order of `Set`. After the
  // third tab has moved to the front, 3 still means that tab.
  if (n < 1 || static_cast<size_t>(n) > tabs_.size()) return;
  Tab& tab = tabs_[static_cast<size_t>(n - 1)];
  tab.title = title;
  if (static_cast<size_t>(n) <= titles.size()) titles[static_cast<size_t>(n - 1)] = title;
  FillCaption(tab);
}

void HeaderTabs::FillCaption(Tab& tab) {
  const auto fieldmc = Part(*tab.mc, "FIELDMC");
  // Where the caption is not found, the title stays stored in the tab and is written when the tab
  // next opens.
  if (const auto field = fieldmc ? LabelField(fieldmc->ChildByName("CAPTION")) : nullptr)
    syscode::Lang::Set(field, tab.title);
}

// Entry k of the order gets place k + 1 and the x of that place; a null or unknown clip is
// skipped. `current` is a place and is not changed, so the tab that now stands there becomes
// active, not the one that was open before. With the order third, first, second and `current` 1,
// the third tab opens and the callback gets 3.
void HeaderTabs::Reorder(const std::vector<std::shared_ptr<rt::Clip>>& newOrder,
                         const std::optional<std::vector<bool>>& visibilities) {
  if (newOrder.empty()) return;
  std::shared_ptr<rt::Clip> target;
  for (size_t k = 0; k < newOrder.size(); ++k) {
    Tab* tab = newOrder[k] ? Find(*newOrder[k]) : nullptr;
    if (!tab) continue;
    tab->position = static_cast<int>(k) + 1;
    if (k < places_.size()) tab->origx = places_[k];
    // A frame tween still running would overwrite the frame set next.
    rt::Tween::KillTweensOf(tab->mc.get());
    tab->mc->GotoAndStop(INACTIVE);
    if (tab->position == current) target = tab->mc;
    if (visibilities && k < visibilities->size()) tab->mc->SetVisible((*visibilities)[k]);
  }
  SetActiveTab(target);
}

void HeaderTabs::Notify(const std::shared_ptr<rt::Clip>& tab, bool active, const std::string& text) {
  const auto badge = tab ? Part(*tab, "NOTIFY") : nullptr;
  if (!badge) return;
  badge->SetVisible(active);
  if (const auto field = LabelField(badge->ChildByName("NOTIFYANIM"))) field->SetText(text);
  // The pulse repeats without end, so the earlier one is stopped before another starts; with
  // `active` false this is also what ends it.
  rt::Tween::KillTweensOf(badge.get());
  if (!active) return;
  badge->GotoAndStop(1);
  rt::Tween::To(badge, BADGE_SECONDS, {{"frame", BADGE_FRAMES}}, {.ease = rt::Ease::Linear, .repeat = -1});
}

void HeaderTabs::SetValue(const std::shared_ptr<rt::Clip>& tab, const std::string& value) {
  const auto valuemc = tab ? Part(*tab, "VALUEMC") : nullptr;
  if (!valuemc) return;
  // An empty text does not hide the value again; `Set` does.
  valuemc->SetVisible(true);
  if (const auto field = LabelField(valuemc->ChildByName("VALUE"))) field->SetText(value);
}

void HeaderTabs::LockTab(const std::shared_ptr<rt::Clip>& mc) {
  Tab* tab = mc ? Find(*mc) : nullptr;
  if (!tab || tab->locked) return;
  syscode::Imitation::RemoveEvents(mc.get());
  // `SetIcon` changes the picture but not `tab->icon`, which is how `UnlockTab` can bring the
  // tab's own icon back. The lock stops clicks only: `SetActiveTab` can still open the tab.
  SetIcon(*tab, LOCK_ICON);
  tab->locked = true;
}

void HeaderTabs::UnlockTab(const std::shared_ptr<rt::Clip>& mc) {
  Tab* tab = mc ? Find(*mc) : nullptr;
  if (!tab || !tab->locked) return;
  SetIcon(*tab, tab->icon);
  Listen(*tab);
  tab->locked = false;
}

// Stops the clicks of all tabs without marking them locked. They come back through `Listen`, which
// runs in `Set` and when a locked tab is unlocked.
void HeaderTabs::Freeze() {
  for (Tab& tab : tabs_) syscode::Imitation::RemoveEvents(tab.mc.get());
}

void HeaderTabs::FreeTabBitmaps() {
  for (Tab& tab : tabs_) syscode::Imitation::FreeBitmapAll(tab.mc.get());
}

}  // namespace uibase
