// Reads an MP3 held in memory, block by block, in its own sample rate and channel count, and
// finds its comment tag. Used by Sound; nothing else needs the decoder itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

typedef struct mpg123_handle_struct mpg123_handle;

namespace rt {

class Mp3Decoder {
 public:
  /// Opens the bytes, which must outlive the decoder. Throws std::runtime_error naming `source`
  /// when they are not an MP3.
  Mp3Decoder(std::span<const uint8_t> bytes, const std::string& source);
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  int Rate() const { return rate_; }
  int Channels() const { return channels_; }
  /// Decodes the next samples (signed 16-bit, interleaved); an empty block at the end. The
  /// block stays valid until the next call. Throws for a damaged or truncated stream.
  std::span<const int16_t> Next();
  /// The comment tag: the ID3v2 comment without description, else the first ID3v2 comment,
  /// else the ID3v1 comment; empty when there is none.
  std::string Comment() const;

  /// The memory that mpg123 reads through (public for its C callbacks).
  struct Stream {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
  };

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  void CheckComplete();

  struct Closer {
    void operator()(mpg123_handle* handle) const;
  };

  std::string source_;
  Stream stream_;
  std::unique_ptr<mpg123_handle, Closer> handle_;
  int rate_ = 0;
  int channels_ = 0;
  int16_t block_[8192];
  bool done_ = false;
};

}  // namespace rt
