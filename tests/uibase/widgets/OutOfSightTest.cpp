// A part drawn out of sight: what the drawing brings into view waits, hidden, while its images
// are made over frames and its avatars drawn, then shows whole; the mirror shows at every frame
// what the tree shows, and at the end the same as a part drawn at once.
#include <gtest/gtest.h>

#include "../MirrorCompare.h"
#include "WidgetFixture.h"
#include "runtime/display/Sprite.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarMov.h"
#include "uibase/widgets/OutOfSight.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace uibase {
namespace {

class OutOfSightTest : public WidgetFixture {
 protected:
  OutOfSightTest() {
    syscode::RegisterAvatarClasses();
    layer->AddChild(root);
    before->GetGraphics().BeginFill(0x336699);
    before->GetGraphics().DrawRect(0, 0, WIDTH, HEIGHT / 2);
    root->AddChild(before);
    page->SetVisible(false);
    root->AddChild(page);
    // Several layers of a whole stage each: more pixels than one frame makes.
    for (uint32_t colour : {0xaa3322u, 0x22aa33u, 0x3322aau, 0xddcc44u}) {
      auto sheet = rt::Make<rt::Sprite>();
      sheet->GetGraphics().BeginFill(colour);
      sheet->GetGraphics().DrawRect(8, 8, WIDTH - 16, HEIGHT - 16);
      sheet->SetAlpha(0.9);
      page->AddChild(sheet);
    }
    Frames(2);
  }
  /// What the next picture shows against the tree: the mirror brought up to date first, as the
  /// frame's own update does before it draws.
  double Mismatch() const {
    syscode::Imitation::UpdateFrame();
    return MirrorMismatch(*stage, {0, 0, double(WIDTH), double(HEIGHT)});
  }

