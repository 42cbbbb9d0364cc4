/*
 * Encodes tiny PNG, JPEG and GIF pictures in memory and decodes them with BitmapData::Decode,
 * first whole, then cut, altered or with a false size in the header. DecodeError turns a refusal
 * into text, which must begin with the source name given to Decode. The last tests look at the
 * memory under a picture: its alignment, its clearing, and drawing into rows that belong to
 * someone else.
 */
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "runtime/display/BitmapData.h"
#include "runtime/display/ImageSurface.h"

namespace rt {
namespace {

using Bytes = std::vector<uint8_t>;

/// A small JPEG of one colour, made with the library the decoder reads it with.
Bytes Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error handler must be in place before jpeg_create_compress, which already reports failures
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // The library allocates and may regrow this buffer, so out and size are final only after
  // jpeg_finish_compress. The caller owns it then: the bytes are copied out before std::free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = unsigned(width);
  info.image_height = unsigned(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; the quality comes after,
  // or the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int x = 0; x < width; ++x) row[size_t(x) * 3] = r, row[size_t(x) * 3 + 1] = g, row[size_t(x) * 3 + 2] = b;
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  Bytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// Called by giflib for each piece of output; UserData is the Bytes pointer given to EGifOpen.
// Returning less than length would count as a failed write.
int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

/// A 4 × 2 GIF: colour 0 transparent, 1 red, 2 green, 3 blue; the rows of its first frame are
/// 0 1 2 3 and 3 2 1 0, its second frame is all green.
Bytes Gif() {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, 4, 2, 2, 0, map);
  // The last field makes colour 0 transparent. The extension applies to the next image only, so it
  // must be written before the first frame's descriptor; the second frame gets none.
  GraphicsControlBlock control{0, false, 0, 0};
  GifByteType block[4];
  EGifGCBToExtension(&control, block);
  EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
  EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
  GifPixelType rows[2][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}};
  for (auto& row : rows) EGifPutLine(gif, row, 4);
  EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
  GifPixelType green[4] = {2, 2, 2, 2};
  for (int y = 0; y < 2; ++y) EGifPutLine(gif, green, 4);
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// Writes v with its highest byte first, as PNG stores numbers: 60000 becomes 00 00 ea 60. The four
// bytes must already exist in b.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

/// The bytes with the PNG's declared size replaced (and the header's checksum made right).
Bytes PngDeclaring(Bytes png, uint32_t width, uint32_t height) {
  // The header chunk follows the 8-byte signature, so width lies at 16, height at 20 and the
  // checksum at 29. The checksum covers the type and the data, 4 + 13 = 17 bytes; left stale, it
  // could get the picture refused for damage before its size is looked at.
  constexpr size_t IHDR = 8;  // length, "IHDR", 13 bytes of data, checksum
  Put32(png, IHDR + 8, width);
  Put32(png, IHDR + 12, height);
  Put32(png, IHDR + 21, uint32_t(crc32(0, png.data() + IHDR + 4, 17)));
  return png;
}

// Looks for a baseline (c0) or progressive (c2) frame header and overwrites its size. After the
// marker come two bytes of length and one of precision, then height before width, high byte first.
// The loop's bound keeps i + 8 inside the data.
Bytes JpegDeclaring(Bytes jpeg, uint16_t width, uint16_t height) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xff && (jpeg[i + 1] == 0xc0 || jpeg[i + 1] == 0xc2)) {
      jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

/// Where the first frame's pixel data begins: past the header, the 4-colour table, and the
/// frame's descriptor.
size_t FirstFrameData(const Bytes& gif) {
  // The header and screen descriptor take 13 bytes and four colours 12. The search then steps over
  // the graphics extension to 0x2c, which opens a frame descriptor of 10 bytes, itself included.
  constexpr size_t TABLE_END = 13 + 12, DESCRIPTOR = 10;
  for (size_t i = TABLE_END; i < gif.size(); ++i) {
    if (gif[i] == 0x2c) return i + DESCRIPTOR;
  }
  ADD_FAILURE() << "no frame";
  return gif.size();
}

Bytes Cut(const Bytes& b, size_t keep) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(keep)); }

