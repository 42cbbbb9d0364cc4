// The match maps as the game sets them up: what the movies hold and agree on with the match
// rules, reading a movie's areas and neighbour lines, the layout of the real maps on small and
// large screens, the areas' colours and markers, the change animation and the greying of a
// pick, and pictures of the map in each state of a match.
#include <gtest/gtest.h>

#include <queue>
#include <set>

#include "../../uibase/MirrorCompare.h"
#include "MapFixture.h"
#include "rules/MatchMap.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/Util.h"
#include "velmora/map/MapHelpMarker.h"

namespace velmora {
namespace {

class MapTest : public MapFixture {
 protected:
  static std::set<int> NeighbourSet(int n) {
    std::set<int> out;
    const std::string& text = Map::neighbours[size_t(n)];
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(',', start);
      if (end == std::string::npos) end = text.size();
      out.insert(std::stoi(text.substr(start, end - start)));
      start = end + 1;
    }
    return out;
  }
  static std::set<int> MaskSet(rules::AreaMask mask) {
    std::set<int> out;
    for (int n = 1; n <= 32; ++n)
      if (mask & rules::MatchMap::Bit(n)) out.insert(n);
    return out;
  }
  static bool HasWay(int i, int j) { return Map::ways.contains(i) && Map::ways[i].contains(j); }
};

TEST_F(MapTest, FranceHasTheRulesTwentyAreasAndNeighboursWithAWayAndACaptionForEach) {
  SetUp("FR");
  const rules::MatchMap france = rules::MatchMap::France();
  ASSERT_EQ(Map::areanum, france.area_count());
  for (int n = 1; n <= Map::areanum; ++n) {
    EXPECT_EQ(NeighbourSet(n), MaskSet(france.NeighboursOf(n))) << "area " << n;
    for (int m : NeighbourSet(n)) {
      EXPECT_TRUE(HasWay(n, m) && Map::ways[n][m].a && Map::ways[n][m].r) << n << " to " << m;
      EXPECT_TRUE(HasWay(0, n) && Map::ways[0][n].a) << "the sky to " << n;
    }
    const auto caption = Map::captionsmc->Child<rt::Container>("C" + std::to_string(n));
    ASSERT_NE(caption, nullptr) << n;
  }
  const auto brittany = Map::captionsmc->Child<rt::Container>("C6")->Child<rt::Container>("NAME");
  EXPECT_EQ(brittany->Child<rt::TextField>("FIELD")->Text(), "Bretagne");
}

TEST_F(MapTest, TheKingdomIsTwentyAreasThatReachEachOtherBothWays) {
  SetUp("WD");
  ASSERT_EQ(Map::areanum, 20);
  std::set<int> reached = {1};
  std::queue<int> next;
  next.push(1);
  while (!next.empty()) {
    const int n = next.front();
    next.pop();
    for (int m : NeighbourSet(n)) {
      EXPECT_TRUE(NeighbourSet(m).contains(n)) << m << " does not list " << n;
      EXPECT_TRUE(HasWay(n, m)) << n << " to " << m;
      if (reached.insert(m).second) next.push(m);
    }
  }
  EXPECT_EQ(reached.size(), 20u);
}

TEST_F(MapTest, TheMapOfAnUnknownCountryIsTheKingdomAndTheCurrentMapIsNotSetUpTwice) {
  syscode::Modules::Reset();
  syscode::Modules::SetModuleData("map_fr", "assets/gfx/maps/fr");
  syscode::Modules::SetModuleData("map_wd", "assets/gfx/maps/wd");
  Map::Init();
  layer->AddChild(Map::mc);
  Map::SelectMap("FR");
  EXPECT_EQ(Map::mapid, "FR");
  EXPECT_TRUE(Map::loaded);
  const std::weak_ptr<rt::Container> france = Map::currentmapswf;
  Map::SelectMap("FR");
  EXPECT_EQ(Map::currentmapswf, france.lock());
  Map::SelectMap("XX");
  EXPECT_EQ(Map::mapid, "WD");
  EXPECT_EQ(Map::areanum, 20);
  syscode::Modules::Reset();
}

TEST_F(MapTest, TheMoviesGoWhenTheModuleHidesAndTheNextShowingMakesTheMapAgainWhole) {
  // The library that the movies are read from, as the game's class space.
  struct Installed {
    Installed(rt::Library& library, rt::Loader& loader) { syscode::ClassSpace::Install(&library, &loader); }
    ~Installed() { syscode::ClassSpace::Install(nullptr, nullptr); }
  } installed(library, loader);
  syscode::Modules::Reset();
  syscode::Modules::SetModuleData("map_fr", "assets/gfx/maps/fr");
  syscode::Modules::SetModuleData("map_wd", "assets/gfx/maps/wd");
  EXPECT_EQ(Map::MovieSymbol("FR"), "map_fr.Module");
  SetUp("FR");
  Map::SelectMap("FR");
  EXPECT_EQ(Map::MovieSymbol("FR"), "") << "the current map is kept";
  const std::weak_ptr<rt::Container> france = Map::currentmapswf;
  const std::weak_ptr<rt::Container> captions = Map::captionsmc;
  Map::SelectMap("WD");
  const std::weak_ptr<rt::Container> kingdom = Map::currentmapswf;
  Map::Clear();
  EXPECT_TRUE(france.expired());
  EXPECT_TRUE(kingdom.expired());
  EXPECT_TRUE(captions.expired());
  EXPECT_EQ(Map::mc->NumChildren(), 2) << "the pictures' holder and the markers stay";
  EXPECT_EQ(Map::MovieSymbol("FR"), "map_fr.Module");
  EXPECT_EQ(Map::MovieSymbol("XX"), "map_wd.Module");

  Map::SelectMap("FR");
  ShowPictures();
  EXPECT_EQ(Map::mapid, "FR");
  ASSERT_NE(Map::currentmapswf, nullptr);
  EXPECT_GT(Map::roadsallmc->NumChildren(), 0);
  for (int n = 1; n <= 20; ++n) {
    EXPECT_EQ(Map::areamarkers[size_t(n)]->Parent(), Map::markerlayer.get()) << n;
    EXPECT_EQ(Map::disabledareas[size_t(n)]->NumChildren(), 1) << n;
    EXPECT_EQ(Map::areacolors[size_t(n)]->NumChildren(), 3) << n;
    EXPECT_NE(Map::Shield(n), nullptr) << n;
  }
  for (const auto& layer : {Map::captionsmc, Map::shieldsmc, Map::arrowsmc}) {
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->Parent(), Map::mc.get());
  }
  Own(6, 1);
  Game::nextplayer = 1;
  Game::availableareasmask = Mask({2});
  Map::ShowWays();
  EXPECT_TRUE(Map::ways[6][2].ra->Visible());
  syscode::Modules::Reset();
}

