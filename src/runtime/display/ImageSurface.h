// Image surfaces for pictures: a large one has its pixels in memory mapped for it alone, which
// the system is asked to back with large pages.
#pragma once

#include <cairo.h>

#include <cstddef>

namespace rt {

/// The size of a large memory page, and the least picture whose pixels get memory of their own.
inline constexpr size_t LARGE_PAGE_BYTES = size_t(2) << 20;

/// An image surface of `width` × `height` in `format`, cleared, like cairo_image_surface_create's,
/// and freed with cairo_surface_destroy. The first drawing into a new picture otherwise faults
/// once a small page, a quarter of a millisecond a megabyte; a picture of LARGE_PAGE_BYTES or more
/// starts on a large page, and the whole large pages it holds are backed so where the system
/// offers it. Its status tells a failure, as for cairo's own.
cairo_surface_t* MakeImageSurface(cairo_format_t format, int width, int height);

}  // namespace rt