// Other exception types pass through and fail the test. "decoded" lacks the "source: " start that
// callers look for, so an unexpected success fails too.
std::string DecodeError(const Bytes& bytes, const std::string& source) {
  try {
    BitmapData::Decode(bytes, source);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "decoded";
}

TEST(PictureTest, PngRoundTripsWithItsAlpha) {
  BitmapData original(5, 3);
  original.SetPixel32(0, 0, 0xffff0000);
  original.SetPixel32(4, 2, 0x800000ff);
  original.SetPixel32(2, 1, 0xff33200f);
  auto back = BitmapData::Decode(original.EncodePng(), "round.png");
  ASSERT_EQ(back->Width(), 5);
  ASSERT_EQ(back->Height(), 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back->GetPixel32(x, y), original.GetPixel32(x, y)) << x << "," << y;
  }
}

TEST(PictureTest, JpegAndTheFirstFrameOfAGifDecode) {
  auto photo = BitmapData::Decode(Jpeg(16, 8, 200, 100, 50), "photo.jpg");
  ASSERT_EQ(photo->Width(), 16);
  const uint32_t p = photo->GetPixel32(8, 4);
  EXPECT_EQ(p >> 24, 255u);
  EXPECT_NEAR(int((p >> 16) & 255), 200, 4);
  EXPECT_NEAR(int((p >> 8) & 255), 100, 4);
  EXPECT_NEAR(int(p & 255), 50, 4);

  auto icon = BitmapData::Decode(Gif(), "icon.gif");
  ASSERT_EQ(icon->Width(), 4);
  ASSERT_EQ(icon->Height(), 2);
  EXPECT_EQ(icon->GetPixel32(0, 0), 0u) << "the transparent colour";
  // The second frame is green all over, so red here and blue at x 3 show that the first frame was
  // the one decoded.
  EXPECT_EQ(icon->GetPixel32(1, 0), 0xffff0000u);
  EXPECT_EQ(icon->GetPixel32(3, 0), 0xff0000ffu);
  EXPECT_EQ(icon->GetPixel32(1, 1), 0xff00ff00u);
}

TEST(PictureTest, DamagedTruncatedAndStrangeBytesGiveAnErrorNamingTheSource) {
  BitmapData picture(32, 32, false, 0xff4aa3b8);
  const Bytes png = picture.EncodePng();
  const Bytes jpeg = Jpeg(32, 32, 10, 20, 30);
  const Bytes gif = Gif();
  Bytes flipped = png;
  flipped[png.size() / 2] ^= 0x5a;  // the image data's checksum no longer holds
  struct Case {
    const char* source;
    Bytes bytes;
  };
  // The cuts stop the decoders at different depths: 30 bytes of PNG end inside the header chunk,
  // and the cut GIF keeps two bytes of pixel data. The last two cases match no picture format.
  const Case cases[] = {
      {"cut.png", Cut(png, png.size() - 20)},
      {"header-only.png", Cut(png, 30)},
      {"flipped.png", flipped},
      {"cut.jpg", Cut(jpeg, jpeg.size() / 2)},
      {"cut-in-scan.jpg", Cut(jpeg, jpeg.size() - 8)},  // the library only warns of this one
      {"header-only.jpg", Cut(jpeg, 20)},
      {"cut.gif", Cut(gif, FirstFrameData(gif) + 2)},
      {"header-only.gif", Cut(gif, 8)},
      {"empty.png", {}},
      {"text.png", {'h', 'e', 'l', 'l', 'o'}},
  };
  for (const Case& c : cases) {
    const std::string error = DecodeError(c.bytes, c.source);
    // rfind with position 0 looks only at the very start, so this is a test for a prefix.
    EXPECT_EQ(error.rfind(std::string(c.source) + ": ", 0), 0u) << c.source << " gave: " << error;
  }
}

