#include "syscode/windows/Aligner.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "WinFixture.h"
#include "runtime/device/Window.h"
#include "runtime/display/Sprite.h"
#include "syscode/api/NotificationBarApi.h"

namespace syscode {
namespace {

/// A clip with a child of that name over the given rectangle, by default its BOUNDS.
std::shared_ptr<rt::Sprite> Window(rt::Rect bounds, const char* name = "BOUNDS") {
  auto clip = rt::Make<rt::Sprite>();
  auto box = rt::Make<rt::Shape>();
  box->SetName(name);
  box->GetGraphics().BeginFill(0);
  box->GetGraphics().DrawRect(bounds.x, bounds.y, bounds.width, bounds.height);
  clip->AddChild(box);
  return clip;
}

/// The notification bar, shown while `shown` is true.
struct Bar : NotificationBarApi {
  bool shown = false;
  double closed_width = 0;
  bool Exists() const override { return true; }
  bool Shown() const override { return shown; }
  void Init() override {}
  void Add(const Notification&) override {}
  void Remove(const std::string&) override {}
  void SlideIn() override {}
  double ClosedWidth() const override { return closed_width; }
};

class AlignerTest : public WinFixture {
 protected:
  AlignerTest() { NotificationBarApi::Provide(&bar); }
  ~AlignerTest() override { NotificationBarApi::Provide(nullptr); }
  Bar bar;
};

TEST_F(AlignerTest, AWindowIsFittedToTheFreeAreaAndCentredOnWholePixels) {
  struct Case {
    double width, height, dpi;
    bool bar;
    double scale, x, y;
    double tab = 0;  ///< how far the closed bar reaches
  };
  const Case cases[] = {
      {1280, 800, 160, false, 1, 240, 160},
      {640, 400, 160, false, 0.7875, 5, 11},
      {1280, 800, 480, false, 1270.0 / 800, 5, 19},  // the density scale 3 is capped by the free area
      {2400, 1440, 480, false, 1430.0 / 480, 8, 5},
      {1280, 800, 120, false, 1, 240, 160},            // never below 1
      {1280, 800, 160, true, 1, 250, 160},             // the bar widens the left margin to 25
      {800, 480, 160, true, 740.0 / 800, 55, 18, 55},  // and further, clear of a tab that reaches further
  };
  auto clip = Window({0, 0, 800, 480});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " dpi " << c.dpi << (c.bar ? " bar" : ""));
    Aligner::dpi = [&] { return c.dpi; };
    bar.shown = c.bar;
    bar.closed_width = c.tab;
    Aligner::StageResized(c.width, c.height);
    Aligner::CenterWindow(clip.get());
    EXPECT_NEAR(clip->ScaleX(), c.scale, 1e-6);
    EXPECT_DOUBLE_EQ(clip->X(), c.x);
    EXPECT_DOUBLE_EQ(clip->Y(), c.y);
  }
  Aligner::dpi = [] { return 480.0; };
  Aligner::StageResized(800, 480);
  EXPECT_DOUBLE_EQ(Aligner::basescale, 3);
}

// A wide window's close button, which stands out of its frame's corner, fell off the stage.
TEST_F(AlignerTest, AFramedWindowIsFittedWithTheCloseButtonOnItsCorner) {
  Aligner::dpi = [] { return 160.0; };
  Aligner::StageResized(800, 480);
  auto clip = Window({0, 0, 760, 424}, "FRAME");
  auto close = rt::Make<rt::Shape>();
  close->SetName("BTNCLOSE");
  close->GetGraphics().BeginFill(0);
  close->GetGraphics().DrawRect(731, -17, 48, 48);
  clip->AddChild(close);
  Aligner::CenterWindow(clip.get());
  const double s = clip->ScaleX();
  EXPECT_GE(clip->Y() + s * -17, Aligner::EDGE_MARGIN);
  EXPECT_LE(clip->X() + s * (731 + 48), 800 - Aligner::EDGE_MARGIN);
  EXPECT_DOUBLE_EQ(clip->ScaleX(), 1) << "no smaller than it needs";
}

TEST_F(AlignerTest, WithoutAGivenDensityWindowsTakeTheWindowsOwn) {
  // The GL library stays loaded, as in the mirror's tests: a window's driver that is unloaded
  // with it would leave its allocations to the leak check as ours.
  ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0) << SDL_GetError();
  {
    rt::Window window(loop, {.width = 1920, .height = 1080, .use_gpu = false, .hidden = true});
    Imitation::window = &window;
    auto clip = Window({0, 0, 800, 480});
    Aligner::StageResized(1920, 1080);
    EXPECT_DOUBLE_EQ(Aligner::basescale, rt::Window::DensityFor(1920, 1080) / Aligner::BASE_DPI);
    Aligner::CenterWindow(clip.get());
    EXPECT_NEAR(clip->ScaleX(), 1070.0 / 480, 1e-6) << "the density scale 2.25, capped by the free area's height";
    // A density that the settings give wins over the window's.
    Imitation::dpi = 160;
    Aligner::StageResized(1920, 1080);
    Aligner::CenterWindow(clip.get());
    EXPECT_DOUBLE_EQ(clip->ScaleX(), 1);
    Imitation::window = nullptr;
  }
}

