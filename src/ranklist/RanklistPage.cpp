// A page of the open rankings window, drawn at a tap on a tab or when its answer comes: what it
// brings into view stays out of sight while its avatars are drawn a few a frame and its images
// made a part a frame, the way the window manager opens a window, and shows together once all
// are there. What was in view on the same page stays, unless an avatar of it is still to draw;
// the parts that stand on every page (the frame, the tabs, the countdown, the buttons) always
// stay. The window is hidden while the page is drawn, so that its rows and widgets make no image
// then. A scroll bar is made transparent rather than hidden: its list reads whether it shows.
#include <algorithm>
#include <string_view>

#include "ranklist/Ranklist.h"
#include "runtime/loop/Callback.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace ranklist {

using syscode::Imitation;

namespace {

constexpr std::string_view LASTING_PARTS[] = {
    "TABS", "FRAME", "VUZO_DAILY_RESET_BIG", "NOSCORE", "INVITE", "C_INVITE_BG", "C_INVITE", "BTNHELP", "BTNCLOSE"};
/// The new images of a page made in one frame, in pixels, as for an opening window.
constexpr int64_t PAGE_PIXELS_PER_FRAME = 400000;
/// A page whose images change at every frame shows after this many, all made at once.
constexpr int MAX_PAGE_FRAMES = 12;
/// Each avatar is a picture composed from its drawings: a few of them fill a frame.
constexpr size_t AVATARS_PER_FRAME = 2;

bool Lasting(const rt::DisplayObject& part) {
  return std::find(std::begin(LASTING_PARTS), std::end(LASTING_PARTS), part.Name()) != std::end(LASTING_PARTS);
}

bool Holds(const rt::DisplayObject& part, const rt::DisplayObject* object) {
  for (; object; object = object->Parent())
    if (object == &part) return true;
  return false;
}

}  // namespace

void Ranklist::BeginPage() {
  if (pagedrawing_) return;
  shownpage_.clear();
  auto faded = [this](const rt::DisplayObject* part) {
    return std::any_of(fadedpage_.begin(), fadedpage_.end(),
                       [part](const auto& f) { return f.first.lock().get() == part; });
  };
  for (const std::shared_ptr<rt::DisplayObject>& part : Children())
    if (part->Visible() && !Lasting(*part) && !faded(part.get())) shownpage_.push_back(part);
  // The drawing decides again what shows.
  ShowHiddenPage();
  avatarsdue_.clear();
  pagedrawing_ = windowopened;
  if (!pagedrawing_) return;
  shownwhiledrawing_ = Visible();
  SetVisible(false);
}

void Ranklist::EndPage(bool newpage) {
  std::vector<std::weak_ptr<rt::DisplayObject>> shown = std::move(shownpage_);
  shownpage_.clear();
  // A page of another frame shows as one, its captions with their panels.
  if (newpage) shown.clear();
  if (!pagedrawing_) return;
  pagedrawing_ = false;
  SetVisible(shownwhiledrawing_);
  auto wasshown = [&shown](const rt::DisplayObject* part) {
    return std::any_of(shown.begin(), shown.end(), [part](const auto& s) { return s.lock().get() == part; });
  };
  auto waits = [this](const rt::DisplayObject& part) {
    return std::any_of(avatarsdue_.begin(), avatarsdue_.end(),
                       [&part](const auto& due) { return Holds(part, due.first.lock().get()); });
  };
  for (const std::shared_ptr<rt::DisplayObject>& part : Children()) {
    if (!part->Visible() || Lasting(*part) || (wasshown(part.get()) && !waits(*part))) continue;
    if (dynamic_cast<uibase::ScrollBarMov*>(part.get())) {
      fadedpage_.emplace_back(part, part->Alpha());
      part->SetAlpha(0);
      continue;
    }
    part->SetVisible(false);
    hiddenpage_.push_back(part);
  }
  revealframes_ = 0;
  revealing_ = !hiddenpage_.empty() || !fadedpage_.empty() || !avatarsdue_.empty();
  if (revealing_ && !revealstepdue_) {
    revealstepdue_ = true;
    rt::Loop::Current().AfterNextFrame(rt::Bind(this, &Ranklist::RevealStep));
  }
}

void Ranklist::RedrawShown(void (Ranklist::*draw)()) {
  if (!revealing_ || pagedrawing_) return (this->*draw)();
  BeginPage();
  (this->*draw)();
  EndPage();
}

void Ranklist::DrawAvatar(const std::shared_ptr<rt::DisplayObject>& avatar, std::function<void()> draw) {
  std::erase_if(avatarsdue_, [&avatar](const auto& due) { return due.first.lock() == avatar; });
  if (!pagedrawing_) return draw();
  avatarsdue_.emplace_back(avatar, std::move(draw));
}

void Ranklist::ClearAvatar(syscode::AvatarMov& avatar) {
  std::erase_if(avatarsdue_, [&avatar](const auto& due) { return due.first.lock().get() == &avatar; });
  avatar.Clear();
}

void Ranklist::RevealStep() {
  revealstepdue_ = false;
  if (!revealing_) return;
  // The avatars draw while their parts are out of sight: their images wait for the steps below.
  const auto drawn = static_cast<std::ptrdiff_t>(std::min(avatarsdue_.size(), AVATARS_PER_FRAME));
  std::vector<std::pair<std::weak_ptr<rt::DisplayObject>, std::function<void()>>> now(avatarsdue_.begin(),
                                                                                      avatarsdue_.begin() + drawn);
  avatarsdue_.erase(avatarsdue_.begin(), avatarsdue_.begin() + drawn);
  for (auto& due : now) due.second();
  if (!revealing_) return;
  std::vector<std::shared_ptr<rt::DisplayObject>> parts;
  for (const std::weak_ptr<rt::DisplayObject>& hidden : hiddenpage_)
    if (auto part = hidden.lock(); part && part->Parent() == this) parts.push_back(part);
  for (const auto& part : parts) part->SetVisible(true);
  bool done = avatarsdue_.empty();
  if (done && ++revealframes_ < MAX_PAGE_FRAMES) done = Imitation::UpdateSome(*this, PAGE_PIXELS_PER_FRAME);
  if (done) {
    revealing_ = false;
    hiddenpage_.clear();
    ShowHiddenPage();
    return;
  }
  for (const auto& part : parts) part->SetVisible(false);
  revealstepdue_ = true;
  rt::Loop::Current().AfterNextFrame(rt::Bind(this, &Ranklist::RevealStep));
}

void Ranklist::ShowHiddenPage() {
  for (const std::weak_ptr<rt::DisplayObject>& hidden : hiddenpage_)
    if (auto part = hidden.lock()) part->SetVisible(true);
  hiddenpage_.clear();
  for (const auto& [faded, alpha] : fadedpage_)
    if (auto part = faded.lock()) part->SetAlpha(alpha);
  fadedpage_.clear();
}

void Ranklist::StopReveal() {
  if (pagedrawing_) SetVisible(shownwhiledrawing_);
  revealing_ = false;
  pagedrawing_ = false;
  hiddenpage_.clear();
  for (const auto& [faded, alpha] : fadedpage_)
    if (auto part = faded.lock()) part->SetAlpha(alpha);
  fadedpage_.clear();
  shownpage_.clear();
  avatarsdue_.clear();
}

}  // namespace ranklist
