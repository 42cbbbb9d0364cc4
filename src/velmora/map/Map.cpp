/*
 * Builds the fixed layers of the map view once, then swaps country maps in and out of them. A
 * request is resolved to a map id, its movie is taken from `loadedmaps` or made from its module,
 * its picture is replaced if the configuration names another, and ContinueSetup records the map
 * before InitLoadedMap fills the layers. Clear undoes this and empties `mapid`, so that the next
 * request sets the map up again. Init also records the reference effects, from which ScaleEffects
 * computes sizes at each scale.
 */
#include "velmora/map/Map.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/module/Library.h"
#include "syscode/config/Config.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/MyLoader.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/MapHelpMarker.h"
#include "velmora/map/MapShields.h"

namespace velmora {

namespace {

constexpr const char* EFFECTS_SYMBOL = "velmora.libmc_AreaEffects";
constexpr const char* GAME_MODULE = "velmora";

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::string ModuleOf(const std::string& id) { return "map_" + Lower(id); }

std::shared_ptr<rt::Clip> NewLayer(const std::string& name) {
  auto layer = rt::Make<rt::Clip>();
  layer->SetName(name);
  return layer;
}

}  // namespace

void Map::Init() {
  // `mc` marks the work as done, so ResetForTests, which nulls it, lets Init build everything
  // again.
  if (mc) return;
  mc = NewLayer("MAPmc");
  submc = NewLayer("submc");
  roadsallmc = NewLayer("roadsallmc");
  colorlayers = NewLayer("colorlayers");
  disabledlayer = NewLayer("disabledlayer");
  markerlayer = NewLayer("markerlayer");
  for (int n = 1; n <= MAX_AREAS; ++n) {
    auto colour = NewLayer("areacolor_" + std::to_string(n));
    colour->SetCacheAsBitmap(true);
    colour->SetVisible(false);
    colorlayers->AddChild(colour);
    areacolors[size_t(n)] = colour;
    auto grey = NewLayer("disabledarea_" + std::to_string(n));
    grey->SetCacheAsBitmap(true);
    disabledlayer->AddChild(grey);
    disabledareas[size_t(n)] = grey;
    prevowners[size_t(n)] = prevcolors[size_t(n)] = 0;
  }
  effects = std::dynamic_pointer_cast<rt::Clip>(
      syscode::DisplayUtilHost::Current().new_instance(GAME_MODULE, EFFECTS_SYMBOL));
  if (effects) syscode::Util::StopAllChildrenMov(effects.get());
  areanum = MAX_AREAS;
  // The references that scaling starts from.
  auto sample = std::dynamic_pointer_cast<AreaMarkerMov>(
      syscode::DisplayUtilHost::Current().new_instance(GAME_MODULE, AreaMarkerMov::SYMBOL));
  if (sample) InitEffectScales("CASTLE", sample->ChildByName("CASTLE").get());
  if (effects) {
    for (const auto& [id, child] : {std::pair{"FILLS", "FILL1"},
                                    {"BORDERS", "BORDER1"},
                                    {"INTBORDERS", "INTBORDER1"},
                                    {"ROADS", "ROADS"},
                                    {"CAPTIONS", "CAPTIONS1"},
                                    {"DISABLED", "DISABLED"}})
      originaleffects.try_emplace(id, EffectsOf(effects->ChildByName(child).get()));
  }
  // Black serves for all players here, because ScaleEffects reads only blur and distance from a
  // reference and leaves the clip's own colours as they are.
  originaleffects.try_emplace("SOLDIER.SKIN", AreaMarkerMov::SoldierOutline(0x000000));
}

std::vector<rt::Filter> Map::EffectsOf(const rt::DisplayObject* child) {
  std::vector<rt::Filter> out;
  if (!child) return out;
  for (const rt::Filter& f : child->Filters())
    if (f.kind != rt::Filter::Kind::ColorMatrix || !IsTransformChild(*child)) out.push_back(f);
  return out;
}

bool Map::IsTransformChild(const rt::DisplayObject& child) {
  const std::string& name = child.Name();
  // The search from position 0 is a prefix test: "INTBORDER2" passes, while "INTBORDER0" is ruled
  // out by name and keeps its colour matrix as a filter.
  return name == "DISABLED" || (name.rfind("INTBORDER", 0) == 0 && name != "INTBORDER0");
}

rt::ColorTransform Map::TransformOf(const rt::DisplayObject* child) {
  rt::ColorTransform ct = child ? child->GetColorTransform() : rt::ColorTransform{};
  if (!child) return ct;
  for (const rt::Filter& f : child->Filters()) {
    if (f.kind != rt::Filter::Kind::ColorMatrix) continue;
    // The art writes a colour transform as a colour matrix with multipliers on the diagonal.
    const auto& m = f.matrix;
    // The matrix has four rows of five: 0, 6, 12 and 18 are the multipliers of red, green, blue
    // and alpha, and 4, 9, 14 and 19 their offsets. Entries that mix channels are dropped, and the
    // first matrix found ends the search.
    return {m[0], m[6], m[12], m[18], m[4], m[9], m[14], m[19]};
  }
  return ct;
}

void Map::SelectMap(const std::string& amapid) { SetCurrentMap(amapid); }

std::string Map::MapIdOf(const std::string& requested) {
  return syscode::Modules::GetModuleUrl(ModuleOf(requested)).empty() ? FALLBACK_MAP : requested;
}

bool Map::MovieHeld(const std::string& id) { return id == mapid || loadedmaps.contains(id); }

std::string Map::MovieSymbol(const std::string& amapid) {
  const std::string id = MapIdOf(amapid);
  const rt::Library* library = syscode::ClassSpace::Library();
  if (MovieHeld(id) || !library) return "";
  const rt::ModuleDef* module = library->Module(ModuleOf(id));
  return module ? module->root : "";
}

void Map::LetGoOfLoadedMovie(const std::string& amapid) {
  const std::string id = MapIdOf(amapid);
  if (!MovieHeld(id)) syscode::Modules::LetGoOfModuleMC(ModuleOf(id));
}

void Map::MakeMovie(const std::string& amapid) {
  const std::string id = MapIdOf(amapid);
  if (!MovieHeld(id)) syscode::DisplayUtilHost::Current().module_root(ModuleOf(id));
}

void Map::SetCurrentMap(const std::string& requested) {
  const std::string id = MapIdOf(requested);
  if (id == mapid) return;
  std::shared_ptr<rt::Container> movie;
  if (const auto kept = loadedmaps.find(id); kept != loadedmaps.end())
    movie = kept->second;
  else
    movie = syscode::DisplayUtilHost::Current().module_root(ModuleOf(id));
  // Returning here leaves the map set up before in place, with `mapid` unchanged.
  if (!movie) {
    syscode::Util::DebugConsole("Map: the map module " + ModuleOf(id) + " is not loaded");
    return;
  }
  if (syscode::Config::external_map.empty()) {
    ContinueSetup(id, movie);
    return;
  }
  // The callback holds the movie weakly, so a picture still loading does not keep it alive; if the
  // movie has gone by then, nothing is set up. When the picture fails to load, the set-up goes on
  // with the movie's own.
  std::weak_ptr<rt::Container> weak = movie;
  syscode::MyLoader::LoadBitmap(syscode::Config::external_map,
                                [id, weak](const std::shared_ptr<rt::Bitmap>& bitmap, rt::Value&) {
                                  const auto m = weak.lock();
                                  if (!m) return;
                                  if (bitmap) SwapMapBitmap(m->ChildByName("MAPGFX"), bitmap);
                                  ContinueSetup(id, m);
                                });
}

// Until this runs, MovieHeld does not count a newly made movie as held; with an external picture
// that lasts until the load has answered.
void Map::ContinueSetup(const std::string& id, const std::shared_ptr<rt::Container>& movie) {
  loadedmaps[id] = movie;
  mapid = id;
  loaded = true;
  InitLoadedMap(movie);
}

std::shared_ptr<rt::Clip> Map::SwapMapBitmap(const std::shared_ptr<rt::DisplayObject>& src,
                                             const std::shared_ptr<rt::Bitmap>& bitmap) {
  if (!src || !bitmap) return nullptr;
  const auto parent = src->ParentPtr();
  auto holder = NewLayer(src->Name());
  holder->SetMatrix(src->GetMatrix());
  holder->SetCacheAsBitmap(src->CacheAsBitmap());
  const rt::Rect own = src->LocalBounds();
  const auto& picture = bitmap;
  picture->SetPosition(own.x, own.y);
  picture->SetWidth(own.width);
  picture->SetHeight(own.height);
  holder->AddChild(picture);
  if (parent) {
    // The holder goes in before `src` comes out, because the index can only be read while `src` is
    // still a child. With `src` at 2, the holder takes 2, `src` moves to 3 and is then removed, so
    // the drawing order stays.
    parent->AddChildAt(holder, parent->ChildIndex(src.get()));
    parent->RemoveChild(src.get());
  }
  return holder;
}

// Stops at the first gap: with A1, A2 and A4 the result is 2.
int Map::CountAreas(const rt::Container& areas) {
  int count = 0;
  while (areas.ChildByName("A" + std::to_string(count + 1))) ++count;
  return count;
}

// Entry 0 stays empty so that the area number is the index. The line "3: 1,2" puts "1,2" into
// entry 3. A CRLF pair yields an empty line between its two characters, which is skipped for want
// of a colon, and a number outside 1 to `count` is ignored. When an area has two lines, the later
// one wins.
std::vector<std::string> Map::ParseNeighbours(const std::string& text, int count) {
  std::vector<std::string> out(size_t(std::max(count, 0)) + 1);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const int n = syscode::IntVal(std::string(line.substr(0, colon)));
    if (n < 1 || n > count) continue;
    out[size_t(n)] = syscode::Util::Trim(line.substr(colon + 1));
  }
  return out;
}

