// Laying the map out on the screen: its scale and place, the layers and markers that follow
// them, the pick clock and the round table, and the screen-sized pictures of the map.
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/display/DrawingList.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/hall/MapPick.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"
#include "velmora/map/MapHelpMarker.h"
#include "velmora/map/MapLayout.h"

namespace velmora {

namespace {

/// The least room between the clock and the side of the screen.
constexpr double CLOCK_MARGIN = 6;
/// The drawn width of the pick clock's face in the game module's art, for a clock that shows its
/// other frame before the face has been seen (a test holds the two together).
constexpr double PICK_FACE_WIDTH = 78;
/// The side of the map pictures' tiles: within the smallest texture limit of a screen.
constexpr int PICTURE_TILE = 512;

struct Screen {
  int width = 0, height = 0;
};

Screen ScreenSize() {
  if (auto* stage = syscode::Imitation::stage) return {stage->StageWidth(), stage->StageHeight()};
  return {syscode::Imitation::width, syscode::Imitation::height};
}

MapRect RectOf(const rt::DisplayObject& clip) { return {clip.X(), clip.Y(), clip.Width(), clip.Height()}; }

/// The places of the current screen: the bounds, the clock's and the round table's.
struct Places {
  std::shared_ptr<rt::DisplayObject> bounds, clock, phasedisplay;
};

Places PlacesOf(rt::Container& movie, int screenheight) {
  Places p{movie.ChildByName("MINBOUNDS"), movie.ChildByName("CLOCKPLACE"), movie.ChildByName("PDPLACE")};
  if (auto tall = movie.ChildByName("MINBOUNDS2");
      tall && MapLayout::UsesTallBounds(screenheight, syscode::Imitation::dpi))
    p = {tall, movie.ChildByName("CLOCKPLACE2"), movie.ChildByName("PDPLACE2")};
  return p;
}

void PlaceLayer(rt::DisplayObject* layer, const char* key) {
  if (!layer) return;
  const auto found = Map::origpos.find(key);
  const rt::Point at = found != Map::origpos.end() ? found->second : rt::Point{};
  layer->SetScale(Map::mapscale);
  layer->SetPosition(Map::mapshiftx + at.x * Map::mapscale, Map::mapshifty + at.y * Map::mapscale);
}

}  // namespace

void Map::AlignMap() {
  if (!currentmapswf) return;
  rt::Container& movie = *currentmapswf;
  const Screen screen = ScreenSize();
  const Places places = PlacesOf(movie, screen.height);
  if (!places.bounds) return;
  const auto marker1 = movie.ChildByName("MARKER1");
  const MapLayout layout = MapLayout::Compute({.screenwidth = double(screen.width),
                                               .screenheight = double(screen.height),
                                               .dpi = syscode::Imitation::dpi,
                                               .boxscale = Game::boxscale,
                                               .mobile = syscode::Config::mobile,
                                               .bounds = RectOf(*places.bounds),
                                               .markerplacescale = marker1 ? marker1->ScaleX() : 1});
  mapscale = layout.mapscale;
  markerscale = layout.markerscale;
  mapshiftx = layout.mapshiftx;
  mapshifty = layout.mapshifty;
  cleanx = layout.cleanx;
  cleany = layout.cleany;
  cleanwidth = layout.cleanwidth;
  cleanheight = layout.cleanheight;
  verticallayout = layout.verticallayout;
  LayoutLayers(movie);
  LayoutMarkers(movie);
  ShowAvailableAreas(selection_enabled);
  AlignPhaseDisplay();
  AlignClock();
  UpdateMapBitmap();
  if (mapbitmap) mapbitmap->SetVisible(true);
  if (shadebitmap) shadebitmap->SetVisible(false);
  if (rt::DisplayObject* ring = MatchParts::Current().screen->Part("SELECTRING"); ring && ring->Visible()) {
    MapPick::PrepareSelectRing();
    if (selectedarea >= 1 && selectedarea <= areanum && areamarkers[size_t(selectedarea)]) {
      ring->SetPosition(areamarkers[size_t(selectedarea)]->X(), areamarkers[size_t(selectedarea)]->Y());
      ring->SetAlpha(1);
    }
  }
}

void Map::LayoutLayers(rt::Container& movie) {
  const auto areas = movie.ChildByName("AREAS");
  const rt::Point at = areas ? rt::Point{areas->X(), areas->Y()} : rt::Point{};
  for (const auto& layer : {colorlayers, disabledlayer}) {
    layer->SetScale(mapscale);
    layer->SetPosition(mapshiftx + at.x * mapscale, mapshifty + at.y * mapscale);
  }
  PlaceLayer(arrowsmc.get(), "ARROWS");
  PlaceLayer(roadsallmc.get(), "ROADS");
  PlaceLayer(captionsmc.get(), "CAPTIONS");
  PlaceLayer(shieldsmc.get(), "SHIELDS");
  if (overlaycaptionsmc && captionsmc) {
    overlaycaptionsmc->SetPosition(captionsmc->X(), captionsmc->Y());
    overlaycaptionsmc->SetScale(captionsmc->ScaleX());
  }
}

void Map::LayoutMarkers(rt::Container& movie) {
  const auto roadfx = EffectsOf(effects ? effects->ChildByName("ROADS").get() : nullptr);
  for (int n = 1; n <= areanum; ++n) {
    const size_t i = size_t(n);
    const auto place = movie.ChildByName("MARKER" + std::to_string(n));
    const auto& marker = areamarkers[i];
    if (!place || !marker) continue;
    marker->SetScale(markerscale);
    marker->SetPosition(mapshiftx + place->X() * mapscale, mapshifty + place->Y() * mapscale);
    if (const auto& holder = maphelpmarkers[i]) {
      holder->SetScale(markerscale);
      holder->SetPosition(marker->X() + HELP_MARKER_DX * markerscale, marker->Y() + HELP_MARKER_DY * markerscale);
    }
    const double authored = fills[i] ? fills[i]->ScaleX() : 1;
    ScaleEffects("FILLS", fills[i].get(), mapscale * authored);
    ScaleEffects("BORDERS", borders[i].get(), mapscale * authored);
    ScaleEffects("INTBORDERS", intborders[i].get(), mapscale * authored);
    if (const auto soldier = marker->Child<rt::Container>("SOLDIER"))
      ScaleEffects("SOLDIER.SKIN", soldier->ChildByName("SKIN").get(), markerscale);
    ScaleEffects("CASTLE", marker->ChildByName("CASTLE").get(), markerscale);
    if (captionsmc)
      ScaleEffects("CAPTIONS", captionsmc->ChildByName("C" + std::to_string(n)).get(), mapscale * authored);
    if (const auto from = ways.find(n); from != ways.end())
      for (auto& [to, way] : from->second)
        if (way.b) {
          way.b->SetFilters(roadfx);
          ScaleEffects("ROADS", way.b.get(), mapscale * authored);
        }
    marker->InitDefaultPos();
  }
}

void Map::AlignClock() {
  if (!currentmapswf) return;
  const Places places = PlacesOf(*currentmapswf, ScreenSize().height);
  rt::DisplayObject* clock = MatchParts::Current().screen->Part("MAPCLOCK");
  if (!places.clock || !clock) return;
  const rt::Rect place = places.clock->GetBounds(currentmapswf.get());
  if (auto* clip = dynamic_cast<rt::Clip*>(clock)) {
    // The place fits the clock's face: the caption beside it, the bar as it runs down and the
    // wider waiting panel of the other frame all take the scale that the face gives.
    clockfacewidth = FaceWidth(*clip);
    clockscale = place.width * mapscale / clockfacewidth;
    clock->SetScale(clockscale);
  } else {
    const double ratio = clock->Width() > 0 ? clock->Height() / clock->Width() : 1;
    clock->SetWidth(place.width * mapscale);
    clock->SetHeight(place.width * mapscale * ratio);
    clockscale = clock->ScaleX();
  }
  const rt::Rect drawn = clock->GetBounds(clock->Parent());
  const double cx = mapshiftx + (place.x + place.width / 2) * mapscale;
  const double cy = mapshifty + (place.y + place.height / 2) * mapscale;
  clock->SetPosition(clock->X() + cx - (drawn.x + drawn.width / 2), clock->Y() + cy - (drawn.y + drawn.height / 2));
  KeepClockOnScreen();
}

double Map::FaceWidth(rt::Clip& clock) {
  if (auto face = clock.ChildByName("BG1")) {
    const double width = face->GetBounds(&clock).width;
    if (width > 0) return width;
  }
  return clockfacewidth > 0 ? clockfacewidth : PICK_FACE_WIDTH;
}

void Map::KeepClockOnScreen() {
  rt::DisplayObject* clock = MatchParts::Current().screen->Part("MAPCLOCK");
  if (!clock || !clock->Parent()) return;
  // A place near the edge leaves a clock wider than it partly off the screen: it is moved in. The
  // clock is measured at the scale it grows to, so that one still popping in stands whole.
  const rt::Rect own = clock->GetBounds(clock);
  const double scale = clockscale > 0 ? clockscale : std::abs(clock->ScaleX());
  const double left = clock->X() + own.x * scale;
  const double right = left + own.width * scale;
  const double edge = ScreenSize().width - CLOCK_MARGIN;
  if (right > edge)
    clock->SetX(clock->X() - (right - edge));
  else if (left < CLOCK_MARGIN)
    clock->SetX(clock->X() + CLOCK_MARGIN - left);
  // A map scaled up on a large screen can put the place above the screen's top edge too.
  const double top = clock->Y() + own.y * scale;
  if (top < CLOCK_MARGIN) clock->SetY(clock->Y() + CLOCK_MARGIN - top);
}

void Map::AlignPhaseDisplay() {
  if (!currentmapswf) return;
  const Places places = PlacesOf(*currentmapswf, ScreenSize().height);
  rt::DisplayObject* table = MatchParts::Current().screen->Part("PHASEDISPLAY");
  if (!places.phasedisplay || !table) return;
  const double width = std::trunc(places.phasedisplay->Width() * mapscale);
  const double x = std::trunc(mapshiftx + places.phasedisplay->X() * mapscale);
  const double y = std::trunc(mapshifty + places.phasedisplay->Y() * mapscale);
  if (std::abs(table->Width() - width) > PHASEDISPLAY_SLACK && table->Width() > 0) {
    const double ratio = table->Height() / table->Width();
    table->SetWidth(width);
    table->SetHeight(width * ratio);
  }
  if (std::abs(table->X() - x) > PHASEDISPLAY_SLACK) table->SetX(x);
  if (std::abs(table->Y() - y) > PHASEDISPLAY_SLACK) table->SetY(y);
}

void Map::UpdateMapBitmap() {
  if (!currentmapswf) return FreePictures();
  rt::Container& movie = *currentmapswf;
  const Screen screen = ScreenSize();
  // Drawing the map is the longest part of setting a screen up: a layout that leaves the map
  // where it was (the first one of a match screen comes right after the map's own) keeps its
  // pictures, or those being painted. A new map frees them first. The shaded picture is made
  // with the plain one, and lacks only once the match is over (`LetGoOfPicks`).
  const MapPicturePlace place{&movie, screen.width, screen.height, mapscale, mapshiftx, mapshifty};
  const bool drawn = mapbitmap || picturespending;
  if (!drawn || place != pictureplace) DrawMapPictures(movie, screen.width, screen.height);
  pictureplace = place;
  StackLayers();
}

void Map::StackLayers() {
  BuildLayerStack();
  syscode::Imitation::FreeBitmapAll(submc.get());
  if (combined) syscode::Imitation::Combine(*mc, true);
}

namespace {

/// A piece of a map picture at its place in the whole, in pixels.
struct MapTile {
  std::shared_ptr<rt::BitmapData> pixels;
  int left = 0, top = 0;
};
using MapTiles = std::vector<MapTile>;

/// Cuts `picture` into tiles of at most `side` pixels; on any thread, as it touches no display
/// object.
MapTiles CutTiles(const rt::BitmapData& picture, int side) {
  MapTiles tiles;
  if (side <= 0) return tiles;
  for (int top = 0; top < picture.Height(); top += side) {
    for (int left = 0; left < picture.Width(); left += side) {
      const int width = std::min(side, picture.Width() - left), height = std::min(side, picture.Height() - top);
      auto tile = std::make_shared<rt::BitmapData>(width, height, true, 0);
      tile->CopyPixels(picture, {double(left), double(top), double(width), double(height)}, {0, 0});
      tiles.push_back({std::move(tile), left, top});
    }
  }
  return tiles;
}

std::shared_ptr<rt::Sprite> PlaceTiles(const MapTiles& tiles, bool smooth) {
  auto holder = rt::Make<rt::Sprite>();
  for (const MapTile& tile : tiles) {
    auto bitmap = rt::Make<rt::Bitmap>(tile.pixels, smooth);
    bitmap->SetPosition(tile.left, tile.top);
    holder->AddChild(bitmap);
  }
  return holder;
}

/// What lies over the plain map's tiles in its shaded picture: a copy of the movie's shade at
/// its place on the screen, which the stage draws over the same pixels as the plain map, so that
/// the shaded map holds no picture of its own; a shade without a symbol to copy is painted on a
/// picture of the screen's size.
std::shared_ptr<rt::DisplayObject> ShadeOver(const rt::DisplayObject& shade, const rt::Matrix& toscreen, int width,
                                             int height) {
  const rt::Matrix place = shade.GetMatrix().Then(toscreen);
  if (auto copy = shade.FreshCopy()) {
    copy->SetMatrix(place);
    copy->SetAlpha(shade.Alpha());
    copy->SetColorTransform(shade.GetColorTransform());
    copy->SetFilters(shade.Filters());
    return copy;
  }
  auto picture = std::make_shared<rt::BitmapData>(width, height, true, 0);
  picture->Draw(shade, place, {}, {}, true);
  return rt::Make<rt::Bitmap>(std::move(picture), false);
}

/// The plain map's tiles and, when the movie has a shade, the same tiles under it.
std::pair<std::shared_ptr<rt::Sprite>, std::shared_ptr<rt::Sprite>> PlainAndShaded(const MapTiles& tiles,
                                                                                   const rt::DisplayObject* shade,
                                                                                   const rt::Matrix& toscreen,
                                                                                   int width, int height) {
  const bool smooth = syscode::Config::inbrowser;
  auto shaded = PlaceTiles(tiles, smooth);
  if (shade) shaded->AddChild(ShadeOver(*shade, toscreen, width, height));
  return {PlaceTiles(tiles, smooth), std::move(shaded)};
}

}  // namespace

void Map::DrawMapPictures(rt::Container& movie, int width, int height) {
  DropPictures();
  width = std::max(1, width);
  height = std::max(1, height);
  const rt::Matrix toscreen = MovieToScreen();
  const auto picture = movie.ChildByName("MAPGFX");
  std::optional<rt::DrawingList> plainlist =
      picture ? rt::DrawingList::Of(*picture, picture->GetMatrix().Then(toscreen)) : std::optional(rt::DrawingList{});
  if (plainlist && rt::Loop::HasCurrent()) {
    // A map of drawings alone is painted on a worker (a fifth of a second for a large one),
    // while the loop goes on showing frames.
    const uint64_t job = picturejob;
    picturespending = true;
    rt::Loop::Current().Offload<std::optional<MapTiles>>(
        [plainlist = std::move(*plainlist), width, height]() -> std::optional<MapTiles> {
          // Cut into tiles here too: copying a screen's picture into new memory is most of a
          // frame's work, in the frame that shows it.
          try {
            rt::BitmapData plain(width, height, true, 0);
            plainlist.PaintOn(plain);
            plain.MarkDirty();  // nothing shows the new picture yet
            return CutTiles(plain, PICTURE_TILE);
          } catch (const std::exception&) {
            return std::nullopt;  // drawn here instead, where a failure is reported as any other
          }
        },
        [job, width, height](std::optional<MapTiles> tiles) {
          // A new map, or none, drops what was being painted for the old one.
          if (job != picturejob || !currentmapswf) return;
          picturespending = false;
          if (tiles) {
            auto [plain, shaded] =
                PlainAndShaded(*tiles, currentmapswf->ChildByName("SELECTSHADE").get(), MovieToScreen(), width, height);
            ShowPictures(std::move(plain), std::move(shaded));
          } else {
            PaintPicturesHere(*currentmapswf, width, height);
          }
          StackLayers();
          RunWhenDrawn();
        });
    return;
  }
  PaintPicturesHere(movie, width, height);
}

void Map::PaintPicturesHere(rt::Container& movie, int width, int height) {
  const rt::Matrix toscreen = MovieToScreen();
  const auto picture = movie.ChildByName("MAPGFX");
  rt::BitmapData plain(width, height, true, 0);
  if (picture) plain.Draw(*picture, picture->GetMatrix().Then(toscreen), {}, {}, true);
  auto [tiles, shaded] =
      PlainAndShaded(CutTiles(plain, PICTURE_TILE), movie.ChildByName("SELECTSHADE").get(), toscreen, width, height);
  ShowPictures(std::move(tiles), std::move(shaded));
}

rt::Matrix Map::MovieToScreen() { return {mapscale, 0, 0, mapscale, mapshiftx, mapshifty}; }

void Map::ShowPictures(std::shared_ptr<rt::Sprite> plain, std::shared_ptr<rt::Sprite> shaded) {
  mapbitmap = std::move(plain);
  mapbitmap->SetName("mapbitmap");
  shadebitmap = std::move(shaded);
  shadebitmap->SetName("shadebitmap");
}

void Map::WhenDrawn(std::function<void()> fn) {
  if (!fn) return;
  if (!picturespending) return fn();
  whendrawn.push_back(std::move(fn));
}

void Map::RunWhenDrawn() {
  auto waiting = std::move(whendrawn);
  whendrawn.clear();
  for (auto& fn : waiting) fn();
}

void Map::FreePictures() {
  DropPictures();
  RunWhenDrawn();
}

void Map::DropPictures() {
  for (const auto& picture : {mapbitmap, shadebitmap})
    if (picture)
      if (auto parent = picture->Parent()) parent->RemoveChild(picture.get());
  mapbitmap = shadebitmap = nullptr;
  ++picturejob;
  picturespending = false;
}

void Map::LetGoOfPicks() {
  ++greysjob;
  greys = Greys::Held;
  if (shadebitmap && !picturespending) {
    if (auto parent = shadebitmap->Parent()) parent->RemoveChild(shadebitmap.get());
    shadebitmap = nullptr;
  }
  for (int n = 1; n <= areanum; ++n)
    if (const auto& grey = disabledareas[size_t(n)]; grey && !grey->Visible())
      syscode::Imitation::FreeBitmapAll(grey.get());
  // Nor does a way show again: the hidden arrows and roads let go of theirs too.
  for (const auto& [from, row] : ways)
    for (const auto& [to, way] : row)
      for (rt::Clip* part : {way.a.get(), way.ra.get()})
        if (part && !part->Visible()) syscode::Imitation::FreeBitmapAll(part);
}

void Map::LetGoOfGreys() {
  ++greysjob;
  greys = Greys::LetGo;
  for (int n = 1; n <= areanum; ++n)
    if (const auto& grey = disabledareas[size_t(n)]; grey && !grey->Visible())
      syscode::Imitation::FreeBitmapAll(grey.get());
}

void Map::PrepareGreysAhead() {
  if (greys != Greys::LetGo) return;
  greys = Greys::Preparing;
  greysnext = 1;
  if (!rt::Loop::HasCurrent()) {
    while (greys == Greys::Preparing) PrepareSomeGreys(greysjob);
    return;
  }
  rt::Loop::Current().AfterNextFrame([job = greysjob] { PrepareSomeGreys(job); });
}

void Map::PrepareSomeGreys(uint64_t job) {
  if (job != greysjob || greys != Greys::Preparing) return;
  // The whole layer, some 2.6 MB of images at 1280 × 720, took some 10 ms of one frame: a few
  // areas a frame keep each frame short.
  constexpr int AREAS_PER_FRAME = 4;
  constexpr int64_t PIXELS_PER_FRAME = 400'000;
  // The map drawn as one image holds none of its areas' images: they wait for it to be drawn
  // part by part again.
  for (int made = 0; !combined && made < AREAS_PER_FRAME && greysnext <= areanum; ++made) {
    const auto& grey = disabledareas[size_t(greysnext)];
    if (!grey || grey->Visible()) {
      ++greysnext;
      continue;
    }
    // Shown only inside this call, between two frames: the mirror makes its images, and no
    // frame shows them.
    grey->SetVisible(true);
    const bool whole = syscode::Imitation::UpdateSome(*grey, PIXELS_PER_FRAME);
    grey->SetVisible(false);
    if (!whole) break;
    ++greysnext;
  }
  if (greysnext > areanum) {
    greys = Greys::Held;
    return;
  }
  if (rt::Loop::HasCurrent()) rt::Loop::Current().AfterNextFrame([job] { PrepareSomeGreys(job); });
}

void Map::BuildLayerStack() {
  mc->RemoveChildren();
  submc->RemoveChildren();
  for (const auto& child : std::initializer_list<std::shared_ptr<rt::DisplayObject>>{
           mapbitmap, shadebitmap, colorlayers, disabledlayer, roadsmc ? roadsallmc : nullptr})
    if (child) submc->AddChild(child);
  for (const auto& layer :
       std::initializer_list<std::shared_ptr<rt::DisplayObject>>{submc, captionsmc, markerlayer, shieldsmc, arrowsmc})
    if (layer) mc->AddChild(layer);
  if (rt::Container* screen = MatchParts::Current().screen->Screen())
    if (overlaycaptionsmc) screen->AddChild(overlaycaptionsmc);
}

}  // namespace velmora
