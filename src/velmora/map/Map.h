// The match map on the game screen: the map of the current country set up from its module file
// into the layers the screen shows, its layout (scale and place, which every other part of the
// screen follows), the areas drawn from the match model, the ways between areas, and area
// picking with the map boosters. Static: one map view for the run.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {
class Clip;
}

namespace velmora {

class Map {
 public:
  Map() = delete;

  // ---- Layout results, written only by `AlignMap` ----
  /// Screen pixels per map unit.
  static inline double mapscale = 1;
  /// Screen position of the map's origin.
  static inline double mapshiftx = 0;
  static inline double mapshifty = 0;
  /// Scale of the area markers; distances on the map given in marker units are multiplied by it.
  static inline double markerscale = 1;
  /// True: the score boxes stand in a column at the left edge; false: in a row along the top.
  static inline bool verticallayout = false;
  /// The clean rectangle: the screen area kept for the map, in screen pixels. The question
  /// windows and the in-game chat keep inside it.
  static inline double cleanx = 0;
  static inline double cleany = 0;
  static inline double cleanwidth = 0;
  static inline double cleanheight = 0;

  /// The area count of the map set up last: 0 before the game module was first shown, 20 from
  /// `Init` until the first set-up.
  static inline int areanum = 0;
  /// The map layer, which the game screen puts into its child `MAP`; null before `Init`.
  static inline std::shared_ptr<rt::Clip> mc;

  // ---- Loading and layout ----
  /// Once per run; later calls return at once.
  static void Init();
  /// Chooses and sets up the map of `amapid` ("WD" when the client has no map of that id);
  /// nothing when it is the current one.
  static void SelectMap(const std::string& amapid);
  /// Lays the map out after `Game::boxscale` was computed; nothing while no map is set up.
  static void AlignMap();
  /// When the game module is hidden.
  static void Clear();
  /// Switches the mirroring's drawing of the whole map layer as one image; `callback` runs
  /// once the wanted state holds.
  static void Combine(bool acombine, std::function<void()> callback = {});

  // ---- The view ----
  /// Redraws every area from the match model and stops any area picking.
  static void Update();

  // ---- Area picking ----
  /// Starts my pick of one of `Game::availableareas` for `Game::clocktimeout` seconds.
  static void StartAreaSelection();
  static void StopAreaSelection();
};

}  // namespace velmora
