#include "uibase/notifications/Notifications.h"

#include <algorithm>
#include <cmath>

#include "runtime/device/ProcessMemory.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Sprite.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/OutOfSight.h"
#include "uibase/widgets/VuzoIconset.h"

namespace uibase {

using syscode::Aligner;
using syscode::Imitation;

namespace {

constexpr const char* SLIDEBAR = "SLIDEBAR";
constexpr const char* OPENER = "OPENER";
constexpr const char* BG = "BG";
constexpr const char* ITEMS = "ITEMS";
constexpr const char* ICON_OPEN = "X2";
constexpr const char* ICON_CLOSED = "BELL";
constexpr double DESIGN_WIDTH = 800;
constexpr double DESIGN_HEIGHT = 480;
constexpr double ITEM_STEP = Notifications::ITEM_HEIGHT + Notifications::GAP;
constexpr double ITEM_SECONDS = 0.3;
constexpr double ITEM_STAGGER = 0.05;

std::shared_ptr<rt::Clip> MakeSymbol(const std::string& symbol) {
  if (!syscode::WinMgr::makesymbol) throw std::runtime_error("Notifications: no symbol maker for " + symbol);
  return syscode::WinMgr::makesymbol(symbol);
}

std::shared_ptr<rt::DisplayObject> ChildOf(const std::shared_ptr<rt::Clip>& clip, const char* name) {
  return clip ? clip->ChildByName(name) : nullptr;
}

void ShowIcon(const std::shared_ptr<rt::DisplayObject>& iconset, const std::string& name) {
  if (auto icon = std::dynamic_pointer_cast<VuzoIconset>(iconset)) icon->Set(name);
}

/// Whether two notices show alike on the bar: everything but the action.
bool LooksSame(const syscode::Notification& a, const syscode::Notification& b) {
  return a.icon == b.icon && a.icontype == b.icontype && a.smallicon == b.smallicon &&
         a.smallicon_color == b.smallicon_color && a.smallicon_blink == b.smallicon_blink && a.text == b.text &&
         a.bg == b.bg;
}

}  // namespace

// ---- Building and laying out ----

void Notifications::Init() {
  if (mc || !Imitation::rootmc) return;
  mc = rt::Make<rt::Sprite>();
  Imitation::rootmc->AddChild(mc);
  auto slidebar = rt::Make<rt::Sprite>();
  slidebar->SetName(SLIDEBAR);
  appScale = ComputeAppScale();
  slidebar->SetScale(appScale);
  mc->AddChild(slidebar);

  auto opener = MakeSymbol(OPENER_CLASS);
  opener->SetName(OPENER);
  ShowIcon(ChildOf(opener, "ICONSET"), ICON_OPEN);
  if (auto alert = ChildOf(opener, "ALERT")) alert->SetVisible(false);
  slidebar->AddChild(opener);
  for (const char* part : {"BG", "HITAREA"}) {
    if (auto hit = ChildOf(opener, part)) {
      const bool toggles = std::string(part) == "HITAREA";
      Imitation::AddEventClick(*hit, [toggles](syscode::TouchEvent&) {
        if (toggles) OnOpenerTap();
      });
    }
  }
  auto background = MakeSymbol(BG_CLASS);
  background->SetName(BG);
  slidebar->AddChild(background);
  Imitation::AddEventClick(*background, [](syscode::TouchEvent&) {});  // keeps taps from what lies below
  auto list = rt::Make<rt::Sprite>();
  list->SetName(ITEMS);
  slidebar->AddChild(list);

  Aligner::SetAutoAlignFunc(mc, [] { OnAlignFunc(); });
  ListenOnStage();
  SetState(State::Out, true);
  mc->SetVisible(false);
}

std::shared_ptr<rt::Sprite> Notifications::SlideBar() { return mc ? mc->Child<rt::Sprite>(SLIDEBAR) : nullptr; }

std::shared_ptr<rt::Clip> Notifications::Background() {
  auto slidebar = SlideBar();
  return slidebar ? slidebar->Child<rt::Clip>(BG) : nullptr;
}

std::shared_ptr<rt::Clip> Notifications::Opener() {
  auto slidebar = SlideBar();
  return slidebar ? slidebar->Child<rt::Clip>(OPENER) : nullptr;
}

double Notifications::BackgroundHeight() { return ITEM_STEP * static_cast<double>(items.size()) + 2 * MARGIN - GAP; }

double Notifications::ComputeAppScale() {
  if (!syscode::Config::mobile) return 1;
  const double longer = std::max(Aligner::stagewidth, Aligner::stageheight);
  const double shorter = std::min(Aligner::stagewidth, Aligner::stageheight);
  if (longer <= 0 || shorter <= 0) return 1;
  return longer / shorter > DESIGN_WIDTH / DESIGN_HEIGHT ? shorter / DESIGN_HEIGHT : longer / DESIGN_WIDTH;
}

void Notifications::OnAlignFunc() {
  auto slidebar = SlideBar();
  auto background = Background();
  auto opener = Opener();
  if (!slidebar || !background || !opener) return;
  mc->SetPosition(0, 0);
  const double width = ITEM_WIDTH + 2 * MARGIN;
  const double height = BackgroundHeight();
  background->SetPosition(0, 0);
  background->SetWidth(width);
  background->SetHeight(height);
  // On whole pixels: a list taller than the stage is cut by its top edge, and a bar between two
  // rows there would show a row of the first item's text that one drawing rounds in and another
  // rounds out.
  slidebar->SetY(std::round(Aligner::stageheight / 2 - height * appScale / 2));
  opener->SetPosition(width - OPENER_INSET, height / 2);
  const rt::Filter glow = rt::Filter::Glow(0x000000, 0.8, 10, 10, 2);
  for (const auto& shaded : {ChildOf(opener, BG), ChildOf(background, BG)})
    if (shaded) shaded->SetFilters({glow});
  if (state == State::Out) slidebar->SetX(-(width * appScale - CLOSED_EDGE));
}

double Notifications::ClosedWidth() {
  auto opener = Opener();
  if (!opener) return CLOSED_EDGE;
  const double width = ITEM_WIDTH + 2 * MARGIN;
  const rt::Rect tab = opener->GetRect(opener.get());
  const double beyond = width - OPENER_INSET + tab.x + tab.width - width;
  return CLOSED_EDGE + appScale * std::max(0.0, beyond);
}

// ---- Items ----

void Notifications::Add(const syscode::Notification& record) {
  auto slidebar = SlideBar();
  if (!slidebar) return;
  auto same = std::find_if(items.begin(), items.end(), [&](const BarItem& i) { return i.record.name == record.name; });
  BarItem item;
  item.record = record;
  rt::DisplayObject* changed = nullptr;  // an item shown before whose looks change
  item.priority = record.priority.value_or(syscode::Notification::DEFAULT_PRIORITY);
  if (same != items.end()) {
    // A notice collected again as it stands (the collectors run at every player record) keeps
    // its images: only its action and its age change.
    const bool looksame = LooksSame(same->record, record) && same->priority == item.priority;
    item.mc = same->mc;
    *same = item;
    if (looksame) {
      if (state == State::Out) SortItems();
      AnimateAll(true);
      return;
    }
    FillItem(*same);
    changed = same->mc.get();
  } else {
    item.time = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0;
    item.mc = MakeSymbol(ITEM_CLASS);
    item.mc->SetName(record.name);
    slidebar->Child<rt::Sprite>(ITEMS)->AddChild(item.mc);
    auto at = state == State::Out ? items.begin() : items.end();
    FillItem(*items.insert(at, std::move(item)));
  }
  if (state == State::Out) SortItems();
  AnimateAll(true);
  OnAlignFunc();
  Redraw(changed);
}

void Notifications::FillItem(BarItem& item) {
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(ChildOf(item.mc, "FIELD"))) {
    if (auto field = holder->Child<rt::TextField>("FIELD")) syscode::Util::SetText(*field, item.record.text);
  }
  ShowIcon(ChildOf(item.mc, "ICONSET"), item.record.icon);
  if (auto alert = ChildOf(item.mc, "ALERT")) alert->SetVisible(item.priority <= ALERT_PRIORITY);
  if (auto hit = ChildOf(item.mc, "HITAREA")) {
    Imitation::AddEventClick(*hit, rt::Bind(item.mc.get(), [tapped = item.mc.get()] { OnItemTap(tapped); }));
  }
}

