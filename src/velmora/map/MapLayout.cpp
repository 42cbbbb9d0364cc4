/*
 * Fits the map's bounds into the space below the score box row and into the space beside the box
 * column, and keeps the larger scale. Off mobile devices it then caps that scale, and finally
 * centres the bounds in the clean rectangle to get the shift that ScreenX and ScreenY use.
 */
#include "velmora/map/MapLayout.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

struct Candidate {
  MapRect clean;
  double scale = 0;
};

// Bounds without an area keep scale 0, which avoids a division by zero; boxes larger than the
// screen also end at 0.
Candidate Fit(const MapRect& clean, const MapRect& bounds) {
  Candidate c{clean, 0};
  if (bounds.width > 0 && bounds.height > 0)
    c.scale = std::max(0.0, std::min(clean.width / bounds.width, clean.height / bounds.height));
  return c;
}

}  // namespace

double MapLayout::EffectiveDpi(double dpi) {
  // A density of 72.9 floors to 72 and so counts as 90.
  const double whole = std::floor(dpi);
  return whole <= UNTRUSTED_DPI ? FALLBACK_DPI : whole;
}

bool MapLayout::UsesTallBounds(double screenheight, double dpi) {
  return screenheight / EffectiveDpi(dpi) > TALL_SCREEN_INCHES;
}

MapLayout MapLayout::Compute(const MapLayoutInput& in) {
  const double s = in.boxscale;
  const double w = in.screenwidth, h = in.screenheight;
  const double top = BOX_HEIGHT * s + 2 * BOX_GAP * s;
  const double left = BOX_WIDTH * s + 2 * BOX_GAP * s;
  const Candidate row = Fit({0, top, w, h - top}, in.bounds);
  const Candidate column = Fit({left, 0, w - left, h}, in.bounds);

  MapLayout out;
  out.verticallayout = column.scale > row.scale;  // a tie keeps the row
  const Candidate& chosen = out.verticallayout ? column : row;
  MapRect clean = chosen.clean;
  out.mapscale = chosen.scale;
  if (!in.mobile && chosen.scale > DESKTOP_MAX_SCALE) {
    // The map stops growing; the clean rectangle shrinks about its centre with it.
    const double k = DESKTOP_MAX_SCALE / chosen.scale;
    out.mapscale = DESKTOP_MAX_SCALE;
    const double nw = clean.width * k, nh = clean.height * k;
    clean = {clean.x + (clean.width - nw) / 2, clean.y + (clean.height - nh) / 2, nw, nh};
  }
  out.cleanx = clean.x;
  out.cleany = clean.y;
  out.cleanwidth = clean.width;
  out.cleanheight = clean.height;
  // With clean x 0 and width 1000, bounds x 100 and width 800, and scale 0.9, bleft is 500 - 360 =
  // 140 and the shift is 140 - 90 = 50, so movie x 100 lands on 140.
  const double bleft = clean.x + clean.width / 2 - in.bounds.width * out.mapscale / 2;
  const double btop = clean.y + clean.height / 2 - in.bounds.height * out.mapscale / 2;
  out.mapshiftx = bleft - in.bounds.x * out.mapscale;
  out.mapshifty = btop - in.bounds.y * out.mapscale;
  out.markerscale = std::min(MAX_MARKER_SCALE, in.markerplacescale * out.mapscale);
  return out;
}

}  // namespace velmora
