/*
 * Feeds a block of memory to libmpg123 through a read and a seek callback and hands out the
 * decoded 16-bit samples piece by piece. Construction opens the stream and settles rate and
 * channel count, so both are known before the first block is asked for. At the end of the stream
 * the position of the last frame is compared with the size of the data, so that a cut file throws
 * instead of passing as a shorter sound.
 */
#include "runtime/audio/Mp3Decoder.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace rt {

namespace {

// The sample rates of MPEG audio, versions 1, 2 and 2.5.
constexpr long RATES[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
constexpr size_t ID3V1_BYTES = 128;

// Gives fewer bytes than asked near the end and 0 at the end itself, which mpg123 takes as end of
// file. `pos` never passes the size, so the subtraction cannot wrap.
mpg123_ssize_t ReadStream(void* handle, void* out, size_t count) {
  auto* s = static_cast<Mp3Decoder::Stream*>(handle);
  const size_t n = std::min(count, s->bytes.size() - s->pos);
  if (n > 0) std::memcpy(out, s->bytes.data() + s->pos, n);
  s->pos += n;
  return static_cast<mpg123_ssize_t>(n);
}

// Accepts a target from 0 to the size, the end included; any other returns -1 and leaves `pos`
// alone. With 1000 bytes and `pos` at 200, SEEK_CUR takes offsets from -200 to 800.
off_t SeekStream(void* handle, off_t offset, int whence) {
  auto* s = static_cast<Mp3Decoder::Stream*>(handle);
  const off_t size = static_cast<off_t>(s->bytes.size());
  off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(s->pos) : size;
  if (offset < -base || offset > size - base) return -1;
  s->pos = static_cast<size_t>(base + offset);
  return base + offset;
}

std::string FromTagText(const mpg123_string* text) {
  if (!text || !text->p || text->fill == 0) return {};
  return std::string(text->p, strnlen(text->p, text->fill));
}

// An ID3v1 field: fixed width, padded with zeros or blanks.
std::string FromFixedField(const char* field, size_t width) {
  // A field filled to its whole width has no closing zero, so the search for one must stop at
  // `width`.
  std::string s(field, strnlen(field, width));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void InitLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

Mp3Decoder::Mp3Decoder(std::span<const uint8_t> bytes, const std::string& source) : source_(source) {
  InitLibrary();
  stream_.bytes = bytes;
  int error = MPG123_OK;
  handle_.reset(mpg123_new(nullptr, &error));
  if (!handle_) Fail("the decoder could not start");
  mpg123_handle* h = handle_.get();
  // Our files are whole: a frame that does not follow its predecessor is damage, not junk to skip.
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_RESYNC, 0);
  // mpg123 chooses its output among the allowed formats: clearing them and allowing only 16-bit
  // ones keeps the samples in the type that `block_` holds.
  mpg123_format_none(h);
  for (long rate : RATES) mpg123_format(h, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_replace_reader_handle(h, ReadStream, SeekStream, nullptr) != MPG123_OK ||
      mpg123_open_handle(h, &stream_) != MPG123_OK) {
    Fail("it cannot be opened");
  }
  long rate = 0;
  int encoding = 0;
  if (mpg123_getformat(h, &rate, &channels_, &encoding) != MPG123_OK) Fail("it holds no MPEG audio");
  rate_ = static_cast<int>(rate);
  mpg123_format_none(h);  // the format is fixed from here on
  mpg123_format(h, rate, channels_, encoding);
}

void Mp3Decoder::Closer::operator()(mpg123_handle* handle) const {
  mpg123_close(handle);
  mpg123_delete(handle);
}

// Without a handle there is no library text to add. The text for code 0 is dropped too, since a
// check made here can fail while mpg123 itself reports no error.
void Mp3Decoder::Fail(const std::string& what) const {
  std::string detail = handle_ ? mpg123_strerror(handle_.get()) : "";
  throw std::runtime_error(source_ + ": not a readable MP3 sound: " + what +
                           (detail.empty() || detail == "No error... (code 0)" ? "" : " (" + detail + ")"));
}

std::span<const int16_t> Mp3Decoder::Next() {
  if (done_) return {};
  size_t got = 0;
  const int result = mpg123_read(handle_.get(), block_, sizeof block_, &got);
  // Samples can arrive together with the end mark, so this path still returns the block; `done_`
  // makes the next call return the empty one.
  if (result == MPG123_DONE) {
    done_ = true;
    CheckComplete();
  } else if (result == MPG123_NEW_FORMAT) {
    Fail("its sample format changes midway");
  } else if (result != MPG123_OK) {
    Fail("its audio data is damaged");
  }
  return {block_, got / sizeof(int16_t)};
}

void Mp3Decoder::CheckComplete() {
  // A stream whose last frame was cut short ends without an error: what follows the last whole
  // frame may only be an ID3v1 tag.
  mpg123_handle* h = handle_.get();
  mpg123_frameinfo info{};
  if (mpg123_tellframe(h) <= 0 || mpg123_info(h, &info) != MPG123_OK) Fail("it holds no audio frames");
  // The first byte behind the last frame. In 1000 bytes, a last frame of 417 bytes at 455 ends at
  // 872, and 872 + 128 = 1000 leaves room for exactly one tag.
  const off_t end = mpg123_framepos(h) + info.framesize;
  const auto size = static_cast<off_t>(stream_.bytes.size());
  if (end == size) return;
  const bool id3v1 = end + off_t(ID3V1_BYTES) == size && std::memcmp(stream_.bytes.data() + end, "TAG", 3) == 0;
  if (!id3v1) Fail("it ends inside a frame");
}

std::string Mp3Decoder::Comment() const {
  mpg123_id3v1* v1 = nullptr;
  mpg123_id3v2* v2 = nullptr;
  // The tag structures belong to the handle; their text is copied into the result, which may
  // therefore outlive the decoder.
  if (mpg123_id3(handle_.get(), &v1, &v2) != MPG123_OK) return {};
  if (v2) {
    if (std::string c = FromTagText(v2->comment); !c.empty()) return c;
    for (size_t i = 0; i < v2->comments; ++i) {
      if (std::string c = FromTagText(&v2->comment_list[i].text); !c.empty()) return c;
    }
  }
  if (v1) return FromFixedField(v1->comment, sizeof v1->comment);
  return {};
}

}  // namespace rt
