// The designers' grid edit mode: items are dragged from cell to cell, decoration is placed from
// a strip at the top and dropped back onto it to delete it, and switching off shows the layout
// as statements of the item table. Nothing of it is sent or kept.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/util/Util.h"
#include "syscode/windows/UIBase.h"
#include "uibase/buildings/Building.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "villagemap/VillageMap.h"

namespace villagemap {

using syscode::Imitation;

namespace {

constexpr int64_t MOVE_IN_MS = 100;
constexpr int64_t MOVE_BACK_MS = 200;
// Longer than MOVE_BACK_MS, so the layout window comes up after the items have gone back to the
// static layer.
constexpr int64_t LAYOUT_MS = 400;
// Vertical room kept free in the strip, half of it below the pieces.
constexpr double PIECE_MARGIN = 24;
constexpr double PIECE_GAP = 10;
constexpr double PAGE_STEP = 50;
constexpr double PAGE_MARGIN = 30;

std::shared_ptr<rt::Clip> MakeSymbol(const std::string& name) {
  return syscode::ClassSpace::Create(std::string(VillageMap::MODULE) + "." + name);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// Flips the mode whether or not the button exists, so it can be called without it. The strip
// changes at once, but the items change parent after a delay, in SwapItemsTo.
void VillageMap::SwitchGridMode() {
  auto editmc = Child(Self(), "GRIDEDITBTNMC");
  auto* button = editmc ? dynamic_cast<uibase::VuzoButton*>(editmc->ChildByName("GRIDEDITBUTTON").get()) : nullptr;
  gridEditMode_ = !gridEditMode_;
  if (button) button->SetIcon(gridEditMode_ ? "NONEDIT" : "EDIT");
  if (header_) {
    Imitation::EnableInput(*header_, !gridEditMode_);
    header_->SetVisible(!gridEditMode_);
  }
  // Stays up during the delay; SwapItemsTo takes it down once the items have moved.
  syscode::UIBase::ShowWaitAnim();
  if (!rt::Loop::HasCurrent()) return;
  if (gridEditMode_) {
    InventoryShow();
    delayed_.push_back(rt::Loop::Current().After(MOVE_IN_MS, rt::Bind(this, [this] { SwapItemsTo(map_); })));
    return;
  }
  InventoryHide();
  delayed_.push_back(rt::Loop::Current().After(MOVE_BACK_MS, rt::Bind(this, [this] { SwapItemsTo(staticbg_); })));
  delayed_.push_back(rt::Loop::Current().After(LAYOUT_MS, rt::Bind(this, &VillageMap::WritePositions)));
}

void VillageMap::SwapItemsTo(const std::shared_ptr<rt::Container>& parent) {
  if (!parent) return;
  // Dragging and new pieces convert pointer positions through itemsparent_, so it has to name the
  // container that holds the clips.
  itemsparent_ = parent;
  // On the map the live items stand above the tiles and the tap areas.
  for (MapItem& item : items_) Imitation::ChangeParent(*item.clip, *parent);
  // The captions are raised to the last child index, above the items that have just joined the
  // same container.
  if (parent == staticbg_ && labels_) parent->SetChildIndex(labels_.get(), parent->NumChildren() - 1);
  MapDraw();
  TiledBackgroundInit();
  syscode::UIBase::HideWaitAnim();
}

void VillageMap::InventoryShow() {
  // Removes a strip that is already up, so there is one at a time.
  InventoryHide();
  inventory_ = MakeSymbol("Inventory");
  if (!inventory_) return;
  inventory_->SetName("INVENTORY");
  AddChild(inventory_);
  auto bg = Child(inventory_, "BG");
  const double height = bg ? bg->Height() : 96;
  auto holder = Child(Child(inventory_, "MASKHOLDER"), "ITEMSHOLDER");
  double x = 0, lastwidth = 0;
  for (size_t i = 0; i < stuff_->inventoryItems.size(); ++i) {
    const VillageItem& piece = stuff_->inventoryItems[i];
    auto clip = uibase::Building::Create(piece.building);
    clip->SetLevel(1);
    clip->SetName("INVENTORY_" + piece.booster);
    const rt::Rect bounds = clip->LocalBounds();
    // Scales each piece to the same height: in a strip 96 high, 96 - 24 leaves 72, so a drawing
    // 144 high gets 0.5. A drawing without height keeps scale 1, which avoids a division by zero.
    const double scale = bounds.height > 0 ? (height - PIECE_MARGIN) / bounds.height : 1;
    clip->SetScaleX(scale);
    clip->SetScaleY(scale);
    const double width = clip->Width();
    // x is the middle of a piece, so half of both neighbours' widths goes into each step. Widths
    // of 40 and 60 give 20 and then 20 + 20 + 30 + 10 = 80, which leaves the gap of 10 between the
    // edges at 40 and 50.
    x = i == 0 ? width / 2 : x + lastwidth / 2 + width / 2 + PIECE_GAP;
    lastwidth = width;
    clip->SetX(x);
    clip->SetY(height - PIECE_MARGIN / 2);
    if (holder) holder->AddChild(clip);
    Imitation::AddEventMouseDown(*clip, rt::Bind(this, &VillageMap::MapOnMouseDown));
    Imitation::AddEventMouseUp(*clip, rt::Bind(this, &VillageMap::MapOnMouseUp));
    Imitation::AddEventClick(*clip, nullptr);
  }
  for (const auto& [name, step] : {std::pair{"PAGELEFT", -PAGE_STEP}, std::pair{"PAGERIGHT", PAGE_STEP}}) {
    if (auto* button = dynamic_cast<uibase::Button*>(inventory_->ChildByName(name).get())) {
      // step is a structured binding, which not every compiler lets a lambda capture, so a plain
      // double is captured instead.
      const double move = step;
      button->AddEventClick(rt::Bind(this, [this, move](syscode::TouchEvent&) {
        auto items = Child(Child(inventory_, "MASKHOLDER"), "ITEMSHOLDER");
        if (items) items->SetX(items->X() + move);
      }));
    }
  }
  if (bg) Imitation::AddButtonStop(*bg);
  InventoryResize();
}

void VillageMap::InventoryHide() {
  if (!inventory_) return;
  // The event group is deleted while the strip still exists, before the last step lets go of it.
  Imitation::DeleteEventGroup(*inventory_);
  if (inventory_->Parent()) inventory_->Parent()->RemoveChild(inventory_.get());
  inventory_.reset();
}

void VillageMap::InventoryResize() {
  if (!inventory_) return;
  inventory_->SetScaleX(appScale);
  inventory_->SetScaleY(appScale);
  auto bg = Child(inventory_, "BG");
  auto base = bg ? bg->ChildByName("BASE") : nullptr;
  // The strip itself is scaled, so widths inside it are divided by appScale: on a stage 1000 wide
  // at scale 0.5 the base is 2000 and shows as 1000.
  if (base) base->SetWidth(StageW() / appScale);
  auto left = inventory_->ChildByName("PAGELEFT");
  auto right = inventory_->ChildByName("PAGERIGHT");
  auto holder = Child(inventory_, "MASKHOLDER");
  auto mask = holder ? holder->ChildByName("MASK") : nullptr;
  auto items = holder ? holder->ChildByName("ITEMSHOLDER") : nullptr;
  if (!left || !right || !mask || !items || !base) return;
  left->SetX(PAGE_MARGIN);
  right->SetX(base->Width() - right->Width() - PAGE_MARGIN);
  mask->SetX(left->X() + left->Width() + PIECE_GAP);
  // The mask fills the space between the buttons with a gap on both sides. With base 2000 and
  // buttons 40 wide, left is at 30 and right at 1930, so the mask starts at 80, is 1840 wide and
  // ends at 1920.
  mask->SetWidth(right->X() - left->X() - left->Width() - 2 * PIECE_GAP);
  // Also undoes any paging, since the row returns to the left edge of the mask.
  items->SetX(mask->X());
}

// Turns a press on a strip piece into a new map item that is already being dragged. The target
// must be a clip of the strip, because the prefix is cut off without a test.
void VillageMap::InventoryItemMouseDown(syscode::TouchEvent& event) {
  const std::string name = event.target->Name().substr(std::string("INVENTORY_").size());
  const auto piece = std::find_if(stuff_->inventoryItems.begin(), stuff_->inventoryItems.end(),
                                  [&](const VillageItem& p) { return p.booster == name; });
  if (piece == stuff_->inventoryItems.end() || !itemsparent_) return;
  MapItem item;
  item.data = *piece;
  item.data.booster = piece->booster + "_" + std::to_string(items_.size());
  item.clip = uibase::Building::Create(piece->building);
  item.clip->SetLevel(1);
  item.clip->SetName(item.data.booster);
  const std::string side = std::to_string(piece->Side());
  if (auto grid = MakeSymbol("Grid" + side + "x" + side + "mc")) {
    grid->SetName("MYGRID");
    // Index 0 puts the grid beneath the drawing.
    item.clip->AddChildAt(grid, 0);
  }
  itemsparent_->AddChild(item.clip);
  // The event is in stage coordinates. The clip first stands right under the pointer; GridEditDrag
  // later moves it to a cell.
  const rt::Point at = itemsparent_->GlobalToLocal({event.stageX, event.stageY});
  item.clip->SetX(at.x);
  item.clip->SetY(at.y);
  // The drag is kept by name rather than by pointer, as push_back may move the items in memory. It
  // is read before the item is moved from below.
  dragged_ = item.data.booster;
  drag_ = false;
  items_.push_back(std::move(item));
  DrawEnvironments();
}

void VillageMap::GridEditDrag() {
  MapItem* item = FindItem(dragged_);
  if (!item || !itemsparent_) return;
  const rt::Point p = Imitation::GetMousePos();
  // Movement is measured from the last point acted on, not from the previous call, so a slow drag
  // still adds up until one axis reaches TAP_SLOP.
  if (std::abs(p.x - touchX_) < TAP_SLOP && std::abs(p.y - touchY_) < TAP_SLOP) return;
  touchX_ = p.x;
  touchY_ = p.y;
  const rt::Point at = itemsparent_->GlobalToLocal(p);
  // Cells are tried in the order ByDistance gives, and the first one that accepts the item ends
  // the search.
  for (const GridCell& cell : grid_->ByDistance(at.x, at.y))
    if (GridSetItemPositionByIndex(*item, cell.xindex, cell.yindex)) break;
  PlaceLabel(*item);
  GridZOrder();
}

void VillageMap::InventoryRemoveFromMap() {
  MapItem* item = FindItem(dragged_);
  auto bg = inventory_ ? Child(inventory_, "BG") : nullptr;
  if (!item || !bg || item->data.type != "environment") return;
  // The strip's height is in its own units and the pointer in stage units: a background 96 high at
  // scale 0.5 ends at 48, and a drop at 48 or lower keeps the item.
  if (Imitation::GetMousePos().y >= bg->Height() * appScale) return;
  if (auto hit = map_->ChildByName("HIT_" + item->data.booster)) map_->RemoveChild(hit.get());
  if (item->clip->Parent()) item->clip->Parent()->RemoveChild(item->clip.get());
  Imitation::RemoveEvents(item->clip.get());
  // A copy is needed: item points into items_, and erase_if shifts elements over that place while
  // the names are still being compared.
  const std::string name = item->data.booster;
  std::erase_if(items_, [&](const MapItem& i) { return i.data.booster == name; });
}

// Writes one statement per item in the present order of items_. Cells stay quoted texts, and an
// item without an unlock entry gets uls:null.
std::string VillageMap::LayoutText() const {
  std::ostringstream out;
  for (const MapItem& item : items_) {
    const VillageItem& d = item.data;
    out << "buildingsData.push({building:" << Quoted(d.building) << ", booster:" << Quoted(d.booster)
        << ", label:" << Quoted(d.label) << ", x:" << Quoted(d.x) << ", y:" << Quoted(d.y)
        << ", uls:" << (d.uls ? std::to_string(*d.uls) : "null") << ", size:" << Quoted(d.size)
        << ", type:" << Quoted(d.type) << "});\n";
  }
  return out.str();
}

void VillageMap::WritePositions() {
  // Takes down the window of an earlier switch, so layouts do not pile up.
  if (tracewin_ && tracewin_->Parent()) tracewin_->Parent()->RemoveChild(tracewin_.get());
  tracewin_ = MakeSymbol("InventoryTraceWin");
  if (!tracewin_) return;
  AddChild(tracewin_);
  auto btn = tracewin_->ChildByName("BTN");
  auto label = tracewin_->ChildByName("FIELD");
  if (auto field = uibase::LabelField(label)) {
    field->SetWidth(StageW());
    // Leaves the height of the button free at the bottom, where it is placed below.
    field->SetHeight(StageH() - (btn ? btn->Height() : 0));
    field->SetText(LayoutText());
  }
  if (label) label->SetX(0), label->SetY(0);
  if (btn) {
    btn->SetX((StageW() - btn->Width()) / 2);
    btn->SetY(StageH() - btn->Height());
  }
  if (auto* button = dynamic_cast<uibase::Button*>(btn.get())) {
    button->SetLang("close");
    button->AddEventClick(rt::Bind(this, [this](syscode::TouchEvent&) {
      // The window is looked up through the member at the time of the click, so a click after it
      // has been closed does nothing.
      if (!tracewin_) return;
      Imitation::DeleteEventGroup(*tracewin_);
      if (tracewin_->Parent()) tracewin_->Parent()->RemoveChild(tracewin_.get());
      tracewin_.reset();
    }));
  }
}

}  // namespace villagemap
