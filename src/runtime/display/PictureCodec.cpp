/*
 * Turns PNG, JPEG and GIF bytes into premultiplied bitmaps, and bitmaps back into PNG. The leading
 * bytes choose the decoder, which checks the picture's size before allocating the output and fills
 * a straight-alpha buffer that ToBitmap then converts. Failures that the decoders detect are
 * thrown as std::runtime_error starting with the caller's `source`. The JPEG library's long jumps
 * end inside ReadJpeg, which reports by return value so that its caller can throw.
 */
#include "runtime/display/PictureCodec.h"

#include <cairo.h>
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "runtime/display/BitmapData.h"

namespace rt {

namespace {

/// Progressive JPEG scans allowed before the picture counts as damaged (a guard against
/// pictures made to take forever).
constexpr int MAX_JPEG_SCANS = 256;
// The library's format_message needs a buffer of at least this length, so each buffer that takes
// its text has this size.
constexpr size_t ERROR_TEXT = JMSG_LENGTH_MAX;

/// A decoded picture in straight-alpha bytes B, G, R, A, row after row.
struct Straight {
  // In the GIF path, a width of 0 means that the size is not known yet.
  int width = 0;
  int height = 0;
  // Packed at width * 4 bytes a row, without the padding a Cairo surface may have.
  std::vector<uint8_t> bgra;
};

[[noreturn]] void Fail(const std::string& source, const std::string& why) {
  throw std::runtime_error(source + ": " + why);
}

// The sizes are 64-bit so that the product cannot wrap: 65536 x 65536 no longer fits in 32 bits.
void CheckSize(int64_t width, int64_t height, const std::string& source) {
  if (width <= 0 || height <= 0) Fail(source, "the picture has no pixels");
  if (width > BitmapData::MAX_SIDE || height > BitmapData::MAX_SIDE || width * height > PictureCodec::MAX_PIXELS) {
    Fail(source, "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  }
}

bool StartsWith(std::span<const uint8_t> bytes, std::string_view magic) {
  // The length is compared first, so input shorter than the signature is never read past its end.
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

Straight DecodePng(std::span<const uint8_t> bytes, const std::string& source) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) Fail(source, image.message);
  if (image.width > uint32_t(BitmapData::MAX_SIDE) || image.height > uint32_t(BitmapData::MAX_SIDE) ||
      int64_t(image.width) * image.height > PictureCodec::MAX_PIXELS) {
    // Freed first because CheckSize throws here: it tests the same limits and words the message.
    png_image_free(&image);
    CheckSize(image.width, image.height, source);
  }
  // Makes libpng convert palette, grey or 16-bit pictures to 8-bit BGRA. It must be set before
  // PNG_IMAGE_SIZE, which depends on it: 100 x 50 pixels need 20000 bytes.
  image.format = PNG_FORMAT_BGRA;
  Straight out{int(image.width), int(image.height), {}};
  out.bgra.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means packed rows, as Straight expects.
  if (!png_image_finish_read(&image, nullptr, out.bgra.data(), 0, nullptr)) {
    const std::string why = image.message;
    png_image_free(&image);
    Fail(source, why);
  }
  return out;
}

// `manager` must stay the first member: the callbacks get a pointer to it and cast that to the
// whole struct.
struct JpegErrors {
  jpeg_error_mgr manager;
  jmp_buf jump;
  char text[ERROR_TEXT];
};

// The library requires that this does not return, and its default handler ends the process. The
// text is formatted before the jump, while the failing state is still there.
void JpegExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  info->err->format_message(info, errors->text);
  std::longjmp(errors->jump, 1);
}

void JpegQuiet(j_common_ptr /*info*/) {}  // warnings are counted and reported as one error

// Called by the library while it works. Jumping out from here takes the same way back as a
// decoding error.
void JpegProgress(j_common_ptr info) {
  auto* d = reinterpret_cast<j_decompress_ptr>(info);
  if (d->input_scan_number > MAX_JPEG_SCANS) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    std::snprintf(errors->text, sizeof errors->text, "too many scans");
    std::longjmp(errors->jump, 1);
  }
}

/// Decodes with the library's long jumps kept inside: only plain data lives in this frame, and
/// the output buffer belongs to the caller. Returns false with `why` set on failure.
bool ReadJpeg(std::span<const uint8_t> bytes, Straight& out, char* why) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  // The error handler goes in before the decompressor is created, since creating it can already
  // fail.
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegExit;
  errors.manager.output_message = JpegQuiet;
  errors.text[0] = 0;
  // Reached a second time, with a non-zero result, when a callback jumps. The text moves to the
  // caller's buffer, as `errors` ends with this frame.
  if (setjmp(errors.jump)) {
    std::memcpy(why, errors.text, ERROR_TEXT);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  // Has to follow jpeg_create_decompress, which clears the struct apart from the error handler.
  progress.progress_monitor = JpegProgress;
  info.progress = &progress;
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Checked between header and start, because starting makes the library allocate its working
  // memory.
  if (info.image_width > unsigned(BitmapData::MAX_SIDE) || info.image_height > unsigned(BitmapData::MAX_SIDE) ||
      int64_t(info.image_width) * info.image_height > PictureCodec::MAX_PIXELS) {
    std::snprintf(why, ERROR_TEXT, "the picture is too large (%u x %u)", info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Set after the header is read, since that fills in default output settings. The library writes
  // 255 into the alpha byte, so a JPEG comes out opaque.
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  out.width = int(info.output_width);
  out.height = int(info.output_height);
  out.bgra.resize(size_t(out.width) * size_t(out.height) * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.bgra.data() + size_t(info.output_scanline) * size_t(out.width) * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  // The library fills a truncated or damaged picture with grey and only warns; that is a
  // damaged picture all the same.
  const bool damaged = errors.manager.num_warnings > 0;
  if (damaged) std::snprintf(why, ERROR_TEXT, "the picture is damaged or truncated");
  jpeg_destroy_decompress(&info);
  return !damaged;
}

Straight DecodeJpeg(std::span<const uint8_t> bytes, const std::string& source) {
  Straight out;
  char why[ERROR_TEXT] = {};
  if (!ReadJpeg(bytes, out, why)) Fail(source, why);
  return out;
}

struct GifInput {
  std::span<const uint8_t> bytes;
  // Never exceeds bytes.size(), which keeps the subtraction in GifRead from wrapping.
  size_t at = 0;
};

int GifRead(GifFileType* gif, GifByteType* buffer, int length) {
  auto* in = static_cast<GifInput*>(gif->UserData);
  // Near the end it hands over what is left: asked for 256 bytes with 10 remaining, it returns 10,
  // and the GIF library takes the short count as a read error.
  const size_t n = std::min(size_t(std::max(length, 0)), in->bytes.size() - in->at);
  std::memcpy(buffer, in->bytes.data() + in->at, n);
  in->at += n;
  return int(n);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

void GifCheck(int result, GifFileType* gif, const std::string& source) {
  if (result == GIF_ERROR) {
    // GifErrorString gives null for a code it does not know.
    const char* why = GifErrorString(gif->Error);
    Fail(source, why ? why : "the picture is damaged");
  }
}

/// Reads the extensions before the first frame; returns the transparent colour index or -1.
int GifTransparency(GifFileType* gif, int transparent, const std::string& source) {
  int code = 0;
  GifByteType* block = nullptr;
  // `block` turns null after the last sub-block. All of them have to be read through, or the next
  // record would be looked for in the middle of this extension.
  GifCheck(DGifGetExtension(gif, &code, &block), gif, source);
  // The first byte is the block's length and the data follows it. Other kinds of extension leave
  // the index that was passed in unchanged.
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    GraphicsControlBlock control;
    // The library reports -1 when the block names no transparent colour, and no pixel index equals
    // that.
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
  }
  while (block) GifCheck(DGifGetExtensionNext(gif, &block), gif, source);
  return transparent;
}

void GifFrame(GifFileType* gif, Straight& out, int transparent, const std::string& source) {
  GifCheck(DGifGetImageDesc(gif), gif, source);
  const GifImageDesc& d = gif->Image;
  CheckSize(d.Width, d.Height, source);
  // Without a screen size, the frame's own size becomes the picture's.
  if (out.width == 0) out = {d.Width, d.Height, {}};
  // The frame's own colour table takes precedence over the one shared by the file.
  const ColorMapObject* colours = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (!colours) Fail(source, "the picture has no colour table");
  // Starts fully transparent, so whatever the frame does not cover stays so.
  out.bgra.assign(size_t(out.width) * size_t(out.height) * 4, 0);
  std::vector<GifPixelType> line(size_t(d.Width));
  // Interlaced rows arrive in four passes. With 10 rows the order is 0, 8, then 4, then 2, 6, then
  // 1, 3, 5, 7, 9.
  constexpr int START[] = {0, 4, 2, 1}, STEP[] = {8, 8, 4, 2};
  const int passes = d.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = d.Interlace ? START[pass] : 0, step = d.Interlace ? STEP[pass] : 1;
    for (int y = start; y < d.Height; y += step) {
      // Read even if the row falls outside the picture, because the lines follow one another in
      // the stream.
      GifCheck(DGifGetLine(gif, line.data(), d.Width), gif, source);
      const int64_t py = int64_t(d.Top) + y;
      if (py < 0 || py >= out.height) continue;
      for (int x = 0; x < d.Width; ++x) {
        const int64_t px = int64_t(d.Left) + x;
        const int index = line[size_t(x)];
        // An index beyond the colour table leaves the pixel transparent instead of reading past
        // the table.
        if (px < 0 || px >= out.width || index == transparent || index >= colours->ColorCount) continue;
        const GifColorType& c = colours->Colors[index];
        uint8_t* p = out.bgra.data() + (size_t(py) * size_t(out.width) + size_t(px)) * 4;
        p[0] = c.Blue, p[1] = c.Green, p[2] = c.Red, p[3] = 255;
      }
    }
  }
}

Straight DecodeGif(std::span<const uint8_t> bytes, const std::string& source) {
  // Declared before `gif` so that it outlives it: the library keeps a pointer to it until the file
  // is closed.
  GifInput input{bytes};
  int error = 0;
  GifFile gif(DGifOpen(&input, GifRead, &error));
  if (!gif) {
    const char* why = GifErrorString(error);
    Fail(source, why ? why : "the picture is damaged");
  }
  Straight out;
  if (gif->SWidth > 0 && gif->SHeight > 0) {
    CheckSize(gif->SWidth, gif->SHeight, source);
    out.width = gif->SWidth;
    out.height = gif->SHeight;
  }
  // Kept across records, because the transparent index comes in an extension ahead of the frame it
  // applies to.
  int transparent = -1;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    GifCheck(DGifGetRecordType(gif.get(), &type), gif.get(), source);
    if (type == EXTENSION_RECORD_TYPE) {
      transparent = GifTransparency(gif.get(), transparent, source);
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      GifFrame(gif.get(), out, transparent, source);
      // Stops at the first frame; an animation's later frames are not read.
      return out;
    } else if (type == TERMINATE_RECORD_TYPE) {
      Fail(source, "the picture has no frame");
    }
  }
}

std::shared_ptr<BitmapData> ToBitmap(const Straight& s) {
  auto bitmap = std::make_shared<BitmapData>(s.width, s.height, true);
  cairo_surface_t* surface = bitmap->Surface();
  // Cairo must finish pending drawing before the pixels are written directly, and MarkDirty
  // follows once they have changed.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < s.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    const uint8_t* in = s.bgra.data() + size_t(y) * size_t(s.width) * 4;
    for (int x = 0; x < s.width; ++x, in += 4) {
      // Bytes 0, 128, 255, 255 become 0xFFFF8000 before premultiplying. The casts come before the
      // shifts because an int could not hold a large alpha shifted by 24.
      row[x] = BitmapData::Premultiply(uint32_t(in[3]) << 24 | uint32_t(in[2]) << 16 | uint32_t(in[1]) << 8 | in[0]);
    }
  }
  bitmap->MarkDirty();
  return bitmap;
}

}  // namespace

