#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "MirrorFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Timeline.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/GpuImage.h"
#include "syscode/sequencer/Anim.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sequencer/SqStep.h"

namespace syscode {
namespace {

class FacadeTest : public MirrorFixture, public ::testing::TestWithParam<Path> {
 protected:
  void SetUp() override { StartMirror(GetParam()); }
  void TearDown() override {
    Config::ios = false;
    StopMirror();
  }

  std::shared_ptr<rt::Shape> AddBox(uint32_t rgb, double x, double y, double w, double h,
                                    rt::Container* into = nullptr) {
    auto box = Box(rgb, x, y, w, h);
    (into ? *into : *Imitation::rootmc).AddChild(box);
    return box;
  }
  uint32_t Shown(int x, int y) { return Imitation::Capture()->GetPixel32(x, y) & 0xFFFFFF; }

  /// A clip of two frames, "red" with a red square and "blue" with a blue one.
  static std::shared_ptr<rt::Clip> TwoFrameClip() {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->placements = {{.make = [] { return Box(0xff0000, 0, 0, 20, 20); }},
                            {.make = [] { return Box(0x0000ff, 0, 0, 20, 20); }}};
    timeline->frames = {{{rt::PlacedState{0}}}, {{rt::PlacedState{1}}}};
    timeline->labels = {{"red", 1}, {"blue", 2}};
    auto clip = rt::Make<rt::Clip>();
    clip->SetTimeline(timeline);
    return clip;
  }
};

TEST_P(FacadeTest, TheTextureLimitFollowsTheStageSizeAndDensity) {
  struct Case {
    int width, height;
    double dpi;
    int limit;
  };
  for (const Case& c : {Case{1280, 720, 320, 1024},
                        {480, 320, 160, 512},
                        {511, 100, 300, 512},
                        {512, 100, 300, 1024},
                        {0, 0, 160, 1},
                        {1280, 720, 320, 1024}}) {
    Imitation::dpi = c.dpi;
    Imitation::StageResized(c.width, c.height);
    EXPECT_EQ(Imitation::maxtexturesize, c.limit) << c.width << "×" << c.height << " at " << c.dpi;
  }
  Config::ios = true;
  Imitation::StageResized(1000, 1000);
  EXPECT_EQ(Imitation::maxtexturesize, 512);
}

TEST_P(FacadeTest, AResizeFreesEveryImageOnceAndStartsARestoringPhase) {
  auto box = AddBox(0xff0000, 10, 10, 20, 20);
  Frame();
  Imitator* node = Imitation::FindImitator(box.get());
  ASSERT_TRUE(node->bitmapped);
  Imitation::StageResized(WIDTH, HEIGHT);  // the same size
  EXPECT_TRUE(node->bitmapped);
  EXPECT_FALSE(Imitation::restoring);
  // A node that had a larger scale keeps it through the restoring pass.
  Imitation::SetBitmapScale(*box, 2);
  Frame();
  EXPECT_DOUBLE_EQ(node->lastbitmapscale, 2);
  Imitation::SetBitmapScale(*box, 1.5);
  Imitation::StageResized(WIDTH + 1, HEIGHT);
  EXPECT_TRUE(Imitation::restoring);
  EXPECT_FALSE(node->bitmapped);
  Frame();
  EXPECT_FALSE(Imitation::restoring);
  EXPECT_DOUBLE_EQ(node->lastbitmapscale, 2);
  Imitation::FreeBitmap(*box);
  Frame();
  ExpectMadeFor(node->lastbitmapscale, 1.5);
}

// A name caught at a new size as it grows in is made at one of a few scales, not at each: its
// text would be drawn, and its glyphs kept, at every one of them.
TEST_P(FacadeTest, ObjectsShownAtNearbyScalesAreMadeAtAFewOfThem) {
  std::set<double> made;
  for (int i = 0; i < 20; ++i) {
    auto box = AddBox(0xff0000, 0, 0, 10, 10);
    const double shown = 2 + i * 0.01;
    box->SetScale(shown);
    Frame();
    const double scale = Imitation::FindImitator(box.get())->lastbitmapscale;
    ExpectMadeFor(scale, shown);
    made.insert(scale);
    Imitation::rootmc->RemoveChild(box.get());
    Frame();
  }
  EXPECT_LE(made.size(), 4u) << "2 to 2.19 reaches four of the ladder's steps, 2 among them";
}

TEST_P(FacadeTest, BitmapScalesMultiplyAndANegativeOneFixesTheScale) {
  auto group = rt::Make<rt::Sprite>();
  group->SetScale(3);
  Imitation::rootmc->AddChild(group);
  auto box = AddBox(0xff0000, 0, 0, 10, 10, group.get());
  Frame();
  ExpectMadeFor(Imitation::CalculateBitmapScale(*box), 3);  // its size on the screen
  Imitation::SetBitmapScale(*group, -1);
  Imitation::SetBitmapScale(*box, 2);
  EXPECT_DOUBLE_EQ(Imitation::CalculateBitmapScale(*box), 2);
  Imitator* node = Imitation::FindImitator(box.get());
  Frame();
  Imitation::SetBitmapScale(*box, 2);  // the same factor keeps the image
  EXPECT_TRUE(node->bitmapped);
  Imitation::SetBitmapScale(*box, 1);
  EXPECT_FALSE(node->bitmapped);
  // An object twice as wide as the limit on screen is drawn with the limit's width.
  Imitation::SetBitmapScale(*group, 0);
  Imitation::SetBitmapScale(*box, 0);
  box->SetScaleX(Imitation::maxtexturesize * 2 / 30.0);
  EXPECT_DOUBLE_EQ(Imitation::CalculateBitmapScale(*box) * 10, Imitation::maxtexturesize);
}

TEST_P(FacadeTest, AFilteredObjectIsMadeAtTheScaleItIsShownAt) {
  // A name with a glow, as the map's area names are: its image is wider than its box by the
  // glow, which must not lower the scale it is made at below the one it shows at, or the glow and
  // the letters come out thinner than the stage draws them.
  auto group = rt::Make<rt::Sprite>();
  group->SetScale(1.5);
  Imitation::rootmc->AddChild(group);
  auto caption = rt::Make<rt::Sprite>();
  caption->AddChild(Box(0xffffff, 0, 0, 100, 20));
  caption->SetFilters({rt::Filter::Glow(0x33200f, 1, 16, 16, 4)});
  group->AddChild(caption);
  Frame();
  ExpectMadeFor(Imitation::CalculateBitmapScale(*caption), 1.5);
  caption->SetFilters({rt::Filter::Glow(0x33200f, 1, 16, 16, 4), rt::Filter::Glow(0xff0000, 1, 40, 4, 2)});
  ExpectMadeFor(Imitation::CalculateBitmapScale(*caption), 1.5);
}

TEST_P(FacadeTest, FrameChangesAreAnnouncedAndTheSameFrameDoesNothing) {
  auto clip = TwoFrameClip();
  Imitation::rootmc->AddChild(clip);
  clip->SetPosition(10, 10);
  Frame();
  EXPECT_EQ(Shown(15, 15), 0xff0000u);
  Imitator* node = Imitation::FindImitator(clip.get());
  Imitator* child = node->children.at(0).get();
  Imitation::GotoFrame(*clip, std::string("red"));
  EXPECT_EQ(node->children.at(0).get(), child);  // no re-sync for the frame it shows
  Imitation::GotoFrame(*clip, "blue", false);
  EXPECT_EQ(clip->CurrentFrame(), 2);
  ASSERT_EQ(node->children.size(), 1u);
  EXPECT_FALSE(node->children[0]->bitmapped);  // re-synced, not drawn until the next frame
  Imitation::GotoFrame(*clip, 1);
  EXPECT_TRUE(node->children[0]->bitmapped);
  Imitation::GotoFrame(*clip, 2);
  EXPECT_EQ(Shown(15, 15), 0x0000ffu);
}

TEST_P(FacadeTest, ALookThatTheStillPointerChangesAfterTheUpdateIsDrawnInTheSameFrame) {
  // A backdrop that takes the pointer, and over it, under the resting pointer, a new clip that
  // takes another frame and drops its images when the pointer comes over it.
  auto backdrop = AddBox(0x00ff00, 0, 0, WIDTH, HEIGHT);
  Imitation::AddButtonStop(*backdrop);
  rt::MouseEvent rest(rt::events::MOUSE_MOVE, 15, 15, false);
  Stage().Dispatch(rest);
  Frame();
  auto clip = TwoFrameClip();
  clip->SetPosition(10, 10);
  Imitation::rootmc->AddChild(clip);
  int overs = 0;
  Imitation::AddEventMouseOver(*clip, [&](TouchEvent&) {
    ++overs;
    clip->GotoAndStop("blue");
    Imitation::FreeBitmapAll(clip.get());
  });
  Frame();
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(Shown(15, 15), 0x0000ffu) << "the clip is drawn with its new frame, not left out";
}

TEST_P(FacadeTest, AnUpdateOfOneSubtreeDelaysTheGlobalSequencerByItsTime) {
  SqControl sequencer("gsqc");
  Imitation::gsqc = &sequencer;
  // A field whose text change costs 40 ms of the clock while it is mirrored.
  auto field = rt::Make<rt::TextField>();
  field->SetType(rt::TextType::Input);
  Imitation::rootmc->AddChild(field);
  Frame();
  auto slow = field->AddListener(rt::events::CHANGE, [&](rt::Event&) { clock_.Advance(40); });
  Imitator* node = Imitation::FindImitator(field.get());
  const auto typed = [&](const std::string& text) { node->input->SetText(text); };
  auto delay = sequencer.AddDelay(2);
  typed("a");
  Imitation::UpdateAll(field.get());
  EXPECT_DOUBLE_EQ(delay->delayms, 2040);
  delay->delayms = 3000;
  typed("ab");
  Imitation::UpdateAll(field.get());
  EXPECT_DOUBLE_EQ(delay->delayms, 3000);
  // Without time spent nothing is inserted; while stopped nothing is updated.
  sequencer.Clear();
  Imitation::UpdateAll(field.get());
  EXPECT_TRUE(sequencer.anims.empty());
  Imitation::Stop();
  typed("abc");
  Imitation::UpdateAll(field.get());
  EXPECT_TRUE(sequencer.anims.empty());
  EXPECT_EQ(field->Text(), "ab");
  Imitation::Restart();
  Imitation::gsqc = nullptr;
}

TEST_P(FacadeTest, ChangingTheParentKeepsTheImages) {
  auto layer1 = rt::Make<rt::Sprite>(), layer2 = rt::Make<rt::Sprite>();
  Imitation::rootmc->AddChild(layer1);
  Imitation::rootmc->AddChild(layer2);
  auto first = AddBox(0xff0000, 10, 10, 20, 20, layer1.get());
  auto second = AddBox(0x00ff00, 40, 10, 20, 20, layer1.get());
  Frame();
  Imitator* node = Imitation::FindImitator(first.get());
  Imitation::ChangeParent(*first, *layer1);  // already there: not even the order changes
  EXPECT_EQ(layer1->ChildIndex(first.get()), 0);
  Imitation::ChangeParent(*first, *layer2);
  Frame();
  EXPECT_EQ(Imitation::FindImitator(first.get()), node);
  EXPECT_TRUE(node->bitmapped);
  EXPECT_EQ(node->parent, Imitation::FindImitator(layer2.get()));
  EXPECT_EQ(Shown(15, 15), 0xff0000u);
}

TEST_P(FacadeTest, AClonesShowsItsSourcesImageAndCannotBeCloned) {
  auto source = rt::Make<rt::Sprite>();
  source->AddChild(Box(0xff00ff, 0, 0, 20, 20));
  source->SetPosition(10, 10);
  Imitation::rootmc->AddChild(source);
  auto target = rt::Make<rt::Sprite>();
  target->SetPosition(80, 50);
  Imitation::rootmc->AddChild(target);
  Frame();
  auto clone = Imitation::CreateClone(*source, *target);
  EXPECT_TRUE(source->CacheAsBitmap());
  Frame();
  EXPECT_EQ(Shown(85, 55), 0xff00ffu);
  EXPECT_EQ(Shown(15, 15), 0xff00ffu);
  EXPECT_THROW(
      {
        try {
          Imitation::CreateClone(*clone, *target);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "CloneImage failed: cloned image is cloned !");
          throw;
        }
      },
      std::runtime_error);
  auto stray = rt::Make<rt::Sprite>();  // not under the root clip
  EXPECT_THROW(Imitation::CreateClone(*source, *stray), std::runtime_error);
  // The source going away leaves the clone empty, not dangling.
  Imitation::rootmc->RemoveChild(source.get());
  Frame();
  EXPECT_NE(Shown(85, 55), 0xff00ffu);
}

TEST_P(FacadeTest, ATintShowsASilhouetteAndMultipliersApplyWhenDrawing) {
  auto group = rt::Make<rt::Sprite>();
  Imitation::rootmc->AddChild(group);
  AddBox(0xffffff, 10, 10, 20, 20, group.get());
  AddBox(0x808080, 40, 10, 20, 20, group.get());
  Frame();
  Imitation::SetColor(*group, 0x00a0ff);
  Frame();
  EXPECT_EQ(Shown(15, 15), 0x00a0ffu);
  EXPECT_EQ(Shown(45, 15), 0x00a0ffu);
  Imitation::SetColorMultiplier(*group, {0.5, 1, 1, 1});
  Frame();
  EXPECT_EQ(Shown(15, 15) & 0x00FFFF, 0x00a0ffu & 0x00FFFF);
}

/// A window that follows the player's record while it is open.
struct RecordFollower : std::enable_shared_from_this<RecordFollower> {
  int heard = 0;
  rt::ScopedConnection mydatachange;
  void OnMyDataChange() { ++heard; }
};

TEST_P(FacadeTest, AGlobalListenerEndsWithItsOwner) {
  auto window = std::make_shared<RecordFollower>();
  window->mydatachange =
      Imitation::AddGlobalListener("MYDATACHANGE", rt::Bind(window.get(), &RecordFollower::OnMyDataChange));
  Imitation::DispatchGlobalEvent("MYDATACHANGE");
  EXPECT_EQ(window->heard, 1);
  EXPECT_TRUE(Imitation::rootmc->HasListener("MYDATACHANGE"));
  window.reset();
  EXPECT_FALSE(Imitation::rootmc->HasListener("MYDATACHANGE")) << "nothing is left to remove by hand";
  Imitation::DispatchGlobalEvent("MYDATACHANGE");
}

TEST_P(FacadeTest, GlobalAndStageEventsAreRelayed) {
  int heard = 0;
  auto handler = std::make_shared<std::function<void(rt::Event&)>>([&](rt::Event&) { ++heard; });
  {
    const rt::ScopedConnection subscription = Imitation::AddGlobalListener("MYDATACHANGE", *handler);
    Imitation::DispatchGlobalEvent("MYDATACHANGE");
    EXPECT_EQ(heard, 1);
  }
  Imitation::DispatchGlobalEvent("MYDATACHANGE");  // the subscription has ended
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(Imitation::AddStageEventListener("WINDOWCHANGE", handler), handler);
  rt::Event other("WINDOWCHANGE");
  Imitation::DispatchStageEvent("ignored", &other);
  EXPECT_EQ(heard, 2);
  Imitation::RemoveStageEventListener("WINDOWCHANGE", handler);
  Imitation::DispatchStageEvent("WINDOWCHANGE");
  EXPECT_EQ(heard, 2);
  // Before the mirroring has started nothing is registered.
  Imitation::Reset();
  const rt::ScopedConnection early = Imitation::AddGlobalListener("MYDATACHANGE", *handler);
  Imitation::DispatchGlobalEvent("MYDATACHANGE");
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(Imitation::AddStageEventListener("WINDOWCHANGE", handler), nullptr);
}

TEST_P(FacadeTest, StatisticsCountTheTreeAndReadingTheRenderCountersStartsThemAgain) {
  auto group = rt::Make<rt::Sprite>();
  Imitation::rootmc->AddChild(group);
  AddBox(0xff0000, 0, 0, 10, 10, group.get());
  auto hidden = AddBox(0x00ff00, 0, 0, 10, 10, group.get());
  hidden->SetVisible(false);
  auto cached = rt::Make<rt::Sprite>();
  cached->SetCacheAsBitmap(true);
  cached->AddChild(Box(0x0000ff, 0, 0, 10, 10));
  Imitation::rootmc->AddChild(cached);
  Frame();
  const ImitationStats stats = Imitation::CollectStats(nullptr, true);
  EXPECT_EQ(stats.imitatornum, 5);  // root, group, two boxes, the cached sprite
  EXPECT_EQ(stats.container, 3);
  EXPECT_EQ(stats.invisibles, 1);
  EXPECT_EQ(stats.caches, 1);
  EXPECT_EQ(stats.parents, 3);  // root, group and the visible box are descended into
  EXPECT_EQ(stats.childrens, 4);
  EXPECT_EQ(stats.details.size(), 2u);  // the visible box and the cached sprite hold images
  EXPECT_EQ(stats.count, 5);
  const ImitationRenderStat first = Imitation::GetRenderStat();
  const ImitationRenderStat second = Imitation::GetRenderStat();
  EXPECT_EQ(second.generateCount, 0u);
  EXPECT_EQ(second.renderCycles, 0u);
  EXPECT_EQ(second.textureCount, first.textureCount);
  if (GetParam() == Path::Gpu) {
    EXPECT_EQ(first.generateCount, 2u);
    EXPECT_EQ(first.renderCycles, 1u);
    EXPECT_EQ(first.renderCount, 2u);
    EXPECT_EQ(first.textureCount, 2u);
  } else {
    EXPECT_EQ(first.textureCount, 0u);
  }
}

TEST_P(FacadeTest, APictureAddedLateInsideACachedRowReachesTheMirrorOnceRedrawn) {
  // A chat row cached as one bitmap, its avatar drawn empty first; the avatar's picture comes
  // later, from a loader, when nothing else in the row changes.
  auto row = rt::Make<rt::Sprite>();
  row->SetCacheAsBitmap(true);
  AddBox(0x0000ff, 0, 0, 60, 20, row.get());
  auto avatar = rt::Make<rt::Sprite>();
  avatar->SetPosition(40, 0);
  row->AddChild(avatar);
  Imitation::rootmc->AddChild(row);
  Frame();
  ASSERT_EQ(Shown(50, 10), 0x0000ffu);
  avatar->AddChild(Box(0xff0000, 0, 0, 20, 20));
  Frame();
  Imitation::Redraw(*avatar);
  Frame();
  EXPECT_EQ(Shown(50, 10), 0xff0000u);
  EXPECT_EQ(Shown(10, 10), 0x0000ffu);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 32), 0.001);
}

