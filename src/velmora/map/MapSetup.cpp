// Setting a map movie up: its area shapes, markers, neighbours, layers, shields and ways.
#include <algorithm>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"
#include "velmora/map/MapHelpMarker.h"
#include "velmora/map/MapShields.h"

namespace velmora {

namespace {

constexpr const char* GAME_MODULE = "velmora";

std::shared_ptr<rt::DisplayObject> MakeSymbol(const std::string& name) {
  return syscode::DisplayUtilHost::Current().new_instance(GAME_MODULE, name);
}

/// The text of a text field, or of a label's field.
std::string TextOf(const std::shared_ptr<rt::DisplayObject>& object) {
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(object)) return field->Text();
  if (auto label = std::dynamic_pointer_cast<rt::Container>(object))
    if (auto field = label->Child<rt::TextField>("FIELD")) return field->Text();
  return "";
}

/// A layer of the movie; it stays reachable by name on the movie after the map layer took it.
std::shared_ptr<rt::Container> Layer(rt::Container& movie, const char* name) {
  auto layer = movie.Child<rt::Container>(name);
  if (layer) movie.RememberName(name, layer);
  return layer;
}

// Keeps the first position recorded under a key, so a later setup does not replace it with
// wherever the layer stands by then. A missing layer records nothing.
void RecordOnce(const std::string& key, const rt::DisplayObject* object) {
  if (object) Map::origpos.try_emplace(key, rt::Point{object->X(), object->Y()});
}

}  // namespace

// Runs in a fixed order: the area count comes first because every later loop depends on it, the
// old shapes are freed before new ones enter the same holders, and the colours are drawn last,
// once shapes, markers and shields exist. A null movie changes nothing.
void Map::InitLoadedMap(const std::shared_ptr<rt::Container>& aswf) {
  if (!aswf) return;
  currentmapswf = aswf;
  rt::Container& movie = *aswf;
  if (syscode::Config::external_map.empty())
    if (auto picture = movie.ChildByName("MAPGFX"); picture && !syscode::Util::SkinReady(*picture))
      syscode::Util::SwapSkin(picture, SKIN_MODULE, SKIN_PICTURE);
  syscode::Util::StopAllChildrenMov(&movie);

  // A map file that lacks a needed part is shown as far as it goes, and said so.
  for (const char* needed : {"MAPGFX", "SELECTSHADE", "AREAS", "NEIGHBOURS", "MARKER1", "MINBOUNDS"})
    if (!movie.ChildByName(needed)) syscode::Util::DebugConsole("Map " + mapid + ": the map file has no " + needed);
  const auto areas = movie.Child<rt::Container>("AREAS");
  const int count = areas ? CountAreas(*areas) : 0;
  if (count > MAX_AREAS)
    syscode::Util::DebugConsole("Map " + mapid + ": " + std::to_string(count) + " areas, only " +
                                std::to_string(MAX_AREAS) + " are shown");
  // The per-area arrays end at MAX_AREAS, so further areas in the file are left out from here on.
  areanum = std::min(count, MAX_AREAS);
  // The parsed list is indexed by area number with slot 0 unused; the emulator gets it without
  // that slot, so area 1 comes first there.
  const auto parsed = ParseNeighbours(TextOf(movie.ChildByName("NEIGHBOURS")), areanum);
  neighbours.fill("");
  for (int n = 1; n <= areanum; ++n) neighbours[size_t(n)] = parsed[size_t(n)];
  syscode::Ruza::SetMap(mapid, areanum, std::vector<std::string>(parsed.begin() + 1, parsed.end()));

  FreeMapGfx();
  if (areas) MakeAreaShapes(movie);
  TakeLayers(movie);
  SetupShields(movie);
  if (arrowsmc && roadsmc) {
    InitWays();
    HideAllWays();
  }
  // With arrow animations switched off, the layers are cleaned up and dropped after the ways were
  // built on them. The ways are then cleared below, as they have no layers left to work on.
  if (syscode::Config::noanims.find("ARROWS") != std::string::npos) {
    for (auto* layer : {roadsmc.get(), roadsbackmc.get(), arrowsmc.get()}) Cleanup(layer);
    roadsmc = roadsbackmc = arrowsmc = nullptr;
  }
  if (!arrowsmc || !roadsmc) ways.clear();
  TakeThePointer(*mc);
  selection_enabled = false;
  AlignMap();
  UpdateLayers();
}