  std::shared_ptr<rt::Clip> root = rt::Make<rt::Clip>();
  std::shared_ptr<rt::Sprite> before = rt::Make<rt::Sprite>();
  std::shared_ptr<rt::Clip> page = rt::Make<rt::Clip>();
  OutOfSight sight;
};

TEST_F(OutOfSightTest, APartDrawnOutOfSightShowsWholeAfterFramesAndEndsAsIfDrawnAtOnce) {
  int shown = 0;
  sight.Begin(*root, {root});
  EXPECT_FALSE(root->Visible()) << "nothing makes images while it is drawn";
  page->SetVisible(true);
  sight.End([&] { ++shown; });
  EXPECT_TRUE(root->Visible());
  EXPECT_TRUE(before->Visible()) << "what stood in view stays";
  EXPECT_FALSE(page->Visible());
  ASSERT_TRUE(sight.Waiting());
  int frames = 0;
  for (; sight.Waiting() && frames < OutOfSight::MAX_FRAMES + 2; ++frames) {
    EXPECT_EQ(shown, 0);
    Frames(1);
    // Out of sight or whole: the mirror never shows a part of it.
    EXPECT_LT(Mismatch(), 0.01) << "frame " << frames;
  }
  EXPECT_FALSE(sight.Waiting());
  EXPECT_GT(frames, 1) << "its images took more than one frame";
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(page->Visible());
  Frames(1);
  EXPECT_LT(Mismatch(), 0.01);
  // Drawn again at once where it shows, as without a drawing out of sight.
  sight.Begin(*root, {root});
  sight.End();
  EXPECT_FALSE(sight.Waiting());
  EXPECT_TRUE(page->Visible());
}

TEST_F(OutOfSightTest, AvatarsDrawBeforeTheirPartShowsAndStopShowsWhatWaitsAtOnce) {
  auto row = rt::Make<rt::Clip>();
  auto drawn = std::dynamic_pointer_cast<syscode::AvatarMov>(Make(syscode::AvatarMov::SYMBOL));
  auto cleared = std::dynamic_pointer_cast<syscode::AvatarMov>(Make(syscode::AvatarMov::SYMBOL));
  ASSERT_TRUE(drawn && cleared);
  row->AddChild(drawn);
  row->AddChild(cleared);
  page->AddChild(row);
  // Outside a drawing an avatar shows at once.
  sight.ShowAvatar(*cleared, rt::Value(-3));
  EXPECT_EQ(cleared->uid(), "-3");

  sight.Begin(*root, {root});
  page->SetVisible(true);
  sight.ShowAvatar(*drawn, rt::Value(-1));
  sight.ShowAvatar(*cleared, rt::Value(-2));
  sight.ClearAvatar(*cleared);
  sight.End();
  EXPECT_EQ(drawn->uid(), "") << "drawn in a frame of its own";
  EXPECT_EQ(sight.AvatarsDue(), 1u);
  EXPECT_FALSE(page->Visible());
  Frames(1);
  EXPECT_EQ(drawn->uid(), "-1");
  EXPECT_EQ(cleared->uid(), "") << "a cleared avatar is not drawn later";
  for (int frames = 0; sight.Waiting() && frames < OutOfSight::MAX_FRAMES + 2; ++frames) Frames(1);
  EXPECT_TRUE(page->Visible());

  // Stopped while it waits: it shows as it stands, its avatars drawn.
  page->SetVisible(false);
  Frames(1);
  sight.Begin(*root, {root});
  page->SetVisible(true);
  sight.ShowAvatar(*cleared, rt::Value(-4));
  sight.End();
  ASSERT_TRUE(sight.Waiting());
  sight.Stop();
  EXPECT_FALSE(sight.Waiting());
  EXPECT_TRUE(page->Visible());
  EXPECT_EQ(cleared->uid(), "-4");
  Frames(1);
  EXPECT_LT(Mismatch(), 0.01);
}

TEST_F(OutOfSightTest, LastingPartsStayAScrollBarFadesAndANewPageWaitsWhole) {
  auto frame = rt::Make<rt::Sprite>();
  frame->SetName("FRAME");
  root->AddChild(frame);
  auto bar = std::dynamic_pointer_cast<ScrollBarMov>(Make("uibase.ScrollBarMov"));
  ASSERT_TRUE(bar);
  bar->SetAlpha(0.8);
  root->AddChild(bar);
  const OutOfSight::Lasting lasting = [](const rt::DisplayObject& part) { return part.Name() == "FRAME"; };
  auto wait = [&] {
    for (int frames = 0; sight.Waiting() && frames < OutOfSight::MAX_FRAMES + 2; ++frames) Frames(1);
  };
  struct Case {
    const char* what;
    bool anew;  // what was in view waits too, the scroll bar with it
  };
  for (const Case& c : {Case{"the same page drawn again", false}, Case{"another page", true}}) {
    sight.Begin(*root, {root}, lasting);
    page->SetVisible(true);
    sight.End({}, c.anew);
    ASSERT_TRUE(sight.Waiting()) << c.what;
    EXPECT_TRUE(frame->Visible()) << c.what;
    EXPECT_TRUE(bar->Visible()) << c.what << ": its list reads whether it shows";
    EXPECT_DOUBLE_EQ(bar->Alpha(), c.anew ? 0 : 0.8) << c.what;
    EXPECT_EQ(before->Visible(), !c.anew) << c.what;
    EXPECT_FALSE(page->Visible()) << c.what;
    wait();
    EXPECT_FALSE(sight.Waiting()) << c.what;
    EXPECT_TRUE(before->Visible() && page->Visible() && frame->Visible()) << c.what;
    EXPECT_DOUBLE_EQ(bar->Alpha(), 0.8) << c.what;
    page->SetVisible(false);
    Frames(1);
  }
}

TEST_F(OutOfSightTest, AvatarsDueOutliveANewDrawingAndAreForgottenOnlyWhenCancelled) {
  auto row = rt::Make<rt::Clip>();
  auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(Make(syscode::AvatarMov::SYMBOL));
  ASSERT_TRUE(avatar);
  row->AddChild(avatar);
  page->AddChild(row);
  int drawn = 0;
  sight.Begin(*root, {root});
  page->SetVisible(true);
  sight.DrawAvatar(avatar, [&] { ++drawn; });
  sight.DrawAvatar(avatar, [&] { drawn += 10; });
  EXPECT_EQ(sight.AvatarsDue(), 1u) << "a second drawing of the same avatar replaces the first";
  sight.End();
  // Drawn again before its turn came: it stays due, and its part still waits for it.
  sight.Begin(*root, {root});
  sight.End();
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(sight.AvatarsDue(), 1u);
  EXPECT_FALSE(page->Visible());
  Frames(1);
  EXPECT_EQ(drawn, 10);

  for (int frames = 0; sight.Waiting() && frames < OutOfSight::MAX_FRAMES + 2; ++frames) Frames(1);
  page->SetVisible(false);
  Frames(1);
  sight.Begin(*root, {root});
  page->SetVisible(true);
  sight.DrawAvatar(avatar, [&] { ++drawn; });
  sight.End();
  sight.Cancel();
  EXPECT_FALSE(sight.Waiting());
  EXPECT_TRUE(page->Visible());
  Frames(2);
  EXPECT_EQ(drawn, 10) << "a window that goes draws nothing more";
}

}  // namespace
}  // namespace uibase
