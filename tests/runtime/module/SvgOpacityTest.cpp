/*
 * Checks rt::SvgOpacity::Fold from both sides. One table holds drawings whose opacity can move
 * into the paint: the folded text must carry no plain opacity attribute and must render almost as
 * the source does. The other holds drawings that must come back character for character. Svg wraps
 * a body into a document, Pixels renders it through SvgDocument and cairo, and LargestDifference
 * compares two such renderings.
 */
#include "runtime/module/SvgOpacity.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/display/SvgDocument.h"

namespace {

// The 48 by 48 drawing at scale 2 fills exactly 96 by 96 pixels, so SIZE, SCALE and the size
// written in Svg must change together.
constexpr int SIZE = 96;
constexpr double SCALE = 2;

std::string Svg(const std::string& body) {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">)svg" + body +
         "</svg>";
}

/// The drawing's pixels at twice its size, premultiplied ARGB.
std::vector<uint32_t> Pixels(const std::string& svg) {
  auto doc = rt::SvgDocument::Parse(svg, "test.svg");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SIZE, SIZE);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, SCALE, SCALE);
  doc->Render(cr);
  cairo_destroy(cr);
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface);
  std::vector<uint32_t> pixels(size_t(SIZE) * SIZE);
  // The stride counts bytes and may include padding, so a row starts at y * stride and not at a
  // multiple of SIZE.
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x)
      pixels[size_t(y) * SIZE + x] = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
  // The data pointer belongs to the surface, so the pixels are copied out before this call.
  cairo_surface_destroy(surface);
  return pixels;
}

/// The largest difference of one channel between two pictures.
int LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // Casting to int before subtracting keeps 10 - 12 at -2 instead of wrapping. The loop runs on
  // the size of a, so b must be at least as long; Pixels gives 96 * 96 = 9216 values for both.
  int largest = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      largest = std::max(largest, std::abs(int((a[i] >> shift) & 0xff) - int((b[i] >> shift) & 0xff)));
  return largest;
}

struct Case {
  const char* what;
  std::string body;
};

TEST(SvgOpacityTest, APartThatPaintsOneThingIsPaintedStraightAndLooksTheSame) {
  // No point is painted twice in these bodies, so opacity can be multiplied into the paint: the
  // nested groups come to .8 * .5 * .5 = .2. In the group of three, one circle ends at x 14, the
  // next starts at x 26, and the rectangle starts at y 30, below both.
  const Case cases[] = {
      {"a filled shape", R"svg(<rect x="4" y="4" width="30" height="20" rx="4" fill="#1a0f05" opacity=".35"/>)svg"},
      {"a stroked shape",
       R"svg(<circle cx="24" cy="24" r="14" fill="none" stroke="#c58b4e" stroke-width="3" opacity=".6"/>)svg"},
      {"a line, whose fill paints nothing",
       R"svg(<line x1="2" y1="2" x2="40" y2="30" stroke="red" stroke-width="2" opacity=".5"/>)svg"},
      {"a shape with its own fill opacity",
       R"svg(<path d="M4 4h30v30z" fill="blue" fill-opacity=".5" opacity=".5"/>)svg"},
      {"a gradient fill",
       R"svg(<defs><linearGradient id="g" x2="0" y2="1"><stop stop-color="#fff"/><stop offset="1" stop-color="#e09a1b"/></linearGradient></defs>
          <rect x="6" y="6" width="36" height="36" fill="url(#g)" opacity=".4"/>)svg"},
      {"a group of one",
       R"svg(<g opacity=".5" transform="translate(3 2)"><rect x="2" y="2" width="30" height="30" fill="green"/></g>)svg"},
      {"a group of shapes apart",
       R"svg(<g fill="#fff" opacity=".7"><circle cx="10" cy="10" r="4"/><circle cx="30" cy="10" r="4"/><rect x="4" y="30" width="8" height="8"/></g>)svg"},
      {"groups inside groups, the fill inherited",
       R"svg(<g fill="purple" fill-opacity=".8"><g opacity=".5"><g opacity=".5"><ellipse cx="24" cy="24" rx="20" ry="10"/></g></g></g>)svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = Svg(c.body);
    const std::string folded = rt::SvgOpacity::Fold(source);
    // The leading space keeps fill-opacity= and stroke-opacity= from matching; those may remain
    // after folding.
    EXPECT_EQ(folded.find(" opacity="), std::string::npos) << folded;
    // Multiplying the opacity in earlier can round differently in 8 bits, so a channel may be off
    // by up to 2 of 255.
    EXPECT_LE(LargestDifference(Pixels(source), Pixels(folded)), 2) << folded;
  }
}

TEST(SvgOpacityTest, APartWhoseOpacityShowsAnOverlapOrCannotBeReadIsLeftWhole) {
  // Strokes count towards the extent: a 6 wide stroke reaches 3 past the edge, so the first
  // rectangle ends at x 14 + 3 = 17 while the second starts at 16 - 3 = 13.
  const Case cases[] = {
      {"fill and stroke, whose overlap the opacity shows",
       R"svg(<rect x="4" y="4" width="30" height="30" fill="red" stroke="blue" stroke-width="4" opacity=".5"/>)svg"},
      {"a group of overlapping shapes",
       R"svg(<g fill="red" opacity=".5"><circle cx="20" cy="20" r="10"/><circle cx="28" cy="20" r="10"/></g>)svg"},
      {"shapes whose strokes meet",
       R"svg(<g fill="none" stroke="red" stroke-width="6" opacity=".5"><rect x="4" y="4" width="10" height="10"/><rect x="16" y="4" width="10" height="10"/></g>)svg"},
      {"a group of paths, whose extent is not read",
       R"svg(<g fill="red" opacity=".5"><path d="M0 0h9v9z"/><path d="M20 0h9v9z"/></g>)svg"},
      {"a filtered shape",
       R"svg(<defs><filter id="f"><feGaussianBlur stdDeviation="2"/></filter></defs><rect width="20" height="20" filter="url(#f)" opacity=".5"/>)svg"},
      {"a percentage", R"svg(<rect width="20" height="20" opacity="50%"/>)svg"},
      {"a style sheet", R"svg(<style>.a{stroke:red}</style><rect class="a" width="20" height="20" opacity=".5"/>)svg"},
      {"a style attribute", R"svg(<rect width="20" height="20" style="stroke:red" opacity=".5"/>)svg"},
      {"a shape that another place uses",
       R"svg(<rect id="r" width="20" height="20" opacity=".5"/><use href="#r" x="24" stroke="red"/>)svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string source = Svg(c.body);
    EXPECT_EQ(rt::SvgOpacity::Fold(source), source);
  }
  // A tag that is cut off before its end also comes back unchanged.
  EXPECT_EQ(rt::SvgOpacity::Fold("<svg><rect opacity='.5'"), "<svg><rect opacity='.5'");
}

}  // namespace