TEST_P(FacadeTest, AMaskShowsItsSiblingOnlyInsideIt) {
  auto list = rt::Make<rt::Sprite>();
  list->SetPosition(10, 10);
  Imitation::rootmc->AddChild(list);
  auto rows = rt::Make<rt::Sprite>();
  list->AddChild(rows);
  AddBox(0xff0000, 0, 0, 60, 20, rows.get());
  AddBox(0x00ff00, 0, 30, 60, 20, rows.get());  // half inside the mask
  AddBox(0x0000ff, 0, 60, 60, 20, rows.get());  // wholly outside
  auto mask = rt::Make<rt::Sprite>();
  mask->AddChild(Box(0xffffff, 0, 0, 60, 40));
  list->AddChild(mask);
  Frame();
  Imitation::SetMaskedMov(*mask, rows.get());
  Frame();
  auto shown = Imitation::Capture();
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu-mask.png" : "mirror-sprites-mask.png");
  EXPECT_EQ(shown->GetPixel32(20, 15) & 0xFFFFFF, 0xff0000u);
  EXPECT_EQ(shown->GetPixel32(20, 45) & 0xFFFFFF, 0x00ff00u);
  EXPECT_EQ(shown->GetPixel32(20, 55) & 0xFFFFFF, BACKGROUND);
  EXPECT_EQ(shown->GetPixel32(20, 75) & 0xFFFFFF, BACKGROUND);
  Imitation::SetMaskedMov(*mask, nullptr);
  Frame();
  EXPECT_EQ(Shown(20, 75), 0x0000ffu);
}

