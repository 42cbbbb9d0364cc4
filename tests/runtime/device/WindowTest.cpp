/*
 * Runs hidden SDL windows on a virtual clock and checks what they show by reading pixels back. The
 * parameterised tests run once for each of three presenters, and the fixture asserts that the
 * window really took the one asked for. A typical test changes the stage, lets the loop run long
 * enough for a frame, then counts the pictures shown or captures one and reads pixels at places
 * worked out from the squares it drew. Events are either handed straight to the window or caused
 * through SDL and delivered while the loop runs. Driver choice, context loss and full screen are
 * tested on windows made outside the fixture.
 */
#include "runtime/device/Window.h"

#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WindowTestVideo.h"
#include "runtime/display/Shape.h"

namespace rt {
namespace {

constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;
// A colour without an alpha byte. Captured pixels are ARGB, so comparisons add 0xff000000 for full
// opacity.
constexpr uint32_t BACKGROUND = 0x204060;

/// A hidden window on a virtual clock, shown through the presenter of the test's parameter.
class WindowTest : public ::testing::TestWithParam<Presenter> {
 protected:
  void SetUp() override {
    KeepVideoUp();
    WindowOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.hidden = true;
    // At most one of these two flags is true. With both false the window must settle on the
    // SdlRenderer presenter.
    options.use_gpu = GetParam() == Presenter::Gpu;
    options.use_surface = GetParam() == Presenter::Surface;
    // Lets the Gpu runs work where there is only a software driver, which a window does not take
    // by default.
    options.gpu.allow_software = true;
    window_ = std::make_unique<Window>(loop_, options);
    // A window may end up with another presenter than the one asked for. A fatal failure in SetUp
    // keeps the test body from running, so no test passes under the wrong presenter's name.
    ASSERT_EQ(window_->GetPresenter(), GetParam());
    window_->GetStage().SetBackground(BACKGROUND);
  }

  // The square is drawn from its own origin and then placed, so a later SetX moves its left edge.
  // At x = 10 with a side of 16 it covers columns 10 to 25; after SetX(40) it covers 40 to 55. The
  // tests choose their sample pixels from such ranges.
  std::shared_ptr<Shape> AddSquare(uint32_t rgb, double x, double y, double side) {
    auto square = Make<Shape>();
    square->GetGraphics().BeginFill(rgb);
    square->GetGraphics().DrawRect(0, 0, side, side);
    square->SetPosition(x, y);
    window_->GetStage().AddChild(square);
    return square;
  }

