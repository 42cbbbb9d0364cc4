// The match map on the game screen: the map of the current country set up from its module file
// into the layers the screen shows, its layout (scale and place, which every other part of the
// screen follows), the areas drawn from the match model, the ways between areas, and area
// picking with the map boosters. Static: one map view for the run.
//
// A map module file's root clip carries the map picture `MAPGFX`, the shade `SELECTSHADE` laid
// over it while the player picks, the area shapes `AREAS` (`A1` onwards, numbered without
// gaps), the neighbour list `NEIGHBOURS`, the marker places `MARKER1` onwards, the bounds to
// keep visible `MINBOUNDS` and, optionally, `MINBOUNDS2`, the places of the pick clock and the
// round table, the roads `ROADS` with the arrows `ARROWS`, the shields `SHIELDS` and the
// captions `CAPTIONS`. The movie itself is never shown: its picture is rendered into two
// screen-sized bitmaps, copies of its shapes and roads are shown, and its captions, shields and
// arrows layers are moved into the map layer.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/ColorTransform.h"
#include "runtime/display/Filter.h"
#include "runtime/display/Geometry.h"

namespace rt {
class Bitmap;
class BitmapData;
class Sprite;
class Clip;
class Container;
class DisplayObject;
}  // namespace rt

namespace velmora {

class AreaMarkerMov;
class MapHelpMarker;

/// A map movie's place on a screen of a size: what the map's pictures are drawn for.
struct MapPicturePlace {
  const rt::Container* movie = nullptr;
  int width = 0, height = 0;
  double scale = 0, shiftx = 0, shifty = 0;
  bool operator==(const MapPicturePlace&) const = default;
};

/// A way between two areas (or from the sky, area 0, to one): the arrow that runs along it and
/// the road it follows. Both directions of a way hold the same clips.
struct MapWay {
  std::shared_ptr<rt::Clip> a;           ///< the arrow, if any
  bool o = false;                        ///< the way runs against the arrow's own direction
  std::shared_ptr<rt::DisplayObject> r;  ///< the road, if any
  std::shared_ptr<rt::DisplayObject> b;  ///< the road's back, laid over it
  std::shared_ptr<rt::Clip> ra;          ///< the holder of road and back
};

/// An area whose owner changed, for the change animation.
struct AreaChange {
  int areanum = 0;
  int oldcolor = 0;
  int newcolor = 0;
};

class Map {
 public:
  Map() = delete;

  /// The view makes holders for this many areas; a map never has more.
  static constexpr int MAX_AREAS = 20;
  /// The map of a country the client has no map for.
  static constexpr const char* FALLBACK_MAP = "WD";
  /// The skin's map picture, which replaces the movie's own when a skin brings one.
  static constexpr const char* SKIN_MODULE = "skin_map";
  static constexpr const char* SKIN_PICTURE = "MapBg";
  /// The sky arrow stands this many marker units above its area's shield.
  static constexpr double SKY_ARROW_HEIGHT = 80;
  /// The round table is moved or resized only beyond this many pixels.
  static constexpr double PHASEDISPLAY_SLACK = 3;
  /// A booster holder stands this far from its marker, in marker units.
  static constexpr double HELP_MARKER_DX = 27;
  static constexpr double HELP_MARKER_DY = 17;
  /// Map layer pictures are drawn at least this blurred after scaling.
  static constexpr double MIN_SCALED_BLUR = 1.5;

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
  /// The map clock's scale as the last layout left it; 0 before the first. A clock whose pop-in
  /// was cut short keeps a smaller one, so the clock grows back to this one.
  static inline double clockscale = 0;
  /// The width of the pick clock's face as the clock last showed it; 0 before it was seen.
  static inline double clockfacewidth = 0;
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

  // ---- The map set up now ----
  /// The id of the map set up now, "" while none.
  static inline std::string mapid;
  /// The movies taken since the game module last showed, by map id. A movie and the layers taken
  /// from it go when the module hides, and are made again from the map's module at its next
  /// showing.
  static inline std::map<std::string, std::shared_ptr<rt::Container>> loadedmaps;
  static inline std::shared_ptr<rt::Container> currentmapswf;
  /// True once a map has been set up; it stays true.
  static inline bool loaded = false;
  /// Whether the mirroring draws the whole map layer as one image.
  static inline bool combined = false;