void Notifications::SortItems() {
  // A record that replaced another carries no time; it counts as the oldest of its priority.
  std::stable_sort(items.begin(), items.end(), [](const BarItem& a, const BarItem& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.time.value_or(-1) > b.time.value_or(-1);
  });
}

void Notifications::AnimateAll(bool immediately) {
  bool alert = false;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& clip = items[i].mc;
    const double y = MARGIN + ITEM_STEP * static_cast<double>(i);
    rt::Tween::KillTweensOf(clip.get());
    if (immediately)
      clip->SetPosition(MARGIN, y);
    else
      rt::Tween::To(clip, ITEM_SECONDS, {{"x", MARGIN}, {"y", y}},
                    {.ease = rt::Ease::BackOut, .delay = ITEM_STAGGER * static_cast<double>(i)});
    alert = alert || items[i].priority <= ALERT_PRIORITY;
  }
  if (auto mark = ChildOf(Opener(), "ALERT")) mark->SetVisible(alert);
}

bool Notifications::Remove(const std::string& name) {
  auto it = std::find_if(items.begin(), items.end(), [&](const BarItem& i) { return i.record.name == name; });
  if (it == items.end()) return false;
  RemoveAt(static_cast<size_t>(it - items.begin()));
  return true;
}

bool Notifications::Remove(const rt::Clip* item) {
  auto it = std::find_if(items.begin(), items.end(), [&](const BarItem& i) { return i.mc.get() == item; });
  if (it == items.end()) return false;
  RemoveAt(static_cast<size_t>(it - items.begin()));
  return true;
}

