// Draws a display subtree with Cairo: content, children in order, opacity, colour transforms,
// masks, filters and objects cached as one bitmap.
//
// An object with a colour transform other than plain opacity, or with a mask, is drawn into a
// group first, so that its transform and mask apply to its whole subtree as one picture; nested
// transforms thus concatenate. An object cached as a bitmap (every object with filters is) is
// drawn from the raster kept in its `RasterCache`, made again only when something in its
// subtree changed or when it is drawn at another scale; the object handed to a draw is
// rasterised afresh instead, since the caller keeps what it draws.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class DisplayObject;

class Renderer {
 public:
  /// The largest side of a cached raster, in pixels; an object that would need more is cached
  /// at a lower resolution.
  static constexpr int MAX_CACHE_SIDE = 2048;

  /// Draws `object` (in its own coordinates, its own matrix ignored) and its subtree into `cr`
  /// through `matrix` (object space to the context's device space) and `color`. The object's
  /// own visibility, opacity and mask do not apply; those of its descendants do. A picture that
  /// will be shown `oversample` times smaller than it is drawn gives its filters the reach they
  /// have at the size shown.
  static void Draw(const DisplayObject& object, cairo_t* cr, const Matrix& matrix, const ColorTransform& color = {},
                   bool smoothing = true, double oversample = 1);

  /// Draws a stage's tree through the stage's own matrix, skipping every subtree whose painted
  /// stage rectangle, as recorded at this paint, misses `area` (in device pixels), and every
  /// subtree in `skipped` (sorted), which its caller draws apart.
  static void DrawPart(const DisplayObject& stage, cairo_t* cr, const Rect& area,
                       std::span<const DisplayObject* const> skipped = {});
  /// Draws `root`'s content and subtree as `DrawPart` draws a stage's, through `matrix`. With
  /// `ready` other threads draw the same tree meanwhile (a band of a repaint): the kept rasters
  /// of the parts and masks in `ready` (sorted), made ahead for this draw (`PrepareRaster`), are
  /// then only read, and the raster of any other part kept as one is made for this draw alone.
  static void DrawPart(const DisplayObject& root, cairo_t* cr, const Matrix& matrix, const Rect& area,
                       std::span<const DisplayObject* const> skipped,
                       const std::vector<const DisplayObject*>* ready = nullptr);
  /// Makes the raster that a stage's draw through `matrix` (the object's to device pixels) draws
  /// a part kept as one raster from, or a mask kept as one, unless its cache holds it already,
  /// so that the draws side by side after it only read it. On any thread, for parts that share
  /// nothing drawn.
  static void PrepareRaster(const DisplayObject& object, const Matrix& matrix);
  /// Draws one object of a stage's tree as the stage's own draw would, through `matrix` (its
  /// concatenated matrix to device pixels), its own visibility, opacity, colour transform and
  /// mask applied, skipping what misses `area` as `DrawPart` does. Only an object none of whose
  /// ancestors draws into a group of its own comes out the same as in the stage's draw.
  static void DrawPartOf(const DisplayObject& object, cairo_t* cr, const Matrix& matrix, const Rect& area);

  /// The raster that an object cached as one bitmap is drawn from at `scale` pixels per unit:
  /// its pixels' rectangle at the scale it is made at, held to MAX_CACHE_SIDE; none when it
  /// would cover nothing.
  struct RasterArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    double scale = 1;
  };
  static std::optional<RasterArea> RasterOf(const DisplayObject& object, double scale);
  /// Where such a raster lands when its object is drawn through `matrix` (object space to
  /// device pixels); `aligned` when it lands pixel for pixel, on whole pixels, to be drawn
  /// unfiltered.
  static Matrix RasterPlace(const RasterArea& raster, const Matrix& matrix, bool& aligned);

  enum class Grouping { NOT_DRAWN, PLAIN, GROUPED };
  /// How an object below the top of a draw is drawn through `matrix`: not at all (transparent or
  /// scaled to nothing), as it stands, or into a group of its own laid down through its colour
  /// transform, opacity or mask.
  static Grouping GroupingOf(const DisplayObject& object, const Matrix& matrix);
  /// The whole device pixels within `clip` that the group of `object`, drawn through `matrix`,
  /// covers: the surface to draw its subtree into (`DrawPart` with the object as root); empty
  /// when nothing of it shows.
  static Rect GroupArea(const DisplayObject& object, const Matrix& matrix, const Rect& clip);
  /// The same for an object whose painted bounds cover `drawn` on the device.
  static Rect GroupArea(const Rect& drawn, const Rect& clip);
  /// Lays down such a group (an image surface whose device offset places it) into `cr`, clipped
  /// to its area by the caller, through the object's colour transform and opacity; the object
  /// must have no mask. The colour transform is applied to the group's pixels.
  static void LayGroup(const DisplayObject& object, cairo_t* cr, cairo_surface_t* group);
  /// Whether a group laid down through `color` has its pixels transformed: the colours change,
  /// or the opacity is raised.
  static bool Tints(const ColorTransform& color);
  /// Passes the painted pixels of an image surface through `color`, as such a group is laid
  /// down; unpainted ones stay clear.
  static void ApplyColor(cairo_surface_t* surface, const ColorTransform& color);
  /// Readies the pixels of a group (an image surface, or null for none) to be laid down through
  /// `color`: passed through it in place where it tints them. Returns the opacity to lay the
  /// group down with, which the colour has already applied where it tints.
  static double ReadyGroup(cairo_surface_t* pixels, const ColorTransform& color);
};

}  // namespace rt
