/*
 * Keeps a tree of nodes in step with the display list and draws it. An update walks down from a
 * node, re-syncs child lists, copies properties, and makes images that are missing or outgrown;
 * drawing then uses those images and changes no structure. Subtrees in which nothing happened are
 * marked quiet and passed over, so any change that affects what is shown must go through `Touched`
 * or `TouchedAll`. Update state such as the epoch, the change counter and the pixel budget is
 * static and shared by all nodes. Disposal unlinks a node from its partners before the node is
 * destroyed.
 */
#include "syscode/imitation/Imitator.h"

#include <algorithm>
#include <utility>

#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/GpuImage.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/RtlUtil.h"

namespace syscode {

namespace {

/// The share of the pointer's distance from the stage centre by which region display shifts
/// the fallback sprites apart.
constexpr double REGION_SHIFT = 50;
/// Renders in a row with a changed scale, rotation or skew from which a node counts as animated.
constexpr int ANIMATED_AFTER = 3;
/// The heat overlay: the side of its images, its fading per render and its alpha caps.
constexpr double HEAT_SIDE = 8;
// Taken off at each drawing of the overlay, so the fading follows the number of renders, not the
// time.
constexpr double HEAT_FADE = 0.05;
constexpr double HEAT_MAX_ALPHA = 0.9;

// Leaves out the translation, so a node that merely moves does not count as animated.
bool SameLinear(const rt::Matrix& a, const rt::Matrix& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
}

bool IsInputField(const rt::DisplayObject* o) {
  const auto* tf = dynamic_cast<const rt::TextField*>(o);
  return tf && tf->Type() == rt::TextType::Input;
}

}  // namespace

Imitator::Imitator(Imitator* up, const std::shared_ptr<rt::DisplayObject>& object, const rt::ColorTransform* color)
    : id(++imid),
      parent(up),
      obj(object),
      registered_(object.get()),
      container_object_(dynamic_cast<rt::Container*>(object.get())) {
  // Entered before the children are collected, because linking masks finds nodes through this
  // table.
  Imitation::RegisterImitator(registered_, this);
  if (object) {
    ++count;
    // Remembered, since the object may be gone by the time the node is disposed, and the count
    // must still go down by one.
    counted_ = true;
  }
  if (!Imitation::usegpu) fspr = std::make_shared<FallbackSprite>();
  if (color) colorTransform = *color;
  // This makes the building recursive: each inserted child constructs its own node, which collects
  // in turn. The fallback sprite must exist by now, as the children's sprites are hung into it.
  CollectChildren();
  if (ObjectContainer()) {
    ++containers;
    container_ = true;
  }
}

Imitator::~Imitator() { Dispose(); }

rt::DisplayObject* Imitator::Object() const { return obj.expired() ? nullptr : registered_; }

rt::Container* Imitator::ObjectContainer() const { return obj.expired() ? nullptr : container_object_; }

bool Imitator::Cached() const {
  const rt::Container* c = ObjectContainer();
  return c && c->CacheAsBitmap();
}

bool Imitator::HasOwnContent() const {
  const rt::Container* c = ObjectContainer();
  // A cached container is left out because its one image already takes in its own drawing.
  return c && !Cached() && !c->ContentBounds().Empty();
}

Imitator* Imitator::FindImitator(const rt::DisplayObject* object) { return Imitation::FindImitator(object); }

void Imitator::Dispose() {
  DisposeKeepingNodes();
  children.clear();
}

void Imitator::DisposeKeepingNodes() {
  if (disposed_) return;
  // Once for the whole subtree: the nodes below it go with it.
  Touched();
  DisposeSubtree();
}

void Imitator::DisposeSubtree() {
  if (disposed_) return;
  // Set before anything is released, so that a repeated call returns at once.
  disposed_ = true;
  if (counted_) --count;
  FreeBitmap();
  DropInput();
  rtl_util.reset();
  // Uses the stored address, because the weak reference may already have expired.
  Imitation::UnregisterImitator(registered_, this);
  if (container_) --containers;
  for (auto& child : children) {
    child->parent = nullptr;  // its images let go need not touch the nodes above once more
    child->DisposeSubtree();
  }
  fchildren.clear();
  // The partners of a mask pair and the clones must not keep pointing here.
  if (maskedchild && maskedchild->mask == this) maskedchild->mask = nullptr;
  if (mask && mask->maskedchild == this) mask->maskedchild = nullptr;
  for (Imitator* clone : clones) {
    clone->cloneof = nullptr;
    // A clone draws this node's image, so it must not go on counting as having a current one.
    clone->FreeBitmap();
  }
  if (cloneof) std::erase(cloneof->clones, this);
  // The render target is a bare pointer to a node and would dangle once this one is destroyed.
  if (Imitation::ActiveRenderTarget() == this) Imitation::SetRenderTarget(nullptr);
  obj.reset();
  parent = nullptr;
  maskedchild = mask = cloneof = nullptr;
  clones.clear();
  alphamask = changingmask = false;
}

void Imitator::InsertChild(size_t index, const std::shared_ptr<rt::DisplayObject>& child) {
  Touched();
  // The object must be alive here; the collecting that leads here has checked it.
  const rt::ColorTransform color = Object()->ConcatenatedColorTransform();
  auto node = std::make_unique<Imitator>(this, child, &color);
  if (fspr && node->fspr) {
    // The sprite may hold fewer children than the node, so the index is checked first. An index
    // equal to the count appends; a larger one is reported, and the child's sprite stays out of
    // the sprite tree while its node is still entered.
    if (int(index) > fspr->NumChildren()) {
      DBG::Trace("imitator: outOfBoundsError");
    } else {
      fspr->AddChildAt(node->fspr, int(index));
    }
  }
  children.insert(children.begin() + std::ptrdiff_t(index), std::move(node));
  fchildren.insert(fchildren.begin() + std::ptrdiff_t(index), child.get());
}

// The target index counts in the list after the node has been taken out: moving 3 to 1 in A B C D
// gives A D B C.
void Imitator::MoveChild(size_t from, size_t to) {
  Touched();
  auto node = std::move(children[from]);
  children.erase(children.begin() + std::ptrdiff_t(from));
  fchildren.erase(fchildren.begin() + std::ptrdiff_t(from));
  if (fspr && node->fspr && node->fspr->Parent() == fspr.get()) {
    if (int(to) >= fspr->NumChildren()) {
      DBG::Trace("imitator: outOfBoundsError 2");
    } else {
      fspr->SetChildIndex(node->fspr.get(), int(to));
    }
  }
  // Reads the object from the node before the next statement gives the node away.
  fchildren.insert(fchildren.begin() + std::ptrdiff_t(to), node->Object());
  children.insert(children.begin() + std::ptrdiff_t(to), std::move(node));
}

void Imitator::RemoveChildAt(size_t index) {
  Touched();
  std::unique_ptr<Imitator> node = std::move(children[index]);
  children.erase(children.begin() + std::ptrdiff_t(index));
  fchildren.erase(fchildren.begin() + std::ptrdiff_t(index));
  if (fspr && node->fspr && node->fspr->Parent() == fspr.get()) fspr->RemoveChild(node->fspr.get());
  // Disposed at once, so that nothing finds the subtree any more; its nodes are destroyed over
  // the next frames, as a screen taken down leaves thousands of them.
  node->DisposeKeepingNodes();
  Imitation::LetGoLater(std::move(node));
}

void Imitator::CollectChildren() {
  rt::Container* c = ObjectContainer();
  // A leaf, a vanished container and a cached one have no use for child nodes; a cached container
  // is drawn as one image.
  if (!c || Cached()) {
    while (!children.empty()) RemoveChildAt(0);
    return;
  }
  // A copy, so the list stays steady and its objects stay alive while nodes are made and removed.
  const std::vector<std::shared_ptr<rt::DisplayObject>> kids = c->Children();
  for (size_t i = 0; i < kids.size(); ++i) {
    const rt::DisplayObject* child = kids[i].get();
    size_t found = fchildren.size();
    // Entries before i are already in place, so the search starts there. With nodes A B C and
    // children C A D, C moves to the front, A stays, D is inserted before B, and the loop after
    // this one removes B.
    for (size_t j = i; j < fchildren.size(); ++j) {
      // The address alone is not enough: a new object may occupy the memory of one that is gone. A
      // node whose object has expired returns null here and does not match.
      if (fchildren[j] == child && children[j]->Object() == child) {
        found = j;
        break;
      }
    }
    if (found == fchildren.size()) {
      InsertChild(i, kids[i]);
    } else if (found != i) {
      MoveChild(found, i);
    }
  }
  while (children.size() > kids.size()) RemoveChildAt(kids.size());
  // Waits until the list is final, as a mask may stand after the object it masks.
  LinkAuthoredMasks();
}

void Imitator::LinkAuthoredMasks() {
  for (size_t i = 0; i < children.size(); ++i) {
    const rt::DisplayObject* o = children[i]->Object();
    const rt::DisplayObject* m = o ? o->Mask().get() : nullptr;
    // A mask elsewhere in the tree is left alone; this links siblings.
    if (!m || m->Parent() != Object()) continue;
    Imitator* masknode = Imitation::FindImitator(m);
    // An existing link is not made again, since this runs at every re-sync.
    if (masknode && masknode->maskedchild != children[i].get()) {
      masknode->SetMaskedMov(const_cast<rt::DisplayObject*>(o));
    }
  }
}

bool Imitator::ChildrenMoved() const {
  const rt::Container* c = ObjectContainer();
  if (!c || Cached()) return false;
  const auto& kids = c->Children();
  if (kids.size() != fchildren.size()) return true;
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i].get() != fchildren[i]) return true;
  }
  return false;
}