TEST_F(MapTest, AMapFileWithoutItsPartsIsSaidSoAndShowsNothing) {
  Map::Init();
  layer->AddChild(Map::mc);
  Map::mapid = "XY";
  Map::InitLoadedMap(rt::Make<rt::Clip>());
  EXPECT_EQ(Map::areanum, 0);
  EXPECT_EQ(Map::mapbitmap, nullptr);
  EXPECT_NE(std::find(debug.begin(), debug.end(), "Map XY: the map file has no AREAS"), debug.end());
  Map::UpdateLayers();
  Map::ShowWays();
  Map::ShowMapShields();
  Map::AlignMapCaptions();
}

TEST_F(MapTest, AreasCountUpToTheFirstGapAndNeighbourLinesAreReadTolerantly) {
  auto areas = rt::Make<rt::Clip>();
  for (int n : {1, 2, 3, 4, 5, 7}) {
    auto shape = rt::Make<rt::Clip>();
    shape->SetName("A" + std::to_string(n));
    areas->AddChild(shape);
  }
  EXPECT_EQ(Map::CountAreas(*areas), 5);
  const auto lines = Map::ParseNeighbours("1:2,3\r\n2:  1,3\n3\n4: \n9:1\nfour:1\n5:4", 5);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "2,3");
  EXPECT_EQ(lines[2], "1,3");  // blanks after the colon go
  EXPECT_EQ(lines[3], "");     // a line without a colon gives nothing
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "4");
}

