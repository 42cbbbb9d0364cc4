// The map boosters of the war rounds: a fortress on one of the player's own areas, a chosen
// subject for the question of an attack on an available area, and an airborne attack on an area
// outside the available ones. The server offers them with their prices in the command tag that
// asks for the pick; the player takes one through the select ring (its booster box, the subject
// panel, a second tap or the ring's countdown), and the choice goes out as `SELECTMH`.
//
// Static, beside the pick. `MapHelpMarkerMov` is the record of one area's offer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Value.h"
#include "velmora/hall/MapPick.h"

namespace rt {
class Clip;
}

namespace velmora {

/// The booster offered on one area. The record keeps its type and price when the offer is
/// withdrawn: the tower build of the long rules reads the last type.
class MapHelpMarkerMov {
 public:
  std::string helptype;
  /// Gold; 0 means taken from the stock.
  int helpprice = -1;
  bool active = false;

  void Show(const std::string& atype, int aprice);
  void Hide() { active = false; }
};

class MapHelps {
 public:
  MapHelps() = delete;

  static constexpr const char* AIRBORNE = "AIRBORNE";
  static constexpr const char* SUBJECT = "SUBJECT";
  static constexpr const char* FORTRESS = "FORTRESS";
  /// `SELECTMH` `TYPE` of each booster.
  static constexpr int TYPE_AIRBORNE = 1;
  static constexpr int TYPE_SUBJECT = 2;
  static constexpr int TYPE_FORTRESS = 3;
  static constexpr int SUBJECTS = 10;
  /// The subject panel stands this far beside the ring, and this far inside the stage's edges.
  static constexpr double PANEL_SIDE = 240;
  static constexpr double PANEL_MARGIN = 10;
  /// The chosen subject pulses four times back and forth, the others fade.
  static constexpr double PULSE_SCALE = 1.4;
  static constexpr double PULSE_SECONDS = 0.15;
  static constexpr int PULSE_REPEAT = 4;
  static constexpr double FADE_SECONDS = 0.3;

  /// One holder per area, indexed by the area number; element 0 is unused.
  static inline std::vector<MapHelpMarkerMov> maphelpmarkers;
  /// The subject panel `MHSUBJECTS` of the game screen.
  static inline std::shared_ptr<rt::Clip> mhsubjects;

  /// Inactive holders for the areas of a newly set-up map.
  static void Setup(int areacount);
  /// The holder of an area, or null for a number outside the map.
  static MapHelpMarkerMov* Holder(int area);
  static bool Active(int area);
  /// Makes the offer of a war pick from the command tag's `MAPHELPS`.
  static void ShowMapHelps(const PickModel& model, const rt::Value& cmdtag);
  /// Withdraws every offer and hides the subject panel.
  static void HideMapHelps();
  /// The stock index of a booster type (5 airborne, 6 subject, 7 fortress), 0 for none.
  static int StockIndex(const std::string& type);
  static int Stock(const std::string& type);
  /// Shows a booster box for the holder: the stock when it is free, else the price.
  static void FillBoosterBox(rt::Clip& box, const MapHelpMarkerMov& holder);

  /// The booster box of the ring: stops the pick, then buys the fortress or the airborne attack.
  static void OnBoosterBoxClick(int area);
  static void PrepareMHSubjects(double markerscale);
  /// Opens the subject panel beside the ring at (ringx, ringy).
  static void ShowMHSubjects(const PickModel& model, double ringx, double ringy);
  static void HideMHSubjects();
  /// A subject chosen: stops the pick, shows the choice, then sends `SELECTMH` type 2.
  static void OnMHSubjectSelected(int area, int subject);
  static void SendSelectMH(int area, int type, int catid = 0);
  /// The map view's holders take the offers of these.
  static void MirrorToMap();

  static void Reset();
};

}  // namespace velmora
