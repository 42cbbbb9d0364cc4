#include <set>

#include "AvatarFixture.h"
#include "runtime/display/Bitmap.h"
#include "runtime/tween/Tween.h"

namespace syscode {
namespace {

using F = AvatarFactory;

class AvatarFactoryTest : public AvatarFixture {};

/// Whether a pixel is within a few steps of a colour on every channel.
bool Near(uint32_t argb, uint32_t rgb) {
  constexpr int TOLERANCE = 12;
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 255) - static_cast<int>((rgb >> shift) & 255)) > TOLERANCE)
      return false;
  return true;
}

TEST_F(AvatarFactoryTest, CountsTheChoicesOfEverySexFromTheArt) {
  const std::map<std::string, int> male = {
      {"head", 2},       {"hair", 2},      {"hairb", 1},     {"eye", 2},      {"eyeanim", 3},    {"ear", 1},
      {"mouth", 2},      {"mouthanim", 3}, {"nose", 1},      {"facial", 2},   {"armor", 1},      {"armorb", 1},
      {"backcolor", 14}, {"headcolor", 6}, {"haircolor", 7}, {"eyecolor", 6}, {"facialcolor", 7}};
  for (const auto& [name, count] : male) EXPECT_EQ(*F::Count(1, name), count) << name;
  EXPECT_EQ(*F::Count(2, "head"), 3);
  EXPECT_EQ(*F::Count(2, "hair"), 3);
  EXPECT_EQ(*F::Count(2, "facialcolor"), 8);
  EXPECT_EQ(F::Count(0, "head"), nullptr);
  EXPECT_EQ(F::Count(3, "head"), nullptr);
  // Head parts count across the head frames; the rest start anew on each frame, and a child
  // with too few name fields is no part.
  for (const AvatarPart& part : F::data.at({2, 3})) {
    if (part.name == "head") {
      EXPECT_EQ(part.id, 3);
    }
  }
  EXPECT_EQ(F::data.at({2, 3}).size(), F::data.at({2, 1}).size());
  EXPECT_FALSE(F::data.contains({1, 3}));  // the last frame of HEAD is not read
}

struct ParseCase {
  const char* definition;
  AvatarProperties expected;
};

AvatarProperties Values(int sex, std::array<int, 12> v) {
  AvatarProperties p;
  p.sex = sex;
  p.head = v[0], p.hair = v[1], p.eye = v[2], p.ear = v[3], p.mouth = v[4], p.nose = v[5], p.facial = v[6];
  p.backcolor = v[7], p.headcolor = v[8], p.haircolor = v[9], p.eyecolor = v[10], p.facialcolor = v[11];
  p.hairb = 1, p.eyeanim = 1, p.mouthanim = 1;
  return p;
}

TEST_F(AvatarFactoryTest, ParsesDefinitionStringsAndClampsEveryValue) {
  const AvatarProperties ones = Values(1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  const std::vector<ParseCase> cases = {
      {"1.01010101010101.0101010101", ones},
      // Hair 12 and mouth 4 are lowered to the female counts 3 and 2.
      {"2.030C0201040102.0A03050208", Values(2, {3, 3, 2, 1, 2, 1, 2, 10, 3, 5, 2, 8})},
      {"2.030c0201040102.0a03050208", Values(2, {3, 3, 2, 1, 2, 1, 2, 10, 3, 5, 2, 8})},
      // The facial colour 8 exists only for sex 2.
      {"1.01010101010101.0101010108", Values(1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 7})},
      {"0.01010101010101.0101010101", ones},
      {"X.01010101010101.0101010101", ones},
      {"9.01010101010101.0101010101", Values(2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})},
      {"2", Values(2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1})},
      {"1.00000000000000.0000000000", ones},
      {"1.FFFFFFFFFFFFFF.FFFFFFFFFF", Values(1, {2, 2, 2, 1, 2, 1, 2, 14, 6, 7, 6, 7})},
      // Reading stops at a character that is no hexadecimal digit; a short string reads 0.
      {"1.2G0Z02", Values(1, {2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1})},
      {"1.02020202020202.0E06070607junk", Values(1, {2, 2, 2, 1, 2, 1, 2, 14, 6, 7, 6, 7})},
  };
  for (const ParseCase& c : cases) EXPECT_EQ(F::CreateProperties(c.definition), c.expected) << c.definition;
}

