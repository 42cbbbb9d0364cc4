/*
 * Runs the avatar picture program from its page parameters to the finished picture. Starting Main
 * only begins loading the parts; nothing is drawn until the loop has run, so the tests start the
 * program, run the loop and then look. In slot 0 the picture ends up as a bitmap inside IMG, while
 * other slots hand it to the page as Base64 text through the script bridge, which the fixture
 * decodes and records. The factory, the size and the hooks are static, so the fixture resets them
 * around each test. The last test leaves Main out and exercises the older builder of AvatarFactory
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AvatarFactory.h"
#include "Main.h"
#include "Util.h"
#include "runtime/codec/Base64.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"

namespace avatarpicture {
namespace {

/// The program in a page: the page parameters, a script bridge that keeps every call, and the
/// loop on the virtual clock.
class PictureTest : public ::testing::Test {
 protected:
  // One call over the bridge. The picture is null if the first argument was not valid Base64, so a
  // bad payload shows up in the test's checks.
  struct Call {
    std::string function;
    std::shared_ptr<rt::BitmapData> picture;
    double slot = 0;
  };

  PictureTest() {
    AvatarFactory::Reset();
    Main::size = Main::INITIAL_SIZE;
    Util::console = [this](const std::string& line) { debug.push_back(line); };
    Util::bridge = [this](const std::string& function, const rt::Value& args) {
      const auto png = rt::Base64::Decode(args[0].Text(""));
      calls.push_back({function, png ? rt::BitmapData::Decode(*png, "page") : nullptr, args[1].Number()});
      return rt::Value();
    };
  }
  // Both hooks capture this and would dangle once the fixture is destroyed, so they are emptied
  // here.
  ~PictureTest() override {
    AvatarFactory::Reset();
    Util::console = {};
    Util::bridge = {};
  }

  /// The program started with these page parameters in an area `width` units wide.
  std::shared_ptr<Main> Start(std::initializer_list<std::pair<std::string, rt::Value>> params, double width = 100) {
    // AVATAR_PARTS is where the parts come from unless the parameters carry their own "parts"
    // entry, as the failing loads further down do.
    auto movie = std::make_shared<Main>(rt::Value::MakeRecord(params), AVATAR_PARTS);
    movie->Start(width);
    return movie;
  }
  // Gives null when the first child of IMG is not a bitmap.
  static std::shared_ptr<rt::BitmapData> Shown(const Main& movie) {
    auto picture = std::dynamic_pointer_cast<rt::Bitmap>(movie.IMG->ChildAt(0));
    return picture ? picture->Data() : nullptr;
  }

  // The loop is constructed from the clock, and members are initialised in the order of
  // declaration, so the clock has to stay above it.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::vector<Call> calls;
  std::vector<std::string> debug;
};

TEST_F(PictureTest, HandsEachSlotItsPictureSize) {
  struct Case {
    const char* rlpos;
    const char* size;
    int side;
  };
  // Without a size, slot 1 gets 120 and slot 3 gets 78. A usable size such as 64 is taken as it
  // is, zero and negative sizes fall back to the slot's own 78, and a huge one is capped at 2048.
  for (const Case& c : {Case{"1", "", 120}, Case{"3", "", 78}, Case{"2", "64", 64}, Case{"2", "0", 78},
                        Case{"2", "-5", 78}, Case{"4", "1e9", 2048}}) {
    calls.clear();
    // Resetting the factory makes each case load its parts afresh, and clearing the calls lets the
    // check for exactly one call count this case alone.
    AvatarFactory::Reset();
    auto movie = Start({{"rlpos", c.rlpos}, {"size", c.size}, {"astrdef", "2.030C0201040102.0A03050208"}});
    loop.RunFor(10);
    ASSERT_EQ(calls.size(), 1u) << c.rlpos << " " << c.size;
    EXPECT_EQ(calls[0].function, Main::PICTURE_FUNCTION);
    EXPECT_EQ(calls[0].slot, std::atof(c.rlpos));
    EXPECT_EQ(calls[0].picture->Width(), c.side);
    EXPECT_EQ(calls[0].picture->Height(), c.side);
    EXPECT_FALSE(movie->COVER->Visible());
  }
}

TEST_F(PictureTest, SlotZeroShowsAtTheAreasWidthAndHandsNothing) {
  // The size parameter of 64 has no effect in slot 0: the picture takes the area's width of 200.
  auto movie = Start({{"rlpos", "0"}, {"size", "64"}, {"astrdef", "1.01010101010101.0101010101"}}, 200);
  loop.RunFor(10);
  ASSERT_NE(Shown(*movie), nullptr);
  EXPECT_EQ(Shown(*movie)->Width(), 200);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PictureTest, AnEmptyDefinitionDrawsTheDefaultAvatar) {
  auto empty = Start({{"astrdef", ""}});
  loop.RunFor(10);
  const auto drawn = Shown(*empty);
  ASSERT_NE(drawn, nullptr);
  // The same avatar spelled out: sex 1 and 01 in every field. An empty definition must give the
  // same pixels, sampled at every third column and row.
  auto ones = Start({{"astrdef", "1.01010101010101.0101010101"}});
  loop.RunFor(10);
  const auto expected = Shown(*ones);
  for (int y = 0; y < drawn->Height(); y += 3)
    for (int x = 0; x < drawn->Width(); x += 3) ASSERT_EQ(drawn->GetPixel32(x, y), expected->GetPixel32(x, y));
  const syscode::AvatarProperties p = AvatarFactory::CreateProperties("");
  EXPECT_EQ(p.sex, 1);
  EXPECT_EQ(p.hair, 1);
  EXPECT_EQ(p.backcolor, 1);
}

TEST_F(PictureTest, AResizeBeforeThePartsArriveIsDrawnOnceTheyDo) {
  auto movie = Start({{"astrdef", "2.02020202020202.0202020202"}}, 100);
  // The new width has to be remembered while the parts are still loading: the first drawing is 150
  // wide, not the 100 it started with.
  movie->Resize(150);
  EXPECT_EQ(movie->IMG->NumChildren(), 0);
  EXPECT_TRUE(movie->COVER->Visible());
  loop.RunFor(10);
  ASSERT_NE(Shown(*movie), nullptr);
  EXPECT_EQ(Shown(*movie)->Width(), 150);
  // Once the parts are there, a resize redraws at once, with no run of the loop in between.
  movie->Resize(90);
  EXPECT_EQ(Shown(*movie)->Width(), 90);
}

TEST_F(PictureTest, PartsThatDoNotLoadLeaveTheCoverAndCallNobody) {
  // A real, readable file that is not a parts module. If the path were ever executed instead of
  // loaded, the script would leave its marker file behind, which is looked for at the end.
  const std::filesystem::path script = std::filesystem::temp_directory_path() / "velmora-avatar-parts.sh";
  std::ofstream(script) << "#!/bin/sh\ntouch /tmp/velmora-avatar-ran\n";
  // A missing file, a file of the wrong kind and a web address must all end alike: one logged
  // line, the cover still up and nothing in IMG.
  for (const std::string& parts :
       std::vector<std::string>{"/nonexistent/avatars.vmod", script.string(), "https://example.org/a"}) {
    debug.clear();
    AvatarFactory::Reset();
    auto movie = Start({{"rlpos", "1"}, {"parts", parts}, {"astrdef", "1.01010101010101.0101010101"}});
    loop.RunFor(10);
    EXPECT_TRUE(movie->COVER->Visible()) << parts;
    EXPECT_EQ(movie->IMG->NumChildren(), 0) << parts;
    EXPECT_EQ(debug, std::vector<std::string>{"error loading Avatar asset movie!"}) << parts;
  }
  // The calls are not cleared between rounds, so this covers all three failed loads together.
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(std::filesystem::exists("/tmp/velmora-avatar-ran"));
  std::filesystem::remove(script);
}

TEST_F(PictureTest, TheOlderBuilderShowsTheChosenChildOfEveryKind) {
  // Init also finishes through the loop, so Ready is checked only after it has run.
  AvatarFactory::Init(AVATAR_PARTS, 100, {});
  loop.RunFor(10);
  ASSERT_TRUE(AvatarFactory::Ready());
  EXPECT_EQ(AvatarFactory::propcounts[1].at("head"), AvatarFactory::headcount);
  EXPECT_EQ(AvatarFactory::propcounts[1].at("hair"), 2);
  EXPECT_EQ(AvatarFactory::propcounts[2].at("facialcolor"), 8);
  AvatarMembers members;
  // Hair 2 with its back hair; lower-case digits are not read by this builder.
  auto avatar =
      AvatarFactory::CreateAvatarMov(AvatarFactory::CreateProperties("1.01020101020101.0b01030101"), &members);
  ASSERT_NE(avatar, nullptr);
  // Values in a definition count from 1 and the children from 0, so hair 2 hides child 0 and shows
  // child 1. The back hair follows the same number.
  EXPECT_FALSE(members.parts["hair"][0]->Visible());
  EXPECT_TRUE(members.parts["hair"][1]->Visible());
  ASSERT_EQ(members.parts["hairb"].size(), 2u);
  EXPECT_TRUE(members.parts["hairb"][1]->Visible());
  EXPECT_TRUE(members.parts["mouth"][1]->Visible());
  // The colour is laid on the BASE child of the chosen part, not on the part itself.
  EXPECT_EQ(members.parts["hair"][1]->ChildByName("BASE")->GetColorTransform(), rt::ColorTransform::Tint(0xF99C2B));
  auto back = avatar->Child<rt::Container>("BACK")->ChildByName("BASE");
  EXPECT_EQ(back->GetColorTransform(), rt::ColorTransform::Tint(0xFFFFFF));  // "0b" reads as 0: colour 1
  // The variants and the armour stay as the art hides them.
  auto head = avatar->Child<rt::Container>("HEAD");
  EXPECT_FALSE(head->ChildByName("EYEANIM_A_X_1")->Visible());
  EXPECT_FALSE(head->ChildByName("ARMOR_A_X_1")->Visible());
}

}  // namespace
}  // namespace avatarpicture
