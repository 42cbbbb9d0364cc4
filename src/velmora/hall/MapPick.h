// The pick of an area on the match map. When the server asks this client for a pick, the
// pickable areas are marked, a clock runs down, a tap opens the select ring on the nearest
// pickable area, a second tap on it or the ring's own countdown confirms it, and the choice goes
// to the server as `SELECT`, or as `SELECTMH` for an area that carries a map booster. The same
// machinery picks the castle at the start, a neighbour while spreading, a free area after an
// estimate question and the target of an attack; under the long rules it also rebuilds a tower.
//
// Every way out of a pick stops it first and then sends exactly one command; a stop from
// outside (the state machine, a reconnect, leaving the match) sends nothing.
//
// Static, as the match screen is one. The pick reads the match and the map's layout through a
// model taken when it needs them, and drives the map view through `PickView`, which the map
// installs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"

namespace rt {
class Clip;
class Container;
}  // namespace rt

namespace velmora {

/// One area as the pick sees it.
struct PickArea {
  int owner = 0;
  int value = 0;
  /// The marker's place on the stage.
  rt::Point marker;
  /// Towers the area's castle marker shows.
  int towers = 0;
};

/// What the pick reads of the match and of the map's layout.
struct PickModel {
  static constexpr int WAR_STATE = 4;
  static constexpr int SPREADING_STATE = 2;

  /// Bit n-1 set: area n may be picked.
  uint32_t available = 0;
  int nextplayer = 0;
  int iam = 0;
  int state = 0;
  /// 0 long rules, 1 normal rules.
  int rules = 1;
  /// Whole seconds of the pick's clock.
  int clocktimeout = 10;
  /// The castle areas of the player on turn and of this player.
  int nextbase = 0;
  int mybase = 0;
  double markerscale = 1;
  bool verticallayout = false;
  /// The bottom of the first score-box slot on the stage; below 0 when there is none.
  double firstboxbottom = -1;
  double stagewidth = 800;
  double stageheight = 480;
  /// Indexed by area number; element 0 is unused.
  std::vector<PickArea> areas;

  int AreaCount() const { return areas.empty() ? 0 : static_cast<int>(areas.size()) - 1; }
  bool Available(int area) const { return area >= 1 && area <= 32 && ((available >> (area - 1)) & 1u) != 0; }
  bool Valid(int area) const { return area >= 1 && area <= AreaCount(); }
};

/// The map view and the match screen as the pick drives them. Here every operation does nothing
/// and the model is the match's: the map's view does the work, a test's records it.
class PickView {
 public:
  virtual ~PickView() = default;
  virtual PickModel Model();
  /// The stage position of an area's marker.
  virtual rt::Point MarkerPosition(int /*area*/) { return {}; }
  /// Runs after the pick's state (`selection_enabled`, `selectedarea`) changed.
  virtual void PickChanged() {}
  virtual void ShowAvailableAreas(bool /*on*/) {}
  /// Ways and arrows towards the available areas.
  virtual void ShowWays(bool /*arrows*/) {}
  virtual void ShowSelectedWay(int /*area*/) {}
  virtual void HideAllWays() {}
  virtual void ShowShields() {}
  virtual void HideShields() {}
  /// Pulses the arrows towards the area; false while they still move.
  virtual bool AnimArrowTo(int /*area*/) { return true; }
  virtual void ShowShadedMap(bool /*shaded*/) {}
  /// Lays the captions out; the selected area's caption (0: none) goes above the ring.
  virtual void AlignCaptions(int /*selected*/) {}
  /// The passive target disc of an area whose booster is on offer but which is not available.
  virtual void ShowPassiveTarget(int /*area*/) {}
  /// Every marker hides its target disc, keeping its bare disc while spreading.
  virtual void HideTargets(bool /*keepbare*/) {}
  /// Registers a click on the area's marker that reaches OnMapMouseDown, or removes it.
  virtual void MarkerTaps(int /*area*/, bool /*on*/) {}
  virtual void HideChat() {}
  /// True when the visible in-game chat window lies under the stage point.
  virtual bool OnChat(double /*x*/, double /*y*/) { return false; }
  /// True while a question window or the in-game chat is visible.
  virtual bool WindowOverMap() { return false; }
  /// The round table's bubble telling that another player is on turn, and its fading.
  virtual void ShowTurnInfo() {}
  virtual void HideTurnInfo() {}
};

class MapPick {
 public:
  MapPick() = delete;