TEST_F(AvatarFactoryTest, FormatsInUpperCaseAndReadsItsOwnStringsBack) {
  EXPECT_EQ(F::FormatProperties(F::CreateProperties("2.030c0201040102.0a03050208")), "2.03030201020102.0A03050208");
  AvatarProperties p = F::CreateProperties("1.01010101010101.0101010101");
  p.backcolor = 256 + 11;  // written modulo 256
  EXPECT_EQ(F::FormatProperties(p), "1.01010101010101.0B01010101");
  for (int i = 0; i < 20; ++i) {
    const AvatarProperties random = F::CreateProperties();
    EXPECT_EQ(F::CreateProperties(F::FormatProperties(random)).head, random.head);
    EXPECT_EQ(F::FormatProperties(F::CreateProperties(F::FormatProperties(random))), F::FormatProperties(random));
    EXPECT_EQ(F::FormatProperties(random).size(), static_cast<size_t>(F::DEFINITION_LENGTH));
  }
}

TEST_F(AvatarFactoryTest, AnEmptyDefinitionGivesRandomMaleAvatarsWithinTheCounts) {
  std::set<std::string> seen;
  for (int i = 0; i < 30; ++i) {
    const AvatarProperties p = F::CreateProperties();
    EXPECT_EQ(p.sex, 1);
    for (const auto& [name, count] : F::propcounts[1]) {
      ASSERT_NE(p.Field(name), nullptr) << name;
      EXPECT_GE(*p.Field(name), 1) << name;
      EXPECT_LE(*p.Field(name), count) << name;
    }
    seen.insert(F::FormatProperties(p));
  }
  EXPECT_GT(seen.size(), 10u);
}

TEST_F(AvatarFactoryTest, SexChangesAndSettersClampToTheNewRanges) {
  AvatarProperties p;  // as created: no back hair, animation kinds 0
  EXPECT_FALSE(p.hairb);
  F::ChangeSex(p, 2);
  EXPECT_EQ(p.hairb, 1);
  EXPECT_EQ(p.eyeanim, 1);
  EXPECT_EQ(p.armor, 1);
  EXPECT_EQ(F::SetProperty(p, "hair", 3), 3);
  EXPECT_EQ(F::SetProperty(p, "facialcolor", 8), 8);
  F::ChangeSex(p, -4);
  EXPECT_EQ(p.sex, 1);
  EXPECT_EQ(p.hair, 2);
  EXPECT_EQ(p.facialcolor, 7);
  EXPECT_EQ(F::SetProperty(p, "eye", 0), 1);
  EXPECT_EQ(F::SetProperty(p, "nosecolor", 3), 0);
  F::ChangeSex(p, 7);
  EXPECT_EQ(p.sex, 2);
}

