/*
 * Checks the avatar clips that layouts place by symbol: which user, doll or placeholder they show,
 * what a click asks for, and how the level frame and the body follow. The fixture fills the
 * process-wide user and picture caches first, so ShowUID can mostly finish within the call and a
 * test can look at the clip straight away. Clicks travel as pointer events through Imitation, and
 * their outcome is read from the window manager's records. One test holds back the server's
 * answers to control their order, and the last writes a picture of the clips to disk.
 */
#include <climits>
#include <filesystem>
#include <fstream>

#include "AvatarFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/avatar/AvatarBodyMov.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/images/ImageCache.h"
#include "syscode/windows/WinObj.h"
#include "syscode/windows/WinProtocol.h"

namespace syscode {
namespace {

// A definition is the sex, then seven two-digit hexadecimal part numbers, then five colour
// numbers. This one is sex 1 with 1 everywhere; FEMALE is sex 2 with 2 everywhere, and the factory
// lowers a value that exceeds its count.
constexpr const char* MALE = "1.01010101010101.0101010101";
constexpr const char* FEMALE = "2.02020202020202.0202020202";
// Both addresses serve as keys in ImageCache, where the fixture stores pixels for them, so showing
// user 9 needs no loading.
constexpr const char* SMALL_PICTURE = "//pictures.example/small.png";
constexpr const char* BIG_PICTURE = "//pictures.example/big.png";

/// The avatar clips as layouts place them: the base UI's real art, the tests' avatar modules,
/// users in the cache, and the player's own record.
class AvatarMovTest : public AvatarFixture {
 protected:
  AvatarMovTest() {
    RegisterAvatarClasses();
    library.LoadFile(std::string(VELMORA_MODULE_DIR) + "/uibase.vmod");
    // The base UI was loaded above from its real module folder, so the name check keeps the loop
    // from looking for it among the fixtures; its clip is still registered here with the others.
    for (const char* module : {"uibase", "avatarframe", "avatarbody"}) {
      if (std::string(module) != "uibase") library.LoadFile(std::string(AVATAR_FIXTURES) + "/" + module + ".vmod");
      Modules::SetModuleSwf(module, rt::Make<rt::Clip>());
    }
    for (const char* module : {"profile", "profile2", "settings"}) Modules::SetModuleData(module, module);
    // These stores are static and outlive a test, so they are emptied before the users go in, and
    // again in the destructor.
    Extdata::Reset();
    ImageCache::Reset();
    ExtdataHost::Reset();
    // User 5 has the male avatar, 6 and 42 the female one, and 9 an outside picture in two sizes.
    // User 42 is also the player, through Sys::mydata below.
    Extdata::SetUserData("5", rt::Value("Lou"), rt::Value(MALE));
    Extdata::SetUserData("6", rt::Value("Zoé"), rt::Value(FEMALE));
    Extdata::SetUserData("42", rt::Value("Moi"), rt::Value(FEMALE));
    ExtUser& pictured = Extdata::SetUserData("9", rt::Value("Max"), rt::Value(SMALL_PICTURE));
    pictured.bigavatar = BIG_PICTURE;
    // The small picture is opaque red and the big one opaque blue, so a single pixel tells which
    // of them a clip chose.
    ImageCache::Store(SMALL_PICTURE, std::make_shared<rt::BitmapData>(35, 35, true, 0xffff0000));
    ImageCache::Store(BIG_PICTURE, std::make_shared<rt::BitmapData>(70, 70, true, 0xff0000ff));
    Sys::mydata.id = 42;
    Sys::mydata.name = "Moi";
    Sys::mydata.customavatar = FEMALE;
  }
  // The dragging hook and the player's record are static too; left set, they would change how
  // clicks behave in the next test.
  ~AvatarMovTest() override {
    AvatarMov::scroll_dragging = {};
    Sys::mydata = MyData{};
    Extdata::Reset();
    ExtdataHost::Reset();
    ImageCache::Reset();
  }

