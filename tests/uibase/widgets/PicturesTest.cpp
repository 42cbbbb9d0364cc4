// Pictures chosen by name: icons, the characters' portraits with their aliases and expressions,
// the site's variants of both, and country flags whose pictures arrive late or not at all.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Timeline.h"
#include "runtime/text/TextField.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/images/ImageCache.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {
namespace {

// Drives the icon, portrait and flag widgets through Set and reads back the frame label, text or
// bitmap child they end up with. Icons and portraits choose a frame by its label, so the result
// can be read straight after the call. A flag looks up a picture path in Extdata and takes the
// bitmap from ImageCache or from a file under app_root, so a picture read from a file needs the
// virtual clock to run first. Extdata and ImageCache are static state shared between tests, which
// is why the constructor and the destructor both reset them.
class PicturesTest : public WidgetFixture {
 protected:
  PicturesTest() {
    syscode::Extdata::Reset();
    syscode::ImageCache::Reset();
  }
  ~PicturesTest() override {
    syscode::Extdata::Reset();
    syscode::ImageCache::Reset();
  }

  /// A flag picture of 320 × 240 as a file of the application's folder.
  void FlagFile(const std::string& path, uint32_t argb) {
    rt::BitmapData picture(320, 240, false, argb);
    // The fixture creates only app_root itself, so the folder of the path has to exist before
    // SavePng writes there. A second call for the same folder does no harm.
    std::filesystem::create_directories((app_root / path).parent_path());
    picture.SavePng(app_root / path);
  }
  std::string IdText(const CountryFlagMov& flag) const { return LabelField(flag.ChildByName("IDTEXT"))->Text(); }
  int Pictures(const CountryFlagMov& flag) const {
    int n = 0;
    // The cast gives null for a child that is no bitmap, so the flag's text and named parts add
    // nothing. A picture left behind by an earlier Set would raise the count to 2.
    for (const auto& child : flag.Children()) n += std::dynamic_pointer_cast<rt::Bitmap>(child) ? 1 : 0;
    return n;
  }
};

TEST_F(PicturesTest, AnIconIsChosenByItsNameInAnyCase) {
  auto icon = Place<VuzoIconset>("uibase.VuzoIconset");
  icon->Set("lock");
  EXPECT_EQ(icon->CurrentFrameLabel(), "LOCK");
  // An empty name does not clear the icon: the frame chosen before stays.
  icon->Set("");
  EXPECT_EQ(icon->CurrentFrameLabel(), "LOCK");
  icon->Set("Crown5");
  EXPECT_EQ(icon->CurrentFrameLabel(), "CROWN5");
}

TEST_F(PicturesTest, TheSitesThatReadAnotherScriptGetTheVariantWhereTheArtHasOne) {
  auto timeline = std::make_shared<rt::Timeline>();
  // A timeline made by hand, with frames counted from 1: LOCK has a _TR twin and BELL has none, so
  // both outcomes show without depending on the real art.
  timeline->frames.resize(3);
  timeline->labels = {{"LOCK", 1}, {"LOCK_TR", 2}, {"BELL", 3}};
  auto clip = rt::Make<rt::Clip>();
  clip->SetTimeline(timeline);
  struct Case {
    const char* site;
    const char* name;
    const char* shown;
  };
  for (const Case& c : {Case{"fr", "LOCK", "LOCK"}, Case{"tr", "LOCK", "LOCK_TR"}, Case{"xa", "LOCK", "LOCK_TR"},
                        Case{"tr", "BELL", "BELL"}, Case{"xe", "LOCK", "LOCK"}}) {
    syscode::Config::siteid = c.site;
    // The clip is reused and may still stand on the frame of the case before, so each pass goes to
    // the plain frame first. ShowSiteVariant then leaves it only if the variant's label exists:
    // for tr, LOCK moves from frame 1 to 2, while BELL stays on 3.
    clip->GotoAndStop(c.name);
    ShowSiteVariant(*clip, c.name);
    EXPECT_EQ(clip->CurrentFrameLabel(), c.shown) << c.site << " " << c.name;
  }
}

TEST_F(PicturesTest, APortraitFollowsNamesAndAliasesAndShowsTheExpression) {
  auto portrait = Place<VuzoCharacters>("uibase.VuzoCharacters");
  EXPECT_EQ(portrait->names.size(), 34u);
  struct Case {
    const char* name;
    const char* emotion;
    const char* frame;
  };
  for (const Case& c : {Case{"SELHALF", "DEFAULT", "BLACKSMITH"}, Case{"series3", "SAD", "MINISTER"},
                        Case{"king", "HAPPY", "KING"}, Case{"Airborne", "WARN", "WIZARD"}}) {
    portrait->Set(c.name, c.emotion);
    EXPECT_EQ(portrait->CurrentFrameLabel(), c.frame) << c.name;
    // The expression is no frame of the portrait itself but of the clip at child index 0. The
    // ASSERT after the cast ends the test before a null drawing could be used.
    const auto drawing = std::dynamic_pointer_cast<rt::Clip>(portrait->ChildAt(0));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->CurrentFrameLabel(), c.emotion) << c.name;
  }
  // No name keeps the portrait of the last row of the table, unlike an unknown name, which goes
  // back to frame 1.
  portrait->Set("");
  EXPECT_EQ(portrait->CurrentFrameLabel(), "WIZARD");
  syscode::Config::siteid = "tr";
  portrait->Set("nobody_at_all", "SAD");
  EXPECT_EQ(portrait->CurrentFrame(), 1) << "an unknown name shows the first frame";
  EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(portrait->ChildAt(0))->CurrentFrameLabel(), "SAD");
  portrait->Set("KING");
  EXPECT_EQ(portrait->CurrentFrameLabel(), "KING") << "no variant in the art: the plain frame";
}