TEST_F(AvatarFactoryTest, BuildsTheChosenPartsInTheirColours) {
  auto members = std::make_shared<AvatarMembers>();
  // Sex 1, head 2, hair 2, eye 2, mouth 2, facial 1; background 14, head 4, hair 6, eye 3.
  const AvatarProperties p = F::CreateProperties("1.02020201020101.0E04060301");
  auto avatar = F::CreateAvatarMov(p, members);
  ASSERT_EQ(avatar->NumChildren(), 2);
  EXPECT_EQ(avatar->ChildAt(0)->Name(), "BACK");
  EXPECT_EQ(avatar->ChildAt(1)->Name(), "HEAD");
  auto back = avatar->Child<rt::Clip>("BACK")->ChildByName("BASE");
  EXPECT_EQ(back->GetColorTransform(), rt::ColorTransform::Tint(0x266CB5));

  auto head = Placed(*avatar, "Head2");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->ChildByName("BASE")->GetColorTransform(), rt::ColorTransform::Tint(0xF3A778));
  ASSERT_EQ(head->Filters().size(), 1u);
  EXPECT_EQ(head->Filters()[0].kind, rt::Filter::Kind::DropShadow);
  EXPECT_TRUE(head->CacheAsBitmap());

  auto eye = Placed(*avatar, "Eye2");
  ASSERT_NE(eye, nullptr);
  EXPECT_FALSE(eye->CacheAsBitmap());
  EXPECT_EQ(eye->ChildByName("BASE")->GetColorTransform(), rt::ColorTransform::Tint(0x186AAD));
  EXPECT_EQ(Placed(*avatar, "Eye1"), nullptr);
  EXPECT_EQ(Placed(*avatar, "EyeAnim1"), nullptr);  // variants only for a reaction
  EXPECT_EQ(Placed(*avatar, "Hair1"), nullptr);
  EXPECT_EQ(Placed(*avatar, "Hair2")->ChildByName("BASE")->GetColorTransform(), rt::ColorTransform::Tint(0x20150D));
  EXPECT_EQ(Head(*avatar)->ChildByName("ARMOR")->SymbolName(), "avatars.Armor1");

  EXPECT_EQ(members->Part("eye", 1), eye);
  EXPECT_EQ(members->Part("eye", 0), nullptr);
  EXPECT_EQ(members->Part("head", 1), head);
  // A reaction's build places its variants instead of the eyes and mouth.
  auto laughing = F::CreateAvatarMov(p, members, 1);
  EXPECT_NE(Placed(*laughing, "EyeAnim1"), nullptr);
  EXPECT_NE(Placed(*laughing, "MouthAnim1"), nullptr);
  EXPECT_EQ(Placed(*laughing, "Eye2"), nullptr);
  EXPECT_EQ(Placed(*laughing, "Mouth2"), nullptr);
}

TEST_F(AvatarFactoryTest, ShowsBackHairOnlyWithTheHairItBelongsTo) {
  auto members = std::make_shared<AvatarMembers>();
  auto avatar = F::CreateAvatarMov(F::CreateProperties("1.01010101010101.0101010101"), members);
  auto backhair = members->Part("hairb", 1);  // stored under its design number, 2
  ASSERT_NE(backhair, nullptr);
  EXPECT_FALSE(backhair->Visible());
  F::UpdateProperties(*avatar, F::CreateProperties("1.01020101010101.0101030101"), members);
  backhair = members->Part("hairb", 1);
  ASSERT_NE(backhair, nullptr);
  EXPECT_TRUE(backhair->Visible());
  EXPECT_EQ(backhair->ChildByName("BASE")->GetColorTransform(), rt::ColorTransform::Tint(0xF99C2B));
}

TEST_F(AvatarFactoryTest, AnInvalidSexOrHeadShapeLeavesTheClipAsItWas) {
  auto avatar = F::CreateAvatarMov(F::CreateProperties("1.01010101010101.0101010101"));
  auto before = Head(*avatar);
  AvatarProperties p = F::CreateProperties("1.01010101010101.0101010101");
  p.sex = 3;
  F::UpdateProperties(*avatar, p);
  EXPECT_TRUE(Traced("AvatarFactory: invalid sex: 3"));
  p.sex = 1;
  p.head = 3;
  F::UpdateProperties(*avatar, p);
  EXPECT_TRUE(Traced("AvatarFactory: invalid head shape: 3"));
  EXPECT_EQ(Head(*avatar), before);
}

TEST_F(AvatarFactoryTest, DrawsPicturesOfTheAskedSizeAndEnlargesSmallFaces) {
  EXPECT_EQ(F::CreateAvatarBitmap("1.01010101010101.0E01010101", 35, 2)->Data()->Width(), 70);
  EXPECT_EQ(F::CreateAvatarBitmap("1.01010101010101.0E01010101", 35)->Data()->Height(), 35);
  EXPECT_EQ(F::CreateAvatarBitmap("1.01010101010101.0E01010101", 35, 1.5)->Data()->Width(), 53);  // 52.5 up
  // Head 1 (radius 45 units about (0, -120)) on background 14: 15 pixels right of the head's
  // middle lies outside the head at size 70 and inside the 1.25 times larger one at size 69.
  const std::string definition = "1.01010101010101.0E01010101";
  auto large = F::CreateAvatarBitmap(definition, 70)->Data();
  auto small = F::CreateAvatarBitmap(definition, 69)->Data();
  const int large_y = static_cast<int>(70 - 120 * 70 / 250.0);
  const int small_y = static_cast<int>(69 / 2.0 + 86.25 / 2 - 120 * 86.25 / 250);
  EXPECT_TRUE(Near(large->GetPixel32(35 + 15, large_y), 0x266CB5));  // under the head's faint shadow
  EXPECT_TRUE(Near(small->GetPixel32(34 + 15, small_y), 0xFFF0F0));
  EXPECT_EQ(large->GetPixel32(0, 0), 0xff266CB5u);  // the background fills the picture
  // Before the art is read there is nothing to draw: a plain white picture, no crash.
  AvatarFactory::Reset();
  EXPECT_EQ(F::CreateAvatarBitmap("garbage", 35)->Data()->GetPixel32(17, 17), 0xffffffffu);
}

