/*
 * Owns one cairo raster at a time: storing a new one frees the old, and after Clear no key
 * matches.
 */
#include "runtime/display/BitmapCache.h"

#include <cairo.h>

namespace rt {

BitmapCache::~BitmapCache() { Clear(); }

void BitmapCache::Store(cairo_surface_t* surface, int left, int top, double scale, uint64_t key) {
  Clear();
  surface_ = surface;
  left_ = left;
  top_ = top;
  scale_ = scale;
  key_ = key;
  ++builds_;
}

void BitmapCache::Clear() {
  if (surface_) cairo_surface_destroy(surface_);
  surface_ = nullptr;
}

}  // namespace rt