void Imitator::CollectChildrenAll() {
  CollectChildren();
  for (size_t i = 0; i < children.size(); ++i) children[i]->CollectChildrenAll();
}

void Imitator::UpdateAll() {
  const rt::DisplayObject* o = Object();
  const rt::DisplayObject* up = o ? o->Parent() : nullptr;
  // Closing the epoch gives this update a number against which later changes of objects can be
  // told apart.
  if (!updating_) update_epoch_ = rt::DisplayObject::CloseChangeEpoch();
  // An update begun within another (a node brought up to date on its own) closes no epoch; the
  // flag is set back however the update ends.
  struct Updating {
    bool was = std::exchange(updating_, true);
    ~Updating() { updating_ = was; }
  } updating;
  // The transform starts from the object's real parent, so an update may begin at any node and not
  // just at the root.
  UpdateAll(up ? up->ConcatenatedMatrix() : rt::Matrix{});
  // The outermost update paints what was put off, unless a hold leaves that to its release.
  if (!updating.was && held_ == 0) PaintPending(false, leave_paints);
}

void Imitator::HoldPaints() { ++held_; }

void Imitator::ReleasePaints() {
  // Holds nest: two holds need two releases, and a surplus release is ignored. Inside an update
  // the painting is left to that update's end.
  if (held_ > 0 && --held_ == 0 && !updating_) PaintPending();
}