  /// A clip of the layout's symbol, on the mirror's root, `width` units wide.
  template <class T>
  std::shared_ptr<T> Placed(const std::string& symbol, double width = AvatarMov::SIDE) {
    // This template hides the fixture's Placed(avatar, symbol), which looks up a part in a
    // finished avatar. The scale is relative to SIDE, so a width of 35 makes the clip's own SIDE
    // units cover 35 units on the root.
    auto clip = std::dynamic_pointer_cast<T>(library.Create(symbol));
    EXPECT_NE(clip, nullptr) << symbol;
    clip->SetScale(width / AvatarMov::SIDE);
    Imitation::rootmc->AddChild(clip);
    return clip;
  }
  // Frame 1 is the placeholder; frames 2 and 3 are the dolls.
  static int PicFrame(const AvatarMov& clip) { return clip.Child<rt::Clip>("PIC")->CurrentFrame(); }
  static void Tap(const rt::DisplayObject& target) {
    // The centre is taken in the root's coordinates, which the pointer events use. The mirror is
    // brought up to date before the events, and press and release fall on the same point, so they
    // make a click and not a drag.
    const rt::Rect box = target.GetBounds(Imitation::rootmc.get());
    const double x = box.x + box.width / 2, y = box.y + box.height / 2;
    Imitation::UpdateFrame();
    Imitation::HandleMouseMove({x, y, false});
    Imitation::HandleMouseDown({x, y, true});
    Imitation::HandleMouseUp({x, y, false});
  }
  /// The properties of a window asked for by that name and not yet gone, or null.
  static const WinProperties* Requested(const std::string& name) {
    // A requested window may be waiting, loading or already current, so the three places are
    // searched together; the last two can be null. The result belongs to the window's record and
    // is good only as long as that record keeps its properties.
    std::vector<std::shared_ptr<WinObj>> records(WinMgr::sheduledwindows.begin(), WinMgr::sheduledwindows.end());
    records.push_back(WinMgr::loadingwindow);
    records.push_back(WinMgr::currentwindow);
    for (const auto& record : records)
      if (record && record->classname == name) return record->properties.get();
    return nullptr;
  }
  /// Makes the older profile window count as open.
  void OpenOldProfile() {
    old_profile = rt::Make<rt::Clip>();
    // The getter hands out old_profile, and a clip there is what makes the window count as open;
    // the setter lets the window manager replace or clear it.
    WinClasses::Register({"profile.Profile", "profile::Profile", [this] { return old_profile; },
                          [this](const std::shared_ptr<rt::Clip>& mc) { old_profile = mc; }});
    Modules::SetModuleSwf("profile", rt::Make<rt::Clip>());
  }

