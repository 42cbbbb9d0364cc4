#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>

#include <fstream>
#include <string>
#include <thread>

#include "runtime/display/BitmapData.h"
#include "runtime/text/FontFiles.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

const char* const TITLE_FONT = "Vollkorn ExtraBold";

/// The mappings of the process whose file name holds `name`.
int MappingsOf(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);) count += line.find(name) != std::string::npos;
  return count;
}

/// The file of the first mapping whose name holds `name`; empty when there is none.
std::string MappedFile(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find(name) != std::string::npos) return line.substr(line.find('/'));
  }
  return {};
}

/// Lays out and paints a title with the font map of the calling thread, as the vector renderer
/// does with a drawing's text on whichever thread paints it.
void PaintWithThisThreadsMap() {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_from_string("Vollkorn Ultra-Bold 30");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "Le Royaume", -1);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 60);
  cairo_t* cr = cairo_create(surface);
  pango_cairo_show_layout(cr, layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
}

void PaintTitle() {
  auto field = Make<TextField>();
  TextFormat f;
  f.font = TITLE_FONT;
  field->SetDefaultFormat(f);
  field->SetText("Le Royaume de Velmora");
  BitmapData picture(400, 60);
  picture.Draw(*field);
}

TEST(FontFilesTest, AFontFileLaidOutOnSeveralThreadsAndPaintedIsMappedNoMoreThanByTheFirst) {
  // The text library's mapping, and the rasteriser's where it opened the file first.
  PaintTitle();
  const int first = MappingsOf("Vollkorn-ExtraBold");
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 2);
  for (int i = 0; i < 2; ++i) std::thread(PaintWithThisThreadsMap).join();
  PaintWithThisThreadsMap();
  EXPECT_EQ(MappingsOf("Vollkorn-ExtraBold"), first);
  EXPECT_GE(FontFiles::Mapped(), 1u);
}

TEST(FontFilesTest, AFaceOpenedFromTheSharedBytesIsTheFilesAndAMissingFileIsAnError) {
  PaintTitle();
  const std::string path = MappedFile("Vollkorn-ExtraBold");
  ASSERT_FALSE(path.empty());
  const auto bytes = FontFiles::Bytes(path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(FontFiles::Bytes(path).data(), bytes.data());
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  const int mapped_before = MappingsOf("Vollkorn-ExtraBold");
  ASSERT_EQ(FT_New_Face(library, path.c_str(), 0, &face), 0);
  EXPECT_STREQ(face->family_name, "Vollkorn");
  EXPECT_EQ(MappingsOf("Vollkorn-ExtraBold"), mapped_before);
  FT_Done_Face(face);
  const char* const missing = "/nonexistent/font.ttf";
  EXPECT_TRUE(FontFiles::Bytes(missing).empty());
  // A font that no text reads (as those the font configuration scans) is opened the library's
  // way and kept by nothing once closed.
  const char* const unread = "/usr/share/fonts/truetype/noto/NotoSansLinearB-Regular.ttf";
  const size_t mapped = FontFiles::Mapped();
  ASSERT_EQ(FT_New_Face(library, unread, 0, &face), 0);
  FT_Done_Face(face);
  EXPECT_EQ(FontFiles::Mapped(), mapped);
  EXPECT_EQ(MappingsOf("NotoSansLinearB"), 0);
  EXPECT_NE(FT_New_Face(library, missing, 0, &face), 0) << "a file that cannot be read is an error, as before";
  FT_Done_FreeType(library);
}

}  // namespace
}  // namespace rt
