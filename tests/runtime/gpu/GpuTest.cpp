/*
 * Runs the GPU wrappers against a live OpenGL context on a hidden window, made anew for each test.
 * Most tests follow one path: a bitmap is uploaded to a texture, a quad draws it into the current
 * render target, and ReadPixels brings the result back for comparison with the expected colours.
 * The counters of bytes and draw calls are static and outlive a test, so they are compared as
 * differences from a value taken beforehand. Other tests cover acceptance of the driver, loss and
 * rebuilding of the context, and shader errors.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "runtime/gpu/GpuBuffer.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/gpu/GpuProgram.h"
#include "runtime/gpu/GpuQuad.h"
#include "runtime/gpu/GpuTexture.h"

namespace rt {
namespace {

constexpr int SIDE = 16;

/// A hidden window with a context that takes a software renderer too, as the tests run on one.
class GpuTest : public ::testing::Test {
 protected:
  // Video stays up for the whole run: the driver keeps its libraries loaded, so what it leaks
  // is known by name at exit.
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL counts the loads, so this one keeps the library in place when a test's window is
    // destroyed.
    ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
  }
  void SetUp() override {
    window_ = SDL_CreateWindow("gpu", 0, 0, SIDE, SIDE, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    context_ = std::make_unique<GpuContext>(window_, GpuSettings{.allow_software = true});
  }
  void TearDown() override {
    // The context goes first because it was made on the window. TearDown also runs after a failed
    // SetUp, hence the check for a null window.
    context_.reset();
    if (window_) SDL_DestroyWindow(window_);
  }

  /// A picture whose pixels all differ, some of them translucent.
  static std::shared_ptr<BitmapData> Pattern(int w, int h) {
    // Alpha steps through 255, 191 and 127 by column. Red is x * 40 and green y * 50, so x may go
    // up to 6 and y up to 5; beyond that a value would spill into the next channel.
    auto picture = std::make_shared<BitmapData>(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x)
        picture->SetPixel32(x, y, uint32_t(0xff - 0x40 * (x % 3)) << 24 | (x * 40) << 16 | (y * 50) << 8 | 0x99);
    }
    return picture;
  }

  // Covers the size of want, so got must be at least as large. The default tolerance of 2 leaves
  // room for rounding in blending; plain readbacks pass 0. A failed assertion leaves only this
  // helper, and the calling test goes on.
  static void ExpectSame(const BitmapData& got, const BitmapData& want, int tolerance = 2) {
    for (int y = 0; y < want.Height(); ++y) {
      for (int x = 0; x < want.Width(); ++x) {
        const uint32_t g = got.GetPixel32(x, y), w = want.GetPixel32(x, y);
        // Compared byte by byte, as a difference of 1 in red would be 65536 in the whole word.
        for (int shift = 0; shift < 32; shift += 8) {
          ASSERT_NEAR(int(g >> shift & 255), int(w >> shift & 255), tolerance)
              << "pixel " << x << "," << y << std::hex << " got " << g << " want " << w;
        }
      }
    }
  }

  SDL_Window* window_ = nullptr;
  std::unique_ptr<GpuContext> context_;
};

TEST_F(GpuTest, TheDriverIsDescribedAndASoftwareOneNeedsTheSwitch) {
  const std::string& description = context_->Description();
  EXPECT_FALSE(description.empty());
  EXPECT_EQ(description.rfind("software ", 0) == 0, context_->Software());
  EXPECT_TRUE(context_->Accepted());
  // A second context without the switch: whichever driver the machine has, it must be accepted
  // exactly when it is not a software one.
  GpuContext strict(window_);
  EXPECT_EQ(strict.Accepted(), !strict.Software());
}

TEST_F(GpuTest, TextureSidesArePowersOfTwoWhereAsked) {
  struct Case {
    double size;
    int limit;
    int side;
  };
  // The limit wins over the size: 600 with a limit of 512 gives 512, less than asked for. Sizes
  // below 1 still give 1.
  for (const Case& c : {Case{1, 1024, 1}, {3, 1024, 4}, {8, 1024, 8}, {9, 1024, 16}, {0.5, 1024, 1}, {600, 512, 512}}) {
    EXPECT_EQ(GpuTexture::PowerOfTwo(c.size, c.limit), c.side) << c.size;
  }
  const uint64_t bytes = GpuTexture::Bytes();
  {
    GpuTexture texture(*context_, 300, 100, GpuTexture::Sides::PowerOfTwo);
    EXPECT_EQ(texture.Width(), 512);
    EXPECT_EQ(texture.Height(), 128);
    EXPECT_EQ(texture.UsedWidth(), 300);
    // Counted by the full sides, not the used part: 512 * 128 * 4 = 262144.
    EXPECT_EQ(GpuTexture::Bytes() - bytes, 262144u);
    GpuTexture exact(*context_, 300, 100);
    EXPECT_EQ(exact.Width(), 300);
  }
  // Both textures left their scope, and their bytes were given back with them.
  EXPECT_EQ(GpuTexture::Bytes(), bytes);
}

TEST_F(GpuTest, AnUploadedPictureReadsBackUnchanged) {
  const auto picture = Pattern(5, 3);
  // The final argument is true for every texture that is later set as render target.
  GpuTexture target(*context_, 5, 3, GpuTexture::Sides::Exact, true);
  target.Upload(*picture);
  context_->SetRenderTarget(&target);
  ExpectSame(*context_->ReadPixels(0, 0, 5, 3), *picture, 0);
}

TEST_F(GpuTest, DrawCallsAndUploadedBytesAreCounted) {
  const auto picture = Pattern(6, 4);
  GpuTexture source(*context_, 6, 4);
  GpuTexture target(*context_, 8, 8, GpuTexture::Sides::Exact, true);
  GpuQuad quad(*context_);
  const uint64_t calls = GpuProgram::DrawCalls(), bytes = GpuTexture::UploadedBytes();
  source.Upload(*picture);
  source.UploadRows(*picture, 1, 2);
  // The whole picture is 96 bytes and the two rows are 48, so a partial upload counts only what it
  // sends.
  EXPECT_EQ(GpuTexture::UploadedBytes() - bytes, uint64_t(6 * 4 * 4 + 6 * 2 * 4));
  context_->SetRenderTarget(&target);
  quad.DrawAt(source, {0, 0, 6, 4}, 8, 8);
  quad.DrawAt(source, {2, 2, 6, 4}, 8, 8);
  EXPECT_EQ(GpuProgram::DrawCalls() - calls, 2u);
}

TEST_F(GpuTest, ATextureDrawnOneToOneIntoAnotherKeepsItsPixelsAndOrientation) {
  const auto picture = Pattern(6, 4);
  // The picture is 6 wide in a texture 8 wide, so the quad must sample only the used part or the
  // pixels would be squeezed.
  GpuTexture source(*context_, 6, 4, GpuTexture::Sides::PowerOfTwo);
  source.Upload(*picture);
  GpuTexture target(*context_, 8, 8, GpuTexture::Sides::Exact, true);
  GpuQuad quad(*context_);
  context_->SetRenderTarget(&target);
  // Quads blend over what is there, so translucent pixels come back unchanged only from a fully
  // clear target.
  context_->Clear(0);
  quad.DrawAt(source, {2, 3, 6, 4}, 8, 8);
  auto back = context_->ReadPixels(2, 3, 6, 4);
  ExpectSame(*back, *picture);
  EXPECT_EQ(context_->ReadPixels(0, 0, 2, 2)->GetPixel32(0, 0), 0u);
}

TEST_F(GpuTest, DrawingBlendsPremultipliedColoursOverTheTarget) {
  BitmapData red(2, 2, true, 0x80ff0000);
  GpuTexture source(*context_, 2, 2);
  source.Upload(red);
  GpuTexture target(*context_, 2, 2, GpuTexture::Sides::Exact, true);
  GpuQuad quad(*context_);
  context_->SetRenderTarget(&target);
  context_->Clear(0xff0000ff);
  quad.DrawAt(source, {0, 0, 2, 2}, 2, 2);
  const uint32_t p = context_->ReadPixels(0, 0, 1, 1)->GetPixel32(0, 0);
  EXPECT_EQ(p >> 24, 0xffu);
  // Alpha 0x80 is 128 of 255: red adds 128, and the blue beneath keeps 255 - 128 = 127.
  EXPECT_NEAR(int(p >> 16 & 255), 128, 2);
  EXPECT_NEAR(int(p & 255), 127, 2);
  // Half the colour multiplier halves what the picture adds.
  context_->Clear(0);
  // All four factors are halved together because the colours are premultiplied; alpha 128 becomes
  // 64.
  quad.DrawAt(source, {0, 0, 2, 2}, 2, 2, {0.5f, 0.5f, 0.5f, 0.5f});
  EXPECT_NEAR(int(context_->ReadPixels(0, 0, 1, 1)->GetPixel32(0, 0) >> 24), 64, 2);
}

TEST_F(GpuTest, TheWindowIsClearedAndReadTopRowFirst) {
  context_->SetRenderTarget(nullptr);
  context_->Clear(0xff203040);
  BitmapData band(SIDE, 4, true, 0xffffffff);
  GpuTexture texture(*context_, SIDE, 4);
  texture.Upload(band);
  // OpenGL counts window rows from the bottom, so a missing flip would put this band, drawn at y
  // 0, at the lower edge.
  GpuQuad(*context_).DrawAt(texture, {0, 0, SIDE, 4}, SIDE, SIDE);
  auto screen = context_->ReadPixels(0, 0, SIDE, SIDE);
  EXPECT_EQ(screen->GetPixel32(3, 1), 0xffffffffu);
  EXPECT_EQ(screen->GetPixel32(3, SIDE - 1), 0xff203040u);
}

TEST_F(GpuTest, ALostContextIsDisposedUntilRebuilt) {
  GpuTexture texture(*context_, 4, 4, GpuTexture::Sides::Exact, true);
  GpuQuad quad(*context_);
  int rebuilt = 0;
  auto connection = context_->OnRebuilt([&] { ++rebuilt; });
  // A copy, since the context's own text changes to "Disposed" below and is compared again after
  // the rebuild.
  const std::string description = context_->Description();

  context_->SimulateLoss();
  EXPECT_EQ(context_->Description(), "Disposed");
  EXPECT_FALSE(context_->Usable());
  EXPECT_FALSE(texture.Live());
  quad.DrawAt(texture, {0, 0, 4, 4}, 4, 4);  // dead resources do nothing
  texture.Upload(*Pattern(4, 4));
  // Using a dead resource is silent, but making a new one on a lost context throws.
  EXPECT_THROW(GpuTexture(*context_, 4, 4), std::runtime_error);
  EXPECT_EQ(rebuilt, 0);

  ASSERT_TRUE(context_->Rebuild());
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(context_->Description(), description);
  // Rebuilding does not revive old textures; they have to be made and filled again, as the next
  // lines do.
  EXPECT_FALSE(texture.Live());
  GpuTexture fresh(*context_, 4, 4, GpuTexture::Sides::Exact, true);
  GpuQuad fresh_quad(*context_);
  fresh.Upload(*Pattern(4, 4));
  context_->SetRenderTarget(&fresh);
  ExpectSame(*context_->ReadPixels(0, 0, 4, 4), *Pattern(4, 4), 0);
}

TEST_F(GpuTest, ABrokenShaderIsRefusedWithTheDriversReason) {
  try {
    // The vertex shader is valid, so the error can only come from the fragment shader, which the
    // message must name.
    GpuProgram program(*context_, "void main() { gl_Position = vec4(0.0); }", "void main() { nonsense; }");
    FAIL() << "a broken shader was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("fragment shader does not compile"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rt