  std::shared_ptr<rt::Clip> old_profile;
};

TEST_F(AvatarMovTest, GoesThroughItsStatesByUserId) {
  auto clip = Placed<AvatarMov>(AvatarMov::SYMBOL);
  int ready = 0;
  clip->ShowUID(rt::Value(5), [&] { ++ready; });
  // User 5 is in the cache, so the callback has run before ShowUID returns.
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(clip->uid(), "5");
  ASSERT_NE(clip->avatar(), nullptr);
  const auto shown = clip->avatar();
  clip->ShowUID(rt::Value("5"), [&] { ++ready; });  // the same user: nothing at all
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(clip->avatar(), shown);
  // Clear also forgets the user, so the same id is shown anew and calls back again, where the
  // repeated call above was ignored.
  clip->Clear();
  EXPECT_EQ(clip->avatar(), nullptr);
  clip->ShowUID(rt::Value(5), [&] { ++ready; });
  EXPECT_EQ(ready, 2);

  // Ids that name nobody still call back: three of them take the count from 2 to 5, with the
  // placeholder showing.
  for (const char* nobody : {"0", "abc", ""}) {
    clip->ShowUID(rt::Value(nobody), [&] { ++ready; });
    EXPECT_EQ(clip->avatar(), nullptr) << nobody;
    EXPECT_EQ(PicFrame(*clip), 1) << nobody;
  }
  EXPECT_EQ(ready, 5);

  // Dolls, also where a live avatar was shown.
  clip->anim = true;
  // A live avatar has members; the dolls that follow must remove it as they would a picture.
  clip->ShowUID(rt::Value(6));
  ASSERT_NE(clip->members(), nullptr);
  // Odd negative ids give frame 2 and even ones frame 3. Four callbacks take the count from 5 to
  // 9.
  const std::vector<std::pair<int, int>> dolls = {{-1, 2}, {-2, 3}, {-3, 2}, {-4, 3}};
  for (const auto& [id, frame] : dolls) {
    clip->ShowUID(rt::Value(id), [&] { ++ready; });
    EXPECT_EQ(clip->avatar(), nullptr) << id;
    EXPECT_TRUE(clip->ChildByName("PIC")->Visible());
    EXPECT_EQ(PicFrame(*clip), frame) << id;
  }
  EXPECT_EQ(ready, 9);
  // With mt set, clearing goes to the frame labelled "MT", the empty seat, instead of the
  // placeholder.
  clip->mt = true;
  clip->Clear();
  EXPECT_EQ(clip->CurrentFrameLabel(), "MT");
}

TEST_F(AvatarMovTest, DrawsBuiltInAvatarsAtTheMirrorsResolutionAndPicturesBySize) {
  auto row = Placed<AvatarMov>(AvatarMov::SYMBOL, 35);
  row->ShowUID(rt::Value(5));
  auto picture = std::dynamic_pointer_cast<rt::Bitmap>(row->avatar());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Data()->Width(), 70);  // size 35 at scale 2: 70 pixels in a 35-unit clip
  // The bitmap is fitted to SIDE units inside the clip, and the clip's own scale then brings it to
  // 35 on the root.
  EXPECT_NEAR(picture->Width(), AvatarMov::SIDE, 0.5);
  EXPECT_TRUE(row->isinternal);

  // An outside picture: the small one up to 35 units, the big one above.
  row->ShowUID(rt::Value(9));
  EXPECT_FALSE(row->isinternal);
  picture = std::dynamic_pointer_cast<rt::Bitmap>(row->avatar());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Data()->GetPixel32(1, 1), 0xffff0000u);
  // 36 is the first whole width past the limit of 35, so the blue picture is due here.
  auto box = Placed<AvatarMov>(AvatarMov::SYMBOL, 36);
  box->ShowUID(rt::Value(9));
  picture = std::dynamic_pointer_cast<rt::Bitmap>(box->avatar());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Data()->GetPixel32(1, 1), 0xff0000ffu);
}

TEST_F(AvatarMovTest, MirrorsBuiltInAvatarsOnlyWhenAsked) {
  auto chat = Placed<AvatarMov>(AvatarMov::SYMBOL);
  chat->internal_flipped = true;
  chat->ShowUID(rt::Value(5));
  // A negative scale draws to the left of the position, so the picture is moved to SIDE to cover
  // the same square as before.
  EXPECT_LT(chat->avatar()->ScaleX(), 0);
  EXPECT_NEAR(chat->avatar()->X(), AvatarMov::SIDE, 0.5);
  // The flag is still set, yet an outside picture keeps its direction; the live avatar below is
  // mirrored again.
  chat->ShowUID(rt::Value(9));
  EXPECT_GT(chat->avatar()->ScaleX(), 0);
  chat->anim = true;
  chat->ShowUID(rt::Value(6));
  EXPECT_LT(chat->avatar()->ScaleX(), 0);
}