std::shared_ptr<BitmapData> PictureCodec::Decode(std::span<const uint8_t> bytes, const std::string& source) {
  if (bytes.size() > MAX_BYTES) Fail(source, "the file is too large");
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return ToBitmap(DecodePng(bytes, source));
  if (StartsWith(bytes, "\xff\xd8\xff")) return ToBitmap(DecodeJpeg(bytes, source));
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return ToBitmap(DecodeGif(bytes, source));
  Fail(source, "not a PNG, JPEG or GIF picture");
}

std::vector<uint8_t> PictureCodec::EncodePng(const BitmapData& picture) {
  const int w = picture.Width(), h = picture.Height();
  std::vector<uint8_t> bgra(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = picture.GetPixel32(x, y);
      uint8_t* o = bgra.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
      // Takes 0xAARRGGBB apart into the byte order that PNG_FORMAT_BGRA names.
      o[0] = p & 255, o[1] = (p >> 8) & 255, o[2] = (p >> 16) & 255, o[3] = p >> 24;
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(w);
  image.height = uint32_t(h);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With no buffer, this call just works out the size; the second one writes the bytes.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgra.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, bgra.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("PNG encoding failed: ") + image.message);
  }
  // `size` now holds the number of bytes written, so any surplus is cut off.
  out.resize(size);
  return out;
}

}  // namespace rt
