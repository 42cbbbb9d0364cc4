// Turns PNG, JPEG and GIF bytes into pictures and pictures into PNG bytes. Damaged, truncated and
// oversized input is refused with an error that names its source, before any large buffer is
// allocated for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace rt {

class BitmapData;

class PictureCodec {
 public:
  /// The largest encoded picture accepted.
  static constexpr size_t MAX_BYTES = 32u << 20;
  /// The most pixels a decoded picture may have (each side is also held to BitmapData::MAX_SIDE).
  static constexpr int64_t MAX_PIXELS = int64_t(1) << 24;

  /// Decodes the bytes by their signature; a GIF gives its first frame. Throws
  /// std::runtime_error whose message begins with `source`.
  static std::shared_ptr<BitmapData> Decode(std::span<const uint8_t> bytes, const std::string& source);
  static std::vector<uint8_t> EncodePng(const BitmapData& picture);
};

}  // namespace rt