TEST_P(FacadeTest, AMaskStretchedUnevenlyIsMadeAtEachAxissScaleAndAgainWhenItGrows) {
  // A list's window as the art draws one: a square drawing stretched to a wide, low band.
  auto content = rt::Make<rt::Sprite>();
  content->AddChild(Box(0xff8000, 0, 0, 160, 100));
  auto mask = Box(0xffffff, 10, 10, 10, 10);
  mask->SetScaleX(12);
  mask->SetScaleY(2);
  Imitation::rootmc->AddChild(content);
  Imitation::rootmc->AddChild(mask);
  Frame();
  Imitation::SetMaskedMov(*mask, content.get());
  Frame();
  EXPECT_EQ(Shown(60, 20), 0xff8000u);
  EXPECT_EQ(Shown(60, 40), BACKGROUND);
  EXPECT_EQ(Shown(140, 20), BACKGROUND);
  const auto image = [&] { return Imitation::FindImitator(mask.get())->bitmapdata; };
  if (GetParam() == Path::Sprites) {
    // 120 × 20 pixels on the stage, not a square of the longer side's.
    ASSERT_NE(image(), nullptr);
    EXPECT_GE(image()->Width(), 120);
    EXPECT_LE(image()->Height(), 22);
  }
  // Its short side grown fourfold: made again at its new size, it lets all of it show.
  mask->SetScaleY(8);
  Frame();
  EXPECT_EQ(Shown(60, 85), 0xff8000u);
  EXPECT_EQ(Shown(60, 95), BACKGROUND);
  if (GetParam() == Path::Sprites) {
    ASSERT_NE(image(), nullptr);
    EXPECT_GE(image()->Height(), 80);
  }
}

