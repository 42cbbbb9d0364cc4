#include "villagemap/VillageMap.h"

#include <algorithm>
#include <pugixml.hpp>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/sys/ProcessorRegistry.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/buildings/Building.h"
#include "villagemap/Fireworks.h"
#include "villagemap/VillageProcessor.h"

namespace villagemap {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr const char* CASTLE_PHP = "client_castle.php?";
constexpr const char* FRIENDLY_GAME = "friendlygame.FriendlyGame";
constexpr const char* AVATAR_WIN = "settings.AvatarWin";
constexpr int FRIENDLY_CODE_PAGE = 3;
/// The new images of the screen made in one frame while it comes up, in pixels.
constexpr int64_t REVEAL_PIXELS_PER_FRAME = 400000;
constexpr int MAX_REVEAL_FRAMES = 12;

/// The badge list's state: it may be asked for again after a failure, and an answer that comes
/// after another main module took over shows nothing.
struct Loading : rt::Owner {
  bool asking = false;
  rt::Timer retry;
};
Loading& Load() {
  static Loading loading;
  return loading;
}

struct Skin {
  const char* path;
  const char* cls;
};
const Skin SKINS[] = {{"MAP/BG/STATICBG", "VillageBg"},
                      {"HEADER/BG", "HeaderBg"},
                      {"HEADER/BOX/HBBG1", "HeaderBoxBackground"},
                      {"HEADER/BOX/HBBG2", "HeaderBoxBackground"},
                      {"HEADER/BOX/HBBG3", "HeaderBoxBackground"},
                      {"HEADER/USERPROFILE/FLAG", "HeaderFlag"},
                      {"HEADER/BOX/BACK", "EnergyBarBack"},
                      {"HEADER/ENERGY/BAR", "EnergyBar"},
                      {"HEADER/USERPROFILE/XPBARBACK", "XPBarBack"},
                      {"HEADER/USERPROFILE/BAR", "XpBar"}};
const Skin COLOURS[] = {{"HEADER/USERPROFILE/USERNAMELABEL", "headerFontcolor1"},
                        {"HEADER/ENERGY/LABEL", "headerFontcolor1"},
                        {"HEADER/ENERGY/TIME", "headerEnergyTimer"},
                        {"HEADER/GOLD", "headerFontcolor1"},
                        {"HEADER/USERPROFILE/NEXTLVLFIELD", "headerFontcolorLvls"},
                        {"HEADER/USERPROFILE/LVLFIELD", "headerFontcolorLvls"},
                        {"HEADER/USERPROFILE/XPPOINTS", "headerXpPoints"}};
constexpr const char* SKIN_MODULE = "skin_village";

std::shared_ptr<rt::DisplayObject> ByPath(const std::shared_ptr<rt::DisplayObject>& root, const std::string& path) {
  std::shared_ptr<rt::DisplayObject> at = root;
  size_t start = 0;
  while (at && start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    auto container = std::dynamic_pointer_cast<rt::Container>(at);
    at = container ? container->ChildByName(name) : nullptr;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

/// The village as the other modules reach it.
class ProvidedVillage : public syscode::VillageApi {
 public:
  bool Shown() const override { return VillageMap::mc != nullptr; }
  void DrawHeader() override {
    if (VillageMap::mc) VillageMap::mc->HeaderInitLayout();
  }
  void StartVideoAdWhenShown() override { VillageMap::AutoStartVideoAd = true; }
  void PauseForVideo() override {
    if (!VillageMap::mc) return;
    // The village plays no sounds of its own to pause: the music and effects of the screens
    // above it stop with those.
    VillageMap::clientVisible = false;
  }
  void Redraw() override {
    if (!VillageMap::mc) return;
    VillageMap::mc->redrawVillage = true;
    VillageMap::mc->OnMyDataChange();
  }
};

ProvidedVillage provided_village;

/// Runs the next part of a showing after the next frame event, unless the showing was dropped.
void NextPart(uint64_t showing, void (*part)(uint64_t)) {
  rt::Loop::Current().AfterNextFrame([showing, part] {
    if (showing == VillageMap::showings) part(showing);
  });
}

/// The item table as every screen starts from it, for the items made ahead of one.
const Stuff& ItemTable() {
  static const Stuff table;
  return table;
}

}  // namespace

void VillageMap::Register() {
  syscode::VillageApi::Provide(&provided_village);
  syscode::WinRegistration<VillageMap> registration(SYMBOL);
  syscode::ProcessorRegistry::Register(MODULE, std::make_shared<VillageProcessor>());
}

void VillageMap::Reset() {
  AutoStartVideoAd = false;
  clientVisible = true;
  loadingfinished = false;
  xmltoprocess.reset();
  parsedahead.clear();
  madeahead.clear();
  badgesCastle = rt::Value::MakeList();
  Sys::castle_badges = rt::Value();
  Load().asking = false;
  Load().retry = rt::Timer();
}

// ---- Activation ----

void VillageMap::ShowModule() {
  if (loadingfinished) return Show();
  LoadAssets();
}

void VillageMap::LoadAssets() {
  uibase::Building::LoadGFX([] { BadgesLoad("list"); });
}

void VillageMap::BadgesLoad(const std::string& action) {
  if (Load().asking) return;
  Load().asking = true;
  // The login token goes into the address percent-encoded, like every other query's.
  rt::Value query = rt::Value::MakeRecord({{"cmd", action}});
  syscode::JsQuery::Load(&BadgesOnLoaded, rt::Value::MakeList(), CASTLE_PHP + Sys::FormatGetParamsStoc(&query));
}

void VillageMap::BadgesOnLoaded(rt::Value& args) {
  Load().asking = false;
  const rt::Value& answer = args[0];
  const bool ok = Util::NumberVal(answer["error"], -1) == 0;
  if (ok) {
    badgesCastle = answer["data"]["castlebadges"];
    Sys::castle_badges = badgesCastle;
  } else {
    // Without the list the village still shows, with empty plinths, and asks again later.
    syscode::DBG::Trace("VillageMap: the castle badges could not be loaded", answer["error"]);
    if (rt::Loop::HasCurrent())
      Load().retry = rt::Loop::Current().After(BADGES_RETRY_MS, rt::Bind(&Load(), [] {
                                                 if (!Sys::castle_badges.IsList()) BadgesLoad("list");
                                               }));
  }
  if (ok && mc) {
    mc->DrawBadgeStatues();
    mc->TiledBackgroundInit(true);
  }
  if (loadingfinished) return;
  loadingfinished = true;
  // Another main module may have taken over while the village loaded.
  if (Sys::activemodule == MODULE) Show();
}

void VillageMap::Show() {
  const uint64_t showing = ++showings;
  madeahead.clear();
  if (!rt::Loop::HasCurrent()) return MakeScreen(showing);
  // Made at once the screen would hold one frame for a fifth of a second, and the call that
  // shows the module has the last screen's taking down to do. The drawings of the screen and of
  // its items are parsed on a worker from the next frame on; the items are made a few a frame,
  // out of sight, and the screen takes them in the frame after the last. Until then the module's
  // wait stays up and nothing of the village can be tapped.
  NextPart(showing, &ParseAhead);
}

void VillageMap::ParseAhead(uint64_t showing) {
  const rt::Library* library = syscode::ClassSpace::Library();
  if (!library) return NextPart(showing, &MakeItemsAhead);
  std::vector<std::string> symbols = ItemSymbols(ItemTable());
  symbols.insert(symbols.begin(), SYMBOL);
  library->ParseAheadAside(symbols, [showing](std::vector<std::shared_ptr<const rt::SvgDocument>> parsed) {
    if (showing != showings) return;
    parsedahead = std::move(parsed);
    NextPart(showing, &MakeItemsAhead);
  });
}

void VillageMap::MakeItemsAhead(uint64_t showing) {
  const std::vector<VillageItem>& records = ItemTable().buildingsData;
  const size_t end = std::min(records.size(), madeahead.size() + ITEMS_AHEAD_PER_FRAME);
  try {
    while (madeahead.size() < end) madeahead.push_back(MakeItemParts(records[madeahead.size()]));
  } catch (const std::exception&) {
    // The screen makes what is missing itself, and reports the fault where it always did.
    return NextPart(showing, &MakeScreen);
  }
  NextPart(showing, madeahead.size() < records.size() ? &MakeItemsAhead : &MakeScreen);
}

void VillageMap::MakeScreen(uint64_t) {
  syscode::WinMgr::ShowBaseHandler(SYMBOL);
  parsedahead.clear();
  madeahead.clear();
  // The screen shows with its ground, which is painted aside: out of sight until then, behind
  // the module's wait.
  if (mc && mc->GroundPending()) {
    mc->SetVisible(false);
    mc->revealOnGround_ = true;
  } else {
    Reveal();
  }
  if (!Sys::codegame) return;
  if (!Sys::mydata.name.empty()) {
    AfterAvatarWin();
  } else {
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->callbackfunc = [](const rt::Value&) { AfterAvatarWin(); };
    if (syscode::WinClasses::Find(AVATAR_WIN)) syscode::WinMgr::OpenWindow(AVATAR_WIN, properties);
  }
  Sys::codegame = false;
}

void VillageMap::Reveal() {
  if (mc) {
    mc->SetVisible(true);
    // The screen's images are several frames' work: made a part a frame, still out of sight
    // behind the module's wait.
    // One whose images change at every frame is shown after a few frames, all made at once.
    if (rt::Loop::HasCurrent() && ++mc->revealframes_ < MAX_REVEAL_FRAMES &&
        !Imitation::UpdateSome(*mc, REVEAL_PIXELS_PER_FRAME)) {
      mc->SetVisible(false);
      rt::Loop::Current().AfterNextFrame(rt::Bind(mc.get(), [screen = mc.get()] {
        if (mc.get() == screen) Reveal();
      }));
      return;
    }
  }
  Imitation::UpdateAll();
  syscode::Modules::HideModuleWait();
}

void VillageMap::AfterAvatarWin() {
  syscode::Comm::SendCommand("CHANGEWAITHALL", rt::XmlAttributes{{"WH", "GAME"}}, [](int, const pugi::xml_node&) {
    if (!syscode::WinClasses::Find(FRIENDLY_GAME)) return;
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values.Set("page", FRIENDLY_CODE_PAGE);
    syscode::WinMgr::OpenWindow(FRIENDLY_GAME, properties);
  });
}

void VillageMap::ProcessDataXML(const pugi::xml_node& xml) {
  if (!loadingfinished || !mc) {
    xmltoprocess = std::make_shared<pugi::xml_document>();
    xmltoprocess->append_copy(xml);
    return;
  }
  if (!syscode::Comm::listening) syscode::Comm::Listen(true);
}

void VillageMap::HideModule() {
  ++showings;
  parsedahead.clear();
  madeahead.clear();
  if (!mc) return;
  std::shared_ptr<VillageMap> screen = mc;
  screen->lifeupdatetimer_ = rt::Timer();
  screen->frame_.Disconnect();
  for (MapItem& item : screen->items_) {
    if (auto parent = item.clip->Parent()) parent->RemoveChild(item.clip.get());
    Imitation::RemoveEvents(item.clip.get());
  }
  if (screen->map_) {
    Imitation::DeleteEventGroup(*screen->map_);
    Util::RemoveChildren(screen->map_.get());
  }
  if (auto profile = screen->header_ ? screen->Child(screen->header_, "USERPROFILE") : nullptr)
    if (auto* avatar = dynamic_cast<syscode::AvatarMov*>(profile->ChildByName("AVATAR").get())) avatar->Clear();
  screen->headerlook_.clear();
  Imitation::DeleteEventGroup(*screen);
  screen->items_.clear();
  // The screen's own objects, some thousands, are destroyed in the next frame, which parses the
  // next screen's drawings aside and holds little else: with the rest of the taking down, their
  // destruction made the frame of the switch the longest on the way to the start window. Nothing
  // reaches them meanwhile (a ground painted aside finds its job gone), and their memory is free
  // before that frame gives back what lies free.
  screen->mydatachange_ = {};
  ++screen->tilingjob_;
  if (rt::Loop::HasCurrent()) rt::Loop::Current().AfterNextFrame([held = screen]() mutable { held.reset(); });
  syscode::WinMgr::HideBaseHandler(SYMBOL);
}

// ---- The screen ----

void VillageMap::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  clientVisible = true;
  stuff_ = std::make_unique<Stuff>();
  map_ = Child(Self(), "MAP");
  header_ = Child(Self(), "HEADER");
  auto self = Self();
  resizehandler_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &VillageMap::StageOnResize));
  Imitation::AddStageEventListener(rt::events::RESIZE, resizehandler_);
  mydatachange_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, &VillageMap::OnMyDataChange));
  syscode::UIBase::HideWaitAnim();
  if (xmltoprocess) {
    const std::shared_ptr<pugi::xml_document> kept = std::move(xmltoprocess);
    xmltoprocess.reset();
    loadingfinished = true;
    mc = self;
    ProcessDataXML(kept->first_child());
  }
  SkinAndColours();
  staticbg_ = Child(Child(map_, "BG"), "STATICBG");
  if (staticbg_) staticbg_->GotoAndStop(std::min(syscode::Config::season + 1, staticbg_->TotalFrames()));
  itemsparent_ = staticbg_;
  appScale = CalculateAppScale(StageW(), StageH(), syscode::Config::mobile);
  HeaderInit();
  HeaderDraw();
  MapInit();
  MapDraw();
  TiledBackgroundInit(true);
  if (rt::Loop::HasCurrent())
    tutorialcheck_ = rt::Loop::Current().After(TUTORIAL_CHECK_MS, rt::Bind(this, &VillageMap::CheckAutoplayTutorials));
  if (AutoStartVideoAd) {
    syscode::Platform::silentactivate = true;
    Imitation::DispatchStageEvent("VIDEOAD_START_VIDEO");
    AutoStartVideoAd = false;
  }
  if (Sys::mydata.xplevel == 0 && !Sys::codegame && syscode::Config::mobile) BuildingButtonClick("HIT_START_VELMORA");
}

