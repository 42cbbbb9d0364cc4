// Reads a zip archive from its first byte onwards, local header after local header, without
// its central directory: image packs are read this way, so that a pack cut short still gives
// every entry that came before the cut.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "runtime/codec/Bytes.h"

namespace rt {

class ZipWalk {
 public:
  using Visit = std::function<void(std::string_view name, ByteView data)>;

  /// Calls `visit` with each stored or deflated entry, in archive order. The walk ends at the
  /// central directory, at anything that is not a local header, at another packing method, or
  /// at an entry whose data would run past the end. An entry that does not inflate, or that
  /// would unpack to more than `max_entry_size` bytes, is skipped. Returns the entries visited.
  static size_t Walk(ByteView archive, size_t max_entry_size, const Visit& visit);

  static constexpr uint32_t LOCAL_HEADER_SIGNATURE = 0x04034B50;
  static constexpr uint32_t DESCRIPTOR_SIGNATURE = 0x08074B50;
  static constexpr size_t LOCAL_HEADER_SIZE = 30;
  /// CRC-32, packed size and unpacked size that follow the data when flag bit 3 is set.
  static constexpr size_t DESCRIPTOR_SIZE = 12;
  static constexpr uint16_t FLAG_DESCRIPTOR = 8;
  static constexpr uint16_t METHOD_STORED = 0;
  static constexpr uint16_t METHOD_DEFLATED = 8;
};

}  // namespace rt