TEST_P(FacadeTest, APartTurnedInsideAMaskShowsNothingPastIt) {
  // A portrait's arm held at an angle, as the characters of the booster badges draw theirs:
  // the mask's rectangle in the arm's own coordinates is wider than the mask, and would leave
  // the arm's corners showing beside it.
  auto portrait = rt::Make<rt::Sprite>();
  portrait->SetPosition(40, 40);
  Imitation::rootmc->AddChild(portrait);
  auto figure = rt::Make<rt::Sprite>();
  portrait->AddChild(figure);
  auto arm = AddBox(0xff0000, -40, -6, 80, 12, figure.get());
  arm->SetPosition(30, 30);
  arm->SetRotation(30);
  auto mask = rt::Make<rt::Sprite>();
  mask->AddChild(Box(0xffffff, 0, 0, 60, 40));
  portrait->AddChild(mask);
  Frame();
  Imitation::SetMaskedMov(*mask, figure.get());
  Frame();
  auto shown = Imitation::Capture();
  Save(*shown, GetParam() == Path::Gpu ? "mirror-gpu-mask-turned.png" : "mirror-sprites-mask-turned.png");
  const uint32_t inside = shown->GetPixel32(40 + 30, 40 + 30);  // the arm inside, red
  EXPECT_GT((inside >> 16) & 255, 0xA0u);
  EXPECT_LT((inside >> 8) & 255, 0x40u);
  // Below the mask, where the arm's end reaches: nothing of it.
  for (int x = 70; x < 110; ++x)
    for (int y = 82; y < 100; ++y) ASSERT_EQ(shown->GetPixel32(x, y) & 0xFFFFFF, BACKGROUND) << x << "," << y;
}