  static SDL_Event WindowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0, uint32_t window_id = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = uint8_t(id);
    event.window.windowID = window_id;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
  }
  // The order of these members matters. The loop is built on the clock and the window on the loop,
  // and destruction runs in reverse, so the window goes first while its loop and clock still
  // exist.
  VirtualClock clock_;
  Loop loop_{clock_};
  std::unique_ptr<Window> window_;
};

TEST(WindowDensityTest, DensityFollowsTheSmallerRatioAndNeverFallsBelowTheBase) {
  struct Case {
    int width, height;
    double density;
  };
  // The base is 160 at 800×480. For 1280×720 the ratios are 1.6 and 1.5, and the smaller gives 1.5
  // × 160 = 240. For 1600×480 they are 2 and 1, which gives 160. For 400×240 both are 0.5, which
  // would give 80 but is held at 160.
  for (const Case& c : {Case{800, 480, 160}, {1600, 960, 320}, {1280, 720, 240}, {1600, 480, 160}, {400, 240, 160}}) {
    EXPECT_DOUBLE_EQ(Window::DensityFor(c.width, c.height), c.density) << c.width << "×" << c.height;
  }
}

TEST_P(WindowTest, AFrameInWhichNothingChangedShowsNoNewPicture) {
  auto square = AddSquare(0xff8000, 10, 20, 16);
  loop_.RunFor(100);
  // The baseline is taken after the loop has run, so the pictures of the first showing are already
  // counted and the quiet 500 ms must add none.
  const uint64_t shown = window_->ShownPictures();
  EXPECT_GT(shown, 0u);
  loop_.RunFor(500);
  EXPECT_EQ(window_->ShownPictures(), shown);
  square->SetX(30);
  loop_.RunFor(100);
  EXPECT_EQ(window_->ShownPictures(), shown + 1);
}

TEST_P(WindowTest, APaintIntervalPaintsTheChangesOfItsFramesTogetherAndAPictureFirst) {
  auto square = AddSquare(0xff8000, 10, 20, 16);
  loop_.RunFor(100);
  window_->SetPaintInterval(500);
  const uint64_t shown = window_->ShownPictures();
  // Counted from here, the first move is painted between 600 and 700 ms. The moves at 700 and 800
  // ms fall within the 500 ms after that paint and wait. By 1300 ms the interval has run out
  // again, and one more picture shows both.
  loop_.RunFor(600);  // the interval since the last paint runs out
  for (int x : {30, 40, 50}) {
    square->SetX(x);
    loop_.RunFor(100);
  }
  EXPECT_EQ(window_->ShownPictures(), shown + 1) << "the first move painted, the next two wait";
  loop_.RunFor(400);
  EXPECT_EQ(window_->ShownPictures(), shown + 2) << "and are painted together";
  // This move comes less than 500 ms after the second paint, so it is still waiting when the
  // picture is taken. Column 75 lies in the new range 70 to 85, and column 55 in the old range 50
  // to 65, which must be cleared.
  square->SetX(70);
  loop_.RunFor(100);
  auto shot = window_->Capture();
  EXPECT_EQ(shot->GetPixel32(75, 25), 0xffff8000u) << "a picture paints what waits";
  EXPECT_EQ(shot->GetPixel32(55, 25), 0xff000000u | BACKGROUND);
}

TEST_P(WindowTest, TheWindowShowsTheStageAndFollowsItsChanges) {
  auto square = AddSquare(0xff8000, 10, 20, 16);
  loop_.RunFor(100);
  auto shot = window_->Capture();
  ASSERT_EQ(shot->Width(), WIDTH);
  ASSERT_EQ(shot->Height(), HEIGHT);
  EXPECT_EQ(shot->GetPixel32(2, 2), 0xff000000u | BACKGROUND);
  EXPECT_EQ(shot->GetPixel32(15, 25), 0xffff8000u);
  EXPECT_EQ(shot->GetPixel32(WIDTH - 1, HEIGHT - 1), 0xff000000u | BACKGROUND);

  // Only the changed rows travel to the screen; what stays must still be shown.
  AddSquare(0x00ff00, 60, 50, 8);
  // Both changes fall into the same frame but touch separate rows, 20 to 35 and 50 to 57. Column
  // 15 is left by the moved square and must return to the background.
  square->SetX(40);
  loop_.RunFor(100);
  shot = window_->Capture();
  EXPECT_EQ(shot->GetPixel32(15, 25), 0xff000000u | BACKGROUND);
  EXPECT_EQ(shot->GetPixel32(45, 25), 0xffff8000u);
  EXPECT_EQ(shot->GetPixel32(62, 52), 0xff00ff00u);
  EXPECT_FALSE(window_->DriverDescription().empty());
}

TEST_P(WindowTest, AResizeResizesTheStageAndItsDensity) {
  int resizes = 0;
  auto listening = window_->GetStage().AddListener(events::RESIZE, [&](Event&) { ++resizes; });
  SDL_SetWindowSize(SDL_GetWindowFromID(window_->Id()), 1600, 960);
  loop_.RunFor(100);  // the platform tells the window, which tells the stage
  // Width and height both change, yet the stage is told once.
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(window_->Width(), 1600);
  EXPECT_EQ(window_->Height(), 960);
  // 1600 / 800 and 960 / 480 are both 2, so the density is 2 × 160.
  EXPECT_DOUBLE_EQ(window_->Density(), 320);
  // Headless surfaces keep their first size, so only the picture's size can be checked here.
  loop_.RunFor(100);
  auto shot = window_->Capture();
  EXPECT_EQ(shot->Width(), 1600);
  EXPECT_EQ(shot->Height(), 960);
}

TEST_P(WindowTest, AWindowMadeForALargerSizeGrowsWithinItAndShowsTheWholeStage) {
  WindowOptions options;
  options.width = WIDTH;
  options.height = HEIGHT;
  options.surface_width = 2 * WIDTH;
  options.surface_height = 2 * HEIGHT;
  options.hidden = true;
  options.use_gpu = GetParam() == Presenter::Gpu;
  options.use_surface = GetParam() == Presenter::Surface;
  options.gpu.allow_software = true;
  // The fixture's window is destroyed first. Assigning alone would build the second window while
  // the first still exists.
  window_.reset();
  window_ = std::make_unique<Window>(loop_, options);
  window_->GetStage().SetBackground(BACKGROUND);
  EXPECT_EQ(window_->Width(), WIDTH) << "the window takes its first size";
  EXPECT_EQ(window_->Height(), HEIGHT);
  // The square covers columns 172 to 187 and rows 108 to 123, wholly outside the first 96×64, so
  // it can be seen only once the window has grown.
  AddSquare(0xff8000, 2 * WIDTH - 20, 2 * HEIGHT - 20, 16);
  SDL_SetWindowSize(SDL_GetWindowFromID(window_->Id()), 2 * WIDTH, 2 * HEIGHT);
  loop_.RunFor(100);
  auto shot = window_->Capture();
  ASSERT_EQ(shot->Width(), 2 * WIDTH);
  EXPECT_EQ(shot->GetPixel32(2 * WIDTH - 10, 2 * HEIGHT - 10), 0xffff8000u) << "the grown part is drawn";
  EXPECT_EQ(shot->GetPixel32(2, 2), 0xff000000u | BACKGROUND);
  // The background must also fill the columns beyond the old right edge.
  EXPECT_EQ(shot->GetPixel32(2 * WIDTH - 2, 2), 0xff000000u | BACKGROUND);
}

TEST_P(WindowTest, AStageThatOutgrowsTheSurfaceAndComesBackIsShownWhole) {
  // The surface is painted in place while the stage fits it, and through a picture of its own
  // while the stage is larger; coming back, what did not change since must show too.
  auto kept = AddSquare(0xff8000, 10, 20, 16);
  loop_.RunFor(100);
  SDL_Window* sdl = SDL_GetWindowFromID(window_->Id());
  SDL_SetWindowSize(sdl, 2 * WIDTH, 2 * HEIGHT);
  loop_.RunFor(100);
  // Added while the stage is larger than the surface, so this square is first painted by the other
  // route than the one used after shrinking.
  auto moved = AddSquare(0x00ff00, 60, 40, 8);
  loop_.RunFor(100);
  SDL_SetWindowSize(sdl, WIDTH, HEIGHT);
  loop_.RunFor(100);
  // Only the green square changes after the return. The orange one has not been touched since
  // before the window grew, so it shows only if the return brings back the unchanged parts too.
  moved->SetX(70);
  loop_.RunFor(100);
  auto shot = window_->Capture();
  ASSERT_EQ(shot->Width(), WIDTH);
  EXPECT_EQ(shot->GetPixel32(15, 25), 0xffff8000u) << "the square that stayed";
  EXPECT_EQ(shot->GetPixel32(62, 42), 0xff000000u | BACKGROUND) << "where the other one was";
  EXPECT_EQ(shot->GetPixel32(72, 42), 0xff00ff00u);
  EXPECT_EQ(shot->GetPixel32(2, 2), 0xff000000u | BACKGROUND);
}

TEST_P(WindowTest, MinimisingDeactivatesButLosingTheFocusDoesNot) {
  std::vector<std::string> seen;
  auto on = window_->GetStage().AddListener(events::ACTIVATE, [&](Event& e) { seen.push_back(e.Type()); });
  auto off = window_->GetStage().AddListener(events::DEACTIVATE, [&](Event& e) { seen.push_back(e.Type()); });
  const uint32_t id = window_->Id();
  window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, id));
  EXPECT_TRUE(window_->Active());
  window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED, 0, 0, id));
  // The repeated event must not deactivate a second time; the list of seen events at the end holds
  // a single DEACTIVATE.
  window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED, 0, 0, id));
  EXPECT_FALSE(window_->Active());
  window_->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED, 0, 0, id));
  EXPECT_TRUE(window_->Active());
  EXPECT_EQ(seen, (std::vector<std::string>{events::DEACTIVATE, events::ACTIVATE}));
}