TEST_F(AvatarMovTest, ShowsAUserWhenTheDataArrivesUnlessTheClipMovedOn) {
  std::vector<ExtdataHost::CommandDone> asked;
  // The requests are kept unanswered, so the test decides when each answer arrives and what the
  // cache holds by then.
  ExtdataHost::Current().send_command = [&](const std::string&, const std::string&, ExtdataHost::CommandDone done) {
    asked.push_back(std::move(done));
  };
  auto clip = Placed<AvatarMov>(AvatarMov::SYMBOL);
  int ready = 0;
  clip->ShowUID(rt::Value(7), [&] { ++ready; });
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(clip->avatar(), nullptr);
  // The data must be in the cache before the answer is given, since the answer itself carries none
  // and the clip reads the user from there.
  Extdata::SetUserData("7", rt::Value("Noa"), rt::Value(FEMALE));
  asked[0](0, "");
  EXPECT_EQ(ready, 1);
  EXPECT_NE(clip->avatar(), nullptr);
  EXPECT_EQ(clip->uid(), "7");

  // Asked for user 8, then given user 5: the late answer for 8 shows nothing.
  int late = 0;
  clip->ShowUID(rt::Value(8), [&] { ++late; });
  ASSERT_EQ(asked.size(), 2u);
  clip->ShowUID(rt::Value(5));
  const auto shown = clip->avatar();
  Extdata::SetUserData("8", rt::Value("Eli"), rt::Value(MALE));
  // The clip has been on user 5 since, so this answer must neither call back nor replace the
  // avatar.
  asked[1](0, "");
  EXPECT_EQ(late, 0);
  EXPECT_EQ(clip->uid(), "5");
  EXPECT_EQ(clip->avatar(), shown);
}

TEST_F(AvatarMovTest, APictureThatFailsToLoadLeavesThePlaceholder) {
  Extdata::SetUserData("11", rt::Value("Ana"), rt::Value("app://missing/picture.png"));
  auto clip = Placed<AvatarMov>(AvatarMov::SYMBOL);
  int ready = 0;
  clip->ShowUID(rt::Value(11), [&] { ++ready; });
  // Lets the load run to its failure. Unlike an id that names nobody, a failed picture does not
  // call back.
  Settle();
  EXPECT_EQ(ready, 0);
  EXPECT_EQ(clip->avatar(), nullptr);
  EXPECT_TRUE(clip->ChildByName("PIC")->Visible());
  EXPECT_EQ(PicFrame(*clip), 1);
}

TEST_F(AvatarMovTest, WithoutTheAvatarArtThePlaceholderStandsIn) {
  // Undoes the fixture's Init, so the factory has no parts to build from. The still and the live
  // way are both tried, and both must call back.
  AvatarFactory::Reset();
  for (bool live : {false, true}) {
    auto clip = Placed<AvatarMov>(AvatarMov::SYMBOL);
    clip->anim = live;
    bool ready = false;
    clip->ShowUID(rt::Value(5), [&] { ready = true; });
    EXPECT_TRUE(ready);
    EXPECT_EQ(clip->avatar(), nullptr);
    EXPECT_TRUE(clip->ChildByName("PIC")->Visible());
    EXPECT_EQ(PicFrame(*clip), 1);
  }
  // The clip has to notice the missing art itself: asking the factory to build would have left
  // this trace.
  EXPECT_FALSE(Traced("AvatarFactory: invalid sex"));
}

TEST_F(AvatarMovTest, AClickOpensTheProfileOrTheAvatarEditor) {
  auto other = Placed<AvatarMov>(AvatarMov::SYMBOL);
  other->ShowUID(rt::Value(5));
  AvatarMov::scroll_dragging = [] { return true; };
  Tap(*other);
  EXPECT_EQ(Requested("profile2.Profile2"), nullptr);  // a list was being dragged
  AvatarMov::scroll_dragging = [] { return false; };

  // The click must ask for the newer profile window even while the older one is open.
  OpenOldProfile();
  Tap(*other);
  const WinProperties* profile = Requested("profile2.Profile2");
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(Util::StringVal(profile->values["user_id"]), "5");
  EXPECT_EQ(Requested("settings.AvatarWin"), nullptr);

  auto own = Placed<AvatarMov>(AvatarMov::SYMBOL);
  // Moved aside, since both clips would otherwise lie at the same place and the tap could meet the
  // wrong one.
  own->SetX(200);
  own->ShowUID(rt::Value(42));
  Tap(*own);
  const WinProperties* editor = Requested("settings.AvatarWin");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Util::StringVal(editor->values["strdef"]), FEMALE);
}