TEST_P(FacadeTest, AnAlphaMaskHidesBothOnTheGpuAndMasksInTheSpriteFallback) {
  auto content = rt::Make<rt::Sprite>();
  content->AddChild(Box(0xff8000, 0, 0, 80, 80));
  auto mask = rt::Make<rt::Sprite>();
  mask->AddChild(Box(0xffffff, 0, 0, 40, 40));
  Imitation::rootmc->AddChild(content);
  Imitation::rootmc->AddChild(mask);
  Frame();
  Imitation::SetMaskedMov(*mask, content.get(), true);
  Frame();
  if (GetParam() == Path::Gpu) {
    EXPECT_EQ(Shown(20, 20), BACKGROUND);
  } else {
    EXPECT_EQ(Shown(20, 20), 0xff8000u);
    EXPECT_EQ(Shown(60, 60), BACKGROUND);
  }
  Imitation::SetMaskedMov(*mask, nullptr);
  Imitation::SetMaskedMov(*mask, content.get());
  Frame();
  EXPECT_EQ(Shown(20, 20), 0xff8000u);
  EXPECT_EQ(Shown(60, 60), BACKGROUND);
  // A masked object at half opacity shows at half opacity, not at a quarter.
  content->SetAlpha(0.5);
  Frame();
  EXPECT_NEAR(int(Shown(20, 20) >> 16), (0xff + (BACKGROUND >> 16)) / 2, 3);
}