  // ---- Layers of `mc`, from the bottom ----
  /// The lower container: the pictures, the colour layer, the greyed layer, the road holders.
  static inline std::shared_ptr<rt::Clip> submc;
  /// The screen-sized picture of the map, cut into tiles that the mirroring can draw one to one
  /// (a single picture wider than its texture limit would be made at a lower scale and shown
  /// blurred on a large screen), and the shaded map of a pick: the same tiles, sharing their
  /// pixels, under a copy of the movie's shade.
  static inline std::shared_ptr<rt::Sprite> mapbitmap, shadebitmap;
  /// The screen and the map's place that `mapbitmap` and `shadebitmap` were drawn for.
  static inline MapPicturePlace pictureplace;
  /// Counts the pictures asked for: pictures painted on a worker for an older count are dropped.
  static inline uint64_t picturejob = 0;
  /// True while the pictures are being painted on a worker.
  static inline bool picturespending = false;
  /// What waits for the pictures to show: `WhenDrawn`.
  static inline std::vector<std::function<void()>> whendrawn;
  static inline std::shared_ptr<rt::Clip> colorlayers, disabledlayer, roadsallmc;
  /// The movie's layers, or null when it has none.
  static inline std::shared_ptr<rt::Container> captionsmc, shieldsmc, arrowsmc, roadsmc, roadsbackmc;
  static inline std::shared_ptr<rt::Clip> markerlayer;
  /// Lies on the game screen above everything of the map; holds the selected area's caption.
  static inline std::shared_ptr<rt::Clip> overlaycaptionsmc;
  /// The caption that stands in the overlay layer, and its index in the caption layer.
  static inline std::shared_ptr<rt::DisplayObject> raisedcaption;
  static inline int raisedcaptionindex = 0;

  // ---- Per area n, 1 to `areanum` (entry 0 is unused) ----
  static inline std::array<std::shared_ptr<rt::Clip>, MAX_AREAS + 1> areacolors, disabledareas;
  /// Where the grey layer's images stand between the picks of the war (`LetGoOfGreys`), the
  /// next area to make out of sight, and a count that drops the frames' calls of an older round.
  enum class Greys { Held, LetGo, Preparing };
  static inline Greys greys = Greys::Held;
  static inline int greysnext = 1;
  static inline uint64_t greysjob = 0;
  static inline std::array<std::shared_ptr<rt::DisplayObject>, MAX_AREAS + 1> fills, borders, intborders;
  /// Made once and kept across maps.
  static inline std::array<std::shared_ptr<AreaMarkerMov>, MAX_AREAS + 1> areamarkers;
  static inline std::array<std::shared_ptr<MapHelpMarker>, MAX_AREAS + 1> maphelpmarkers;
  /// The neighbours' numbers as the movie lists them, comma-separated; "" for an area without a line.
  static inline std::array<std::string, MAX_AREAS + 1> neighbours;
  /// The owner that the last change animation reached, and the owner the area was last coloured for.
  static inline std::array<int, MAX_AREAS + 1> prevowners{}, prevcolors{};

  /// `ways[i][j]`: the way from area i to area j; area 0 is the sky above the map.
  static inline std::map<int, std::map<int, MapWay>> ways;
  /// The authored positions of the movie's layers and the shields' home positions, recorded the
  /// first time a map is set up in the run (the layout moves the layers).
  static inline std::map<std::string, rt::Point> origpos;
  /// The effects that scaling starts from, by id ("CASTLE", "FILLS", "BORDERS", "INTBORDERS",
  /// "ROADS", "CAPTIONS", "DISABLED", "SOLDIER.SKIN").
  static inline std::map<std::string, std::vector<rt::Filter>> originaleffects;
  /// The effects symbol, whose children's effects and colour transforms the view copies.
  static inline std::shared_ptr<rt::Clip> effects;

