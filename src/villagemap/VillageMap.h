// The village: the hub screen between matches and the processor of every server message whose
// screen is not a match screen. Its header shows the player's name, level, experience, energy
// with the time to the next unit, and gold; below it a map of 2048 by 1024 units, dragged by the
// finger and gliding on after release, holds the castle, the booster workshops, the buildings
// that open the other screens, farms that grow with the player's level, the statues of the
// badges set in the castle, and woods. The whole village is drawn into a few picture tiles; only
// the tap areas, production rings, bubbles and the start building's shine live above them.
//
// The module's processor side is static (ShowModule, ProcessDataXML, HideModule); the screen is
// the window manager's base screen, one new instance at every showing, reached from elsewhere
// only through `mc`. The designers' edit mode moves items on the grid and writes the layout.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/windows/WinProtocol.h"
#include "villagemap/Stuff.h"
#include "villagemap/VillageGrid.h"

namespace rt {
class SvgDocument;
}  // namespace rt

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace rt {
class Clip;
class Container;
class DisplayObject;
class TextField;
}  // namespace rt

namespace uibase {
class Building;
}

namespace villagemap {

class Fireworks;

/// The clips of one item as they are made, before the map places them: its building, its
/// caption, its tap area (tappable items only) and its footprint grid, already in the building.
struct ItemParts {
  std::shared_ptr<uibase::Building> clip;
  std::shared_ptr<rt::Clip> labelmc;
  std::shared_ptr<rt::Clip> hit;
};

/// One item on the map: its clip, its record and what the map adds to it.
struct MapItem {
  std::shared_ptr<uibase::Building> clip;
  VillageItem data;
  std::shared_ptr<rt::Clip> labelmc;
  /// The footprint cells it occupies.
  std::vector<GridCell> busyItems;
  int column = 0;
  int row = 0;
  /// The fireworks over it while the select ring shows it.
  std::shared_ptr<Fireworks> fireworks;
};

class VillageMap : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "villagemap.VillageMap";
  static constexpr const char* MODULE = "villagemap";
  static constexpr double MAP_WIDTH = 2048;
  static constexpr double MAP_HEIGHT = 1024;
  static constexpr double DESIGN_WIDTH = 800;
  static constexpr double DESIGN_HEIGHT = 480;
  /// A touch that moves the map further than this along one axis in one frame is a drag.
  static constexpr double TAP_SLOP = 5;
  static constexpr double GLIDE_FRICTION = 0.95;
  static constexpr int TILE = 256;
  static constexpr int64_t COUNTDOWN_MS = 1000;
  static constexpr int64_t TUTORIAL_CHECK_MS = 2000;
  /// A badge list that could not be loaded is asked for again this long after.
  static constexpr int64_t BADGES_RETRY_MS = 30000;
  static constexpr double TAX_PERIOD_S = 86400;
  static constexpr uint32_t UF_ELDORADO = 131072;
  static constexpr int LIBRARY_LEVEL = 10;
  static constexpr int FARM_CYCLE = 40;
  static constexpr int FARM_LEVEL_CAP = 200;

  // ---- Statics that outlive a showing ----

  /// The live screen while the village is the base screen.
  static inline std::shared_ptr<VillageMap> mc;
  /// Set by the match result window: the next showing starts a rewarded video.
  static inline bool AutoStartVideoAd = false;
  /// Whether the player sees the village: cleared while a rewarded video covers it, set again
  /// when the village is next prepared.
  static inline bool clientVisible = true;
  /// True once the building graphics and the badge list were loaded; for the whole run.
  static inline bool loadingfinished = false;
  /// Counts the showings and hidings of the module: a part of a showing that comes after the
  /// module went is dropped.
  static inline uint64_t showings = 0;
  static inline std::vector<std::shared_ptr<const rt::SvgDocument>> parsedahead;
  /// The items' clips made ahead of the screen, in the order of the item table, a few a frame
  /// and out of sight; the screen takes them when it is made.
  static inline std::vector<ItemParts> madeahead;
  /// How many of the map's items are made in one frame ahead of the screen.
  static constexpr size_t ITEMS_AHEAD_PER_FRAME = 12;
  /// The listen message that came while the village was loading.
  static inline std::shared_ptr<pugi::xml_document> xmltoprocess;
  /// The castle's six statue slots of the last load, each null or {type, level}.
  static inline rt::Value badgesCastle = rt::Value::MakeList();