void Notifications::RemoveAt(size_t index) {
  std::shared_ptr<rt::Clip> clip = items[index].mc;
  if (auto hit = ChildOf(clip, "HITAREA")) Imitation::RemoveEvents(hit.get());
  Imitation::RemoveEvents(clip.get());
  if (auto parent = clip->ParentPtr()) parent->RemoveChild(clip.get());
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
  AnimateAll(false);
  OnAlignFunc();
  if (items.empty()) Hide();
  Redraw(nullptr);
}

void Notifications::Reset() {
  while (!items.empty()) RemoveAt(items.size() - 1);
}

void Notifications::Redraw(rt::DisplayObject* changed) {
  if (!mc) return;
  // Only what looks different is made anew: the background, whose height follows the number
  // of items and whose glow is drawn with it, and the item whose notice changed; a new item
  // has no images yet. The other items and the opener keep theirs (their places, the alert
  // marks and the bar's visibility the mirror follows by itself).
  if (auto background = Background()) Imitation::FreeBitmapAll(background.get());
  if (changed) Imitation::FreeBitmapAll(changed);
  Imitation::UpdateAll(mc.get());
  // The old images' memory goes back at the next rest rather than stay with the program until
  // a window closes.
  rt::ProcessMemory::GiveBackAtRest();
}

// ---- Visibility and sliding ----

void Notifications::Show() {
  if (!mc || items.empty()) return;
  ahead_ = false;
  // A bar out of sight makes what it lacks of its images a part a frame, still out of sight,
  // and shows once they are all there: a new bar's images, made with the frame that showed it,
  // were some 10 ms of the frame in which the village first shows.
  if (!mc->Visible() && rt::Loop::HasCurrent()) {
    if (images_ == Images::Showing) return;
    const bool due = images_ == Images::Preparing;
    images_ = Images::Showing;
    if (!due) rt::Loop::Current().AfterNextFrame([] { PrepareSome(); });
    return;
  }
  ShowNow();
}

void Notifications::ShowNow() {
  images_ = Images::Held;
  mc->SetVisible(true);
  Aligner::SetMargins();
}

void Notifications::Hide() {
  if (!mc) return;
  if (images_ == Images::Showing) images_ = Images::Held;
  mc->SetVisible(false);
  Aligner::SetMargins();
}

