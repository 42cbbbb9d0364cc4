// The announcements with which modules tell the mirror what it cannot see by itself, and the
// statistics of the mirror.
#include <stdexcept>

#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "syscode/imitation/GpuImage.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/ImitationState.h"
#include "syscode/imitation/Imitator.h"
#include "syscode/imitation/TouchManager.h"
#include "syscode/sequencer/SqControl.h"

namespace syscode {

namespace {

// Carries outside announcements into the mirror, a tree of Imitator nodes under one shared root. A
// call looks up the node of a display object, then resyncs its children, drops its images, paints
// it or changes its settings. Many of the calls do nothing while the mirror is inactive or the
// object has no node, whereas CreateClone throws when a node is missing. Dropping and painting are
// separate steps: after a call that only drops images, a later update has to make them again. The
// statistics at the end read counters shared by the whole mirror, and some of them restart at each
// reading.
ImitationState& S() { return ImitationState::Get(); }

// Without a current loop both readings of a measurement are 0, so the time taken comes out as 0
// too.
int64_t NowMs() { return rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0; }

/// The node of the object, or of the root for none.
Imitator* NodeOrRoot(rt::DisplayObject* object) { return object ? Imitation::FindImitator(object) : S().root.get(); }

/// The node of the object, built first by a re-sync of the whole mirror when it is missing.
Imitator* NodeBuilt(rt::DisplayObject& object) {
  Imitator* node = Imitation::FindImitator(&object);
  if (!node && S().root) {
    S().root->CollectChildrenAll();
    // This second lookup can still come back empty, so callers have to check the result.
    node = Imitation::FindImitator(&object);
  }
  return node;
}

/// Updates the node's subtree now and lengthens the global sequencer's next delay by the time
/// this took. A subtree that does not show, itself or under a hidden parent (a window that has
/// not opened yet), gets its images when it shows, from the frame's update.
void UpdateTimed(rt::DisplayObject& object) {
  if (!object.VisibleInTree()) return;
  const int64_t start = NowMs();
  if (Imitator* node = Imitation::FindImitator(&object)) node->UpdateAll();
  const int64_t took = NowMs() - start;
  // The delay is passed in seconds: 250 ms become 0.25. The cast comes before the division, which
  // would otherwise cut anything under a second to 0.
  if (Imitation::gsqc) Imitation::gsqc->InsertDelayForNext(double(took) / 1000);
}

}  // namespace

// The mirror follows only when the frame number really changes. If the clip already stands on the
// requested frame, images and children stay as they are, even with regenerate set.
void Imitation::GotoFrame(rt::Clip& clip, const FrameRef& frame, bool regenerate) {
  const int before = clip.CurrentFrame();
  if (const int* number = std::get_if<int>(&frame)) {
    clip.GotoAndStop(*number);
  } else {
    clip.GotoAndStop(std::get<std::string>(frame));
  }
  if (clip.CurrentFrame() == before || !active) return;
  if (Imitator* node = FindImitator(&clip)) {
    // A cached node has its images dropped because they show the old frame; otherwise the subtree
    // is collected again, since the new frame may hold other children.
    if (node->Cached()) {
      node->FreeBitmapAll();
    } else {
      node->CollectChildrenAll();
    }
  }
  if (regenerate) UpdateAll(&clip);
}

std::function<void(double)> Imitation::FollowFrames(const std::shared_ptr<rt::Clip>& clip) {
  return rt::Bind(clip.get(), [played = clip.get()] { GotoFrame(*played, played->CurrentFrame()); });
}

void Imitation::UpdateAll(rt::DisplayObject* object) {
  if (!active || !S().root) return;
  // An update of one object ends here, so it neither checks the pointer nor clears restoring; only
  // a full pass does that.
  if (object) return UpdateTimed(*object);
  S().root->UpdateAll();
  // The out and over of the still pointer come after the update: a button that takes its hover
  // look then has dropped its images, and the drawing that follows must not find it without.
  if (TouchManager::CheckMouseOut()) S().root->UpdateAll();
  restoring = false;
}

// True also stands for nothing to do: an inactive mirror, a hidden object or a missing node gives
// it, just as UpdateSomeAside then gives Made::All.
bool Imitation::UpdateSome(rt::DisplayObject& object, int64_t pixels) {
  if (!active || !S().root || !object.VisibleInTree()) return true;
  Imitator* node = FindImitator(&object);
  return !node || node->UpdateSome(pixels);
}

// The painted callback is handed on only when a node takes the work. On the other paths it is
// dropped uncalled, so a caller must go by the returned value and not wait for it.
Imitation::Made Imitation::UpdateSomeAside(rt::DisplayObject& object, int64_t pixels, std::function<void()> painted) {
  if (!active || !S().root || !object.VisibleInTree()) return Made::All;
  Imitator* node = FindImitator(&object);
  return node ? node->UpdateSomeAside(pixels, std::move(painted)) : Made::All;
}

// Holding starts here and ends in the destructor, so paints are released at the end of the scope
// even when an exception leaves it.
Imitation::PaintTogether::PaintTogether() { Imitator::HoldPaints(); }

Imitation::PaintTogether::~PaintTogether() { Imitator::ReleasePaints(); }

// Unlike UpdateAll for one object, this skips the visibility test and does not charge its time to
// the sequencer. The node's own image goes before the painting, so that it is made anew.
void Imitation::Update(rt::DisplayObject& object) {
  if (!active || !S().root) return;
  Imitator* node = FindImitator(&object);
  if (!node) return;
  node->CollectChildren();
  if (node->Cached()) node->FreeBitmap();
  node->UpdateAll();
}

void Imitation::Redraw(rt::DisplayObject& object) {
  if (!active || !S().root) return;
  bool nearest = true;
  // Walks from the object to the top, because a cached or combined ancestor may hold a picture
  // that contains it. Objects without a node are passed over, and only the first node found has
  // its subtree collected. Nothing is painted here.
  for (rt::DisplayObject* o = &object; o; o = o->Parent()) {
    Imitator* node = FindImitator(o);
    if (!node) continue;
    if (nearest) node->CollectChildrenAll();
    nearest = false;
    if (node->Cached() || node->combined) node->FreeBitmap();
  }
}

void Imitation::CollectChildren(rt::DisplayObject* object) {
  if (!active) return;
  if (Imitator* node = NodeOrRoot(object)) node->CollectChildren();
}

void Imitation::CollectChildrenAll(rt::DisplayObject* object) {
  if (!active) return;
  if (Imitator* node = NodeOrRoot(object)) node->CollectChildrenAll();
}

void Imitation::FreeBitmap(rt::DisplayObject& object) {
  if (!active) return;
  if (Imitator* node = FindImitator(&object)) node->FreeBitmap();
}

void Imitation::FreeBitmapAll(rt::DisplayObject* object) {
  if (!active) return;
  if (Imitator* node = NodeOrRoot(object)) node->FreeBitmapAll();
}

void Imitation::Combine(rt::DisplayObject& object, bool combine) {
  if (!active) return;
  Imitator* node = FindImitator(&object);
  if (!node) return;
  // The two directions mirror each other: the subtree is collected before combining begins, and
  // again only after combining has been switched off.
  if (combine) {
    node->CollectChildrenAll();
    node->Combine(true);
  } else {
    node->Combine(false);
    node->CollectChildrenAll();
  }
}

void Imitation::SetMaskedMov(rt::DisplayObject& mask, rt::DisplayObject* masked, bool alphamask, bool changingmask) {
  if (Imitator* node = FindImitator(&mask)) node->SetMaskedMov(masked, alphamask, changingmask);
}

void Imitation::SetColor(rt::DisplayObject& object, uint32_t rgb) {
  // Only the low 24 bits count, so 0xFF336699 tints as 0x336699.
  object.SetColorTransform(rt::ColorTransform::Tint(rgb & 0xFFFFFF));
  Imitator* node = FindImitator(&object);
  if (!node) return;
  // Read after the tint is set, so it holds the new colour together with that of the parents.
  // Alpha is then made neutral, leaving only colour in the look given to the node and its direct
  // children.
  rt::ColorTransform look = object.ConcatenatedColorTransform();
  look.alphaMultiplier = 1;
  look.alphaOffset = 0;
  node->Touched();
  node->colorTransform = look;
  for (auto& child : node->children) child->colorTransform = look;
  node->FreeBitmapAll();
}

void Imitation::SetColorMultiplier(rt::DisplayObject& object, const rt::ColorTransform& multiplier) {
  Imitator* node = FindImitator(&object);
  if (!node) return;
  node->Touched();
  node->hascolormultiplier = true;
  node->colorMultiplier = multiplier;
  // The multiplier goes straight onto an existing sprite, so no image is dropped. Without a sprite
  // it is only kept on the node.
  if (node->fspr) node->fspr->SetColorTransform(multiplier);
}

void Imitation::SetBoundsBorder(rt::DisplayObject& object, double border) {
  // The node is built if missing, so a border set on a newly added object is not lost.
  if (Imitator* node = NodeBuilt(object)) {
    node->Touched();
    node->boundsborder = border;
  }
}

void Imitation::SetBitmapScale(rt::DisplayObject& object, double scale) {
  if (Imitator* node = NodeBuilt(object)) node->SetBitmapScale(scale);
}

void Imitation::KeepPicture(rt::DisplayObject& object) {
  // Nothing is remembered when the node has no sprite yet, so the request counts only once the
  // sprite exists.
  if (Imitator* node = FindImitator(&object); node && node->fspr) node->fspr->SetKeepsPicture(true);
}

double Imitation::CalculateBitmapScale(rt::DisplayObject& object) {
  Imitator* node = FindImitator(&object);
  return node ? node->CalculateBitmapScale() : 1;
}

std::shared_ptr<rt::Clip> Imitation::CreateClone(rt::DisplayObject& source, rt::Container& target) {
  Imitator* into = NodeBuilt(target);
  if (!into) throw std::runtime_error("CreateClone failed: target mov imitator not found!!!");
  Imitator* from = NodeBuilt(source);
  if (!from) throw std::runtime_error("CreateClone failed: cloned mov imitator not found!!!");
  // A clone cannot be the source of another, which keeps the links one level deep.
  if (from->cloneof) throw std::runtime_error("CloneImage failed: cloned image is cloned !");
  if (!source.CacheAsBitmap()) {
    source.SetCacheAsBitmap(true);
    from->CollectChildren();
  }
  auto clip = rt::Make<rt::Clip>();
  // Set before the clip is attached and collected, so its node meets an object that is already
  // cached.
  clip->SetCacheAsBitmap(true);
  target.AddChild(clip);
  into->CollectChildren();
  Imitator* node = FindImitator(clip.get());
  if (!node) throw std::runtime_error("CloneImage bigfuck: result imitator not found !!!");
  node->Touched();
  // The link is stored on both sides as plain pointers, which own nothing.
  node->cloneof = from;
  from->clones.push_back(node);
  return clip;
}

void Imitation::ChangeParent(rt::DisplayObject& object, rt::Container& target) {
  if (object.Parent() == &target) return;
  Imitator* node = FindImitator(&object);
  // The old parent is noted before AddChild changes the display tree.
  Imitator* oldparent = node ? node->parent : nullptr;
  target.AddChild(object.SharedAs<rt::DisplayObject>());
  Imitator* into = FindImitator(&target);
  // By now the display object has moved in any case; only the mirror's part is skipped.
  if (!node || !into || node->parent == into || !oldparent) return;
  for (size_t i = 0; i < oldparent->children.size(); ++i) {
    if (oldparent->children[i].get() != node) continue;
    // Taking ownership out first keeps the erase from destroying the node, which moves whole with
    // its subtree.
    std::unique_ptr<Imitator> moved = std::move(oldparent->children[i]);
    oldparent->children.erase(oldparent->children.begin() + std::ptrdiff_t(i));
    // children and fchildren run in parallel, so both lose the same index: with the node at 2, the
    // entry at 3 becomes 2 in each. Both are appended to together below for the same reason.
    oldparent->fchildren.erase(oldparent->fchildren.begin() + std::ptrdiff_t(i));
    moved->parent = into;
    if (into->fspr && moved->fspr) into->fspr->AddChild(moved->fspr);
    into->fchildren.push_back(&object);
    into->children.push_back(std::move(moved));
    oldparent->Touched();
    node->Touched();
    break;
  }
}

void Imitation::UpdateToDisplay(rt::DisplayObject* object, bool withchildren) {
  if (usegpu) return;
  if (Imitator* node = NodeOrRoot(object)) node->UpdateToDisplay(withchildren);
}

void Imitation::Prepare(rt::DisplayObject& object) {
  // A missing node is built even while the mirror is inactive; only the painting needs it active.
  if (!FindImitator(&object) && S().root) S().root->CollectChildrenAll();
  if (!active || !S().root) return;
  UpdateTimed(object);
}

ImitationStats Imitation::CollectStats(rt::DisplayObject* object, bool detailed) {
  ImitationStats stats;
  if (const Imitator* node = NodeOrRoot(object)) node->CollectStats(stats, detailed);
  // These two are totals over all nodes, even when the statistics were asked for a single object.
  stats.count = Imitator::count;
  stats.containers = Imitator::containers;
  return stats;
}

ImitationRenderStat Imitation::GetRenderStat() {
  ImitationRenderStat stat;
  stat.textureCount = GpuImage::textureCount;
  stat.textureSurface = GpuImage::textureSurface;
  stat.renderCount = GpuImage::renderCount;
  stat.renderSurface = GpuImage::renderSurface;
  // From here to renderTimes, reading resets: after five renders one call reports 5 and the next,
  // with none between, 0. Two independent readers would therefore split the counts. The texture
  // and render figures above are left untouched.
  stat.generateCount = std::exchange(GpuImage::generateCount, 0);
  stat.generateTime = std::exchange(GpuImage::generateTime, 0);
  stat.renderCycles = std::exchange(S().renderCycles, 0);
  stat.updateTimes = std::exchange(S().updateTimes, 0);
  stat.renderTimes = std::exchange(S().renderTimes, 0);
  stat.touchHandlers = uint32_t(TouchManager::HandlerCount());
  stat.touchMasks = uint32_t(TouchManager::MaskCount());
  stat.touchFrozens = uint32_t(TouchManager::FrozenCount());
  return stat;
}

}  // namespace syscode
