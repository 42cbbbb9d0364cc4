#include "runtime/display/ImageSurface.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace rt {

namespace {

struct Mapping {
  void* start;
  size_t bytes;
};

void Unmap(void* data) {
  auto* mapping = static_cast<Mapping*>(data);
  munmap(mapping->start, mapping->bytes);
  delete mapping;
}

const cairo_user_data_key_t MAPPING_KEY{};

/// `bytes` of cleared memory that begin on a large page, or nullptr.
Mapping* MapPixels(size_t bytes) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const size_t length = (bytes + page - 1) / page * page;
  // A large page more than needed, then trimmed so that what is kept begins on one.
  const size_t span = length + LARGE_PAGE_BYTES;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const auto first = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = (first + LARGE_PAGE_BYTES - 1) & ~(LARGE_PAGE_BYTES - 1);
  const uintptr_t end = start + length;
  if (start > first) munmap(raw, start - first);
  if (first + span > end) munmap(reinterpret_cast<void*>(end), first + span - end);
  // Only a hint: where large pages are off or taken, the memory is backed by small ones.
  if (const size_t whole = length / LARGE_PAGE_BYTES * LARGE_PAGE_BYTES)
    madvise(reinterpret_cast<void*>(start), whole, MADV_HUGEPAGE);
  return new Mapping{reinterpret_cast<void*>(start), length};
}

}  // namespace

cairo_surface_t* MakeImageSurface(cairo_format_t format, int width, int height) {
  const int stride = cairo_format_stride_for_width(format, width);
  if (stride <= 0 || height <= 0 || size_t(stride) * size_t(height) < LARGE_PAGE_BYTES)
    return cairo_image_surface_create(format, width, height);
  Mapping* mapping = MapPixels(size_t(stride) * size_t(height));
  if (!mapping) return cairo_image_surface_create(format, width, height);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(mapping->start), format, width, height, stride);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Unmap(mapping);
    return surface;
  }
  if (cairo_surface_set_user_data(surface, &MAPPING_KEY, mapping, Unmap) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    Unmap(mapping);
    return cairo_image_surface_create(format, width, height);
  }
  return surface;
}

}  // namespace rt
