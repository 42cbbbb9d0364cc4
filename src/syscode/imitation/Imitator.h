// One node of the display mirror: it follows one display object under the root clip, keeps the
// object's image once made, and draws it, on the GPU through a `GpuImage` or, in the sprite
// fallback, through a plain sprite of the parallel tree that the real stage shows.
//
// A node refers to its object weakly and owns its child nodes, its images, its fallback sprite
// and the native input overlay of an input text field. Every live node is entered in the
// facade's lookup table under its object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/DrawingList.h"
#include "runtime/display/Geometry.h"
#include "runtime/gpu/GpuContext.h"
#include "syscode/imitation/FallbackSprite.h"
#include "syscode/imitation/Imitation.h"

namespace rt {
class Container;
class DisplayObject;
class TextField;
}  // namespace rt

namespace syscode {

class GpuImage;
class RtlUtil;
struct ImitationStats;

class Imitator {
 public:
  /// Builds the node of `object` under `parent` (null for the root) and, recursively, the nodes
  /// of the object's whole subtree.
  Imitator(Imitator* parent, const std::shared_ptr<rt::DisplayObject>& object, const rt::ColorTransform* color);
  ~Imitator();
  Imitator(const Imitator&) = delete;
  Imitator& operator=(const Imitator&) = delete;

  /// The last node number handed out; live nodes with an object, and those of containers.
  static inline int imid = 0;
  static inline int64_t count = 0;
  static inline int64_t containers = 0;

  /// Frees the images and the input overlay, disposes the subtree, leaves the lookup table.
  void Dispose();
  /// The node of any object, or null.
  static Imitator* FindImitator(const rt::DisplayObject* object);

  /// Re-syncs the direct child nodes with the container's child list.
  void CollectChildren();
  /// The same, then for every child node.
  void CollectChildrenAll();
  /// The per-node update: re-sync when marked, properties, images. A subtree that did nothing
  /// at the last update, whose objects have not changed since and which is seen through the
  /// same matrix, is passed over.
  void UpdateAll();
  /// The same update, making new images of at most about `pixels` pixels in all, each counted
  /// with a few thousand more for the work of an image whatever its size (the image that
  /// crosses the limit is made whole); false when some were left for a later call, which
  /// goes on where this one stopped.
  bool UpdateSome(int64_t pixels);
  /// The same, the images it puts off painted on a thread of their own (`Imitation::UpdateSomeAside`).
  Imitation::Made UpdateSomeAside(int64_t pixels, std::function<void()> painted);
  /// While held, an update that ends leaves the images it put off for the release of the last
  /// hold, which paints them all side by side (`Imitation::PaintTogether`).
  static void HoldPaints();
  static void ReleasePaints();
  /// While set, an update that ends leaves the images that pictures hold for their first use or
  /// the stage's next repaint, which paints them side by side with what does not show them.
  static inline bool leave_paints = false;
  /// Records that this node changed: it and the nodes above it are looked at again at the next
  /// update, and an update under way does not take them for at rest.
  void Touched();
  /// The same for every node: what each shows of itself depends on something they all share.
  static void TouchedAll();
  /// Text-change detection, the input overlay and the fallback sprite's copy of the object.
  void UpdateProperties();
  /// Drops the node's own images; `FreeBitmapAll` those of the whole subtree.
  void FreeBitmap();
  void FreeBitmapAll();
  /// Switches the overlay of every input text field in the subtree on or off.
  void EnableInput(bool enable);
  /// Stores the rasterisation factor; a different one frees a current image.
  void SetBitmapScale(double scale);
  /// Draws the node and its subtree on the GPU path through `matrix` (object space to clip
  /// space) at `alpha`; a masked node is drawn only by its mask unless `skipmask` is off.
  void GpuRender(const rt::Matrix& matrix, double alpha, bool skipmask = true);
  /// Adds the subtree's counts to `stats`.
  void CollectStats(ImitationStats& stats, bool detailed) const;
  /// Sprite fallback: copies transform, alpha and visibility to the sprite now, with
  /// `withchildren` also below it through visible objects.
  void UpdateToDisplay(bool withchildren);

  // ---- Images (rasterisation and combining) ----