void Notifications::SetState(State next, bool immediately) {
  state = next;
  auto slidebar = SlideBar();
  if (!slidebar) return;
  rt::Tween::KillTweensOf(slidebar.get());
  const double x = next == State::In ? 0 : -((ITEM_WIDTH + 2 * MARGIN) * appScale - CLOSED_EDGE);
  const char* icon = next == State::In ? ICON_OPEN : ICON_CLOSED;
  // Only the opener's icon changes at the end of a slide: the rest of the bar keeps its images.
  auto arrived = [icon] {
    auto opener = Opener();
    ShowIcon(ChildOf(opener, "ICONSET"), icon);
    if (opener) Imitation::UpdateAll(opener.get());
  };
  if (immediately) {
    slidebar->SetX(x);
    arrived();
  } else {
    rt::Tween::To(slidebar, SLIDE_SECONDS, {{"x", x}}, {.ease = rt::Ease::SineIn, .onComplete = arrived});
  }
}

void Notifications::OnWindowChange() {
  if (!mc) return;
  const double roomsel = syscode::Util::NumberVal(syscode::Sys::tag_waitstate["ROOMSEL"]);
  const bool match = syscode::Sys::screen.starts_with("MAP");
  if (!match && roomsel == 0) {
    if (!mc->Visible()) Show();
  } else if (mc->Visible() || images_ == Images::Showing) {
    Hide();
  }
  if (match && !mc->Visible()) LetGoOfImages();
  if (syscode::Sys::screen == "VILLAGE" && state == State::Out) {
    constexpr double NUDGE_SECONDS = 5;
    constexpr double NUDGE_BACK_SECONDS = 5.15;
    CancelDelayed();
    Later(
        NUDGE_SECONDS, [] { SetState(State::In); }, true);
    Later(
        NUDGE_BACK_SECONDS, [] { SetState(State::Out); }, true);
  }
  if (auto root = mc->ParentPtr()) root->SetChildIndex(mc.get(), root->NumChildren() - 1);
}

void Notifications::LetGoOfImages() {
  if (images_ != Images::Held || ahead_) return;
  images_ = Images::LetGo;
  // The background's image, as large as the bar, lies in a mapping of its own whose memory goes
  // back to the system at once; the items' images, each far smaller, would leave holes in the
  // heap that the match cuts up further, and are kept.
  if (auto background = Background()) Imitation::FreeBitmapAll(background.get());
  rt::ProcessMemory::GiveBackAtRest();
}

void Notifications::PrepareAhead() {
  if (!mc) return;
  ahead_ = true;
  if (images_ != Images::LetGo) return;
  images_ = Images::Preparing;
  if (!rt::Loop::HasCurrent()) return PrepareSome();
  rt::Loop::Current().AfterNextFrame([] { PrepareSome(); });
}

void Notifications::PrepareSome() {
  if (!mc || painting_ || (images_ != Images::Preparing && images_ != Images::Showing) || mc->Visible()) return;
  // Shown only inside this call, between two frames: the mirror makes its images, and no
  // frame shows it. The board's image, a glow on some 600 pixels square that no budget cuts,
  // is painted on a thread of its own meanwhile, and the bar goes on once it is there.
  mc->SetVisible(true);
  const Imitation::Made made = Imitation::UpdateSomeAside(*mc, OutOfSight::PIXELS_PER_FRAME, [] {
    painting_ = false;
    PrepareSome();
  });
  mc->SetVisible(false);
  if (made == Imitation::Made::Painting) {
    painting_ = true;
    return;
  }
  if (made == Imitation::Made::All || !rt::Loop::HasCurrent()) {
    if (images_ == Images::Showing) return ShowNow();
    images_ = Images::Held;
    return;
  }
  rt::Loop::Current().AfterNextFrame([] { PrepareSome(); });
}

void Notifications::CancelDelayed() {
  for (const auto& call : delayed_states_) call->Kill();
  delayed_states_.clear();
}

void Notifications::Later(double seconds, std::function<void()> fn, bool state_change) {
  auto& calls = state_change ? delayed_states_ : delayed_calls_;
  std::erase_if(calls, [](const rt::Tween::Ref& call) { return !call->Active(); });
  calls.push_back(rt::Tween::DelayedCall(seconds, std::move(fn)));
}

}  // namespace uibase
