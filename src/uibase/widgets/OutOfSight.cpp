/*
 * Holds back what a drawing brings into view until its avatars and images are made. `Begin` notes
 * which children are in view and hides the root; `End` compares the children with that note, hides
 * the new ones and schedules `Step`. `Step` works through the due avatars, then the images, a
 * portion at a time, and reschedules itself until `ShowWaiting` reveals the parts and runs the
 * callback. `drawing_` holds between `Begin` and `End`, `waiting_` from `End` until the reveal,
 * and `stepdue_` while a step is scheduled.
 */
#include "uibase/widgets/OutOfSight.h"

#include <algorithm>
#include <utility>

#include "runtime/display/Container.h"
#include "runtime/loop/Loop.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace uibase {

namespace {

// Walks up from the object, so a part also holds itself. A null object, as from an expired avatar,
// is held by nothing.
bool Holds(const rt::DisplayObject& part, const rt::DisplayObject* object) {
  for (; object; object = object->Parent())
    if (object == &part) return true;
  return false;
}

// Expired entries lock to null, so `part` must not be null, or it would match them.
bool Among(const std::vector<std::weak_ptr<rt::DisplayObject>>& parts, const rt::DisplayObject* part) {
  return std::any_of(parts.begin(), parts.end(), [part](const auto& p) { return p.lock().get() == part; });
}

}  // namespace

void OutOfSight::Begin(rt::Container& root, std::vector<std::shared_ptr<rt::Container>> watched, Lasting lasting) {
  // What stands in view now stays in view through the new drawing; what still waits of the last
  // one shows now but is new to this one, so that its images are still made out of sight.
  std::vector<std::weak_ptr<rt::DisplayObject>> shown;
  // A faded scroll bar still counts as visible, so it has to be recognised by this list rather
  // than by its visibility.
  auto faded = [this](const rt::DisplayObject* part) {
    return std::any_of(faded_.begin(), faded_.end(), [part](const auto& f) { return f.first.lock().get() == part; });
  };
  for (const auto& container : watched)
    for (const std::shared_ptr<rt::DisplayObject>& part : container->Children())
      if (part->Visible() && !Among(hidden_, part.get()) && !faded(part.get())) shown.push_back(part);
  // When a drawing begins before the last one ended, the old root is still hidden. It gets its
  // visibility back first, or `rootshown_` below would store the hidden state for good if both
  // have the same root.
  if (auto held = root_.lock(); held && drawing_) held->SetVisible(rootshown_);
  waiting_ = false;
  ShowWaiting();

  drawing_ = true;
  root_ = root.SharedAs<rt::Container>();
  lasting_ = std::move(lasting);
  shown_ = std::move(shown);
  // Hidden while it is drawn, so that its rows make no image then.
  rootshown_ = root.Visible();
  root.SetVisible(false);
  watched_.assign(watched.begin(), watched.end());
}

// Without a `Begin` before it this returns at once and does not run `shown`. When nothing has to
// wait, `shown` runs before this returns.
void OutOfSight::End(std::function<void()> shown, bool anew) {
  if (!drawing_) return;
  drawing_ = false;
  onshown_ = std::move(shown);
  if (anew) shown_.clear();
  if (auto root = root_.lock()) root->SetVisible(rootshown_);
  for (const std::weak_ptr<rt::Container>& held : watched_) {
    auto container = held.lock();
    if (!container) continue;
    for (const std::shared_ptr<rt::DisplayObject>& part : container->Children()) {
      // A part already in view is put out of sight after all when one of its avatars is due, since
      // that avatar was cleared and would show empty.
      if (!part->Visible() || (lasting_ && lasting_(*part)) || (Among(shown_, part.get()) && !Waits(*part))) continue;
      if (dynamic_cast<ScrollBarMov*>(part.get())) {
        faded_.emplace_back(part, part->Alpha());
        part->SetAlpha(0);
        continue;
      }
      part->SetVisible(false);
      hidden_.push_back(part);
    }
  }
  shown_.clear();
  frames_ = 0;
  waiting_ = !hidden_.empty() || !faded_.empty() || !due_.empty();
  if (!waiting_) return ShowWaiting();
  if (!rt::Loop::HasCurrent()) return Stop();
  // A step scheduled for an earlier drawing may still be on its way and serves this one too; a
  // second would double the work done per frame.
  if (!stepdue_) {
    stepdue_ = true;
    rt::Loop::Current().AfterNextFrame(rt::Bind(this, &OutOfSight::Step));
  }
}