TEST_P(WindowTest, AScreenshotIsAPngOfWhatTheWindowShows) {
  AddSquare(0xff0000, 0, 0, 8);
  loop_.RunFor(100);
  // The process id keeps test runs going on at the same time from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() / ("velmora-shot-" + std::to_string(::getpid()) + ".png");
  window_->Screenshot(path.string());
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // Cairo has already read the image into memory. Removing the file before the assertions leaves
  // nothing behind when one of them fails.
  std::filesystem::remove(path);
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), WIDTH);
  // Rows lie a stride apart, which may be more than four bytes times the width. The top byte
  // carries no meaning when cairo loads a PNG without alpha, so it is set to opaque before
  // comparing. The surface must outlive the calls.
  const auto pixel = [&](int x, int y) {
    const uint8_t* row = cairo_image_surface_get_data(png) + ptrdiff_t{y} * cairo_image_surface_get_stride(png);
    return reinterpret_cast<const uint32_t*>(row)[x] | 0xff000000u;
  };
  EXPECT_EQ(pixel(4, 4), 0xffff0000u);
  EXPECT_EQ(pixel(20, 20), 0xff000000u | BACKGROUND);
  cairo_surface_destroy(png);
  // Caught by hand rather than with EXPECT_THROW, so that the message can be checked for the path
  // that could not be written.
  try {
    window_->Screenshot("/nonexistent-folder/shot.png");
    FAIL() << "writing into a missing folder succeeded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos) << e.what();
  }
}