TEST_F(PicturesTest, AFlagShowsItsIdUntilItsPictureArrivesAndOnlyTheLastIdsPicture) {
  syscode::Extdata::SetCountryData("fr", "France", "", "flags/fr.png");
  syscode::Extdata::SetCountryData("de", "Allemagne", "", "flags/de.png");
  // Two plain colours, so that reading a single pixel later tells which file is shown.
  FlagFile("flags/fr.png", 0xff2b5fb8);
  FlagFile("flags/de.png", 0xffe0b020);
  auto flag = Place<CountryFlagMov>("uibase.CountryFlagMov", 100, 100);
  EXPECT_EQ(IdText(*flag), "");
  flag->Set("fr");
  EXPECT_EQ(IdText(*flag), "fr") << "the id shows at once";
  // No frame runs between the two calls, so the picture of fr is still on its way when the id
  // changes. The second of virtual time that follows lets it arrive late, and it must neither
  // replace the picture of de nor stand beside it.
  flag->Set("de");
  Run(1000);
  ASSERT_TRUE(flag->flagloaded);
  EXPECT_EQ(Pictures(*flag), 1);
  EXPECT_EQ(flag->currentbitmap->Data()->GetPixel32(10, 10), 0xffe0b020u) << "only the later id's picture";
  EXPECT_EQ(IdText(*flag), "");
  EXPECT_FALSE(flag->ChildByName("PLACE")->Visible());
  // The picture is 320 wide and shown at a scale of 0.15, which gives 48 units, above the limit of
  // 30 for a shade.
  EXPECT_TRUE(flag->ChildByName("SHADER")->Visible()) << "48 units wide: shaded";
  // Later children are drawn over earlier ones, so the shade has to stay last, or the bitmap would
  // cover it.
  EXPECT_EQ(flag->ChildAt(flag->NumChildren() - 1), flag->ChildByName("SHADER"));

  flag->Set("de");
  flag->Set("de");
  Run(100);
  EXPECT_EQ(Pictures(*flag), 1) << "the same id twice: one picture";

  flag->Clear();
  EXPECT_EQ(Pictures(*flag), 0);
  EXPECT_TRUE(flag->ChildByName("PLACE")->Visible());
  EXPECT_FALSE(flag->ChildByName("SHADER")->Visible());
}

TEST_F(PicturesTest, AFlagWithoutAPictureKeepsItsIdAsText) {
  auto flag = Place<CountryFlagMov>("uibase.CountryFlagMov");
  syscode::Extdata::SetCountryData("it", "Italie", "", "flags/missing.png");
  // The first three ids have no country data here, while it has data whose path leads to no file.
  // The half second gives a failed load time to come back, and the id must still be there as text
  // afterwards.
  for (const char* id : {"--", "abc", "zz", "it"}) {
    flag->Set(id);
    Run(500);
    EXPECT_FALSE(flag->flagloaded) << id;
    EXPECT_EQ(IdText(*flag), id);
    EXPECT_EQ(Pictures(*flag), 0);
  }
}

TEST_F(PicturesTest, ANarrowFlagHasNoShade) {
  auto flag = Place<CountryFlagMov>("uibase.CountryFlagMov");
  syscode::Extdata::SetCountryData("ch", "Suisse", "", "flags/ch.png");
  // 200 wide at the place's scale of 0.15 is 30 units: not wider than 30.
  syscode::ImageCache::Store("flags/ch.png", std::make_shared<rt::BitmapData>(200, 200, false, 0xffd52b1e));
  // The picture was stored under the same path that the country data gives, so Set finds it in the
  // cache and finishes within the call, without any Run.
  flag->Set("ch");
  ASSERT_TRUE(flag->flagloaded) << "a cached picture comes at once";
  EXPECT_FALSE(flag->ChildByName("SHADER")->Visible());
  // 207 × 0.15 is 31.05, just over the limit, so together with the 30 units above it pins the
  // limit down as "wider than 30".
  syscode::ImageCache::Store("flags/se.png", std::make_shared<rt::BitmapData>(207, 200, false, 0xff006aa7));
  syscode::Extdata::SetCountryData("se", "Suède", "", "flags/se.png");
  flag->Set("se");
  EXPECT_TRUE(flag->ChildByName("SHADER")->Visible()) << "31 units";
}

TEST_F(PicturesTest, AFlagOfASmallPackFillsItsPlace) {
  auto flag = Place<CountryFlagMov>("uibase.CountryFlagMov");
  syscode::Extdata::SetCountryData("fr", "France", "", "flags/fr.gif");
  // At the scale of 0.15 this picture would be only 6 × 4.5 units, so its scale has to come from
  // the size of PLACE instead.
  syscode::ImageCache::Store("flags/fr.gif", std::make_shared<rt::BitmapData>(40, 30, false, 0xff0055a4));
  flag->Set("fr");
  ASSERT_TRUE(flag->flagloaded);
  const auto place = flag->ChildByName("PLACE");
  EXPECT_NEAR(flag->currentbitmap->Height(), place->Height(), 0.01) << "not a speck at the large pack's scale";
  EXPECT_NEAR(flag->currentbitmap->Width(), place->Width(), 1) << "the place as drawn, its outline aside";
}

}  // namespace
}  // namespace uibase