TEST_P(FacadeTest, TheLastValuesOfATweenShowInTheSameFrameInTheSpriteFallback) {
  auto box = AddBox(0xff0000, 10, 10, 20, 20);
  Frame();
  box->SetPosition(100, 60);
  // The GPU path draws the live transforms; the sprites show them after the next update, or now.
  EXPECT_EQ(Shown(110, 70), GetParam() == Path::Gpu ? 0xff0000u : BACKGROUND);
  Imitation::UpdateToDisplay(box.get());
  EXPECT_EQ(Shown(110, 70), 0xff0000u);
}

TEST_P(FacadeTest, MasksThatTheArtSetsAreFollowedWithoutAnAnnouncement) {
  auto panel = rt::Make<rt::Sprite>();
  panel->SetPosition(10, 10);
  auto content = rt::Make<rt::Sprite>();
  content->AddChild(Box(0xff8000, 0, 0, 80, 80));
  auto window = Box(0xffffff, 0, 0, 40, 30);
  panel->AddChild(content);
  panel->AddChild(window);
  content->SetMask(window);
  Imitation::rootmc->AddChild(panel);
  Frame();
  Frame();
  EXPECT_EQ(Shown(20, 20), 0xff8000u);
  EXPECT_EQ(Shown(60, 60), BACKGROUND);  // outside the mask
  EXPECT_EQ(Shown(45, 35), 0xff8000u);   // the mask itself is not drawn
}