TEST_F(AvatarMovTest, APlayerWithoutANameGetsTheEditorAndEmptyClipsTakeNoClick) {
  // The missing name alone decides here: the later tap on user 5 asks for the editor, where it
  // would otherwise open that user's profile.
  Sys::mydata.name = "";
  auto empty = Placed<AvatarMov>(AvatarMov::SYMBOL);
  empty->ShowUID(rt::Value(0));
  Tap(*empty);
  EXPECT_EQ(Requested("settings.AvatarWin"), nullptr);
  auto other = Placed<AvatarMov>(AvatarMov::SYMBOL);
  other->SetX(300);
  other->ShowUID(rt::Value(5));
  Tap(*other);
  EXPECT_NE(Requested("settings.AvatarWin"), nullptr);
  EXPECT_EQ(Requested("profile2.Profile2"), nullptr);
}

TEST_F(AvatarMovTest, TheLevelFrameShowsLevelAndLeague) {
  auto framed = Placed<AvatarAnimMov>(AvatarAnimMov::SYMBOL);
  EXPECT_FALSE(framed->ChildByName("FRAMEPLACEHOLDER")->Visible());
  framed->ShowFrame(4, 2);
  ASSERT_NE(framed->frame(), nullptr);
  // The frame is the level plus one, 4 giving 5. The crown counts down from 8, so league 2 gives
  // frame 6 and league 3 gives 5.
  EXPECT_EQ(framed->frame()->CurrentFrame(), 5);
  EXPECT_EQ(Util::FieldOf(framed->frame()->ChildByName("XPLEVEL"))->Text(), "4");
  EXPECT_EQ(framed->frame()->Child<rt::Clip>("CROWN")->CurrentFrame(), 6);
  // Figures from the server beyond the frames show the nearest frame.
  framed->ShowFrame(4, INT_MIN);
  EXPECT_EQ(framed->frame()->Child<rt::Clip>("CROWN")->CurrentFrame(), AvatarAnimMov::CROWN_FRAMES);
  // Adding one to INT_MAX, or taking INT_MIN from 8 as above, would overflow an int, so the
  // figures must be limited before the arithmetic.
  framed->ShowFrame(INT_MAX, INT_MAX);
  EXPECT_EQ(framed->frame()->Child<rt::Clip>("CROWN")->CurrentFrame(), 1);
  framed->ShowFrame(4, 2);

  // The player's own avatar follows the player's own level without a call of the caller.
  Sys::mydata.xplevel = 7;
  Sys::mydata.league = 3;
  auto own = Placed<AvatarAnimMov>(AvatarAnimMov::SYMBOL);
  bool ready = false;
  own->ShowUID(rt::Value(42), [&] { ready = true; });
  EXPECT_TRUE(ready);
  EXPECT_NE(own->avatar()->members(), nullptr);  // always live
  ASSERT_NE(own->frame(), nullptr);
  EXPECT_EQ(own->frame()->CurrentFrame(), 8);
  EXPECT_EQ(own->frame()->Child<rt::Clip>("CROWN")->CurrentFrame(), 5);
}

TEST_F(AvatarMovTest, TheBodyCarriesTheLiveHead) {
  auto figure = Placed<AvatarBodyMov>(AvatarBodyMov::SYMBOL);
  ASSERT_NE(figure->body(), nullptr);
  bool ready = false;
  figure->ShowUID(rt::Value(6), [&] { ready = true; });
  EXPECT_TRUE(ready);
  EXPECT_EQ(figure->body()->CurrentFrame(), AvatarBodyMov::FEMALE_FRAME);
  ASSERT_NE(figure->head(), nullptr);
  // The head hangs inside the body's own HEAD clip, in place of the placeholder there, and its
  // background is hidden so that the body shows around it.
  EXPECT_EQ(figure->head()->Parent(), figure->body()->ChildByName("HEAD").get());
  EXPECT_FALSE(figure->head()->ChildByName("BACK")->Visible());
  EXPECT_EQ(figure->body()->Child<rt::Container>("HEAD")->NumChildren(), 1);  // no placeholder
  ready = false;
  // A doll has no head to carry: the old one is removed and, unlike in AvatarMov, the callback
  // does not run.
  figure->ShowUID(rt::Value(-1), [&] { ready = true; });
  EXPECT_FALSE(ready);
  EXPECT_EQ(figure->head(), nullptr);
  EXPECT_EQ(figure->body()->CurrentFrame(), AvatarBodyMov::PLAIN_FRAME);
}

}  // namespace
}  // namespace syscode