  /// Enters the screen in the class registry and its processor under the module's name, and
  /// gives the core's village redraw and the tutorial dispatcher their answers.
  static void Register();

  // ---- The processor ----

  static void ShowModule();
  /// The answer of the castle's badge list: args[0] is the answer record.
  static void BadgesOnLoaded(rt::Value& args);
  static void ProcessDataXML(const pugi::xml_node& xml);
  static void HideModule();
  /// Forgets the statics, as at the start of a run; for tests.
  static void Reset();

  // ---- The screen ----

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;

  /// Redraws after a change of the player record.
  void OnMyDataChange();
  /// The header's redraw, which the core and the energy window call.
  void HeaderInitLayout(bool full = true);

  /// When set, the next change of the player record draws the tiles anew.
  bool redrawVillage = false;
  double appScale = 1;

  /// The display scale of the fixed layouts for a stage size.
  static double CalculateAppScale(double width, double height, bool mobile);
  /// The level of farm `k` (1 to 40) for a player level.
  static int FarmLevel(int k, double xplevel);
  /// The picture variant of the farm at `index` of the item list.
  static int FarmVariant(int index);

  // ---- The map, for the draw, the actions and the tests ----

  const std::vector<MapItem>& Items() const { return items_; }
  MapItem* FindItem(const std::string& name);
  std::shared_ptr<rt::Clip> MapClip() const { return map_; }
  std::shared_ptr<rt::Clip> HeaderClip() const { return header_; }
  const VillageGrid& Grid() const { return *grid_; }
  bool GridEditMode() const { return gridEditMode_; }

  void MapSetBuildingToCenter(const MapItem& item);
  void MapCheckPos();
  bool GridSetItemPositionByIndex(MapItem& item, int column, int row);
  /// Paints the ground into tiles; `aside`, on a worker while the loop goes on, the tiles taking
  /// the old ones' place when they come (the screen's first ground, and one that only gained
  /// statues). The edit mode's ground, which holds the items being moved, is tiled at once.
  void TiledBackgroundInit(bool aside = false);
  void OnGroundTiled(uint64_t job, std::shared_ptr<rt::Clip> tiles);
  /// True while the latest ground is still being painted.
  bool GroundPending() const { return tilingjob_ != groundjob_; }
  /// Shows the screen that waited for its ground, and takes the module's wait away.
  static void Reveal();
  /// Hands the drawings of the screen and of the map's items to a worker, a frame after the
  /// showing was asked for; the items are made once they are parsed.
  static void ParseAhead(uint64_t showing);
  /// Makes the next few of the map's items, one frame's share, then asks for the next frame.
  static void MakeItemsAhead(uint64_t showing);
  /// Makes the screen, once its drawings were parsed and its items made.
  static void MakeScreen(uint64_t showing);
  /// The clips of an item of the table, made and set up but placed nowhere.
  static ItemParts MakeItemParts(const VillageItem& record);
  /// The symbols that the items of the table are made of.
  static std::vector<std::string> ItemSymbols(const Stuff& table);
  void GridZOrder();
  void MapDraw();
  void HeaderDraw();
  /// What the header shows, as one text: the same look is not drawn again.
  std::string HeaderLook() const;
  void HeaderUpdateNextLifeTime();
  /// The building action of a tap on the object of that name.
  void BuildingButtonClick(const std::string& targetname);
  static void OnChangeWaithallResult(int result);
  /// The edit-mode switch.
  void SwitchGridMode();
  /// The layout as statements of the item table, one line an item.
  std::string LayoutText() const;

