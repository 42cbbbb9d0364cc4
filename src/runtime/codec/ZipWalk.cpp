#include "runtime/codec/ZipWalk.h"

#include "runtime/codec/Zlib.h"

namespace rt {

namespace {
uint16_t U16(ByteView b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t U32(ByteView b, size_t at) { return static_cast<uint32_t>(U16(b, at) | U16(b, at + 2) << 16); }
}  // namespace

size_t ZipWalk::Walk(ByteView archive, size_t max_entry_size, const Visit& visit) {
  size_t at = 0, visited = 0;
  while (archive.size() - at >= LOCAL_HEADER_SIZE && U32(archive, at) == LOCAL_HEADER_SIGNATURE) {
    const uint16_t flags = U16(archive, at + 6);
    const uint16_t method = U16(archive, at + 8);
    const uint64_t packed = U32(archive, at + 18);
    const size_t name_size = U16(archive, at + 26);
    const size_t extra_size = U16(archive, at + 28);
    if (method != METHOD_STORED && method != METHOD_DEFLATED) break;
    const size_t data_at = at + LOCAL_HEADER_SIZE + name_size + extra_size;
    if (data_at > archive.size() || packed > archive.size() - data_at) break;
    const std::string_view name(reinterpret_cast<const char*>(archive.data()) + at + LOCAL_HEADER_SIZE, name_size);
    const ByteView data = archive.subspan(data_at, static_cast<size_t>(packed));
    if (method == METHOD_STORED) {
      if (data.size() <= max_entry_size) {
        visit(name, data);
        ++visited;
      }
    } else if (auto unpacked = Zlib::Inflate(data, max_entry_size, DeflateFormat::Raw)) {
      visit(name, *unpacked);
      ++visited;
    }
    at = data_at + static_cast<size_t>(packed);
    if (flags & FLAG_DESCRIPTOR) {
      // The descriptor may begin with its own signature, which makes it 4 bytes longer.
      const bool signed_descriptor = archive.size() - at >= 4 && U32(archive, at) == DESCRIPTOR_SIGNATURE;
      at = std::min(archive.size(), at + DESCRIPTOR_SIZE + (signed_descriptor ? 4 : 0));
    }
  }
  return visited;
}

}  // namespace rt