// Needs AREAS to be a container, which the caller has checked. Each area is drawn as a fill, a
// border, an inner border and a grey cover, and a display object can have just one parent, so four
// copies of AREAS are made and one shape is taken from each.
void Map::MakeAreaShapes(rt::Container& movie) {
  const auto areas = movie.ChildByName("AREAS");
  std::shared_ptr<rt::Container> copies[4];
  for (auto& copy : copies) copy = std::dynamic_pointer_cast<rt::Container>(areas->FreshCopy());
  const rt::ColorTransform greyed = TransformOf(effects ? effects->ChildByName("DISABLED").get() : nullptr);
  const auto greyedfx = EffectsOf(effects ? effects->ChildByName("DISABLED").get() : nullptr);
  for (int n = 1; n <= areanum; ++n) {
    const std::string name = "A" + std::to_string(n);
    const size_t i = size_t(n);
    // Gives null when the copy failed or the area is absent from it; the steps below skip such a
    // shape.
    auto pick = [&](int k) { return copies[k] ? copies[k]->ChildByName(name) : nullptr; };
    fills[i] = pick(0);
    borders[i] = pick(1);
    intborders[i] = pick(2);
    // The order of adding is the order of drawing: fill lowest, inner border on top.
    for (const auto& shape : {fills[i], borders[i], intborders[i]})
      if (shape) areacolors[i]->AddChild(shape);
    // Markers and booster holders survive a second setup; the shapes around them are replaced.
    if (!areamarkers[i]) {
      auto marker = std::dynamic_pointer_cast<AreaMarkerMov>(MakeSymbol(AreaMarkerMov::SYMBOL));
      if (marker) {
        marker->SetName("areamarker_" + std::to_string(n));
        marker->id = n;
        marker->Setup(0, 0, 0);
        marker->SetVisible(false);
        markerlayer->AddChild(marker);
        areamarkers[i] = marker;
      }
    }
    if (!maphelpmarkers[i]) {
      auto holder = rt::Make<MapHelpMarker>();
      holder->SetVisible(false);
      holder->active = false;
      maphelpmarkers[i] = holder;
    }
    if (auto grey = pick(3)) {
      grey->SetColorTransform(greyed);
      grey->SetFilters(greyedfx);
      disabledareas[i]->AddChild(grey);
    }
    // Stays hidden until ColourArea finds an owner from 1 to 3.
    areacolors[i]->SetVisible(false);
  }
}

void Map::TakeLayers(rt::Container& movie) {
  roadsmc = Layer(movie, "ROADS");
  // A second copy of the roads, as one object cannot stand in two layers; null when the movie has
  // no ROADS.
  roadsbackmc = roadsmc ? std::dynamic_pointer_cast<rt::Container>(roadsmc->FreshCopy()) : nullptr;
  arrowsmc = Layer(movie, "ARROWS");
  shieldsmc = Layer(movie, "SHIELDS");
  captionsmc = Layer(movie, "CAPTIONS");
  overlaycaptionsmc = rt::Make<rt::Clip>();
  overlaycaptionsmc->SetName("overlaycaptions");
  if (arrowsmc) {
    // Authored arrows are removed up to MAX_AREAS, not just up to areanum, so none is left for an
    // area that the map does not show.
    for (int n = 1; n <= MAX_AREAS; ++n)
      if (auto old = arrowsmc->ChildByName("A" + std::to_string(n))) arrowsmc->RemoveChild(old.get());
    for (int n = 1; n <= areanum; ++n)
      if (auto arrow = MakeSymbol("velmora.AttackArrow")) {
        arrow->SetName("A" + std::to_string(n));
        arrowsmc->AddChild(arrow);
      }
    syscode::Util::StopAllChildrenMov(arrowsmc.get());
  }
  RecordOnce("ARROWS", arrowsmc.get());
  RecordOnce("ROADS", roadsmc.get());
  RecordOnce("CAPTIONS", captionsmc.get());
}

