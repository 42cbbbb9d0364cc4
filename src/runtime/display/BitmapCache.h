// The raster an object is drawn from while it is cached as one bitmap: its subtree and filters
// drawn once at a scale, and drawn again only when something in the subtree has changed.
#pragma once

#include <cstdint>

typedef struct _cairo_surface cairo_surface_t;

namespace rt {

class BitmapCache {
 public:
  BitmapCache() = default;
  ~BitmapCache();
  BitmapCache(const BitmapCache&) = delete;
  BitmapCache& operator=(const BitmapCache&) = delete;

  /// True when the raster was made from the subtree state `key` at `scale` pixels per unit.
  bool Holds(uint64_t key, double scale) const { return surface_ && key_ == key && scale_ == scale; }
  /// Takes ownership of `surface`, whose pixel (0, 0) lies at (`left`, `top`) in raster pixels of
  /// the object's own space at `scale`.
  void Store(cairo_surface_t* surface, int left, int top, double scale, uint64_t key);
  void Clear();

  cairo_surface_t* Surface() const { return surface_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  double Scale() const { return scale_; }
  /// How many times a raster was made for this object.
  int Builds() const { return builds_; }

 private:
  cairo_surface_t* surface_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  double scale_ = 0;
  uint64_t key_ = 0;
  int builds_ = 0;
};

}  // namespace rt
