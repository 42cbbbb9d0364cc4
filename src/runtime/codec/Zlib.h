// Deflate compression: the zlib stream, raw deflate data (as zip entries hold it) and gzip.
// Inflating is bounded: data that would unpack past the caller's limit is refused, so a small
// hostile input cannot take unbounded memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "runtime/codec/Bytes.h"

namespace rt {

enum class DeflateFormat { Zlib, Raw, Gzip };

class Zlib {
 public:
  static Bytes Deflate(ByteView data, DeflateFormat format = DeflateFormat::Zlib);
  /// Inflates one whole stream of at most `max_size` bytes. Nothing, with the reason in
  /// `error`, for damaged or truncated data, trailing bytes, or output beyond `max_size`.
  static std::optional<Bytes> Inflate(ByteView data, size_t max_size, DeflateFormat format = DeflateFormat::Zlib,
                                      std::string* error = nullptr);
};

}  // namespace rt