  /// Milliseconds an open ring waits before it confirms by itself, outside and in the war.
  static constexpr int64_t AUTOSELECT_MS = 2000;
  static constexpr int64_t AUTOATTACK_MS = 3000;
  /// Reach of a tap, and of the confirming second tap, in marker units.
  static constexpr double REACH = 100;
  static constexpr double CONFIRM_REACH = 55;
  /// The ring's countdown arc is made of segments of this many degrees.
  static constexpr double SEGMENT_DEGREES = 6;
  /// The arrow pulses: a step every 0.2 s, five pause steps after the last area.
  static constexpr double PULSE_DELAY = 0.1;
  static constexpr double PULSE_SECONDS = 0.1;
  static constexpr int PULSE_PAUSE = 5;
  static constexpr double CLOCK_IN_SECONDS = 0.5;
  static constexpr double CLOCK_OUT_SECONDS = 0.2;
  /// The clock's caption is squeezed beyond this width.
  static constexpr double CAPTION_MAX_WIDTH = 350;
  static constexpr const char* TICK_SOUND = "answer_tiktak";

  static inline bool selection_enabled = false;
  static inline int selectedarea = 0;
  static inline int64_t autoselecttime = AUTOSELECT_MS;
  static inline int64_t autoattacktime = AUTOATTACK_MS;
  static inline int64_t autoselectstarttime = 0;
  static inline int animstep = 0;
  /// The view the pick drives: the map's, unless a test has put its own in.
  static PickView& View();
  /// Puts a view in place of the map's (not owned); null puts the map's back.
  static void SetView(PickView* view) { view_ = view; }
  /// The pick's model from the match model and the map's layout: what the map's view answers.
  static PickModel ModelFromGame();

  /// Takes the pick's clips from the game screen: `MAPCLOCK`, `SELECTRING`, `MHSUBJECTS` and
  /// `ATTACKANIM`. Null forgets them.
  static void Init(const std::shared_ptr<rt::Container>& screen);

  static void StartAreaSelection();
  /// Ends a pick and takes away everything it showed; safe at any time and any number of times.
  static void StopAreaSelection();
  /// The pointer at a stage point, from a tap on the map, a marker or a shield.
  static void OnMapMouseDown(double stagex, double stagey);
  /// Confirms a pick and sends its command.
  static void SelectArea(int area, bool towerbuild = false);
  static void ShowSelectRing(int area);
  static void HideSelectRing();
  static void PrepareSelectRing();
  static void OnAutoSelectFrame();
  /// Ends the open ring's countdown; the ring stays in view.
  static void StopAutoSelect() { frames_.Disconnect(); }
  static void OnSelectClockTimeout();
  static void AreaSelectionStep();

  /// The candidate nearest to a stage point (available, or carrying an active booster); 0 when
  /// there is none. Of equal distances the lower number wins. `distance` gets its distance.
  static int NearestCandidate(const PickModel& model, rt::Point point, double& distance);
  /// The long rules let the player on turn rebuild a tower of this area, the own castle.
  static bool TowerBuildAvailable(const PickModel& model, int area);
  /// Segments of the ring's arc after `elapsed` of `limit` milliseconds.
  static int ArcSegments(int64_t elapsed, int64_t limit);
  /// Back to the start of a run; for tests.
  static void Reset();
  /// A stage point in the select ring's parent's space.
  static rt::Point RingSpace(rt::Point stage);

 private:
  static PickModel Model();
  static void ClearArc();
  static void StartClock(const PickModel& model);
  static void StopClock();
  static void SetUpSelector(const PickModel& model, int area);
  static void SendSelect(int area);

  static inline PickView* view_ = nullptr;
  static inline std::shared_ptr<rt::Clip> mapclock_, selectring_, attackanim_;
  static inline rt::Connection frames_;
  static inline rt::Timer clock_;
  static inline int arcsegments_ = 0;
  static inline uint64_t pick_ = 0;
};

}  // namespace velmora