bool Imitator::UpdateSome(int64_t pixels) {
  struct Budget {
    explicit Budget(int64_t pixels) {
      budgeted_ = true;
      budget_ = pixels;
      heldover_ = false;
    }
    ~Budget() { budgeted_ = false; }
  } budget(pixels);
  UpdateAll();
  return !heldover_;
}

bool Imitator::HoldOver() {
  // Once one image has been held over, those after it wait too.
  if (!budgeted_ || (budget_ > 0 && !heldover_)) return false;
  heldover_ = true;
  // Clears the quiet marks up to the root, so the next call finds its way back to this node.
  Touched();
  return true;
}

void Imitator::Touched() {
  // The counter tells updates under way further up that something happened below them; a zero mark
  // means not at rest.
  ++changes_;
  for (Imitator* n = this; n; n = n->parent) n->quiet_at_ = 0;
}

void Imitator::TouchedAll() {
  ++changes_;
  // One increment makes every node's remembered count out of date, without walking the tree.
  ++shared_changes_;
}

void Imitator::UpdateAll(const rt::Matrix& above) {
  rt::DisplayObject* o = Object();
  if (!o) return;
  // While the facade restores images or shows the regions, every node is looked at each time.
  // A node found quiet at an earlier look stays so while nothing in it has changed since that
  // look's epoch, however many epochs other looks (a part of the tree updated on its own, the
  // pointer's second look) have closed in between.
  const bool may_rest = !Imitation::restoring && !Imitation::showregions;
  // A node marked quiet at epoch 7 is passed over if its object last changed in epoch 5, but
  // looked at if that was epoch 8. A different matrix above also forces a look, because image
  // scales depend on it.
  if (may_rest && quiet_at_ != 0 && o->ChangedEpoch() <= quiet_at_ && quiet_shared_ == shared_changes_ &&
      quiet_above_ == above) {
    quiet_at_ = update_epoch_;
    return;
  }
  // The counter is shared, so a change anywhere in the subtree during the update shows up as a
  // difference.
  const uint64_t before = changes_;
  UpdateNode(above);
  if (may_rest && changes_ == before && !disposed_) {
    quiet_at_ = update_epoch_;
    quiet_above_ = above;
    quiet_shared_ = shared_changes_;
  } else {
    quiet_at_ = 0;
  }
}