  // ---- Loading and layout ----
  /// Once per run; later calls return at once.
  static void Init();
  /// Chooses and sets up the map of `amapid` ("WD" when the client has no map of that id);
  /// nothing when it is the current one.
  static void SelectMap(const std::string& amapid);
  /// The symbol whose drawings `SelectMap(amapid)` will need parsed, its map module's root; ""
  /// when its movie is kept, or for a map the client does not have.
  static std::string MovieSymbol(const std::string& amapid);
  /// Lets go of the movie that the module of `amapid` made as it loaded, unless it is the map
  /// set up now: the first showing makes its map anew, from drawings parsed for it, as every
  /// later showing does, so that each match takes and gives back the same memory.
  static void LetGoOfLoadedMovie(const std::string& amapid);
  /// Makes the movie of `amapid` from its module unless it is made, for `SelectMap` to find:
  /// the making takes a frame of its own rather than the set-up's.
  static void MakeMovie(const std::string& amapid);
  /// Sets the given movie up as the current map.
  static void InitLoadedMap(const std::shared_ptr<rt::Container>& aswf);
  /// Lays the map out after `Game::boxscale` was computed; nothing while no map is set up.
  static void AlignMap();
  /// Places the pick clock (the game screen's `MAPCLOCK`) on the map's clock place.
  static void AlignClock();
  /// The width of the pick clock's face in the clock's own units: its `BG1` where the frame shows
  /// it, else the width seen last.
  static double FaceWidth(rt::Clip& clock);
  /// Moves the map clock sideways until it stands wholly on the screen, as the waiting clock,
  /// wider than the pick clock whose place it takes, needs.
  static void KeepClockOnScreen();
  /// Places the round table on the map's round-table place.
  static void AlignPhaseDisplay();
  /// Draws the picture bitmaps, unless they were drawn for this screen and place of the map, and
  /// rebuilds the layer stack.
  static void UpdateMapBitmap();
  /// Draws the map and its shaded copy on pictures of `width` × `height` at the map's place. A
  /// map made of drawings alone is painted on a worker, and shows at a later turn.
  static void DrawMapPictures(rt::Container& movie, int width, int height);
  /// Calls `fn` once no picture of the map is being painted: at once, or when the pictures show
  /// or are given up.
  static void WhenDrawn(std::function<void()> fn);
  /// Frees the picture bitmaps and the area shapes.
  static void FreeMapGfx();
  /// When the match is over: the shaded picture and the images of the hidden grey layer, arrows
  /// and roads, which only a pick shows, go, as no pick comes again before the screen goes. A layout that moves
  /// the map meanwhile paints both pictures again.
  static void LetGoOfPicks();
  /// As a duel of the war shows its question: the images of the hidden grey layer go, as no
  /// pick shows it before the duel is over.
  static void LetGoOfGreys();
  /// Once the duel is over: makes the grey layer's images that went again, a few areas a frame
  /// out of sight, so that the next pick's first frame does not make them; a pick that begins
  /// meanwhile makes what is left of those it shows.
  static void PrepareGreysAhead();
  /// When the game module is hidden: the map's pictures, its shapes, its movie and the layers
  /// taken from it go.
  static void Clear();
  /// Everything back to the start of a run; for tests.
  static void ResetForTests();
  /// Switches the mirroring's drawing of the whole map layer as one image; `callback` runs
  /// once the wanted state holds.
  static void Combine(bool acombine, const std::function<void()>& callback = {});
  /// Removes the clip's pointer handlers, stops its timelines and takes it out of its parent.
  static void Cleanup(rt::DisplayObject* clip);
  /// Sets the sizes of a clip's effects from the reference effects of `id`, times `scale`.
  static void ScaleEffects(const std::string& id, rt::DisplayObject* clip, double scale);
  /// Records the clip's effects as the reference of `id`, unless `id` has one.
  static void InitEffectScales(const std::string& id, const rt::DisplayObject* clip);
  /// Puts a picture in the place of the picture child `src`; returns the new holder, or null
  /// (and nothing changed) without a picture.
  static std::shared_ptr<rt::Clip> SwapMapBitmap(const std::shared_ptr<rt::DisplayObject>& src,
                                                 const std::shared_ptr<rt::Bitmap>& bitmap);

  /// The number of areas `A1`, `A2`, … of an areas clip, up to the first missing number.
  static int CountAreas(const rt::Container& areas);
  /// The neighbour texts of a `NEIGHBOURS` text, by area number 1 to `count` ("" for none).
  static std::vector<std::string> ParseNeighbours(const std::string& text, int count);

  /// Lets a layer of the map (the map clip, a shield) take the pointer for the pick.
  static void TakeThePointer(rt::DisplayObject& layer);

  // ---- The view ----
  /// The marker of area n, or null for a number that names none.
  static std::shared_ptr<AreaMarkerMov> Marker(int area);
  /// The shield clip `S`n of an area, or null.
  static std::shared_ptr<rt::Clip> Shield(int area);
  /// Redraws every area from the match model and stops any area picking.
  static void Update();
  /// Colours every area for its owner and refreshes changed markers.
  static void UpdateLayers();
  /// Sets area n's marker from its area record.
  static void UpdateAreaMarker(int n);
  /// Appends to the global sequencer the change animation of every area whose owner changed.
  static void sqadd_MapChanges();
  /// Appends the steps of the change animation for the given areas.
  static void sqadd_AreaChanges(const std::vector<AreaChange>& changes);
  /// Greys what may not be picked (`ashow`), or lifts the greying.
  static void ShowAvailableAreas(bool ashow);
  /// Shows the shields, shield-mission pictures and captions of the areas that may be picked.
  static void ShowMapShields();
  static void HideMapShields();
  /// Places the captions under the markers, or beside them where that covers another
  /// marker, shield or caption.
  static void AlignMapCaptions();
  /// Moves the caption of `area` into the overlay caption layer, above the select ring and its
  /// dimming; the caption raised before goes back to its place in the caption layer first. An
  /// area of 0 only puts it back.
  static void SetCaptionAboveRing(int area);
  /// The move of a caption's box (screen pixels) to the first of its places (where it stands,
  /// below, above, right of or left of `own`, its marker and shield) that covers nothing of
  /// `taken` and stays on `screen`; none when every place covers something.
  static rt::Point CaptionShift(const rt::Rect& box, const rt::Rect& own, const std::vector<rt::Rect>& taken,
                                const rt::Rect& screen);
  /// What a caption's name covers on the map layer: its text, not the wider field that centres it.
  static rt::Rect CaptionTextBounds(const rt::DisplayObject& caption);
  /// Decides which map booster each area offers (only in the war).
  static void ShowMapHelps();
  static void HideMapHelps();
  /// The number of free areas of the match.
  static int GetFreeAreaNumber();
  /// Puts every area marker back on its home position.
  static void MoveAreaMarkersDefPos();