void Map::Clear() {
  // Comes first, while the layers taken from the movies still hang below `mc` and can be reached
  // from it.
  if (mc) syscode::Imitation::FreeBitmapAll(mc.get());
  ++greysjob;
  greys = Greys::Held;
  FreeMapGfx();
  if (roadsallmc) roadsallmc->RemoveChildren();
  LetGoOfMovies();
  currentmapswf = nullptr;
  // SetCurrentMap returns early for the current id, so without this the same map would not be set
  // up at its next showing.
  mapid = "";
}

void Map::LetGoOfMovies() {
  // A map's drawings are among the game's largest, and its movie and the layers taken from it
  // would keep them parsed while the village shows. The next showing makes the movie again from
  // its module, its drawings parsed ahead on a worker (`MovieSymbol`).
  for (const auto& layer : {captionsmc, shieldsmc, arrowsmc})
    if (layer && layer->Parent()) layer->Parent()->RemoveChild(layer.get());
  if (overlaycaptionsmc && overlaycaptionsmc->Parent())
    overlaycaptionsmc->Parent()->RemoveChild(overlaycaptionsmc.get());
  captionsmc = shieldsmc = arrowsmc = roadsmc = roadsbackmc = nullptr;
  overlaycaptionsmc = nullptr;
  raisedcaption = nullptr;
  raisedcaptionindex = 0;
  // The ways share ownership of arrows and roads and would keep those clips alive after the movie
  // went.
  ways.clear();
  // The shields, their mission pictures and the tints they and the roads carry were the movie's.
  MapShields::Reset();
  // The modules are named by the keys of `loadedmaps`, so the map is emptied only afterwards.
  for (const auto& [id, movie] : loadedmaps) syscode::Modules::LetGoOfModuleMC(ModuleOf(id));
  loadedmaps.clear();
}