TEST_F(AvatarFactoryTest, APictureAskedForAgainSharesThePixelsOfTheSamePaintingOnly) {
  const std::string a = "1.01010101010101.0E01010101", b = "1.02020201020101.0E04060301";
  auto first = F::CreateAvatarBitmap(a, 35, 1.6);
  auto again = F::CreateAvatarBitmap(a, 35, 1.6);
  EXPECT_NE(first, again);  // two pictures, one for each place that shows it
  EXPECT_EQ(first->Data(), again->Data());
  // Another definition, size or scale is painted anew, as it would be without the kept ones.
  for (auto other :
       {F::CreateAvatarBitmap(b, 35, 1.6), F::CreateAvatarBitmap(a, 36, 1.6), F::CreateAvatarBitmap(a, 35, 1.7)})
    EXPECT_NE(other->Data(), first->Data());
  auto fresh = F::CreateAvatarBitmap(b, 35, 1.6)->Data();
  AvatarFactory::Reset();
  AvatarFactory::Init();
  auto painted = F::CreateAvatarBitmap(b, 35, 1.6)->Data();
  ASSERT_NE(painted, fresh);
  ASSERT_EQ(painted->Width(), fresh->Width());
  for (int y = 0; y < painted->Height(); ++y)
    for (int x = 0; x < painted->Width(); ++x) ASSERT_EQ(painted->GetPixel32(x, y), fresh->GetPixel32(x, y));
  // The kept pixels stay within their bound, the last used kept.
  for (int n = 0; n < 40; ++n) F::CreateAvatarBitmap(a, 35, 4 + n * 0.1);
  EXPECT_LE(F::KeptPixels(), F::KEPT_PIXELS);
  EXPECT_GT(F::KeptPictures(), 0u);
  auto last = F::CreateAvatarBitmap(a, 35, 4 + 39 * 0.1);
  EXPECT_EQ(F::CreateAvatarBitmap(a, 35, 4 + 39 * 0.1)->Data(), last->Data());
  // A picture larger than the bound is painted but not kept.
  const size_t kept = F::KeptPictures();
  F::CreateAvatarBitmap(a, 35, 30);
  EXPECT_EQ(F::KeptPictures(), kept);
}

TEST_F(AvatarFactoryTest, AReactionRunsItsTimeThenTheAvatarBlinksAgain) {
  auto members = std::make_shared<AvatarMembers>();
  F::CreateAvatarAnim("1.01010101010101.0101010101", true, members, 2);
  F::StartAnim(members, 2);
  auto mouth = members->Part("mouthanim", 1);
  ASSERT_NE(mouth, nullptr);
  const double rest = mouth->X();
  loop.RunFor(50);
  EXPECT_LT(mouth->X(), rest);  // moving to the left
  loop.RunFor(1950);
  EXPECT_NE(members->Part("eyeanim", 1), nullptr);  // 2.0 s: still reacting
  loop.RunFor(200);
  EXPECT_EQ(members->Part("eyeanim", 1), nullptr);  // 2.2 s: rebuilt with its own eyes
  auto eye = members->Part("eye", 0);
  ASSERT_NE(eye, nullptr);
  EXPECT_TRUE(rt::Tween::IsTweening(eye.get()));
  // The idle loop closes the eye within the longest pause and opens it again.
  bool closed = false, reopened = false;
  for (int i = 0; i < 500 && !reopened; ++i) {
    loop.RunFor(20);
    if (eye->CurrentFrame() == 2) closed = true;
    if (closed && eye->CurrentFrame() == 1) reopened = true;
  }
  EXPECT_TRUE(reopened);
}

