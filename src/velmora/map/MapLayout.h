// Where the match map stands on the screen. The layout picks the larger of two fits of the map's
// bounds: beside the score boxes standing in a column at the left edge, or below them standing
// in a row along the top. Its results are what the score boxes, the round table, the pick, the
// animations, the question windows and the in-game chat place themselves by.
#pragma once

namespace velmora {

/// A rectangle of the map movie or of the screen: its top-left corner and its size.
struct MapRect {
  double x = 0, y = 0, width = 0, height = 0;
};

/// What the layout is computed from.
struct MapLayoutInput {
  double screenwidth = 0, screenheight = 0;  ///< pixels
  /// The screen's density in dots per inch, as the runtime reports it.
  double dpi = 0;
  /// The common scale of the score boxes (the game screen computes it at every resize).
  double boxscale = 1;
  /// A phone or tablet: the map may grow beyond the desktop cap.
  bool mobile = false;
  /// The part of the map movie that must be visible (its `MINBOUNDS`, or `MINBOUNDS2` on tall screens).
  MapRect bounds;
  /// The horizontal scale of the movie's first marker place: the authored marker scale.
  double markerplacescale = 1;
};

struct MapLayout {
  /// Score box measures at box scale 1.
  static constexpr double BOX_HEIGHT = 80;
  static constexpr double BOX_WIDTH = 200;
  static constexpr double BOX_GAP = 4;
  /// Off mobile devices the map is never drawn larger than this many pixels per movie unit.
  static constexpr double DESKTOP_MAX_SCALE = 0.9;
  static constexpr double MAX_MARKER_SCALE = 1.8;
  /// Reported densities at or below this are not believed; they count as FALLBACK_DPI.
  static constexpr double UNTRUSTED_DPI = 72;
  static constexpr double FALLBACK_DPI = 90;
  /// Screens taller than this many inches use the movie's second bounds, when it has them.
  static constexpr double TALL_SCREEN_INCHES = 3.5;

  /// Screen pixels per movie unit.
  double mapscale = 1;
  /// The scale of the area markers.
  double markerscale = 1;
  /// The screen position of the movie's origin: a movie point (x, y) stands at
  /// (mapshiftx + x × mapscale, mapshifty + y × mapscale).
  double mapshiftx = 0, mapshifty = 0;
  /// The clean rectangle: the screen area kept for the map, inside which the question windows
  /// and the in-game chat keep.
  double cleanx = 0, cleany = 0, cleanwidth = 0, cleanheight = 0;
  /// True: the score boxes stand in a column at the left edge; false: in a row along the top.
  bool verticallayout = false;

  /// The layout for the input.
  static MapLayout Compute(const MapLayoutInput& input);
  /// True when the screen is tall enough for the second bounds, clock place and round-table place.
  static bool UsesTallBounds(double screenheight, double dpi);
  /// The density the layout believes.
  static double EffectiveDpi(double dpi);

  /// The screen position of a movie point.
  double ScreenX(double moviex) const { return mapshiftx + moviex * mapscale; }
  double ScreenY(double moviey) const { return mapshifty + moviey * mapscale; }
};

}  // namespace velmora