void Map::ResetForTests() {
  mapscale = markerscale = 1;
  mapshiftx = mapshifty = cleanx = cleany = cleanwidth = cleanheight = 0;
  clockscale = clockfacewidth = 0;
  verticallayout = loaded = combined = selection_enabled = false;
  areanum = selectedarea = 0;
  mapid.clear();
  loadedmaps.clear();
  currentmapswf = nullptr;
  mc = submc = colorlayers = disabledlayer = roadsallmc = markerlayer = overlaycaptionsmc = effects = nullptr;
  mapbitmap = shadebitmap = nullptr;
  pictureplace = {};
  // The job counters go up instead of back to 0; otherwise work begun before the reset could find
  // its old number in use again and pass for current.
  ++picturejob;
  picturespending = false;
  whendrawn.clear();
  captionsmc = shieldsmc = arrowsmc = roadsmc = roadsbackmc = nullptr;
  raisedcaption = nullptr;
  raisedcaptionindex = 0;
  areacolors.fill(nullptr);
  disabledareas.fill(nullptr);
  ++greysjob;
  greys = Greys::Held;
  greysnext = 1;
  fills.fill(nullptr);
  borders.fill(nullptr);
  intborders.fill(nullptr);
  areamarkers.fill(nullptr);
  maphelpmarkers.fill(nullptr);
  neighbours.fill("");
  prevowners.fill(0);
  prevcolors.fill(0);
  ways.clear();
  origpos.clear();
  originaleffects.clear();
  MapShields::Reset();
}