TEST_P(FacadeTest, TheRewardAnimationsLayTheirCopiesOnTheMirroredRoot) {
  ASSERT_EQ(Anim::rootmc.lock(), Imitation::rootmc);
  EXPECT_EQ(Anim::stage, Imitation::stage);
  auto coin = Box(0xffc000, 0, 0, 20, 20);
  coin->SetPosition(30, 30);
  Imitation::rootmc->AddChild(coin);
  SqControl sqc("TEST");
  auto copy = Anim::RaiseItemOff(&sqc, coin);
  EXPECT_EQ(copy->Parent(), Imitation::rootmc.get());
  sqc.Start();
  Frame();
  Frame();
  EXPECT_FALSE(coin->Visible());
  EXPECT_EQ(Shown(40, 40), 0xffc000u) << "the lifted copy is drawn where the coin was";
  Imitation::Reset();
  EXPECT_EQ(Anim::rootmc.lock(), nullptr);
  EXPECT_EQ(Anim::stage, nullptr);
}

TEST_P(FacadeTest, CallbackRunsAtOnceAndNoWindowFallsBackToSprites) {
  Imitation::Reset();
  Imitation::usegpu = true;
  Imitation::window = nullptr;  // the GPU request fails
  bool called = false;
  Imitation::Init(*initclip_, [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_FALSE(Imitation::usegpu);
  EXPECT_EQ(Imitation::driverinfo, "oldschool");
  EXPECT_FALSE(Imitation::AcceptsDriver("llvmpipe (LLVM 15.0.6, 256 bits) SOFTWARE", false));
  EXPECT_TRUE(Imitation::AcceptsDriver("llvmpipe software", true));
  EXPECT_TRUE(Imitation::AcceptsDriver("Mesa Intel(R) UHD Graphics", false));
}

TEST_P(FacadeTest, AClipThatChangedItsLooksWhileSmallIsShownSharpOnceItHasGrown) {
  // As a cell of a table that flips: shrunk to almost nothing, given its new frame, grown back.
  auto clip = TwoFrameClip();
  Imitation::rootmc->AddChild(clip);
  clip->SetPosition(40, 20);
  clip->SetScale(0.02);
  Frame();
  Imitation::GotoFrame(*clip, 2);
  Imitator* leaf = Imitation::FindImitator(clip.get())->children.at(0).get();
  ASSERT_TRUE(leaf->bitmapped);
  EXPECT_LT(leaf->lastbitmapscale, 0.1);  // made at the size it had
  for (double scale : {0.5, 4.0}) {
    clip->SetScale(scale);
    Frame();
    EXPECT_NEAR(leaf->lastbitmapscale, scale, 0.01);
  }
  auto shown = Imitation::Capture();
  EXPECT_LT(Mismatch(*shown, *DirectDrawing(), 40), 0.005);
  EXPECT_EQ(shown->GetPixel32(41, 21) & 0xFFFFFF, 0x0000ffu);  // its corner, not a blur
  EXPECT_EQ(shown->GetPixel32(118, 98) & 0xFFFFFF, 0x0000ffu);
  // A small change of size on screen keeps the image.
  for (double scale : {4.4, 4.2, 3.6}) {
    clip->SetScale(scale);
    Frame();
    EXPECT_NEAR(leaf->lastbitmapscale, 4, 0.01);
  }
}

TEST_P(FacadeTest, AnObjectFarLargerThanAnImageShowsTheStagesPartSharpAndFollowsItsMoves) {
  // A dimming square stretched over much more than the stage, its right edge across the middle.
  auto dim = AddBox(0x80c040, 0, 0, 100, 100);
  dim->SetScale(40);
  dim->SetPosition(80 - 4000, -2000);
  Frame();
  Imitator* node = Imitation::FindImitator(dim.get());
  ASSERT_TRUE(node->bitmapped);
  EXPECT_TRUE(node->partial);
  ExpectMadeFor(node->lastbitmapscale, 40);  // not the 2.56 that the whole square could have
  EXPECT_EQ(Shown(78, 60), 0x80c040u);
  EXPECT_EQ(Shown(81, 60), BACKGROUND);
  EXPECT_EQ(Shown(2, 2), 0x80c040u);
  // A small move keeps the image, which holds a margin beyond the stage; a larger one makes
  // the part that then shows.
  const void* image = GetParam() == Path::Gpu ? static_cast<const void*>(node->gimage.get()) : node->bitmapdata.get();
  dim->SetX(dim->X() + 30);
  Frame();
  EXPECT_EQ(GetParam() == Path::Gpu ? static_cast<const void*>(node->gimage.get()) : node->bitmapdata.get(), image);
  EXPECT_EQ(Shown(108, 60), 0x80c040u);
  EXPECT_EQ(Shown(111, 60), BACKGROUND);
  dim->SetX(dim->X() - 100);
  Frame();
  EXPECT_EQ(Shown(8, 60), 0x80c040u);
  EXPECT_EQ(Shown(11, 60), BACKGROUND);
  dim->SetX(dim->X() + 140);
  Frame();
  EXPECT_EQ(Shown(148, 60), 0x80c040u);
  EXPECT_EQ(Shown(151, 60), BACKGROUND);
  EXPECT_EQ(Shown(2, 2), 0x80c040u);
  EXPECT_LT(Mismatch(*Imitation::Capture(), *DirectDrawing(), 40), 0.005);
}

class BoundsTest : public MirrorFixture, public ::testing::Test {
 protected:
  void SetUp() override { StartMirror(Path::Sprites); }
  void TearDown() override { StopMirror(); }
};

TEST_F(BoundsTest, FiltersWidenTheImageByWhatTheyDrawOutsideTheShape) {
  struct Case {
    const char* what;
    rt::Filter filter;
    rt::Rect bounds;
  };
  const Case cases[] = {
      {"inner glow", rt::Filter::Glow(0xffffff, 1, 8, 8, 2, 1, true), {0, 0, 20, 20}},
      {"blur 10 at quality 2", rt::Filter::Blur(10, 10, 2), {-10, -10, 40, 40}},
      {"shadow at 180°", rt::Filter::DropShadow(6, 180, 0, 1, 0, 0), {-6, 0, 26, 20}},
      {"shadow at 45°", rt::Filter::DropShadow(4, 45, 0, 1, 4, 4), {0, 0, 24, 24}},
  };
  for (const Case& c : cases) {
    auto box = Box(0xff0000, 0, 0, 20, 20);
    box->SetFilters({c.filter});
    Imitation::rootmc->AddChild(box);
    Imitation::CollectChildren();
    EXPECT_EQ(Imitation::FindImitator(box.get())->GetFilteredBounds(), c.bounds) << c.what;
    Imitation::SetBoundsBorder(*box, 3);
    EXPECT_EQ(Imitation::FindImitator(box.get())->GetFilteredBounds(), c.bounds.Inflated(3, 3)) << c.what;
  }
  // Zero-width bounds give no image and are tried again at every update.
  auto empty = rt::Make<rt::Shape>();
  Imitation::rootmc->AddChild(empty);
  Frame();
  EXPECT_FALSE(Imitation::FindImitator(empty.get())->bitmapped);
}

INSTANTIATE_TEST_SUITE_P(Paths, FacadeTest, ::testing::Values(Path::Gpu, Path::Sprites), PathName);

}  // namespace
}  // namespace syscode
