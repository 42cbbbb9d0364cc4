/*
 * Paints a synthetic scene with cairo and times it frame by frame on the steady clock. Measure
 * builds eight sprites and a background once, then repaints the same screen picture, so only
 * PaintFrame falls inside the timing. MeasureApart gets the same figures from a child run, reading
 * back the lines it prints.
 */
#include "CairoFloor.h"

#include "ProgramLines.h"

#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

namespace {

/// A picture with a gradient and a transparent corner, as the game's sprites have.
cairo_surface_t* MakeSprite(int side, double hue) {
  // A new ARGB32 surface is fully transparent, and the disc's radius of 0.45 × side (43.2 for 96)
  // leaves the corners so.
  cairo_surface_t* sprite = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, side, side);
  cairo_t* cr = cairo_create(sprite);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, side);
  cairo_pattern_add_color_stop_rgb(fill, 0, hue, 0.6, 0.3);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.2, hue, 0.5);
  cairo_set_source(cr, fill);
  cairo_arc(cr, side / 2.0, side / 2.0, side * 0.45, 0, 2 * 3.14159265358979);
  cairo_fill(cr);
  // The context holds its own reference to the pattern, so this gives up only ours.
  cairo_pattern_destroy(fill);
  cairo_destroy(cr);
  return sprite;
}

cairo_surface_t* MakeBackground(int width, int height) {
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(picture);
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, height);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0.5, 0.7, 0.9);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0.3, 0.6, 0.2);
  cairo_set_source(cr, fill);
  cairo_paint(cr);
  cairo_pattern_destroy(fill);
  cairo_destroy(cr);
  return picture;
}

void PaintFrame(cairo_t* cr, cairo_surface_t* background, cairo_surface_t* const* sprites, int count, int width,
                int height) {
  cairo_set_source_surface(cr, background, 0, 0);
  cairo_paint(cr);
  // The sprites lie on a grid that covers the screen, as a scene's do.
  constexpr int COLUMNS = 20;
  // At 1280 × 720 the 20 columns and 10 rows are 64 and 72 pixels apart; a sprite scaled to 67.2
  // overlaps its neighbour in the row by 3.2.
  const double step_x = double(width) / COLUMNS;
  const double step_y = double(height) / (CairoFloor::SPRITES / COLUMNS);
  for (int i = 0; i < CairoFloor::SPRITES; ++i) {
    cairo_save(cr);
    cairo_translate(cr, (i % COLUMNS) * step_x, (i / COLUMNS) * step_y);
    cairo_scale(cr, CairoFloor::SPRITE_SCALE, CairoFloor::SPRITE_SCALE);
    // The source is fixed to the coordinates in force when it is set, so the translation and scale
    // come first. Each call also makes a new pattern, hence the filter is set again for every
    // sprite.
    cairo_set_source_surface(cr, sprites[i % count], 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // Drawing that cairo still holds back is finished here, within the measured time.
  cairo_surface_flush(cairo_get_target(cr));
}

}  // namespace

std::vector<double> CairoFloor::Measure(int width, int height, int frames) {
  constexpr int KINDS = 8;
  cairo_surface_t* sprites[KINDS];
  for (int i = 0; i < KINDS; ++i) sprites[i] = MakeSprite(SPRITE_SIDE, double(i) / KINDS);
  cairo_surface_t* background = MakeBackground(width, height);
  cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(screen);
  std::vector<double> times;
  times.reserve(size_t(frames));
  for (int frame = 0; frame < frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    PaintFrame(cr, background, sprites, KINDS, width, height);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
  }
  cairo_destroy(cr);
  cairo_surface_destroy(screen);
  cairo_surface_destroy(background);
  for (cairo_surface_t* sprite : sprites) cairo_surface_destroy(sprite);
  return times;
}

std::vector<double> CairoFloor::MeasureApart(const std::filesystem::path& program, int frames) {
  const auto lines = ProgramLines(program, std::string(APART_OPTION) + " " + std::to_string(frames));
  if (!lines) return {};
  std::vector<double> times;
  for (const std::string& line : *lines) {
    char* end = nullptr;
    const double ms = std::strtod(line.c_str(), &end);
    // A line that does not begin with a number leaves `end` at its start and is dropped, as is a
    // time of zero.
    if (end != line.c_str() && ms > 0) times.push_back(ms);
  }
  return times;
}

}  // namespace bench