// The queue is taken out before it is run, so a draw function that changes `due_` does not disturb
// the loop.
void OutOfSight::Stop() {
  // Nothing is left empty: the avatars still due are drawn now.
  for (const Due& due : std::exchange(due_, {}))
    if (!due.avatar.expired()) due.draw();
  Cancel();
}

// The callback given to `End` runs here too, through `ShowWaiting`, so it must cope with avatars
// that were never drawn.
void OutOfSight::Cancel() {
  if (auto root = root_.lock(); root && drawing_) root->SetVisible(rootshown_);
  drawing_ = false;
  waiting_ = false;
  shown_.clear();
  due_.clear();
  ShowWaiting();
}

// An avatar that already has this user is not cleared and does not wait, even inside a drawing.
void OutOfSight::ShowAvatar(syscode::AvatarMov& avatar, const rt::Value& id) {
  if (!drawing_ || avatar.uid() == syscode::Util::StringVal(id)) {
    Forget(avatar);
    return avatar.ShowUID(id);
  }
  // Until its turn the avatar shows nobody, out of sight.
  avatar.Clear();
  auto shared = avatar.SharedAs<syscode::AvatarMov>();
  DrawAvatar(shared, [weak = std::weak_ptr<syscode::AvatarMov>(shared), id] {
    if (auto drawn = weak.lock()) drawn->ShowUID(id);
  });
}

// An older drawing due for the same avatar is dropped first, so the last request wins: a row
// filled for one user and then for another draws only the second.
void OutOfSight::DrawAvatar(const std::shared_ptr<rt::DisplayObject>& avatar, std::function<void()> draw) {
  Forget(*avatar);
  if (!drawing_) return draw();
  due_.push_back({avatar, std::move(draw)});
}

void OutOfSight::ClearAvatar(syscode::AvatarMov& avatar) {
  Forget(avatar);
  avatar.Clear();
}

void OutOfSight::Forget(const rt::DisplayObject& avatar) {
  std::erase_if(due_, [&avatar](const Due& due) { return due.avatar.lock().get() == &avatar; });
}

bool OutOfSight::Waits(const rt::DisplayObject& part) const {
  return std::any_of(due_.begin(), due_.end(),
                     [&part](const Due& due) { return Holds(part, due.avatar.lock().get()); });
}

// Five due avatars take three steps, of 2, 2 and 1. An expired avatar still uses up a place in its
// step.
void OutOfSight::Step() {
  stepdue_ = false;
  if (!waiting_) return;
  // The avatars draw while their parts are out of sight: their images wait for the steps below.
  const size_t drawn = std::min(due_.size(), AVATARS_PER_FRAME);
  // The batch leaves the queue before it runs, because a draw may add to `due_` or remove from it.
  std::vector<Due> now(due_.begin(), due_.begin() + std::ptrdiff_t(drawn));
  due_.erase(due_.begin(), due_.begin() + std::ptrdiff_t(drawn));
  for (const Due& due : now)
    if (!due.avatar.expired()) due.draw();
  // A draw may have ended the waiting, for example through `Stop`; the parts then show already and
  // must not be hidden again.
  if (!waiting_) return;
  std::vector<std::shared_ptr<rt::DisplayObject>> parts;
  for (const std::weak_ptr<rt::DisplayObject>& held : hidden_)
    if (auto part = held.lock()) parts.push_back(part);
  for (const auto& part : parts) part->SetVisible(true);
  bool done = due_.empty();
  auto root = root_.lock();
  // Frames count only once no avatar is due, as the conditions are tested in order. Counts 1 to 11
  // make a portion of the images; at the 12th `UpdateSome` is skipped, `done` stays true and the
  // parts show.
  if (done && root && ++frames_ < MAX_FRAMES) done = syscode::Imitation::UpdateSome(*root, PIXELS_PER_FRAME);
  if (done || !root) {
    waiting_ = false;
    return ShowWaiting();
  }
  // The parts were visible only for the image making within this call, and are hidden again before
  // it returns.
  for (const auto& part : parts) part->SetVisible(false);
  stepdue_ = true;
  rt::Loop::Current().AfterNextFrame(rt::Bind(this, &OutOfSight::Step));
}

// Each member is emptied before its content is used, and the callback comes last. It may therefore
// begin a new drawing without its entries being mixed with the old ones, and it runs once.
void OutOfSight::ShowWaiting() {
  for (const std::weak_ptr<rt::DisplayObject>& held : std::exchange(hidden_, {}))
    if (auto part = held.lock()) part->SetVisible(true);
  for (const auto& [held, alpha] : std::exchange(faded_, {}))
    if (auto part = held.lock()) part->SetAlpha(alpha);
  if (auto shown = std::exchange(onshown_, {})) shown();
}

}  // namespace uibase