TEST_F(AlignerTest, RegisteredClipsFollowResizesAndTheBarUntilTheyLeaveTheDisplayList) {
  auto clip = Window({10, 20, 400, 200});
  WinMgr::basemc->AddChild(clip);
  Aligner::SetAutoAlign(clip);
  EXPECT_DOUBLE_EQ(clip->X(), 190);  // 5 + 790 / 2 - (400 / 2 + 10)
  bool& shown = bar.shown;
  shown = true;
  Aligner::SetMargins();  // the bar shows: everything is re-fitted at once
  EXPECT_DOUBLE_EQ(Aligner::margins.left, 25);
  EXPECT_DOUBLE_EQ(clip->X(), 200);  // 25 + 770 / 2 - 210

  int laid_out = 0;
  auto overlay = rt::Make<rt::Shape>();
  Aligner::SetAutoAlignFunc(overlay, [&] { ++laid_out; });  // off the display list
  EXPECT_EQ(laid_out, 1);
  Aligner::StageResized(1000, 600);
  EXPECT_EQ(laid_out, 1);  // dropped at the next alignment
  EXPECT_EQ(Aligner::autoaligned.size(), 1u);
  EXPECT_DOUBLE_EQ(clip->X(), 25 + 970 / 2.0 - 210);

  // A change of the margin re-aligns every registered clip, those with a layout function too;
  // a margin that stays as it was re-aligns nothing.
  class Screen : public rt::Sprite {};
  auto screen = rt::Make<Screen>();
  WinMgr::basemc->AddChild(screen);
  int screen_laid_out = 0;
  Aligner::SetAutoAlignFunc(screen, [&] { ++screen_laid_out; });
  shown = false;
  Aligner::SetMargins();
  EXPECT_EQ(screen_laid_out, 2);
  EXPECT_DOUBLE_EQ(clip->X(), 5 + 990 / 2.0 - 210);
  Aligner::SetMargins();
  EXPECT_EQ(screen_laid_out, 2);
  Aligner::StageResized(800, 480);
  EXPECT_EQ(screen_laid_out, 3);
  Aligner::UnSetAutoAlign(screen.get());

  // A second window of the class while the first is still shown (a message over a question)
  // gets an entry of its own: both follow a resize, and removing one leaves the other.
  auto second = Window({0, 0, 100, 100});
  WinMgr::basemc->AddChild(second);
  Aligner::SetAutoAlign(second);
  EXPECT_EQ(Aligner::autoaligned.size(), 2u);
  Aligner::UnSetAutoAlign(second.get());
  second->Parent()->RemoveChild(second.get());
  Aligner::StageResized(1000, 600);
  EXPECT_DOUBLE_EQ(clip->X(), 5 + 990 / 2.0 - 210) << "the covered window, after the other went";
  EXPECT_DOUBLE_EQ(clip->Y(), 5 + 590 / 2.0 - 120);
  // Once the first has left the display list, a new one takes the class's entry again.
  auto third = Window({0, 0, 100, 100});
  WinMgr::basemc->AddChild(third);
  clip->Parent()->RemoveChild(clip.get());
  Aligner::SetAutoAlign(third);
  EXPECT_EQ(Aligner::autoaligned.size(), 1u);
  Aligner::UnSetAutoAlign(third.get());
  EXPECT_TRUE(Aligner::autoaligned.empty());
}

TEST_F(AlignerTest, AResizeDuringTheOpenAnimationEndsOnTheNewPose) {
  class Plain : public Win {};
  static const WinRegistration<Plain> PLAIN("wintest.Plain");
  WinMgr::OpenWindow(WinClasses::Of<Plain>());
  loop.RunFor(300);
  ASSERT_NE(WinMgr::currentwindow, nullptr);
  ASSERT_TRUE(WinMgr::currentwindow->properties->openanim);
  stage->Resize(400, 240);
  Imitation::stage = stage.get();
  WinMgr::ReAlign();
  Aligner::StageResized(400, 240);
  loop.RunFor(SETTLE_MS);
  rt::Clip* clip = WinMgr::currentwindow->mc.get();
  EXPECT_NEAR(clip->ScaleX(), 230.0 / 240, 1e-9);
  EXPECT_DOUBLE_EQ(clip->Y(), 5);
  EXPECT_DOUBLE_EQ(clip->Alpha(), 1);
}

}  // namespace
}  // namespace syscode
