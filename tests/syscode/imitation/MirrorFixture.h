// A hidden window on the virtual clock with the mirroring started on it, on the GPU path
// (a software driver that the window is told to accept) or in the sprite fallback.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/device/Window.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"

namespace syscode {

enum class Path { Gpu, Sprites };

/// Checks that an image for an object shown at scale `shown` was `made` at the least step of the
/// images' ladder at or above it (the mirror's root at scale 1).
inline void ExpectMadeFor(double made, double shown) {
  EXPECT_GE(made, shown * (1 - 1e-9));
  EXPECT_LT(made, shown * std::exp2(1 / Imitator::SCALE_STEPS));
}

inline std::string PathName(const ::testing::TestParamInfo<Path>& info) {
  return info.param == Path::Gpu ? "Gpu" : "Sprites";
}

class MirrorFixture {
 protected:
  static constexpr int WIDTH = 160;
  static constexpr int HEIGHT = 120;
  static constexpr uint32_t BACKGROUND = 0x203040;

  void StartMirror(Path path, int width = WIDTH, int height = HEIGHT) {
    static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    ASSERT_TRUE(video) << SDL_GetError();
    Imitation::Reset();
    rt::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.use_gpu = path == Path::Gpu;
    options.gpu.allow_software = true;
    window_ = std::make_unique<rt::Window>(loop_, options);
    window_->GetStage().SetBackground(BACKGROUND);
    initclip_ = rt::Make<rt::Clip>();
    window_->GetStage().AddChild(initclip_);
    Imitation::window = window_.get();
    Imitation::usegpu = path == Path::Gpu;
    bool called = false;
    Imitation::Init(*initclip_, [&] { called = true; });
    ASSERT_TRUE(called);
    ASSERT_EQ(Imitation::usegpu, path == Path::Gpu);
    Imitation::StageResized(width, height);
  }

  void StopMirror() {
    Imitation::Reset();
    initclip_.reset();
    window_.reset();
  }

  rt::Stage& Stage() { return window_->GetStage(); }

  /// One frame as the game runs it: the pointer poll, then the mirror's frame step.
  void Frame() {
    rt::Event enter(rt::events::ENTER_FRAME);
    Stage().Dispatch(enter);
    Imitation::UpdateFrame();
  }

  static std::shared_ptr<rt::Shape> Box(uint32_t rgb, double x, double y, double w, double h) {
    auto shape = rt::Make<rt::Shape>();
    shape->GetGraphics().BeginFill(rgb);
    shape->GetGraphics().DrawRect(0, 0, w, h);
    shape->SetPosition(x, y);
    return shape;
  }

  /// The root clip drawn directly by the runtime over the stage colour.
  std::shared_ptr<rt::BitmapData> DirectDrawing() {
    auto picture =
        std::make_shared<rt::BitmapData>(Stage().StageWidth(), Stage().StageHeight(), true, 0xFF000000u | BACKGROUND);
    picture->Draw(*Imitation::rootmc, Imitation::rootmc->GetMatrix());
    return picture;
  }

  /// The share of pixels whose channels differ by more than `tolerance`.
  static double Mismatch(const rt::BitmapData& a, const rt::BitmapData& b, int tolerance) {
    int bad = 0;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) {
        const uint32_t p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
        for (int shift = 0; shift < 32; shift += 8) {
          if (std::abs(int(p >> shift & 255) - int(q >> shift & 255)) > tolerance) {
            ++bad;
            break;
          }
        }
      }
    }
    return double(bad) / (a.Width() * a.Height());
  }

  static void Save(const rt::BitmapData& picture, const std::string& name) {
    picture.SavePng(std::string(VELMORA_SCREENS_DIR) + "/" + name);
  }

  rt::VirtualClock clock_;
  rt::Loop loop_{clock_};
  std::unique_ptr<rt::Window> window_;
  std::shared_ptr<rt::Clip> initclip_;
};

}  // namespace syscode