  // ---- Ways and arrows ----
  /// Builds `ways` from the movie's roads and arrows and returns it.
  static std::map<int, std::map<int, MapWay>>& InitWays();
  /// Shows the way into every area that may be picked by the player on turn.
  static void ShowWays(bool myturn = false, bool anim = false);
  /// Pulses the arrow into the area once; false while that arrow still pulses.
  static bool AnimArrowTo(int area);
  /// Keeps only the way into the selected area and runs its arrow.
  static void ShowSelectedWay(int area);
  /// Hides every road and arrow and stops the arrow pulses.
  static void HideAllWays(bool anim = false);
  /// The straight distance between two clips' positions.
  static double GetDistance(const rt::DisplayObject& a, const rt::DisplayObject& b);

  // ---- Area picking ----
  /// True while a pick takes taps on the map.
  static inline bool selection_enabled = false;
  /// The area this client has selected in its pick, 0 for none.
  static inline int selectedarea = 0;
  /// Starts my pick of one of `Game::availableareas` for `Game::clocktimeout` seconds.
  static void StartAreaSelection();
  static void StopAreaSelection();

 private:
  /// The screen rectangles of the shown markers and shields, by area, which the captions of
  /// the other areas keep clear of.
  static std::vector<std::pair<int, rt::Rect>> CaptionObstacles();
  /// The effects of a child of the effects symbol, without the colour matrix that stands for
  /// its colour transform (INTBORDER1 to 3, DISABLED).
  static std::vector<rt::Filter> EffectsOf(const rt::DisplayObject* child);
  static bool IsTransformChild(const rt::DisplayObject& child);
  /// The colour transform that a child of the effects symbol stands for.
  static rt::ColorTransform TransformOf(const rt::DisplayObject* child);
  static void SetCurrentMap(const std::string& id);
  /// The map that a request of `requested` sets up: itself, or the fallback without its module.
  static std::string MapIdOf(const std::string& requested);
  /// Whether the movie of map `id` is held: set up now, or taken since the module last showed.
  static bool MovieHeld(const std::string& id);
  /// Lets go of the movies and of every layer and way taken from them.
  static void LetGoOfMovies();
  /// Makes the next few hidden grey areas' images, then asks for the next frame.
  static void PrepareSomeGreys(uint64_t job);
  static void FreePictures();
  /// Frees the pictures and drops any being painted, leaving what waits for them waiting.
  static void DropPictures();
  /// From the map movie's units to the screen's pixels, at the map's place.
  static rt::Matrix MovieToScreen();
  /// Draws the pictures on the loop's thread, from the display tree, and shows them.
  static void PaintPicturesHere(rt::Container& movie, int width, int height);
  /// Shows the pictures, each cut into tiles in a holder.
  static void ShowPictures(std::shared_ptr<rt::Sprite> plain, std::shared_ptr<rt::Sprite> shaded);
  static void RunWhenDrawn();
  /// Rebuilds the layer stack and has the mirroring draw the lower layers anew.
  static void StackLayers();
  static void BuildLayerStack();
  static void ContinueSetup(const std::string& id, const std::shared_ptr<rt::Container>& movie);
  static void MakeAreaShapes(rt::Container& movie);
  static void TakeLayers(rt::Container& movie);
  static void SetupShields(rt::Container& movie);
  static void ResetShield(int n);
  static void LayoutLayers(rt::Container& movie);
  static void LayoutMarkers(rt::Container& movie);
  static void ColourArea(int n, int owner);
  static void ShowWay(MapWay& way, int p, bool chosen);
  static void RunSelectedArrow(const std::shared_ptr<rt::Clip>& arrow, bool backwards);
};

}  // namespace velmora
