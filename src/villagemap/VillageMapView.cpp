// The village map's layout and movement: the grid, the item clips with their labels and tap
// areas, centring, dragging, the glide and the bounds, the taps, the picture tiles that the
// village is drawn into, the stacking of the items and the select ring.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/util/Util.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/WidgetText.h"
#include "villagemap/Fireworks.h"
#include "villagemap/VillageMap.h"

namespace villagemap {

using syscode::Imitation;
using syscode::Util;

namespace {

// Places the items of the table on grid cells and turns touches into map movement or building
// taps. MapInit creates the grid and the label layer before it makes the items, because placing
// needs the one and the captions go into the other. Mouse down chooses between dragging the map
// and picking up an item, the frame handler carries the movement out, and mouse up starts the
// glide and may pass the tap on to BuildingButtonClick. Centring, dragging and gliding all end in
// MapCheckPos, which holds the map over the stage. Ground tilings are numbered, so that the late
// result of an older one is dropped.
constexpr const char* START = "START_VELMORA";
// DrawTouchAreas looks the tap areas up by this same prefix, so the two must agree.
constexpr const char* HIT = "HIT_";
constexpr double CASTLE_LABEL_RAISE = 20;
constexpr double STONEHENGE_LABEL_DROP = 10;
// For both sides together, 12 units on each.
constexpr double LABEL_PADDING = 24;
constexpr double LABEL_MIN_WIDTH = 60;
constexpr double SELECT_RING_ALPHA = 0.6;
constexpr int ENDLESS_BURSTS = 10000000;
// In units a frame, tested on both axes.
constexpr double GLIDE_STOP = 1;
constexpr const char* RIPPLE = "uibase.WaveAnim";
constexpr double RIPPLE_SECONDS = 0.5;

std::string Symbol(const std::string& name) { return std::string(VillageMap::MODULE) + "." + name; }

std::shared_ptr<rt::Clip> Make(const std::string& name) { return syscode::ClassSpace::Create(Symbol(name)); }

bool IsTappable(const VillageItem& record) { return record.type == "win" || record.type == "forge"; }

/// The footprint's grid ("") or tap area ("_hit") of an item's size.
std::string FootprintSymbol(const VillageItem& record, const char* suffix) {
  // Side 3 with the suffix "_hit" gives Grid3x3mc_hit.
  const std::string side = std::to_string(record.Side());
  return "Grid" + side + "x" + side + "mc" + suffix;
}

}  // namespace

void VillageMap::MapInit() {
  if (!map_ || !itemsparent_) return;
  Imitation::AddEventMouseDown(*map_, rt::Bind(this, &VillageMap::MapOnMouseDown));
  Imitation::AddEventMouseUp(*map_, rt::Bind(this, &VillageMap::MapOnMouseUp));
  frame_ = map_->AddListener(rt::events::ENTER_FRAME, rt::Bind(this, &VillageMap::MapOnFrame));
  GridCreate();
  // Only the map is scaled. Items keep unscaled map units, while the map's own position is in
  // stage units, so code that mixes the two has to multiply by appScale.
  map_->SetScaleX(appScale);
  map_->SetScaleY(appScale);
  labels_ = rt::Make<rt::Clip>();
  labels_->SetName("LABELS");
  itemsparent_->AddChild(labels_);
  // The clips made ahead of the screen, each checked against its record; the rest made now.
  const std::vector<VillageItem>& records = stuff_->buildingsData;
  for (size_t i = 0; i < records.size(); ++i) {
    const bool ahead = i < madeahead.size() && madeahead[i].clip && madeahead[i].clip->Name() == records[i].booster;
    MakeItem(records[i], ahead ? std::move(madeahead[i]) : MakeItemParts(records[i]));
  }
  // Drops what is left, including clips that did not match their record, so that a later showing
  // cannot pick them up.
  madeahead.clear();
  // The layer was added before the items, so it is raised above them here.
  itemsparent_->SetChildIndex(labels_.get(), itemsparent_->NumChildren() - 1);
  if (MapItem* start = FindItem(START)) MapSetBuildingToCenter(*start);
}

void VillageMap::GridCreate() {
  auto element = Make("GridElementSpriteGray");
  // The cell size is measured from the grid's own art; 50 by 25 serves when that cannot be made.
  const rt::Rect cell = element ? element->LocalBounds() : rt::Rect{0, 0, 50, 25};
  grid_ = std::make_unique<VillageGrid>(MAP_WIDTH, MAP_HEIGHT, std::round(cell.width), std::round(cell.height));
}

// Has to name what MakeItemParts creates for the same records, so a change there belongs here too.
// The set lists a symbol shared by many items once.
std::vector<std::string> VillageMap::ItemSymbols(const Stuff& table) {
  std::set<std::string> symbols{uibase::Building::SYMBOL, Symbol("BuildingLabel")};
  for (const VillageItem& record : table.buildingsData) {
    symbols.insert(std::string(uibase::Building::MODULE) + "." + record.building);
    symbols.insert(Symbol(FootprintSymbol(record, "")));
    if (IsTappable(record)) symbols.insert(Symbol(FootprintSymbol(record, "_hit")));
  }
  return {symbols.begin(), symbols.end()};
}

// Uses nothing of a screen, neither map nor grid, and can therefore run before there is one.
// Position and handlers are added by MakeItem.
ItemParts VillageMap::MakeItemParts(const VillageItem& record) {
  ItemParts parts;
  parts.clip = uibase::Building::Create(record.building);
  parts.clip->SetLevel(1);
  // This name ties the clip to its record: MapInit checks it before using a clip made ahead, and
  // touches in edit mode report it as their target.
  parts.clip->SetName(record.booster);
  parts.labelmc = Make("BuildingLabel");
  if (parts.labelmc) {
    parts.labelmc->SetName("LABEL");
    if (!record.label.empty()) {
      auto field = uibase::LabelField(parts.labelmc->ChildByName("CAPTION"));
      if (field) Util::SetText(*field, syscode::Lang::Get(record.label));
      if (auto plate = parts.labelmc->ChildByName("PLATE"); plate && field) {
        // A caption 80 wide gets a plate of 104 placed at -52, which centres it on the item; one
        // 30 wide gets the minimum of 60.
        const double width = std::max(LABEL_MIN_WIDTH, field->TextWidth() + LABEL_PADDING);
        plate->SetWidth(width);
        plate->SetX(-width / 2);
      }
    } else {
      parts.labelmc->SetVisible(false);
    }
  }
  if (IsTappable(record)) {
    parts.hit = Make(FootprintSymbol(record, "_hit"));
    if (parts.hit) {
      parts.hit->SetName(HIT + record.booster);
      // Transparent rather than invisible, since visibility is what DrawTouchAreas switches for
      // the edit mode.
      parts.hit->SetAlpha(0);
    }
  }
  if (auto grid = Make(FootprintSymbol(record, ""))) {
    grid->SetName("MYGRID");
    grid->SetVisible(false);
    // Child 0, so the grid lies under the building's picture.
    parts.clip->AddChildAt(grid, 0);
  }
  return parts;
}

void VillageMap::MakeItem(const VillageItem& record, ItemParts parts) {
  MapItem item;
  item.data = record;
  item.clip = std::move(parts.clip);
  item.labelmc = std::move(parts.labelmc);
  if (item.labelmc) labels_->AddChild(item.labelmc);
  itemsparent_->AddChild(item.clip);
  const int column = std::atoi(record.x.c_str());
  const int row = std::atoi(record.y.c_str());
  items_.push_back(std::move(item));
  // Taken after the push, and good only until the next one, which may move all the items in
  // memory.
  MapItem& placed = items_.back();
  GridSetItemPositionByIndex(placed, column, row);
  PlaceLabel(placed);
  // The tap area goes on the map with the building, once both are placed: never before.
  if (const std::shared_ptr<rt::Clip> hit = std::move(parts.hit)) {
    hit->SetX(placed.clip->X());
    hit->SetY(placed.clip->Y());
    map_->AddChild(hit);
    Imitation::AddEventMouseDown(*hit, rt::Bind(this, &VillageMap::MapOnMouseDown));
    Imitation::AddEventMouseUp(*hit, rt::Bind(this, &VillageMap::MapOnMouseUp));
    // The tap is handled in MapOnMouseUp, which can tell it from a drag.
    Imitation::AddEventClick(*hit, nullptr);
  }
}

// Captions live in a layer of their own and do not move with the building, so this has to follow
// each change of its position.
void VillageMap::PlaceLabel(MapItem& item) {
  if (!item.labelmc) return;
  item.labelmc->SetX(item.clip->X());
  double y = item.clip->Y();
  if (item.data.building == "Castle") y -= CASTLE_LABEL_RAISE;
  if (item.data.building == "Stonehenge") y += STONEHENGE_LABEL_DROP;
  item.labelmc->SetY(y);
}

bool VillageMap::GridSetItemPositionByIndex(MapItem& item, int column, int row) {
  // The checks all come before the first write, so a refused position leaves the item exactly as
  // it was.
  if (!grid_) return false;
  auto cells = grid_->Footprint(item.data.Side(), column, row);
  if (!cells) return false;
  // Occupied cells are refused only while an item is being dragged. During the first layout
  // nothing is, so items of the table may overlap.
  if (!dragged_.empty()) {
    for (const MapItem& other : items_) {
      if (&other == &item) continue;
      for (const GridCell& mine : *cells)
        if (std::find(other.busyItems.begin(), other.busyItems.end(), mine) != other.busyItems.end()) return false;
    }
  }
  const GridCell& anchor = cells->front();
  item.clip->SetX(anchor.x);
  item.clip->SetY(anchor.y);
  item.column = column;
  item.row = row;
  // The record holds its place as text, the form in which MakeItem reads it.
  item.data.x = std::to_string(column);
  item.data.y = std::to_string(row);
  // Moved last, because the anchor above refers into these cells.
  item.busyItems = std::move(*cells);
  return true;
}

void VillageMap::MapSetBuildingToCenter(const MapItem& item) {
  if (!map_) return;
  // Remembered for ResizeSelectRing, which finds the ring's item by it.
  centerItem_ = item.data.booster;
  // On a stage 800 wide at scale 1, an item at x 1024 puts the map at 400 - 1024 = -624.
  map_->SetX(std::round(StageW() / 2 - item.clip->X() * appScale));
  map_->SetY(std::round(StageH() / 2 - (item.clip->Y() * appScale - item.clip->Height() / 2)));
  MapCheckPos();
}

void VillageMap::MapCheckPos() {
  if (!map_) return;
  if (map_->X() > 0) map_->SetX(0);
  if (map_->Y() > 0) map_->SetY(0);
  // On a stage 800 wide at scale 1 the map's x stays between 800 - 2048 = -1248 and 0. If the
  // stage were wider than the map, this bound would be positive and, being applied last, would
  // line the map up with the stage's right edge.
  const double minx = StageW() - MAP_WIDTH * map_->ScaleX();
  const double miny = StageH() - MAP_HEIGHT * map_->ScaleY();
  if (map_->X() < minx) map_->SetX(minx);
  if (map_->Y() < miny) map_->SetY(miny);
  const rt::Rect stage{0, 0, StageW(), StageH()};
  const rt::DisplayObject* root = Imitation::rootmc.get();
  // Item clips are checked one by one only in edit mode, when they stand on the map themselves;
  // otherwise they are part of the tiles below.
  if (gridEditMode_) {
    for (MapItem& item : items_) item.clip->SetVisible(item.clip->GetBounds(root).Intersects(stage));
  }
  if (tiles_) {
    for (int i = 0; i < tiles_->NumChildren(); ++i) {
      auto tile = tiles_->ChildAt(i);
      tile->SetVisible(tile->GetBounds(root).Intersects(stage));
    }
  }
}

// ---- Touches ----

void VillageMap::MapOnMouseDown(syscode::TouchEvent& event) {
  drag_ = true;
  // A touch stops a running glide, and clearing the last movement keeps an old speed out of the
  // next one.
  gliding_ = false;
  movetx_ = movety_ = 0;
  touchX_ = event.stageX;
  touchY_ = event.stageY;
  mapClickCheck_ = false;
  dragged_.clear();
  if (event.target == map_) PlayRipple(event.localX, event.localY);
  const std::string name = event.target ? event.target->Name() : "";
  if (name.find("INVENTORY_") != std::string::npos) {
    InventoryItemMouseDown(event);
  } else if (gridEditMode_ && event.target != map_ && FindItem(name)) {
    // The finger now moves the item, so the map must stay where it is.
    drag_ = false;
    dragged_ = name;
  }
}

void VillageMap::MapOnMouseUp(syscode::TouchEvent& event) {
  if (drag_) {
    drag_ = false;
    // The glide goes on with the movement of the last followed frame; if the finger was at rest,
    // that is 0 and the glide ends in its first frame.
    gliding_ = true;
  }
  if (gridEditMode_ || !dragged_.empty()) {
    InventoryRemoveFromMap();
    dragged_.clear();
  }
  // A touch that dragged the map is no tap, and in edit mode buildings do not open.
  if (mapClickCheck_ || gridEditMode_) return;
  // The name is passed as it stands, with its HIT_ prefix for a tap area, and is empty without a
  // target.
  BuildingButtonClick(event.target ? event.target->Name() : "");
}

void VillageMap::MapOnFrame() {
  MapFollowPointer();
  if (!dragged_.empty()) GridEditDrag();
  if (gliding_) MapFrictionMove();
}

void VillageMap::MapFollowPointer() {
  if (!drag_ || !map_) return;
  const rt::Point p = Imitation::GetMousePos();
  // The movement is measured from the last frame's pointer, not from where the touch began.
  movetx_ = p.x - touchX_;
  movety_ = p.y - touchY_;
  touchX_ = p.x;
  touchY_ = p.y;
  map_->SetX(map_->X() + movetx_);
  map_->SetY(map_->Y() + movety_);
  MapCheckPos();
  // A step of 6 units in one frame marks a drag, one of 5 does not, and the mark stays until the
  // next mouse down. The pointer's movement counts, not the map's, so pulling against the map's
  // edge is a drag as well.
  if (std::abs(movetx_) > TAP_SLOP || std::abs(movety_) > TAP_SLOP) mapClickCheck_ = true;
}

void VillageMap::MapFrictionMove() {
  // Starting at 20 units a frame the steps are 19, 18.05 and so on, falling below 1 after 59
  // frames. Friction works by frame and not by time, so a lower frame rate makes the glide last
  // longer.
  movetx_ *= GLIDE_FRICTION;
  movety_ *= GLIDE_FRICTION;
  map_->SetX(map_->X() + movetx_);
  map_->SetY(map_->Y() + movety_);
  MapCheckPos();
  if (std::abs(movetx_) < GLIDE_STOP && std::abs(movety_) < GLIDE_STOP) gliding_ = false;
}

void VillageMap::PlayRipple(double x, double y) {
  auto ripple = syscode::ClassSpace::Create(RIPPLE);
  if (!ripple) return;
  ripple->SetX(x);
  ripple->SetY(y);
  // Just above the map's first child and below the rest; on an empty map the index falls to 0 and
  // stays valid.
  map_->AddChildAt(ripple, std::min(1, map_->NumChildren()));
  ripple->Play();
  // The delayed call holds no ownership, and does nothing if the ripple has gone by then.
  std::weak_ptr<rt::Clip> weak = ripple;
  rt::Tween::DelayedCall(RIPPLE_SECONDS, [weak] {
    if (auto r = weak.lock(); r && r->Parent()) r->Parent()->RemoveChild(r.get());
  });
}

// ---- Drawing into tiles, stacking ----

void VillageMap::TiledBackgroundInit(bool aside) {
  if (!map_ || !staticbg_) return;
  auto bg = Child(map_, "BG");
  if (!bg) return;
  // The source must not be displayed beneath the tiles made from it.
  if (staticbg_->Parent() == bg.get()) bg->RemoveChild(staticbg_.get());
  // Counted before the work starts, so any tiling still under way is outdated from this moment.
  const uint64_t job = ++tilingjob_;
  if (!aside) return OnGroundTiled(job, Util::TileImage(*staticbg_, TILE, TILE));
  Util::TileImageAside(staticbg_, TILE, TILE,
                       rt::Bind(this, [this, job](std::shared_ptr<rt::Clip> tiles) { OnGroundTiled(job, tiles); }));
}

void VillageMap::OnGroundTiled(uint64_t job, std::shared_ptr<rt::Clip> tiles) {
  // A tiling asked for later has taken this one's place.
  if (job != tilingjob_) return;
  // Ends GroundPending even when no tiles came, so nothing goes on waiting for this job.
  groundjob_ = job;
  auto bg = map_ ? Child(map_, "BG") : nullptr;
  if (bg && tiles) {
    if (tiles_ && tiles_->Parent()) tiles_->Parent()->RemoveChild(tiles_.get());
    tiles_ = std::move(tiles);
    tiles_->SetName("TILES");
    bg->AddChildAt(tiles_, 0);
    for (int i = 0; i < tiles_->NumChildren(); ++i) Imitation::SetBitmapScale(*tiles_->ChildAt(i), -1);
    Imitation::CollectChildrenAll(map_.get());
    // The new tiles have not yet been checked against the stage; this hides those outside it.
    MapCheckPos();
  }
  // Its images are made in the frame after the ground's.
  if (std::exchange(revealOnGround_, false) && mc.get() == this)
    rt::Loop::Current().AfterNextFrame(rt::Bind(this, [this] {
      // Asked again because another screen may have taken this one's place during the frame in
      // between.
      if (mc.get() == this) Reveal();
    }));
}

void VillageMap::GridZOrder() {
  if (!itemsparent_) return;
  std::vector<MapItem*> order;
  for (MapItem& item : items_)
    if (item.clip->Parent() == itemsparent_.get()) order.push_back(&item);
  // Sorts by row, then by column, each shifted by the offset for the item's size: (4, 7) comes
  // before (5, 2), and that before (5, 3). Later items are drawn in front, and the stable sort
  // leaves equal ones in table order.
  auto key = [](const MapItem* item) {
    const CellOffset o = VillageGrid::DepthOffset(item->data.Side());
    return std::pair{item->row - o.dy, item->column - o.dx};
  };
  std::stable_sort(order.begin(), order.end(), [&](const MapItem* a, const MapItem* b) { return key(a) < key(b); });
  // Child 0 is the ground's own art on the ground picture, and the ground with its tiles on the
  // map in edit mode: the items stand above it.
  int index = 1;
  for (MapItem* item : order) {
    const int last = itemsparent_->NumChildren() - 1;
    itemsparent_->SetChildIndex(item->clip.get(), std::min(index++, last));
  }
  // Captions go on top of everything, so no building covers them.
  if (labels_ && labels_->Parent() == itemsparent_.get())
    itemsparent_->SetChildIndex(labels_.get(), itemsparent_->NumChildren() - 1);
  Imitation::CollectChildrenAll(itemsparent_.get());
}

// ---- The select ring ----

void VillageMap::ShowSelectRing(const std::string& name, const std::function<void()>& callback) {
  MapItem* item = FindItem(name);
  if (!item || !map_) return;
  MapSetBuildingToCenter(*item);
  // Takes away an earlier ring first, so there is one at most. This also switches the header's
  // input on again, which is why it is switched off only at the end.
  HideSelectRing();
  selectring_ = Make("SelectRing");
  if (!selectring_) return;
  selectring_->SetName("SELECTRING");
  selectring_->SetAlpha(SELECT_RING_ALPHA);
  selectring_->SetX(item->clip->X());
  selectring_->SetY(item->clip->Y() - item->clip->Height() / 2);
  map_->AddChild(selectring_);
  Imitation::AddEventClick(*selectring_, nullptr);
  if (callback) {
    auto bg = Child(selectring_, "BG");
    if (auto hole = bg ? bg->ChildByName("HOLEBUTTON") : nullptr) {
      // The item is looked up by name at the time of the click, as a pointer kept from now might
      // no longer hold. The callback runs last, when ring and fireworks have gone, so it can show
      // the next ring without having it removed here.
      Imitation::AddEventClick(*hole, rt::Bind(this, [this, name, callback](syscode::TouchEvent&) {
        HideSelectRing();
        if (MapItem* target = FindItem(name); target && target->fireworks) {
          target->fireworks->destroyMe();
          target->fireworks.reset();
        }
        callback();
      }));
    }
  }
  item->fireworks = Fireworks::Create(item->clip, ENDLESS_BURSTS);
  item->fireworks->SetName("FIREWORKS");
  map_->AddChild(item->fireworks);
  Imitation::EnableInput(*header_, false);
  if (auto edit = ChildByName("GRIDEDITBTNMC")) edit->SetVisible(false);
}

// Does nothing without a ring, so it can be called at any time; the header's input is touched only
// if there was one.
void VillageMap::HideSelectRing() {
  if (selectring_) {
    Imitation::RemoveEvents(selectring_.get());
    if (selectring_->Parent()) selectring_->Parent()->RemoveChild(selectring_.get());
    selectring_.reset();
    if (header_) Imitation::EnableInput(*header_, true);
  }
}

void VillageMap::ResizeSelectRing() {
  // ShowSelectRing centres its item, so the centred item is also the one that the ring was put on.
  MapItem* item = FindItem(centerItem_);
  if (!selectring_ || !item) return;
  selectring_->SetX(item->clip->X());
  selectring_->SetY(item->clip->Y() - item->clip->Height() / 2);
  Imitation::UpdateAll(selectring_.get());
}

}  // namespace villagemap