TEST_P(WindowTest, ClosingTheWindowQuitsTheLoopUnlessSomeoneListens) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  int asked = 0;
  {
    // While this connection lives, the listener takes the place of quitting. It ends with the
    // block, and the same event then quits the loop.
    ScopedConnection listening = window_->OnCloseRequested([&] { ++asked; });
    window_->HandleEvent(quit);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(loop_.Quitting());
  }
  window_->HandleEvent(quit);
  EXPECT_TRUE(loop_.Quitting());
}

INSTANTIATE_TEST_SUITE_P(Presenters, WindowTest,
                         ::testing::Values(Presenter::Gpu, Presenter::Surface, Presenter::SdlRenderer),
                         [](const auto& param_info) {
                           // The returned name ends each test's full name, so it must be unique
                           // and made of letters, digits or underscores.
                           switch (param_info.param) {
                             case Presenter::Gpu: return "Gpu";
                             case Presenter::Surface: return "Surface";
                             case Presenter::SdlRenderer: return "SdlRenderer";
                           }
                           return "Unknown";
                         });

TEST(WindowGpuTest, ASoftwareDriverIsNotUsedUnlessTheSettingAllowsIt) {
  KeepVideoUp();
  VirtualClock clock;
  Loop loop(clock);
  WindowOptions options;
  options.hidden = true;
  Window strict(loop, options);
  // The rest holds only where no hardware driver is found, because allow_software keeps its
  // default here.
  if (strict.GetPresenter() == Presenter::Gpu) GTEST_SKIP() << "this machine has a GPU";
  EXPECT_EQ(strict.Gpu(), nullptr);
  // The program's own window then shows the picture drawn on the processor as a plain window
  // does, on its own surface, with no renderer of SDL's copying the whole picture at each frame.
  EXPECT_EQ(strict.GetPresenter(), Presenter::Surface);
  // The loop has not run, so this direct call accounts for the one picture counted.
  strict.Present();
  EXPECT_EQ(strict.ShownPictures(), 1u);
}