void VillageMap::AfterClose() {
  if (resizehandler_) Imitation::RemoveStageEventListener(rt::events::RESIZE, resizehandler_);
  lifeupdatetimer_ = rt::Timer();
  tutorialcheck_ = rt::Timer();
  delayed_.clear();
  frame_.Disconnect();
}

void VillageMap::SkinAndColours() {
  if (syscode::Config::skin == "none") return;
  auto self = Self();
  for (const Skin& s : SKINS)
    if (auto clip = ByPath(self, s.path)) Util::SwapSkin(clip, SKIN_MODULE, s.cls);
  for (const Skin& s : COLOURS) {
    auto holder = std::dynamic_pointer_cast<rt::Container>(ByPath(self, s.path));
    auto field = holder ? std::dynamic_pointer_cast<rt::TextField>(holder->ChildByName("FIELD")) : nullptr;
    if (field) Util::SwapTextcolor(*field, s.cls, SKIN_MODULE);
  }
}

void VillageMap::OnMyDataChange() {
  HeaderDraw();
  MapDraw();
  if (redrawVillage) {
    redrawVillage = false;
    TiledBackgroundInit(true);
  }
  CheckAutoplayTutorials();
}

void VillageMap::CheckAutoplayTutorials() {
  // A player who came in by a room's code goes to the room first (through the name step); the
  // village's tutorials wait for the player's return.
  if (Sys::codereg) return;
  if (!AutoStartVideoAd) syscode::TutorialApi::TutorialCheck();
}