// The callback runs before this returns, also when nothing had to switch. Before Init the flag is
// left alone, so a later call can still switch.
void Map::Combine(bool acombine, const std::function<void()>& callback) {
  if (acombine != combined && mc) {
    combined = acombine;
    syscode::Imitation::Combine(*mc, acombine);
  }
  if (callback) callback();
}

void Map::Cleanup(rt::DisplayObject* clip) {
  if (!clip) return;
  syscode::Imitation::RemoveEvents(clip);
  syscode::Util::StopAllChildrenMov(clip);
  // Taking the clip out comes last, as the parent may hold the last reference to it and `clip`
  // must not be used after that.
  if (auto parent = clip->Parent()) parent->RemoveChild(clip);
}

// The first recording wins, so it must happen before the clip is scaled; otherwise scaled sizes
// would become the reference.
void Map::InitEffectScales(const std::string& id, const rt::DisplayObject* clip) {
  if (!clip || originaleffects.contains(id)) return;
  originaleffects[id] = clip->Filters();
}

void Map::ScaleEffects(const std::string& id, rt::DisplayObject* clip, double scale) {
  if (!clip) return;
  const auto reference = originaleffects.find(id);
  if (reference == originaleffects.end()) return;
  std::vector<rt::Filter> filters = clip->Filters();
  const size_t pairs = std::min(filters.size(), reference->second.size());
  // Sizes come from the reference and not from the clip's present values, so repeated layouts do
  // not add up. At scale 0.4 a blur of 3 would be 1.2 and is raised to 1.5, while a distance of 5
  // becomes 2 with no lower bound. Filters beyond the shorter list keep their sizes.
  for (size_t i = 0; i < pairs; ++i) {
    rt::Filter& f = filters[i];
    const rt::Filter& ref = reference->second[i];
    if (f.kind != rt::Filter::Kind::ColorMatrix) {
      f.blurX = std::max(MIN_SCALED_BLUR, ref.blurX * scale);
      f.blurY = std::max(MIN_SCALED_BLUR, ref.blurY * scale);
    }
    if (f.kind == rt::Filter::Kind::DropShadow || f.kind == rt::Filter::Kind::Bevel ||
        f.kind == rt::Filter::Kind::GradientBevel)
      f.distance = ref.distance * scale;
  }
  clip->SetFilters(std::move(filters));
}

}  // namespace velmora