TEST(WindowGpuTest, ALostContextIsRebuiltAtTheNextFrameAndTheStageShownAgain) {
  KeepVideoUp();
  VirtualClock clock;
  Loop loop(clock);
  WindowOptions options;
  options.width = WIDTH;
  options.height = HEIGHT;
  options.hidden = true;
  options.gpu.allow_software = true;
  Window window(loop, options);
  ASSERT_NE(window.Gpu(), nullptr);
  window.GetStage().SetBackground(BACKGROUND);
  loop.RunFor(100);
  const std::string driver = window.DriverDescription();

  // The stage is not changed between the loss and the capture. The background can come back only
  // if the rebuilt context makes the window show the whole stage again, although a frame without
  // changes normally shows nothing.
  window.Gpu()->SimulateLoss();
  EXPECT_EQ(window.DriverDescription(), "Disposed");
  loop.RunFor(100);
  EXPECT_EQ(window.DriverDescription(), driver);
  EXPECT_EQ(window.Capture()->GetPixel32(WIDTH / 2, HEIGHT / 2), 0xff000000u | BACKGROUND);
}

TEST(WindowDesktopTest, F11AndTheStageSwitchTheFullScreenAndTellWhoListens) {
  KeepVideoUp();
  VirtualClock clock;
  Loop loop(clock);
  WindowOptions options = HiddenPlainWindow(800, 480);
  options.min_width = 800;
  options.min_height = 480;
  Window window(loop, options);
  int min_w = 0, min_h = 0;
  SDL_GetWindowMinimumSize(SDL_GetWindowFromID(window.Id()), &min_w, &min_h);
  EXPECT_EQ(min_w, 800);
  EXPECT_EQ(min_h, 480);

  std::vector<bool> told;
  ScopedConnection listening = window.OnFullscreenChanged([&](bool on) { told.push_back(on); });
  Stage& stage = window.GetStage();
  ASSERT_TRUE(stage.CanFullScreen());
  EXPECT_FALSE(window.Fullscreen());
  std::vector<std::string> keys;
  // Records any key that reaches the stage, to show that the window keeps F11 to itself on press,
  // repeat and release.
  auto on_key = stage.AddListener(events::KEY_DOWN, [&](Event&) { keys.push_back("key"); });

  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  window.HandleEvent(f11);
  EXPECT_TRUE(window.Fullscreen());
  EXPECT_TRUE(stage.FullScreen());
  f11.key.repeat = 1;  // held down: one switch only
  window.HandleEvent(f11);
  EXPECT_TRUE(window.Fullscreen());
  f11.type = SDL_KEYUP;
  f11.key.repeat = 0;
  window.HandleEvent(f11);
  EXPECT_TRUE(window.Fullscreen());
  EXPECT_TRUE(keys.empty()) << "F11 is the window's, not the game's";

  EXPECT_TRUE(stage.SetFullScreen(false));
  EXPECT_FALSE(window.Fullscreen());
  EXPECT_FALSE(stage.FullScreen());
  // Succeeds without a change and without a notice: told ends with two entries, one for F11 and
  // one for the first SetFullScreen(false).
  EXPECT_TRUE(stage.SetFullScreen(false));  // already so: nothing to tell
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(WindowDesktopTest, AWindowAskedToStartOnTheFullScreenDoesSo) {
  KeepVideoUp();
  VirtualClock clock;
  Loop loop(clock);
  WindowOptions options = HiddenPlainWindow(800, 480);
  options.fullscreen = true;
  Window window(loop, options);
  // Checked without running the loop, so window and stage must agree as soon as the constructor
  // returns.
  EXPECT_TRUE(window.Fullscreen());
  EXPECT_TRUE(window.GetStage().FullScreen());
}

}  // namespace
}  // namespace rt