TEST(PictureTest, AHugeDeclaredSizeIsRefusedBeforeAnythingIsAllocated) {
  // Each would need gigabytes; under the sanitizer such an allocation would abort the test.
  BitmapData small(8, 8);
  Bytes gif = Gif();
  // Bytes 6 to 9 of a GIF hold the screen's width and height, two bytes each.
  gif[6] = gif[7] = gif[8] = gif[9] = 0xff;  // a 65535 × 65535 screen
  struct Case {
    const char* source;
    Bytes bytes;
  };
  const Case cases[] = {
      {"wide.png", PngDeclaring(small.EncodePng(), 60000, 60000)},
      {"wide.jpg", JpegDeclaring(Jpeg(8, 8, 0, 0, 0), 60000, 60000)},
      {"wide.gif", gif},
  };
  for (const Case& c : cases) {
    const std::string error = DecodeError(c.bytes, c.source);
    EXPECT_EQ(error.rfind(std::string(c.source) + ": ", 0), 0u) << error;
    // Without this check, a refusal for some other reason, such as too little pixel data, would
    // pass as well.
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
  }
}

TEST(PictureTest, ALargePictureBeginsOnALargePageAndIsClearedAndDrawnLikeASmallOne) {
  // 1024 × 1024 is 4 MB, two large pages; 100 × 100 stays with cairo's own allocation.
  for (const int side : {100, 1024}) {
    BitmapData picture(side, side);
    const auto start = reinterpret_cast<uintptr_t>(cairo_image_surface_get_data(picture.Surface()));
    if (side == 1024) {
      EXPECT_EQ(start % LARGE_PAGE_BYTES, 0u);
    }
    for (const int at : {0, side / 2, side - 1}) EXPECT_EQ(picture.GetPixel32(at, at), 0u) << side << " at " << at;
    // The rectangle is x, y, width, height, so it covers x 10 to 39 and y 20 to 59; (39, 59) is
    // its last pixel and (9, 20) lies just outside.
    picture.FillRect({10, 20, 30, 40}, 0x80ff8000);
    EXPECT_EQ(picture.GetPixel32(10, 20), picture.GetPixel32(39, 59)) << side;
    EXPECT_EQ(picture.GetPixel32(9, 20), 0u) << side;
    EXPECT_NE(picture.GetPixel32(39, 59), 0u) << side;
  }
  BitmapData opaque(1024, 1024, false, 0xff102030);
  EXPECT_EQ(opaque.GetPixel32(1023, 1023), 0xff102030);
  // A size cairo refuses gives cairo's error surface, which is destroyed like any other.
  cairo_surface_t* refused = MakeImageSurface(CAIRO_FORMAT_ARGB32, -1, 1 << 20);
  EXPECT_NE(cairo_surface_status(refused), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(refused);
}

TEST(PictureTest, APictureOverAnothersMemoryDrawsIntoItsRowsAndLeavesItWhenItGoes) {
  // Rows of 8 pixels, of which the picture takes 5: the other 3 of each row are not its own.
  constexpr int WIDTH = 5, HEIGHT = 3, ROW = 8;
  constexpr uint32_t UNTOUCHED = 0x12345678;
  std::vector<uint32_t> memory(size_t(ROW) * HEIGHT, UNTOUCHED);
  {
    // The stride is in bytes, 8 pixels × 4 = 32. The block ends the picture's life before the
    // memory is read, so the check also covers its destruction.
    auto picture = BitmapData::Over(reinterpret_cast<unsigned char*>(memory.data()), WIDTH, HEIGHT, ROW * 4);
    EXPECT_EQ(picture->Width(), WIDTH);
    EXPECT_FALSE(picture->Transparent());
    picture->FillRect(picture->GetRect(), 0xff102030);
    picture->SetPixel32(4, 2, 0xffa0b0c0);
    EXPECT_EQ(picture->GetPixel32(4, 2), 0xffa0b0c0);
  }
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < ROW; ++x) {
      // The top byte is forced to ff on both sides, so only the colours are compared: in an opaque
      // picture that byte carries no meaning.
      const uint32_t pixel = memory[size_t(y) * ROW + size_t(x)] | 0xff000000u;
      const uint32_t wanted = x >= WIDTH ? UNTOUCHED | 0xff000000u : (x == 4 && y == 2) ? 0xffa0b0c0 : 0xff102030;
      EXPECT_EQ(pixel, wanted) << x << "," << y;
    }
  }
  // Nine pixels need 36 bytes, but a row has only 32.
  EXPECT_THROW(BitmapData::Over(reinterpret_cast<unsigned char*>(memory.data()), ROW + 1, HEIGHT, ROW * 4),
               std::invalid_argument)
      << "rows too short for the width";
}

}  // namespace
}  // namespace rt