// The open eye's pupil is placed afresh by its frame after each blink; it keeps the avatar's
// eye colour and shows, in the tree and in the mirror alike.
TEST_F(AvatarFactoryTest, ThePupilKeepsItsColourAfterEveryBlink) {
  auto members = std::make_shared<AvatarMembers>();
  const AvatarProperties p = F::CreateProperties("1.02020201020101.0E04060301");
  auto avatar = F::CreateAvatarMov(p, members);
  F::StartAnim(members);
  auto eye = members->Part("eye", 1);
  ASSERT_NE(eye, nullptr);
  int blinks = 0;
  bool closed = false;
  for (int i = 0; i < 3000 && blinks < 2; ++i) {
    loop.RunFor(10);
    if (eye->CurrentFrame() == 2) closed = true;
    if (closed && eye->CurrentFrame() == 1 && eye->ChildByName("BASE")->Visible()) {
      closed = false;
      ++blinks;
      EXPECT_EQ(eye->ChildByName("BASE")->GetColorTransform(), rt::ColorTransform::Tint(0x186AAD));
    }
  }
  EXPECT_EQ(blinks, 2);
}

TEST_F(AvatarFactoryTest, EveryStartReplacesTheRunningLoopInsteadOfAddingOne) {
  auto members = std::make_shared<AvatarMembers>();
  F::CreateAvatarAnim("1.01010101010101.0101010101", true, members);
  for (int i = 0; i < 5; ++i) F::StartAnim(members);
  loop.RunFor(30000);
  // One blink step holds at most its four tweens: the opening, the glance, the pupil's hiding
  // and the closing.
  EXPECT_LE(rt::Tween::Count(), 4u);
  EXPECT_GE(rt::Tween::Count(), 1u);
  members->mc.reset();
  members.reset();
  loop.RunFor(1000);
}

TEST_F(AvatarFactoryTest, ThePreviewOfTheCryingReactionStandsStill) {
  auto members = std::make_shared<AvatarMembers>();
  F::CreateAvatarAnim("2.01010101010101.0101010101", true, members, 3);
  F::StartAnim(members, 3);
  loop.RunFor(300);
  F::PreviewAnim(members, 3);
  auto crying = members->Part("eyeanim", 2);
  ASSERT_NE(crying, nullptr);
  EXPECT_EQ(crying->CurrentFrame(), 15);
  for (const auto& part : Head(*members->mc)->Children()) EXPECT_FALSE(rt::Tween::IsTweening(part.get()));
  loop.RunFor(3000);
  EXPECT_NE(members->Part("eyeanim", 2), nullptr);  // no end of the reaction follows
  EXPECT_EQ(crying->CurrentFrame(), 15);
}

TEST_F(AvatarFactoryTest, HandsTheEditorFreshPickerSymbols) {
  const auto hairs = F::NewSymbols("HAIR", 1);
  ASSERT_EQ(hairs.size(), 2u);  // "hair_3": the letter case counts
  EXPECT_EQ(F::GetSymbolIndex(1, 1, *hairs[1]), 2);
  const auto again = F::NewSymbols("HAIR", 1);
  EXPECT_NE(again[0], hairs[0]);
  EXPECT_EQ(F::NewSymbols("HEAD", 2).size(), 2u);
  EXPECT_EQ(F::GetSymbolIndex(1, 2, *F::NewSymbols("HEAD", 1)[1]), 2);
  EXPECT_EQ(F::GetSymbolIndex(1, 1, *rt::Make<rt::Clip>()), 0);
  Modules::Reset();  // the art is gone
  AvatarFactory::Reset();
  EXPECT_TRUE(F::NewSymbols("HAIR", 1).empty());
  EXPECT_EQ(F::NewAvatarMC(), nullptr);
}

}  // namespace
}  // namespace syscode