  /// The object's bounds in its own space widened by its filters and the bounds border.
  rt::Rect GetFilteredBounds() const;
  /// Images are made at scales on a ladder of this many steps an octave, counted from the scale
  /// of the mirror's root: the least step at or above the scale an image shows at, so at most
  /// 4.4 % finer. Text keeps its glyphs cached for each scale it is drawn at, up to many thousands
  /// of glyphs: at any scale at all, a name caught growing in at a new size in each match would
  /// add its glyphs to the caches each time. A fixed scale (a negative `bitmapscale`) is kept.
  static constexpr double SCALE_STEPS = 16;
  /// The scale of the node's next image; remembered as `lastbitmapscale`.
  double CalculateBitmapScale();
  /// Makes the image of a leaf, a cached object, a clone or a cached mask (for a plain
  /// container with a drawing of its own: the image of that drawing).
  void UpdateBitmap();
  /// Makes a combined node's image: drawn into a texture, or into one bitmap.
  void CombineToTexture();
  void CombineToBitmap();
  /// Switches the node to drawing its subtree as one image, or back. A subtree that one image
  /// could hold only at a lower scale than the screen shows it at stays drawn part by part.
  void Combine(bool combine);
  /// True when the subtree's image would be held below its on-screen scale by the texture
  /// size limit.
  bool OutgrowsOneImage();
  /// Makes or refreshes a mask node's image on the GPU path.
  void UpdateMaskedTexture();
  /// Makes this node the mask of the object's node, or removes its masking for null.
  void SetMaskedMov(rt::DisplayObject* object, bool alphamask = false, bool changingmask = false);
  /// Draws the masked node through this mask on the GPU path.
  void GpuMaskedRender(const rt::Matrix& matrix, double alpha);
  /// The pixels of the current target that the mask covers when drawn through `matrix`, within
  /// the clip already set; none for a mask turned on the target.
  std::optional<rt::GpuClip> MaskPixels(const rt::Matrix& matrix) const;

  // ---- Native input fields ----

  /// Creates, syncs or removes the overlay of an input text field.
  void UpdateInput(rt::TextField& field);
  /// The object's full transform in stage pixels, translation on a 0.05-pixel grid.
  static rt::Matrix BuildMatrix(const rt::DisplayObject& object);

  // ---- State, read by the facade and the sibling classes ----
  int id = 0;
  Imitator* parent = nullptr;
  std::weak_ptr<rt::DisplayObject> obj;
  /// Child nodes in display-list order, and at the same index their objects.
  std::vector<std::unique_ptr<Imitator>> children;
  std::vector<const rt::DisplayObject*> fchildren;
  /// The child list changed; the next update re-syncs first.
  bool changed = false;
  double bitmapscale = 0;
  double lastbitmapscale = 0;
  double boundsborder = 0;
  bool bitmapped = false;
  bool combined = false;
  /// A plain container's image of its own drawing (under its children) is current.
  bool contentready = false;
  /// The image on the plain-bitmap path: the node's own, or a picture object's pixels where it
  /// shows them as they are (nothing may draw into it then).
  std::shared_ptr<rt::BitmapData> bitmapdata;
  std::unique_ptr<GpuImage> gimage;
  rt::ColorTransform colorTransform;
  bool hascolormultiplier = false;
  rt::ColorTransform colorMultiplier;
  std::shared_ptr<FallbackSprite> fspr;
  std::string text;
  bool hastext = false;
  std::shared_ptr<rt::TextField> input;
  bool inputenabled = true;
  Imitator* maskedchild = nullptr;
  Imitator* mask = nullptr;
  bool alphamask = false;
  bool changingmask = false;
  Imitator* cloneof = nullptr;
  /// The clones that draw this node's image.
  std::vector<Imitator*> clones;
  int animcnt = 0;
  double hot_updated = 0;
  bool rtl = false;
  std::unique_ptr<RtlUtil> rtl_util;
  rt::Matrix drawmat;
  rt::Matrix lastmat;
  /// The image holds only `partialrect` (in the object's space), the part of the object that
  /// the stage showed when it was made, with a margin: the object is far larger on screen than
  /// an image may be.
  bool partial = false;
  rt::Rect partialrect;