namespace syscode {
namespace {

/// A picture of the clips as the mirroring draws them, for looking at: rows of small and large
/// avatars, mirrored and live ones, a reaction's still pose, an outside picture, the dolls, the
/// empty seat, a framed avatar and a body.
TEST_F(AvatarMovTest, DrawsAPictureOfTheClips) {
  constexpr double SPACING = 88;
  int slot = 0;
  auto place = [&](const std::shared_ptr<rt::DisplayObject>& clip) {
    // Eight clips go in a row, and slot / 8 is whole-number division on purpose: slot 9 lands in
    // the second row at (112, 112).
    clip->SetPosition(24 + SPACING * (slot % 8), 24 + SPACING * (slot / 8));
    ++slot;
  };
  for (double width : {35.0, 50.0, 70.0}) {
    auto row = Placed<AvatarMov>(AvatarMov::SYMBOL, width);
    row->ShowUID(rt::Value(5));
    place(row);
  }
  auto flipped = Placed<AvatarMov>(AvatarMov::SYMBOL);
  flipped->internal_flipped = true;
  flipped->ShowUID(rt::Value(6));
  place(flipped);
  auto live = Placed<AvatarMov>(AvatarMov::SYMBOL);
  live->anim = true;
  live->ShowUID(rt::Value(6));
  place(live);
  auto crying = Placed<AvatarMov>(AvatarMov::SYMBOL);
  // No callback is given; the third argument picks the reaction, shown as a still pose because
  // anim is off.
  crying->ShowUID(rt::Value(5), {}, 3);
  place(crying);
  auto pictured = Placed<AvatarMov>(AvatarMov::SYMBOL);
  pictured->ShowUID(rt::Value(9));
  place(pictured);
  for (int doll : {-1, -2}) {
    auto clip = Placed<AvatarMov>(AvatarMov::SYMBOL);
    clip->ShowUID(rt::Value(doll));
    place(clip);
  }
  auto seat = Placed<AvatarMov>(AvatarMov::SYMBOL);
  seat->mt = true;
  seat->Clear();
  place(seat);
  // Never given a user, so it shows what a clip looks like as created.
  auto placeholder = Placed<AvatarMov>(AvatarMov::SYMBOL);
  place(placeholder);
  auto framed = Placed<AvatarAnimMov>(AvatarAnimMov::SYMBOL);
  framed->ShowUID(rt::Value(6));
  framed->ShowFrame(12, 3);
  place(framed);
  auto figure = Placed<AvatarBodyMov>(AvatarBodyMov::SYMBOL);
  figure->SetScale(0.5);
  figure->ShowUID(rt::Value(5));
  // The body is set by hand, below the grid's two rows.
  figure->SetPosition(520, 400);
  Imitation::UpdateAll();
  // The background must be set before the frame is drawn, because the check below tells an avatar
  // from the stage by this colour.
  stage->SetBackground(0x6f8f4a);
  Imitation::UpdateFrame();
  std::shared_ptr<rt::BitmapData> picture = Imitation::Capture();
  ASSERT_NE(picture, nullptr);
  // The row's first avatar is drawn: its background square is no stage green.
  EXPECT_NE(picture->GetPixel32(24 + 2, 24 + 2) & 0xffffff, 0x6f8f4au);
  // Succeeds also when the folder is already there, so the test can be run again and replaces its
  // picture.
  std::filesystem::create_directories(VELMORA_SCREENS_DIR);
  picture->SavePng(std::string(VELMORA_SCREENS_DIR) + "/avatar-clips.png");
}

}  // namespace
}  // namespace syscode