TEST_F(MapTest, TheRealMapsFitSmallAndLargeScreensInsideTheCleanRectangle) {
  struct Case {
    const char* map;
    int w, h;
    bool vertical;
  };
  for (const Case& c : {Case{"FR", 800, 480, true}, Case{"FR", 1920, 1080, true}, Case{"WD", 800, 480, true},
                        Case{"FR", 480, 800, false}}) {
    Map::ResetForTests();
    SetUp(c.map, c.w, c.h);
    SCOPED_TRACE(std::string(c.map) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(Map::verticallayout, c.vertical);
    ASSERT_NE(Map::mapbitmap, nullptr);
    // The picture covers the screen in tiles that no texture limit lowers, down to the smallest.
    EXPECT_EQ(Map::mapbitmap->Width(), c.w);
    EXPECT_EQ(Map::mapbitmap->Height(), c.h);
    for (const auto& tile : Map::mapbitmap->Children()) {
      EXPECT_LE(tile->Width(), 512);
      EXPECT_LE(tile->Height(), 512);
    }
    EXPECT_LE(Map::mapscale, 0.9);
    for (int n = 1; n <= Map::areanum; ++n) {
      const auto& m = Map::areamarkers[size_t(n)];
      EXPECT_GE(m->X(), Map::cleanx) << n;
      EXPECT_LE(m->X(), Map::cleanx + Map::cleanwidth) << n;
      EXPECT_GE(m->Y(), Map::cleany) << n;
      EXPECT_LE(m->Y(), Map::cleany + Map::cleanheight) << n;
      EXPECT_DOUBLE_EQ(m->ScaleX(), Map::markerscale);
    }
  }
}

TEST_F(MapTest, ALayoutThatLeavesTheMapWhereItWasKeepsItsPicturesAndOneThatMovesItDrawsThemAnew) {
  SetUp("FR");
  const auto drawn = Map::mapbitmap, shaded = Map::shadebitmap;
  ASSERT_NE(drawn, nullptr);
  Map::AlignMap();  // as the match screen's first layout does, right after the map's own
  EXPECT_EQ(Map::mapbitmap, drawn);
  EXPECT_EQ(Map::shadebitmap, shaded);
  EXPECT_EQ(Map::mapbitmap->Parent(), Map::submc.get()) << "the kept pictures are in the layer stack";
  stage->Resize(WIDTH + 100, HEIGHT);
  Map::AlignMap();
  EXPECT_EQ(Map::mapbitmap, nullptr) << "the old pictures go at once";
  // Laid out again while the new ones are painted, the map waits for them, and what waits for
  // them is called once they show.
  Map::AlignMap();
  bool called = false;
  Map::WhenDrawn([&] { called = Map::mapbitmap != nullptr; });
  ShowPictures();
  EXPECT_TRUE(called);
  ASSERT_NE(Map::mapbitmap, nullptr);
  EXPECT_EQ(Map::mapbitmap->Width(), WIDTH + 100);
  EXPECT_EQ(Map::mapbitmap->Parent(), Map::submc.get());
  // The same map set up again is drawn again, at the same place too.
  const auto resized = Map::mapbitmap;
  Map::InitLoadedMap(Map::currentmapswf);
  ShowPictures();
  EXPECT_NE(Map::mapbitmap, resized);
  EXPECT_NE(Map::mapbitmap, nullptr);
}

TEST_F(MapTest, PicturesPaintedOnAWorkerMatchThoseDrawnFromTheDisplayTree) {
  SetUp("FR");
  // A result that comes back for an older set-up is dropped: the newer one's pictures show.
  Map::InitLoadedMap(Map::currentmapswf);
  EXPECT_TRUE(Map::picturespending);
  Map::InitLoadedMap(Map::currentmapswf);
  EXPECT_EQ(Map::mapbitmap, nullptr);
  ShowPictures();
  ASSERT_NE(Map::mapbitmap, nullptr);
  EXPECT_EQ(Map::submc->ChildIndex(Map::mapbitmap.get()), 0);
  EXPECT_EQ(Map::submc->ChildIndex(Map::shadebitmap.get()), 1);
  const rt::Matrix toscreen{Map::mapscale, 0, 0, Map::mapscale, Map::mapshiftx, Map::mapshifty};
  const auto Drawn = [&toscreen](std::initializer_list<const char*> parts) {
    rt::BitmapData picture(WIDTH, HEIGHT, true, 0);
    for (const char* name : parts) {
      const auto part = Map::currentmapswf->ChildByName(name);
      picture.Draw(*part, part->GetMatrix().Then(toscreen));
    }
    return picture.EncodePng();
  };
  const auto Shown = [](const rt::Sprite& tiles) {
    rt::BitmapData picture(WIDTH, HEIGHT, true, 0);
    picture.Draw(tiles);
    return picture.EncodePng();
  };
  const auto plain = Drawn({"MAPGFX"}), shaded = Drawn({"MAPGFX", "SELECTSHADE"});
  EXPECT_FALSE(plain == shaded);
  EXPECT_TRUE(Shown(*Map::mapbitmap) == plain) << "the plain picture";
  EXPECT_TRUE(Shown(*Map::shadebitmap) == shaded) << "the shaded picture";
  // The shaded map holds no pixels of its own: its tiles are the plain map's, under the shade.
  const auto& plaintiles = Map::mapbitmap->Children();
  const auto& shadedtiles = Map::shadebitmap->Children();
  ASSERT_EQ(shadedtiles.size(), plaintiles.size() + 1);
  for (size_t i = 0; i < plaintiles.size(); ++i) {
    const auto* tile = dynamic_cast<const rt::Bitmap*>(plaintiles[i].get());
    const auto* under = dynamic_cast<const rt::Bitmap*>(shadedtiles[i].get());
    ASSERT_TRUE(tile && under) << i;
    EXPECT_EQ(under->Data(), tile->Data()) << i;
  }
  EXPECT_EQ(dynamic_cast<const rt::Bitmap*>(shadedtiles.back().get()), nullptr) << "the shade is drawn, not a picture";
}

TEST_F(MapTest, TheClockAndTheRoundTableStandOnTheirPlacesAndSmallRefitsLeaveTheTableAlone) {
  constexpr double CLOCK_MARGIN = 6;  // the least room the layout leaves beside the clock
  auto clock = rt::Make<rt::Shape>();
  clock->GetGraphics().BeginFill(0xffffff);
  clock->GetGraphics().DrawRect(-50, -50, 100, 100);
  auto table = rt::Make<rt::Shape>();
  table->GetGraphics().BeginFill(0xffffff);
  table->GetGraphics().DrawRect(0, 0, 200, 50);
  layer->AddChild(clock);
  layer->AddChild(table);
  screen.parts["MAPCLOCK"] = clock.get();
  screen.parts["PHASEDISPLAY"] = table.get();
  SetUp("FR");
  const auto movie = Map::currentmapswf;
  const auto place = movie->ChildByName("CLOCKPLACE2");  // an 800 × 480 desktop screen is 5 inches tall
  EXPECT_NEAR(clock->Width(), place->Width() * Map::mapscale, 0.5);
  // The place lies at the right edge: the clock stands on it as far as the screen lets it.
  const double centre = Map::mapshiftx + (place->X() + place->Width() / 2) * Map::mapscale;
  const rt::Rect drawn = clock->GetBounds(clock->Parent());
  EXPECT_LE(drawn.x + drawn.width, WIDTH) << "the clock stands wholly on the screen";
  EXPECT_NEAR(clock->X(), std::min(centre, WIDTH - CLOCK_MARGIN - drawn.width / 2), 0.5);
  EXPECT_NEAR(clock->Y(), Map::mapshifty + (place->Y() + place->Height() / 2) * Map::mapscale, 0.5);
  const auto pd = movie->ChildByName("PDPLACE2");
  EXPECT_NEAR(table->Width(), std::trunc(pd->Width() * Map::mapscale), 0.01);
  EXPECT_NEAR(table->Height(), table->Width() / 4, 0.01);
  EXPECT_DOUBLE_EQ(table->X(), std::trunc(Map::mapshiftx + pd->X() * Map::mapscale));
  // Within three pixels of its place the table is neither moved nor resized.
  table->SetX(table->X() + 2);
  const double width = table->Width() - 3;
  table->SetWidth(width);
  Map::AlignMap();
  EXPECT_DOUBLE_EQ(table->Width(), width);
  EXPECT_DOUBLE_EQ(table->X(), std::trunc(Map::mapshiftx + pd->X() * Map::mapscale) + 2);
  table->SetX(table->X() + 2);
  Map::AlignMap();
  EXPECT_DOUBLE_EQ(table->X(), std::trunc(Map::mapshiftx + pd->X() * Map::mapscale));
}

TEST_F(MapTest, ThePickClockTakesItsSizeFromItsFaceWhateverItsFrameShows) {
  auto clock = Make("velmora.GameMapClock");
  layer->AddChild(clock);
  screen.parts["MAPCLOCK"] = clock.get();
  // An opponent picks first: the wide waiting panel is on show at the first layout.
  clock->GotoAndStop(2);
  SetUp("FR");
  const double waiting = clock->ScaleX();
  clock->GotoAndStop(1);
  Map::AlignClock();
  const auto place = Map::currentmapswf->ChildByName("CLOCKPLACE2");
  const double face = clock->ChildByName("BG1")->GetBounds(clock.get()).width;
  EXPECT_NEAR(clock->ScaleX() * face, place->Width() * Map::mapscale, 1e-6) << "the face fills its place";
  EXPECT_NEAR(waiting, clock->ScaleX(), 1e-9) << "the waiting panel takes the face's scale";
  // The bar runs down and the caption takes a long text: a refit keeps the clock's size.
  const double scale = clock->ScaleX();
  clock->Child<rt::Clip>("STRIP")->SetScaleX(0.05);
  syscode::Util::FieldOf(clock->ChildByName("CAPTION"))->SetText("Choisis une région, et vite !");
  Map::AlignClock();
  EXPECT_NEAR(clock->ScaleX(), scale, 1e-9);
  EXPECT_NEAR(clock->ScaleY(), scale, 1e-9);
  clock->GotoAndStop(2);
  Map::AlignClock();
  EXPECT_NEAR(clock->ScaleX(), scale, 1e-9);
  const rt::Rect drawn = clock->GetBounds(clock->Parent());
  EXPECT_GE(drawn.x, 0) << "the waiting panel stands wholly on the screen";
  EXPECT_LE(drawn.x + drawn.width, WIDTH) << "the waiting panel stands wholly on the screen";
  // A panel still popping in at the right edge is kept on the screen as it will stand.
  clock->SetX(WIDTH - 10);
  clock->SetScale(0.05);
  Map::KeepClockOnScreen();
  clock->SetScale(scale);
  const rt::Rect grown = clock->GetBounds(clock->Parent());
  EXPECT_LE(grown.x + grown.width, WIDTH) << "the grown panel stands wholly on the screen";
}

TEST_F(MapTest, AreasTakeTheirOwnersColourAndMarkersShowWhatStandsOnThem) {
  SetUp("FR");
  Own(6, 1, 1000, true, 2);
  Own(8, 2, 300);
  Own(19, 3, 200);
  Game::areas[19].fortress = true;
  Map::UpdateLayers();
  for (int n = 1; n <= 20; ++n) {
    const bool owned = n == 6 || n == 8 || n == 19;
    EXPECT_EQ(Map::areacolors[size_t(n)]->Visible(), owned) << n;
    EXPECT_EQ(Map::areamarkers[size_t(n)]->Visible(), owned) << n;
  }
  const rt::ColorTransform red = Map::areacolors[6]->GetColorTransform();
  const rt::ColorTransform green = Map::areacolors[8]->GetColorTransform();
  EXPECT_GT(red.redMultiplier, red.greenMultiplier);
  EXPECT_GT(green.greenMultiplier, green.redMultiplier);
  const AreaMarkerMov& castle = *Map::areamarkers[6];
  EXPECT_TRUE(Shows(castle, "CASTLE"));
  EXPECT_FALSE(Shows(castle, "SOLDIER"));
  EXPECT_EQ(std::dynamic_pointer_cast<uibase::CastleMov>(Part(castle, "CASTLE"))->towers, 2);
  EXPECT_TRUE(Shows(*Map::areamarkers[19], "FORTRESS"));
  EXPECT_EQ(Frame(*Map::areamarkers[19], "FORTRESS"), AreaMarkerMov::FORTRESS_BUILT_FRAME);
  EXPECT_EQ(Frame(*Map::areamarkers[8], "CVALUE"), AreaMarkerMov::ValueFrame(2, 300));
  // An area that is free again hides its colour and its marker.
  Own(8, 0, 0);
  Map::UpdateLayers();
  EXPECT_FALSE(Map::areacolors[8]->Visible());
  EXPECT_FALSE(Map::areamarkers[8]->Visible());
}

TEST_F(MapTest, AChangeFadesTheOldColourOutAndTheNewOneInAndNoChangeAppendsNothing) {
  SetUp("FR");
  Own(3, 1);
  Map::UpdateLayers();
  syscode::SqControl& sqc = *syscode::Sys::gsqc;
  Map::sqadd_MapChanges();
  sqc.Start();
  EXPECT_FALSE(sqc.running);  // nothing changed since the areas were coloured
  Own(3, 0, 0);               // player 1 loses area 3: a fade-out, no fade-in
  Own(5, 2);                  // area 5 is taken: hidden, then a fade-in
  Map::sqadd_MapChanges();
  EXPECT_EQ(Map::prevowners[5], 2);
  EXPECT_EQ(Map::prevcolors[5], 0);  // coloured only by the switch
  sqc.Start();
  EXPECT_FALSE(Map::areacolors[5]->Visible());
  Run(150);
  EXPECT_GT(Map::areacolors[3]->Alpha(), 0.2);
  EXPECT_LT(Map::areacolors[3]->Alpha(), 0.8);
  ASSERT_TRUE(loop.RunUntil([&] { return !sqc.running; }, 5000));
  EXPECT_FALSE(Map::areacolors[3]->Visible());
  EXPECT_TRUE(Map::areacolors[5]->Visible());
  EXPECT_DOUBLE_EQ(Map::areacolors[5]->Alpha(), 1);
  EXPECT_TRUE(Map::areamarkers[5]->Visible());
  EXPECT_EQ(Map::prevcolors[5], 2);
}

TEST_F(MapTest, AtTheMatchsEndTheShadedPictureGoesAndOnlyALayoutThatMovesTheMapPaintsItAgain) {
  SetUp("FR");
  const auto drawn = Map::mapbitmap;
  ASSERT_NE(Map::shadebitmap, nullptr);
  Map::LetGoOfPicks();
  EXPECT_EQ(Map::shadebitmap, nullptr);
  EXPECT_EQ(Map::mapbitmap, drawn) << "the map itself still shows";
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(Map::disabledareas[size_t(n)]->NumChildren(), 1) << "grey shape " << n;
  Map::AlignMap();
  EXPECT_EQ(Map::mapbitmap, drawn) << "kept where the map stays";
  EXPECT_EQ(Map::mapbitmap->Parent(), Map::submc.get());
  EXPECT_EQ(Map::shadebitmap, nullptr);
  stage->Resize(WIDTH + 100, HEIGHT);
  Map::AlignMap();
  ShowPictures();
  ASSERT_NE(Map::shadebitmap, nullptr);
  EXPECT_EQ(Map::submc->ChildIndex(Map::shadebitmap.get()), 1);
}

TEST_F(MapTest, WhileAnOpponentPicksTheWholeMapIsGreyedAndMyPickGreysOnlyWhatICannotTake) {
  SetUp("FR");
  Game::iam = 1;
  Game::availableareasmask = Mask({2, 3});
  Game::nextplayer = 2;
  Map::ShowAvailableAreas(true);
  for (int n = 1; n <= 20; ++n) EXPECT_TRUE(Map::disabledareas[size_t(n)]->Visible()) << n;
  Game::nextplayer = 1;
  Map::ShowAvailableAreas(true);
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(Map::disabledareas[size_t(n)]->Visible(), n != 2 && n != 3) << n;
  Map::ShowAvailableAreas(false);
  for (int n = 1; n <= 20; ++n) EXPECT_FALSE(Map::disabledareas[size_t(n)]->Visible()) << n;
}

TEST_F(MapTest, ADuelOfTheWarLetsGoOfTheGreyLayersImagesAndTheyAreMadeAgainOutOfSightBeforeTheNextPick) {
  SetUp("FR");
  const auto greys = [] {
    int n = 0;
    for (int a = 1; a <= Map::areanum; ++a) n += uibase::ImagesHeld(Map::disabledareas[size_t(a)].get());
    return n;
  };
  Game::state = 4;
  Game::iam = 1;
  Game::nextplayer = 2;
  Game::availableareasmask = Mask({2, 3});
  Map::ShowAvailableAreas(true);  // an opponent's pick greys the whole map
  syscode::Imitation::UpdateFrame();
  const int held = greys();
  ASSERT_GT(held, 0);
  const std::shared_ptr<rt::BitmapData> before = syscode::Imitation::Capture();
  Map::ShowAvailableAreas(false);
  syscode::Imitation::UpdateFrame();

  Map::LetGoOfGreys();
  EXPECT_EQ(greys(), 0) << "the duel's question shows";
  Run(1000);
  syscode::Imitation::UpdateFrame();
  EXPECT_EQ(greys(), 0) << "not made again while the duel lasts";

  Map::PrepareGreysAhead();
  Run(100);
  EXPECT_GT(greys(), 0);
  EXPECT_LT(greys(), held) << "a few areas a frame";
  Run(1000);
  EXPECT_EQ(greys(), held);
  for (int n = 1; n <= Map::areanum; ++n) EXPECT_FALSE(Map::disabledareas[size_t(n)]->Visible()) << n;

  Map::ShowAvailableAreas(true);
  syscode::Imitation::UpdateFrame();
  EXPECT_EQ(greys(), held) << "the pick's frame makes none";
  const std::shared_ptr<rt::BitmapData> after = syscode::Imitation::Capture();
  ASSERT_TRUE(before && after);
  ASSERT_EQ(after->Width(), before->Width());
  ASSERT_EQ(after->Height(), before->Height());
  EXPECT_EQ(uibase::DifferingPixels(*before, *after), 0) << "the pick shows as it did";

  Map::ShowAvailableAreas(false);
  Map::LetGoOfGreys();
  Map::PrepareGreysAhead();
  Map::LetGoOfPicks();  // the match ends before they are all made again
  Run(1000);
  EXPECT_EQ(greys(), 0) << "no pick comes again";
}

TEST_F(MapTest, InTheWarMarkersThatMayNotBeAttackedShowTheGreySoldierWhileThePickLasts) {
  SetUp("FR");
  Game::state = 4;
  Game::iam = 1;
  Game::nextplayer = 1;
  Own(1, 1);
  Own(2, 2);
  Own(4, 3);
  Game::availableareasmask = Mask({2});
  Map::UpdateLayers();
  Map::ShowAvailableAreas(true);
  EXPECT_FALSE(Map::areamarkers[1]->grayed);  // the picker's own
  EXPECT_FALSE(Map::areamarkers[2]->grayed);  // may be attacked
  EXPECT_TRUE(Map::areamarkers[4]->grayed);
  EXPECT_TRUE(SoldierPart(*Map::areamarkers[4], "ADJUST")->Visible());
  EXPECT_FALSE(SoldierPart(*Map::areamarkers[4], "SKIN")->Visible());
  Map::ShowAvailableAreas(false);
  EXPECT_FALSE(Map::areamarkers[4]->grayed);
  EXPECT_TRUE(SoldierPart(*Map::areamarkers[4], "SKIN")->Visible());
}

TEST_F(MapTest, MapBoostersAreOfferedByTheirPricesAndOnlyInTheWar) {
  SetUp("FR");
  Game::iam = 1;
  Own(1, 1);
  Own(2, 2);
  Game::availableareasmask = Mask({2});
  syscode::Sys::tag_cmd = rt::Value::MakeRecord();
  syscode::Sys::tag_cmd.Set("MAPHELPS", "{FORTRESS:-1,SUBJECT:0}");
  Map::ShowMapHelps();
  EXPECT_FALSE(Map::maphelpmarkers[2]->active);  // not in the war
  Game::state = 4;
  Map::ShowMapHelps();
  EXPECT_FALSE(Map::maphelpmarkers[1]->active);  // a negative price
  EXPECT_TRUE(Map::maphelpmarkers[2]->active);
  EXPECT_EQ(Map::maphelpmarkers[2]->type, "SUBJECT");
  EXPECT_EQ(Map::maphelpmarkers[2]->price, 0);
  EXPECT_FALSE(Map::maphelpmarkers[5]->active);  // no airborne price
  Map::HideMapHelps();
  EXPECT_FALSE(Map::maphelpmarkers[2]->active);
  EXPECT_EQ(Map::maphelpmarkers[2]->type, "SUBJECT");  // kept for the tower build
  syscode::Sys::tag_cmd = nullptr;
}

TEST_F(MapTest, ShieldsAndCaptionsShowOnTheAreasOfAPickAndTheCastlesCaptionSitsLower) {
  SetUp("FR");
  Game::iam = 1;
  Game::nextplayer = 1;
  Own(6, 1, 1000, true, 3);  // Brittany, away from the crowd of the north-east
  Own(17, 2);
  Game::availableareasmask = Mask({6, 4, 17});
  Map::UpdateLayers();
  Map::ShowMapShields();
  Run(300);
  const auto caption = [](int n) { return Map::captionsmc->ChildByName("C" + std::to_string(n)); };
  for (int n : {6, 4, 17}) EXPECT_TRUE(caption(n)->Visible()) << n;
  EXPECT_FALSE(caption(1)->Visible());
  const auto shield4 = Map::shieldsmc->ChildByName("S4");
  ASSERT_NE(shield4, nullptr);
  EXPECT_TRUE(shield4->Visible());
  // The captions hang below their markers, a castle's lower, where no other marker, shield or
  // caption is in the way.
  const double s = Map::captionsmc->ScaleX();
  const auto below = [&](int n) {
    return Map::captionsmc->Y() + caption(n)->Y() * s - Map::areamarkers[size_t(n)]->Y();
  };
  EXPECT_NEAR(below(4), std::trunc(35 * Map::markerscale), 1);
  EXPECT_NEAR(below(6), std::trunc(42 * Map::markerscale), 1);
  Map::HideMapShields();
  EXPECT_FALSE(shield4->Visible());
  EXPECT_FALSE(caption(4)->Visible());
}

TEST_F(MapTest, ThePickedAreasCaptionRisesAboveTheRingWhereItStoodAndGoesBackAfter) {
  SetUp("FR");
  Game::availableareasmask = Mask({4, 6});
  Map::UpdateLayers();
  Map::ShowMapShields();
  Run(300);
  ASSERT_TRUE(Map::overlaycaptionsmc);
  layer->AddChild(Map::overlaycaptionsmc);  // over the map and the ring, as on the game screen
  const auto caption = Map::captionsmc->ChildByName("C4");
  ASSERT_TRUE(caption);
  const int index = Map::captionsmc->ChildIndex(caption.get());
  const rt::Rect before = caption->GetBounds(syscode::Imitation::rootmc.get());
  Map::SetCaptionAboveRing(4);
  EXPECT_EQ(caption->Parent(), Map::overlaycaptionsmc.get());
  EXPECT_EQ(Map::captionsmc->ChildByName("C4"), caption) << "still found by its name";
  const rt::Rect above = caption->GetBounds(syscode::Imitation::rootmc.get());
  EXPECT_NEAR(above.x, before.x, 0.5);
  EXPECT_NEAR(above.y, before.y, 0.5);
  EXPECT_NEAR(above.width, before.width, 0.5);

  Map::SetCaptionAboveRing(6);
  EXPECT_EQ(caption->Parent(), Map::captionsmc.get()) << "one caption stands above the ring at a time";
  EXPECT_EQ(Map::captionsmc->ChildIndex(caption.get()), index);
  Map::SetCaptionAboveRing(0);
  EXPECT_EQ(Map::overlaycaptionsmc->NumChildren(), 0);
  Map::HideMapShields();
}

TEST_F(MapTest, WhenEveryAreaIsOfferedEachNameStandsClearOfTheOthersAndOfEveryShield) {
  // The castle choice offers all twenty areas: every shield and every name shows, the crowded
  // north-east included, beside the column of score boxes and below their row.
  for (const auto& [w, h] : {std::pair{800, 480}, std::pair{480, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Map::ResetForTests();
    SetUp("FR", w, h);
    Game::iam = Game::nextplayer = 1;
    Game::availableareasmask = (1U << Map::areanum) - 1;
    Map::ShowMapShields();
    Run(300);
    std::vector<rt::Rect> names, shields;
    for (int n = 1; n <= Map::areanum; ++n) {
      const auto caption = Map::captionsmc->ChildByName("C" + std::to_string(n));
      const auto shield = Map::shieldsmc->ChildByName("S" + std::to_string(n));
      ASSERT_TRUE(caption && caption->Visible() && shield && shield->Visible()) << n;
      names.push_back(Map::CaptionTextBounds(*caption));
      shields.push_back(shield->GetBounds(Map::mc.get()));
    }
    const rt::Rect screen{0, 0, double(w), double(h)};
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_NEAR(names[i].Intersection(screen).width, names[i].width, 0.01) << "the name of area " << i + 1;
      for (size_t j = 0; j < names.size(); ++j) {
        EXPECT_TRUE(names[i].Intersection(shields[j]).Empty()) << "area " << i + 1 << " on the shield of " << j + 1;
        if (j != i) {
          EXPECT_TRUE(names[i].Intersection(names[j]).Empty()) << "areas " << i + 1 << " and " << j + 1;
        }
      }
    }
  }
}

TEST_F(MapTest, AResizeInMidAnimationEndsTheStepsThatWaitedForTheMarkers) {
  SetUp("FR");
  Own(4, 2);
  Map::UpdateLayers();
  syscode::SqControl& sqc = *syscode::Sys::gsqc;
  const auto& marker = Map::areamarkers[4];
  sqc.AddTweenTo(marker, 2, {{"y", marker->Y() - 30}});
  bool after = false;
  sqc.AddCallBack2([&] { after = true; });
  sqc.Start();
  Run(300);
  stage->Resize(1920, 1080);
  Map::AlignMap();  // stops the markers' tweens and puts them on their new places
  ASSERT_TRUE(loop.RunUntil([&] { return after; }, 500));
  EXPECT_FALSE(sqc.running);
}

/// Pictures of the map as a match goes: empty, after the castles and spreading, during a pick
/// of the war and at the end, on a small and a large screen.
TEST_F(MapTest, PicturesOfTheMapInEveryStateOfAMatch) {
  struct Screen {
    int w, h;
  };
  for (const Screen screen : {Screen{800, 480}, Screen{1920, 1080}}) {
    for (const char* id : {"FR", "WD"}) {
      Map::ResetForTests();
      ResetMatch();
      SetUp(id, screen.w, screen.h);
      const std::string suffix =
          "_" + std::string(id) + "_" + std::to_string(screen.w) + "x" + std::to_string(screen.h);
      auto save = [&](const std::string& name) {
        Run(600);
        const auto picture = SavePicture("map_" + name + suffix, screen.w, screen.h);
        EXPECT_NE(picture->GetPixel32(screen.w / 2, screen.h / 2), 0xff5d3819u);  // the map covers the screen
      };
      save("free");
      Own(6, 1, 1000, true, 3);
      Own(14, 2, 1000, true, 3);
      Own(4, 3, 1000, true, 3);
      for (int n : {2, 7, 11}) Own(n, 1, 200);
      for (int n : {12, 13, 17, 15}) Own(n, 2, 200);
      for (int n : {1, 3, 5, 10}) Own(n, 3, 200);
      Map::UpdateLayers();
      save("spread");
      // A free-area pick of player 1 with its shields, roads and arrows.
      Game::iam = 1;
      Game::nextplayer = 1;
      Game::state = 3;
      Game::availableareasmask = Mask({8, 9, 16, 18, 19, 20});
      Map::ShowAvailableAreas(true);
      Map::ShowMapShields();
      Map::ShowWays(true);
      save("pick");
      Map::HideAllWays();
      Map::HideMapShields();
      Map::ShowAvailableAreas(false);
      for (int n : {8, 16}) Own(n, 1, 400);
      Game::areas[13].fortress = true;
      for (int n : {9, 18}) Own(n, 2, 300);
      for (int n : {19, 20}) Own(n, 3, 300);
      Own(6, 1, 1000, true, 1);
      Map::UpdateLayers();
      // A fortress and a fallen tower under the same owner: the match animations set those
      // markers up themselves.
      Map::UpdateAreaMarker(13);
      Map::UpdateAreaMarker(6);
      save("war");
    }
  }
}

TEST(CaptionPlaceTest, ACaptionMovesToTheFirstFreePlaceBesideItsMarkerOrStaysWhenNoneIsFree) {
  // A caption 40 × 10 hangs below its marker and shield, which fill (-10, 0) to (10, 20).
  const rt::Rect box{-20, 20, 40, 10}, own{-10, 0, 20, 20}, screen{-100, -100, 200, 200};
  struct Case {
    std::vector<rt::Rect> taken;
    rt::Point shift;
  };
  const Case cases[] = {
      {{}, {0, 0}},                                          // free where it hangs
      {{{-20, 18, 40, 16}}, {0, -32}},                       // a neighbour's shield below: above its own
      {{{-20, 18, 40, 16}, {-20, -14, 40, 12}}, {32, -15}},  // below and above taken: on the right
      {{{-100, -100, 200, 200}}, {0, 0}},                    // no free place: it stays by its area
  };
  for (const Case& c : cases) {
    const rt::Point shift = Map::CaptionShift(box, own, c.taken, screen);
    EXPECT_DOUBLE_EQ(shift.x, c.shift.x) << c.taken.size();
    EXPECT_DOUBLE_EQ(shift.y, c.shift.y) << c.taken.size();
  }
  EXPECT_DOUBLE_EQ(Map::CaptionShift(box, own, {}, {-100, -100, 200, 125}).y, -32) << "kept on the screen";
}

}  // namespace
}  // namespace velmora