  /// The object, or null once it has gone.
  rt::DisplayObject* Object() const;
  rt::Container* ObjectContainer() const;
  /// True when the object is a container cached as one bitmap (every filtered object is).
  bool Cached() const;

 private:
  /// The container's children are no longer those of the lists, in that order (a reorder sends
  /// no event, so the update looks).
  bool ChildrenMoved() const;
  /// Links the masks that the display tree itself holds between children (authored in the art)
  /// as the mirror's masks.
  void LinkAuthoredMasks();
  void InsertChild(size_t index, const std::shared_ptr<rt::DisplayObject>& child);
  void MoveChild(size_t from, size_t to);
  void RemoveChildAt(size_t index);
  /// `Dispose`, keeping the subtree's nodes, for `Imitation::LetGoLater` to destroy.
  void DisposeKeepingNodes();
  /// Its body for each node of the subtree, below the one change recorded for them all.
  void DisposeSubtree();
  void CopyToSprite();
  void DrawImage(GpuImage& image, const rt::Matrix& matrix, double alpha, bool animated);
  /// A plain container drawn at less than full alpha whose parts may overlap: it must fade as
  /// one picture, so that its parts do not show through one another.
  bool FadesAsGroup(double drawalpha, const GpuImage* image) const;
  /// Draws the node's own image and its children at full alpha into a target of the current
  /// target's size, then lays that down at `drawalpha`; false when no target can be had.
  bool GpuRenderGroup(GpuImage* image, double drawalpha, bool animated);
  /// The image's clip: the whole image, or while a mask is drawing, the part inside the mask (in
  /// the image's own rectangle, which for a clone is its source's).
  void SetImageClip(GpuImage& image) const;
  double CappedScale(double s, const rt::Rect& bounds) const;
  /// The per-node update below an object whose transform to the stage is `above`.
  void UpdateAll(const rt::Matrix& above);
  /// The part of `bounds` (in the object's space) that the stage shows, widened by `margin`
  /// stage pixels, for the object's transform `concat` to the stage; empty when it cannot be
  /// mapped to the stage.
  rt::Rect ShownPart(const rt::Rect& bounds, double margin, const rt::Matrix& concat) const;
  /// True when the image was made for a place or a size on screen that the object has left:
  /// an image now shown far larger than it was made, or a partial image of which the stage
  /// shows more than it holds.
  bool Outgrown(const rt::Matrix& concat) const;
  void RasterToSprite(const rt::Rect& scaled, double sx, double sy, double ax, double ay);
  /// The scales of the node's next image along its two axes, for `s` that of the axis shown
  /// larger. On the plain-bitmap path a drawing or a shape stretched unevenly, upright and
  /// without filters, is made at each axis's own scale: the image of a wide, low nine-slice bar
  /// made at the scale of its length would hold a square of pixels. Otherwise both are `s`.
  /// Reads what CalculateBitmapScale found above the node, so it follows that call.
  rt::Point AxisScales(double s) const;
  /// A picture object's own pixels, when its image would be a copy of them: the picture whole,
  /// at its own size, in its own colours. Shown as they are, they are not held twice.
  std::shared_ptr<rt::BitmapData> PictureShownAsIs(const rt::Rect& bounds, double scale,
                                                   const rt::ColorTransform& color) const;
  void DrawOwnContent(rt::BitmapData& target, const rt::Matrix& matrix, const rt::ColorTransform& color) const;
  /// A plain container that draws something of its own below its children.
  bool HasOwnContent() const;
  /// The rectangle of the node's image: the filtered bounds, widened to what the subtree paints.
  rt::Rect ImageBounds() const;
  /// The colour baked into a leaf's or a cached object's image, without alpha.
  rt::ColorTransform BakedColor() const;
  void PaintObject(rt::BitmapData& target, const rt::Matrix& matrix, const rt::ColorTransform& color) const;
  /// Within an update, puts off painting the new image `bitmapdata` when the object is plain
  /// containers and drawings, filtered or kept as one raster or not, and its colour a tint or
  /// none, for it to be painted with the update's others; false when it must be painted now.
  bool PaintLater(const rt::Matrix& matrix, const rt::ColorTransform& color);
  /// Makes the node's new image of `width` × `height` through `matrix` as a picture held as its
  /// one row where its rows are the same, shown through `place`, when the object is a drawing of
  /// one flat shape (put off within an update, as `PaintLater` does); false for any other.
  bool PaintAsRows(int width, int height, const rt::Matrix& matrix, const rt::ColorTransform& color,
                   const rt::Matrix& place);
  /// Paints the images put off so far, side by side on the workers. The update does so before
  /// it returns and before a combined image takes in its children's. `now` paints them within
  /// an update that hands its paints aside (`UpdateSomeAside`), as a combined image takes in its
  /// children's; with `later`, the images that pictures hold are left for their first use or the
  /// stage's next repaint (`rt::BitmapData::PaintLater`).
  static void PaintPending(bool now = false, bool later = false);
  /// How many times larger than it shows an image made at `scale` is.
  double OversampleAt(double scale) const;
  void DrawHeat(const rt::Matrix& place);
  /// The update's body, for the object's transform to the stage `above`.
  void UpdateNode(const rt::Matrix& above);
  bool disposed_ = false;
  /// What the update passes over by: the update in which this subtree last did nothing, the
  /// matrix it was seen through, and the count then of the changes that concern every node.
  uint64_t quiet_at_ = 0;
  rt::Matrix quiet_above_;
  uint64_t quiet_shared_ = 0;
  static inline uint64_t update_epoch_ = 0;
  static inline uint64_t changes_ = 0;
  static inline uint64_t shared_changes_ = 0;
  static inline bool updating_ = false;
  static inline int held_ = 0;
  /// Within UpdateSomeAside: the images put off wait for the call's end, to be painted aside.
  static inline bool aside_ = false;
  /// Within UpdateSome: the pixels that new images may still take, and whether some were left.
  static inline bool budgeted_ = false;
  static inline int64_t budget_ = 0;
  static inline bool heldover_ = false;
  /// Within UpdateSome, true when the node's new image must wait for a later call: it is then
  /// looked at again, as one that changed.
  bool HoldOver();
  /// An image put off: painted onto `target`, or as `rows`.
  struct PendingPaint {
    std::shared_ptr<rt::BitmapData> target;
    rt::DrawingList drawings;
    std::shared_ptr<rt::RowPicture> rows;
    int64_t Cost() const;
  };
  static inline std::vector<PendingPaint> pending_;
  /// Paints `batch` side by side on the workers, the costliest first; on any thread, the targets
  /// marked changed afterwards by the loop's.
  static void PaintBatch(const std::vector<PendingPaint>& batch);
  /// The scale that the last image wanted before the texture size limit, the stage pixels per
  /// object unit when it was made, and whether the limit or a fixed factor held it back.
  double wantedscale_ = 0;
  double madepixels_ = 0;
  /// An image made at a scale of its own along each axis, and the stage pixels per object unit
  /// along each when it was made: it is made again once either axis shows larger.
  bool uneven_ = false;
  double madex_ = 0;
  double madey_ = 0;
  bool heldback_ = false;
  /// Whether the node or a node above it sets a rasterisation factor or a fixed scale, as the
  /// last scale worked out found: such an image keeps one scale for both axes.
  bool factored_ = false;
  /// The image's pixels per object unit on the screen when its scale was last worked out, and
  /// how many times larger than that the current image is made (a fixed factor makes markers
  /// sharper): its filters take the reach they have at the size shown.
  double shownscale_ = 0;
  double oversample_ = 1;
  /// A leaf that had nothing to draw, and the version of its content then: it is not made again,
  /// nor keeps the nodes above it awake, until that content changes or its image is let go.
  bool empty_ = false;
  uint64_t empty_version_ = 0;
  bool StillEmpty() const;
  /// The object's address, under which the node is registered, and the object as a container
  /// (null for a leaf): `obj` says whether it still lives, and these spare a lock and a cast at
  /// every look.
  rt::DisplayObject* registered_ = nullptr;
  rt::Container* container_object_ = nullptr;
  bool counted_ = false;
  bool container_ = false;
  void CreateInput(rt::TextField& field);
  void SyncInputText(rt::TextField& field);
  void DropInput();
};

}  // namespace syscode
