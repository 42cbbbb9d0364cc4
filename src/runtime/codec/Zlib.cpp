/*
 * Packs and unpacks whole in-memory buffers with zlib. Deflate sizes its output up front, finishes
 * in one call and throws on failure; Inflate grows its output chunk by chunk up to a limit and
 * reports failure as an empty result. Both take their window setting from the same function, so
 * data has to be inflated with the format it was deflated with.
 */
#include "runtime/codec/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace rt {

namespace {

constexpr int MAX_WINDOW_BITS = 15;
// zlib takes 16 added to the window bits as a request for the gzip wrapper; negative bits, used
// for Raw, mean no header or checksum.
constexpr int GZIP_WINDOW_BITS = MAX_WINDOW_BITS + 16;
constexpr int MEMORY_LEVEL = 8;
constexpr size_t CHUNK = 64 * 1024;

int WindowBits(DeflateFormat format) {
  switch (format) {
    case DeflateFormat::Zlib: return MAX_WINDOW_BITS;
    case DeflateFormat::Raw: return -MAX_WINDOW_BITS;
    case DeflateFormat::Gzip: return GZIP_WINDOW_BITS;
  }
  return MAX_WINDOW_BITS;
}

std::optional<Bytes> Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return std::nullopt;
}

}  // namespace

Bytes Zlib::Deflate(ByteView data, DeflateFormat format) {
  if (data.size() > UINT_MAX) throw std::length_error("too much data to compress at once");
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits(format), MEMORY_LEVEL, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("the compressor could not start");
  }
  // deflateBound gives the worst case for these settings, so the single Z_FINISH call has room to
  // reach the stream's end.
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("the compressor did not finish");
  return out;
}

std::optional<Bytes> Zlib::Inflate(ByteView data, size_t max_size, DeflateFormat format, std::string* error) {
  if (data.size() > UINT_MAX) return Fail(error, "compressed data too large");
  z_stream z{};
  if (inflateInit2(&z, WindowBits(format)) != Z_OK) return Fail(error, "the decompressor could not start");
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  Bytes out;
  int status = Z_OK;
  while (status == Z_OK) {
    // One byte beyond the limit tells output that is too large from output that fits exactly.
    const size_t room = std::min(CHUNK, max_size + 1 - out.size());
    // With a max_size of 100 the first room is 101: 100 bytes of output pass, a 101st is refused
    // below.
    const size_t used = out.size();
    out.resize(used + room);
    z.next_out = out.data() + used;
    z.avail_out = static_cast<uInt>(room);
    status = inflate(&z, Z_NO_FLUSH);
    out.resize(used + room - z.avail_out);
    if (out.size() > max_size) {
      inflateEnd(&z);
      return Fail(error, "unpacks to more than " + std::to_string(max_size) + " bytes");
    }
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the input ran out before the end
  }
  // inflate stops at the end of the first stream, so a second gzip member counts as trailing too.
  const bool trailing = z.avail_in > 0;
  inflateEnd(&z);
  if (status == Z_BUF_ERROR) return Fail(error, "compressed data is truncated");
  if (status != Z_STREAM_END) return Fail(error, "compressed data is damaged");
  if (trailing) return Fail(error, "bytes follow the compressed data");
  return out;
}

}  // namespace rt