  void MapOnMouseDown(syscode::TouchEvent& event);
  void MapOnMouseUp(syscode::TouchEvent& event);
  /// One frame of the pointer follower and of the glide.
  void MapOnFrame();

  void ShowSelectRing(const std::string& name, const std::function<void()>& callback = {});
  void HideSelectRing();

 private:
  static void Show();
  static void LoadAssets();
  static void BadgesLoad(const std::string& action);
  static void AfterAvatarWin();
  void CheckAutoplayTutorials();
  void StageOnResize();

  void SkinAndColours();
  void HeaderInit();
  void HeaderButtonClick(const std::string& name);
  void AnimateBar(const std::shared_ptr<rt::DisplayObject>& bar, double fraction, double delay);

  void MapInit();
  void GridCreate();
  void MakeItem(const VillageItem& record, ItemParts parts);
  void PlaceLabel(MapItem& item);
  void MapFrictionMove();
  void PlayRipple(double x, double y);
  void MapFollowPointer();

  void DrawBuilding(MapItem& item);
  void DrawProgressRing(MapItem& item, double remaining, double progress);
  void DrawBubble(MapItem& item, double remaining);
  void DrawTouchAreas(MapItem& item);
  void CheckNeedAnimForStartVelmora();
  void DrawFarms();
  void DrawEnvironments();
  void DrawBadgeStatues();
  void SetEditTouch(MapItem& item, bool showgrid);
  bool Unlocked(const VillageItem& record) const;

  void OpenWindow(const std::string& name, rt::Value values = rt::Value::MakeRecord());
  void ForgeGate(const std::string& name);

  void SwapItemsTo(const std::shared_ptr<rt::Container>& parent);
  void InventoryShow();
  void InventoryHide();
  void InventoryResize();
  void InventoryItemMouseDown(syscode::TouchEvent& event);
  void GridEditDrag();
  void InventoryRemoveFromMap();
  void WritePositions();
  void ResizeSelectRing();

  std::shared_ptr<rt::Clip> Child(const std::shared_ptr<rt::DisplayObject>& parent, const char* name) const;
  std::shared_ptr<VillageMap> Self() { return std::static_pointer_cast<VillageMap>(shared_from_this()); }
  double StageW() const;
  double StageH() const;

  std::unique_ptr<Stuff> stuff_;
  std::unique_ptr<VillageGrid> grid_;
  std::vector<MapItem> items_;
  std::shared_ptr<rt::Clip> map_;
  std::shared_ptr<rt::Clip> header_;
  std::string headerlook_;
  std::shared_ptr<rt::Clip> staticbg_;
  std::shared_ptr<rt::Container> itemsparent_;
  std::shared_ptr<rt::Clip> labels_;
  std::shared_ptr<rt::Clip> tiles_;
  uint64_t tilingjob_ = 0, groundjob_ = 0;
  bool revealOnGround_ = false;
  /// The frames in which the screen's images have been made so far, while it comes up.
  int revealframes_ = 0;
  std::shared_ptr<rt::Clip> inventory_;
  std::shared_ptr<rt::Clip> tracewin_;
  std::shared_ptr<rt::Clip> selectring_;
  std::shared_ptr<rt::DisplayObject> shine_;
  std::string centerItem_;
  bool drag_ = false;
  bool gliding_ = false;
  double touchX_ = 0, touchY_ = 0, movetx_ = 0, movety_ = 0;
  bool mapClickCheck_ = false;
  bool gridEditMode_ = false;
  /// The item being dragged in edit mode, by name.
  std::string dragged_;
  bool campTouchRemoved_ = false;
  /// The map's frame handler; disconnected when the screen goes, never by the destructor, since
  /// the last screen may outlive the frame ticker at the end of the program.
  rt::Connection frame_;
  std::shared_ptr<std::function<void(rt::Event&)>> resizehandler_;
  rt::ScopedConnection mydatachange_;
  rt::Timer lifeupdatetimer_;
  rt::Timer tutorialcheck_;
  std::vector<rt::Timer> delayed_;
};

}  // namespace villagemap