void Imitator::UpdateNode(const rt::Matrix& above) {
  rt::DisplayObject* o = Object();
  if (changed || ChildrenMoved()) {
    if (changed) Touched();
    changed = false;
    CollectChildren();
  }
  UpdateProperties();
  // The native overlay shows the field, so an image of it would be a second copy.
  if (IsInputField(o) && inputenabled) {
    FreeBitmap();
    return;
  }
  // Tested after the properties are copied, so that the fallback sprite has learnt that it is
  // hidden.
  if (!o->Visible()) return;
  const rt::Matrix here = o->GetMatrix().Then(above);
  // Freed ahead of the branches below, which can then make the new image in the same pass.
  if ((bitmapped || contentready) && Outgrown(here)) FreeBitmap();
  if (!bitmapped && !combined && !Cached()) {
    for (size_t i = 0; i < children.size(); ++i) children[i]->UpdateAll(here);
  } else if (!children.empty()) {
    // For a cached container this removes its child nodes.
    CollectChildren();
  }
  if (Imitation::usegpu && maskedchild) {
    UpdateMaskedTexture();
  } else if (combined && !bitmapped) {
    // The combined image is put together from the children's, so they are brought up to date
    // first. The earlier loop skips combined nodes, so no child is updated twice.
    for (size_t i = 0; i < children.size(); ++i) children[i]->UpdateAll(here);
    if (HoldOver()) return;  // combined once every child's image is there
    if (Imitation::usegpu && Imitation::texturerendering) {
      CombineToTexture();
    } else {
      CombineToBitmap();
    }
  } else if (!bitmapped && (!ObjectContainer() || Cached())) {
    // The order matters: asking whether to hold over marks the node as changed, which a leaf with
    // nothing to draw must not cause.
    if (!StillEmpty() && !HoldOver()) UpdateBitmap();
  } else if (!combined && !contentready && HasOwnContent()) {
    if (!HoldOver()) UpdateBitmap();
  }
}

void Imitator::UpdateProperties() {
  rt::DisplayObject* o = Object();
  if (!o) return;
  if (auto* tf = dynamic_cast<rt::TextField*>(o)) {
    if (tf->Type() == rt::TextType::Dynamic) {
      // Compared with the text at the last update; a difference drops the image and the update
      // makes a new one.
      if (tf->Text() != text) FreeBitmap();
      text = tf->Text();
    } else {
      UpdateInput(*tf);
      // The overlay stands for the field, so the sprite needs no copy.
      if (inputenabled) return;
    }
  }
  if (fspr) CopyToSprite();
}

void Imitator::CopyToSprite() {
  const rt::DisplayObject* o = Object();
  if (!o || !fspr) return;
  rt::Matrix m = o->GetMatrix();
  if (Imitation::showregions && Imitation::stage) {
    const rt::Point p = Imitation::StagePointer();
    // With a stage 1000 wide and the pointer at 750, the shift is (750 - 500) / 50 = 5. Sprites
    // are nested, so the shifts add up with depth and pull the levels apart.
    m.tx += (p.x - Imitation::stage->StageWidth() / 2.0) / REGION_SHIFT;
    m.ty += (p.y - Imitation::stage->StageHeight() / 2.0) / REGION_SHIFT;
  }
  // Hidden below a combined parent, whose image already contains it, and hidden for a mask that
  // has no masked node linked to it.
  const bool shown = o->Visible() && !(parent && parent->combined) && !(o->IsMask() && !maskedchild);
  const bool recolour = hascolormultiplier && !(fspr->GetColorTransform() == colorMultiplier);
  // Returning before the change is recorded lets a still node come to rest.
  if (fspr->GetMatrix() == m && !recolour && fspr->Alpha() == o->Alpha() && fspr->Visible() == shown) return;
  Touched();
  if (!(fspr->GetMatrix() == m)) fspr->SetMatrix(m);
  if (recolour) fspr->SetColorTransform(colorMultiplier);
  if (fspr->Alpha() != o->Alpha()) fspr->SetAlpha(o->Alpha());
  if (fspr->Visible() != shown) fspr->SetVisible(shown);
}