// Leaves every area with a shield state that belongs to the present shields layer. A movie without
// SHIELDS gets a layer of default shields standing at the marker places; an area lacking a marker
// place gets none.
void Map::SetupShields(rt::Container& movie) {
  if (!shieldsmc) {
    shieldsmc = rt::Make<rt::Clip>();
    shieldsmc->SetName("SHIELDS");
    for (int n = 1; n <= areanum; ++n) {
      auto shield = MakeSymbol("velmora.DefaultShield");
      const auto place = movie.ChildByName("MARKER" + std::to_string(n));
      if (!shield || !place) continue;
      shield->SetName("S" + std::to_string(n));
      shield->SetPosition(place->X(), place->Y());
      shieldsmc->AddChild(shield);
      // Written over any earlier home, and present before the loop below, which therefore does not
      // compute it again.
      origpos.insert_or_assign("S" + std::to_string(n), rt::Point{place->X(), place->Y()});
    }
    movie.RememberName("SHIELDS", shieldsmc);
  }
  syscode::Util::StopAllChildrenMov(shieldsmc.get());
  // Must come before the loop, where origpos.at would throw if no position of the layer were
  // known.
  RecordOnce("SHIELDS", shieldsmc.get());
  // Also hides the captions. The states still hold the shields of an earlier setup here, or
  // nothing, until the loop below fills them.
  HideMapShields();
  for (int n = 1; n <= areanum; ++n) {
    const std::string key = "S" + std::to_string(n);
    const auto shield = shieldsmc->ChildByName(key);
    if (const auto place = movie.ChildByName("MARKER" + std::to_string(n)); place && !origpos.contains(key)) {
      const rt::Point layer = origpos.at("SHIELDS");
      // Marker places are in movie units and shields in units of their layer: a marker at (300,
      // 200) under a layer at (20, 10) gives the home (280, 190).
      origpos[key] = {place->X() - layer.x, place->Y() - layer.y};
    }
    MapShields::State& state = MapShields::Of(n);
    state.shield = shield;
    // Makes the next pick apply the caption effects again, since the caption may be a new object.
    state.captionplayer = 0;
    // Made once for each shields layer: a map set up after another makes its own.
    if (state.sm && state.sm->Parent() != shieldsmc.get()) state.sm = nullptr;
    if (state.sm2 && state.sm2->Parent() != shieldsmc.get()) state.sm2 = nullptr;
    if (!state.sm) {
      state.sm = std::dynamic_pointer_cast<rt::Clip>(MakeSymbol("velmora.ShieldMissionGfx"));
      // Index 0 puts the picture beneath the shields, while the mark below is added on top.
      if (state.sm) shieldsmc->AddChildAt(state.sm, 0);
    }
    if (!state.sm2) {
      state.sm2 = std::dynamic_pointer_cast<rt::Clip>(MakeSymbol("velmora.SMCheck"));
      if (state.sm2) shieldsmc->AddChild(state.sm2);
    }
    ResetShield(n);
    // Comes after ResetShield, which hides the mark. Area 3 reads bit 2, so a shieldmission of 4
    // keeps its mark hidden.
    if (state.sm2) state.sm2->SetVisible(((syscode::Sys::mydata.shieldmission >> (n - 1)) & 1U) == 0);
  }
}

// Empties the holders but keeps them for the next map. It goes through all MAX_AREAS slots because
// the map before may have had more areas than the next one.
void Map::FreeMapGfx() {
  FreePictures();
  for (int n = 1; n <= MAX_AREAS; ++n) {
    if (areacolors[size_t(n)]) areacolors[size_t(n)]->RemoveChildren();
    if (disabledareas[size_t(n)]) disabledareas[size_t(n)]->RemoveChildren();
  }
  fills.fill(nullptr);
  borders.fill(nullptr);
  intborders.fill(nullptr);
}

}  // namespace velmora