double VillageMap::CalculateAppScale(double width, double height, bool mobile) {
  if (!mobile) return 1;
  const double w = std::max(width, height);
  const double h = std::min(width, height);
  if (w <= 0 || h <= 0) return 1;
  return w / h > DESIGN_WIDTH / DESIGN_HEIGHT ? h / DESIGN_HEIGHT : w / DESIGN_WIDTH;
}

void VillageMap::StageOnResize() {
  HeaderDraw();
  if (MapItem* item = FindItem(centerItem_)) MapSetBuildingToCenter(*item);
  MapCheckPos();
  ResizeSelectRing();
  if (inventory_) InventoryResize();
  syscode::WinMgr::UpdateBackground();
}

MapItem* VillageMap::FindItem(const std::string& name) {
  for (MapItem& item : items_)
    if (item.data.booster == name) return &item;
  return nullptr;
}

std::shared_ptr<rt::Clip> VillageMap::Child(const std::shared_ptr<rt::DisplayObject>& parent, const char* name) const {
  auto container = std::dynamic_pointer_cast<rt::Container>(parent);
  return container ? std::dynamic_pointer_cast<rt::Clip>(container->ChildByName(name)) : nullptr;
}

double VillageMap::StageW() const {
  return Imitation::stage ? Imitation::stage->StageWidth() : syscode::Aligner::stagewidth;
}
double VillageMap::StageH() const {
  return Imitation::stage ? Imitation::stage->StageHeight() : syscode::Aligner::stageheight;
}

}  // namespace villagemap