void Imitator::UpdateToDisplay(bool withchildren) {
  CopyToSprite();
  if (!withchildren) return;
  for (auto& child : children) {
    const rt::DisplayObject* o = child->Object();
    if (o && o->Visible()) child->UpdateToDisplay(true);
  }
}

void Imitator::FreeBitmap() {
  // A node with nothing to free records no change, so repeated calls do not wake the nodes above
  // it.
  if (gimage || bitmapdata || bitmapped || contentready || (fspr && fspr->ShowsPicture())) Touched();
  if (gimage) {
    gimage->Dispose();
    gimage.reset();
  }
  bitmapdata.reset();
  if (fspr && fspr->ShowsPicture()) fspr->SetRaster(nullptr, {});
  bitmapped = false;
  contentready = false;
  // Lets a leaf that had nothing to draw be tried again.
  empty_ = false;
  uneven_ = false;
}

bool Imitator::StillEmpty() const {
  const rt::DisplayObject* o = Object();
  return empty_ && o && o->ContentVersion() == empty_version_;
}

void Imitator::FreeBitmapAll() {
  FreeBitmap();
  for (auto& child : children) child->FreeBitmapAll();
}

void Imitator::EnableInput(bool enable) {
  Touched();
  if (IsInputField(Object())) {
    inputenabled = enable;
    // Done at once, so that the overlay follows the switch without waiting for the next update.
    UpdateProperties();
    return;
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->EnableInput(enable);
}

void Imitator::SetBitmapScale(double scale) {
  // Setting the same factor again keeps the image.
  if (scale == bitmapscale) return;
  Touched();
  bitmapscale = scale;
  if (bitmapped) FreeBitmap();
}

void Imitator::GpuRender(const rt::Matrix& matrix, double alpha, bool skipmask) {
  const rt::DisplayObject* o = Object();
  if (!o || !o->Visible()) return;
  const rt::DisplayObject* masked = maskedchild ? maskedchild->Object() : nullptr;
  // A mask is drawn with the alpha of the object it masks: 0.5 from above and 0.8 on the masked
  // object give 0.4.
  const double drawalpha = alpha * (masked ? masked->Alpha() : o->Alpha());
  if (drawalpha <= 0) return;
  // The mask draws this node itself; drawing it here as well would show it unclipped.
  if (mask && skipmask) return;
  if (o->IsMask() && !maskedchild) return;  // a mask of the display tree that the mirror was not told of
  drawmat = o->GetMatrix().Then(matrix);
  // The third changed render in a row counts as animated; one with the same scale, rotation and
  // skew starts again from zero.
  if (!SameLinear(drawmat, lastmat)) {
    ++animcnt;
    lastmat = drawmat;
  } else {
    animcnt = 0;
  }
  const bool animated = animcnt >= ANIMATED_AFTER;
  GpuImage* image = gimage.get();
  if (cloneof) {
    image = cloneof->gimage.get();
    // A clone whose source has no image yet draws nothing.
    if (!image) return;
  }
  if (maskedchild) {
    // A leaf mask, as the art may name one, clips without an image of its own.
    if (image || !ObjectContainer()) GpuMaskedRender(matrix, alpha);
    return;
  }
  if (FadesAsGroup(drawalpha, image) && GpuRenderGroup(image, drawalpha, animated)) return;
  // The node's own drawing goes first because it lies under the children.
  if (image) {
    SetImageClip(*image);
    DrawImage(*image, drawmat, drawalpha, animated);
  }
  // The single image already contains the children.
  if (combined || Cached()) return;
  for (size_t i = 0; i < children.size(); ++i) children[i]->GpuRender(drawmat, drawalpha);
}

void Imitator::SetImageClip(GpuImage& image) const {
  image.texx = image.texy = 0;
  image.clipwidth = image.imagewidth;
  image.clipheight = image.imageheight;
  const Imitator* target = Imitation::ActiveRenderTarget();
  const rt::DisplayObject* o = Object();
  const rt::DisplayObject* clipper = target ? target->Object() : nullptr;
  // Without a clipping target the whole image stays set, as it does for a zero scale, which could
  // not be divided by.
  if (!clipper || !o || image.drawmatrix.a == 0 || image.drawmatrix.d == 0) return;
  const rt::Rect c = clipper->GetBounds(o);
  const rt::Rect r{image.drawmatrix.tx, image.drawmatrix.ty, image.drawmatrix.a, image.drawmatrix.d};
  // Texels per object unit. For an image 200 texels wide covering 100 units from 0, a mask from 10
  // to 60 gives kx 2, texx 20 and clipwidth 120: the far edge counts from the image's left, not
  // from texx.
  const double kx = image.imagewidth / image.drawmatrix.a, ky = image.imageheight / image.drawmatrix.d;
  image.texx = std::max(0.0, (c.Left() - r.Left()) * kx);
  image.texy = std::max(0.0, (c.Top() - r.Top()) * ky);
  image.clipwidth = std::min(image.imagewidth, (c.Right() - r.Left()) * kx);
  image.clipheight = std::min(image.imageheight, (c.Bottom() - r.Top()) * ky);
}

void Imitator::DrawImage(GpuImage& image, const rt::Matrix& matrix, double alpha, bool animated) {
  const float a = float(alpha);
  GpuImage::Color color = {a, a, a, a};
  if (hascolormultiplier) {
    // Alpha is multiplied into the colour channels too: a red multiplier of 0.5 at alpha 0.5 gives
    // 0.25.
    color = {float(colorMultiplier.redMultiplier * alpha), float(colorMultiplier.greenMultiplier * alpha),
             float(colorMultiplier.blueMultiplier * alpha), a};
  }
  image.Render(matrix, color, animated);
  // The heat image is stretched over the image's rectangle: for one 64 units wide the factor is 64
  // / 8 = 8.
  if (hot_updated > 0 && Imitation::HeatImage(false)) {
    DrawHeat({image.drawmatrix.a / HEAT_SIDE, 0, 0, image.drawmatrix.d / HEAT_SIDE, image.drawmatrix.tx,
              image.drawmatrix.ty});
  }
}

void Imitator::DrawHeat(const rt::Matrix& place) {
  // Relies on the matrix stored by the render in progress, so it must not be called outside one.
  const rt::Matrix m = place.Then(drawmat);
  if (GpuImage* red = Imitation::HeatImage(false)) {
    // The heat images are shared between nodes, so the clip is set back to the whole image before
    // each use.
    red->texx = red->texy = 0, red->clipwidth = red->imagewidth, red->clipheight = red->imageheight;
    red->Render(m, {1, 1, 1, float(std::min(HEAT_MAX_ALPHA, hot_updated / 1.5))}, true);
  }
  if (GpuImage* blue = Imitation::HeatImage(true); blue && hot_updated > 1) {
    blue->texx = blue->texy = 0, blue->clipwidth = blue->imagewidth, blue->clipheight = blue->imageheight;
    // Blue joins in above a heat of 1: at 1.2, red has alpha 0.8 and blue 0.3.
    blue->Render(m, {1, 1, 1, float(std::min(HEAT_MAX_ALPHA, hot_updated / 4))}, true);
  }
  hot_updated -= HEAT_FADE;
}

void Imitator::CollectStats(ImitationStats& stats, bool detailed) const {
  const rt::DisplayObject* o = Object();
  if (!o) return;
  stats.imitatornum += 1;
  if (detailed && (bitmapped || combined)) {
    // The size is given as zero where the node has no GPU image.
    stats.details.push_back({o, gimage ? gimage->texwidth : 0, gimage ? gimage->texheight : 0, combined});
  }
  const auto* c = dynamic_cast<const rt::Container*>(o);
  if (c) stats.container += 1;
  // A hidden node is counted itself, but nothing below it is.
  if (!o->Visible()) {
    stats.invisibles += 1;
    return;
  }
  if (maskedchild) stats.masks += 1;
  if (mask) stats.maskedchilds += 1;
  if (Cached()) {
    stats.caches += 1;
    return;
  }
  stats.childrens += int64_t(children.size());
  stats.parents += 1;
  for (const auto& child : children) child->CollectStats(stats, detailed);
}

}  // namespace syscode
