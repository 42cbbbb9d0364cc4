// The avatar art holds what the avatar builders, the avatar editor and the avatar clips read from
// it: the sex frames, the head shapes with every kind of part named as the catalogue parses it,
// the tint areas, the blinking and crying eyes, the picker symbols, the level frames and the bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

constexpr int CHOICES = 8;  // the editor's picker offers up to eight parts a tab
constexpr int REACTIONS = 3;
constexpr int TEAR_FRAMES = 20;
constexpr int OLDER_BUILDER_HEADS = 5;
constexpr int TOP_LEVEL = 1047;  // the level that an experience total of 32 bits reaches
constexpr int CROWN_FRAMES = 8;  // frame 8 - league, leagues 0 to 7

const std::vector<std::string> TABS = {"HEAD", "NOSE", "HAIR", "EAR", "MOUTH", "EYE", "FACIAL", "BACK"};
const std::set<std::string> KINDS = {"head",      "hair", "hairb",  "eye",   "eyeanim", "ear",
                                     "mouthanim", "nose", "facial", "armor", "armorb",  "mouth"};
// Kinds that take a colour through their BASE (facial too, but its "none" choice has nothing).
const std::set<std::string> TINTED = {"head", "hair", "hairb", "eye", "ear", "nose"};
// Kinds the older builder leaves as the art has them: shown only when the builder places them.
const std::set<std::string> HIDDEN = {"eyeanim", "mouthanim", "armor", "armorb"};

std::vector<std::string> Fields(const std::string& name) {
  std::vector<std::string> fields;
  std::stringstream in(name);
  for (std::string f; std::getline(in, f, '_');) fields.push_back(f);
  return fields;
}

struct Part {
  std::string kind;
  int design = 0;
  std::shared_ptr<DisplayObject> object;
};

class AvatarArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new Library();
    for (const char* module : {"avatars", "avatarframe", "avatarbody"}) {
      library_->LoadFile(std::string(VELMORA_MODULE_DIR) + "/" + module + ".vmod");
    }
  }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }
  static std::shared_ptr<Clip> Make(const std::string& symbol) { return library_->Create(symbol); }

  // The parts on the head frame now shown, read as the catalogue reads the child names.
  static std::vector<Part> Parts(const Clip& head) {
    std::vector<Part> parts;
    for (const auto& child : head.Children()) {
      const auto fields = Fields(child->Name());
      if (fields.size() < 3 || !KINDS.count(fields[0])) continue;
      parts.push_back({fields[0], fields.size() > 3 ? std::atoi(fields[3].c_str()) : 0, child});
    }
    return parts;
  }
  static Library* library_;
};
Library* AvatarArtTest::library_ = nullptr;

TEST_F(AvatarArtTest, EverySexFrameHoldsTheBackgroundTheHeadShapesAndThePickerSymbols) {
  auto avatar = Make("avatars.AVATARHEAD");
  ASSERT_TRUE(avatar);
  ASSERT_EQ(avatar->TotalFrames(), 2);
  EXPECT_TRUE(Make("avatars.AvatarBackground")->ChildByName("BASE"));
  for (int sex = 1; sex <= 2; ++sex) {
    avatar->GotoAndStop(sex);
    EXPECT_TRUE(avatar->ChildByName("BACK")) << "sex " << sex;
    auto head = avatar->Child<Clip>("HEAD");
    auto tools = avatar->Child<Clip>("TOOLS");
    ASSERT_TRUE(head && tools) << "sex " << sex;
    EXPECT_FALSE(tools->Visible()) << "the picker symbols must not show on the avatar";

    head->GotoAndStop(1);
    std::set<std::string> classes;
    for (const Part& p : Parts(*head)) classes.insert(p.object->SymbolName());
    std::map<std::string, int> per_tab;
    for (const auto& symbol : tools->Children()) {
      const std::string tab = Fields(symbol->Name())[0];
      ASSERT_TRUE(std::find(TABS.begin(), TABS.end(), tab) != TABS.end()) << symbol->Name();
      ++per_tab[tab];
      // The editor finds a picked symbol's part number by its class.
      if (tab != "HEAD" && tab != "BACK") {
        EXPECT_TRUE(classes.count(symbol->SymbolName())) << symbol->Name();
      }
    }
    for (const std::string& tab : TABS) {
      const int most = tab == "BACK" ? 1 : CHOICES;
      EXPECT_TRUE(per_tab[tab] >= 1 && per_tab[tab] <= most) << "sex " << sex << " tab " << tab << ": " << per_tab[tab];
    }
    ASSERT_TRUE(tools->GotoAndStop("CLEAR"));
    EXPECT_EQ(tools->NumChildren(), 0) << "the frame CLEAR lets every request make fresh symbols";
  }
}

TEST_F(AvatarArtTest, EveryHeadShapeOffersEveryKindOfPartNamedAsTheCatalogueReadsIt) {
  auto avatar = Make("avatars.AVATARHEAD");
  for (int sex = 1; sex <= 2; ++sex) {
    avatar->GotoAndStop(sex);
    auto head = avatar->Child<Clip>("HEAD");
    // every frame but the last is a head shape; the older builder reads the first five
    ASSERT_GT(head->TotalFrames() - 1, OLDER_BUILDER_HEADS) << "sex " << sex;
    for (int frame = 1; frame < head->TotalFrames(); ++frame) {
      head->GotoAndStop(frame);
      const std::string where = "sex " + std::to_string(sex) + " head " + std::to_string(frame);
      std::map<std::string, int> count;
      std::set<int> back_hair;
      for (const Part& p : Parts(*head)) {
        ++count[p.kind];
        EXPECT_EQ(Fields(p.object->Name()).size(), 4u) << where << ": " << p.object->Name();
        if (p.kind == "hairb") {
          EXPECT_TRUE(back_hair.insert(p.design).second) << where << ": two back pieces";
        }
        if (TINTED.count(p.kind)) {
          EXPECT_TRUE(Make(p.object->SymbolName())->ChildByName("BASE")) << where << ": " << p.kind;
        }
        if (HIDDEN.count(p.kind)) {
          EXPECT_FALSE(p.object->Visible()) << where << ": " << p.object->Name();
        }
      }
      EXPECT_EQ(count["head"], 1) << where;
      for (const char* kind : {"hair", "eye", "ear", "mouth", "nose", "facial"}) {
        EXPECT_EQ(count[kind], CHOICES) << where << " " << kind;
      }
      EXPECT_EQ(count["eyeanim"], REACTIONS) << where;
      EXPECT_EQ(count["mouthanim"], REACTIONS) << where;
      EXPECT_GE(count["armor"], 1) << where;
      EXPECT_GE(count["armorb"], 1) << where;
      ASSERT_FALSE(back_hair.empty()) << where;
      EXPECT_GE(*back_hair.begin(), 1) << where;
      EXPECT_LE(*back_hair.rbegin(), count["hair"]) << where << ": a back piece belongs to no hair";
    }
  }
}

// Avatars are drawn on a 250 square whose origin is the middle of its bottom edge; live avatars
// are not clipped, so a part that reaches out of the square would spill over what lies around.
TEST_F(AvatarArtTest, EveryPartStaysInsideTheAvatarSquareOnEveryHeadShape) {
  constexpr double HALF = 125, SIDE = 250, STROKE = 3;  // half the widest ink line
  auto avatar = Make("avatars.AVATARHEAD");
  for (int sex = 1; sex <= 2; ++sex) {
    avatar->GotoAndStop(sex);
    auto head = avatar->Child<Clip>("HEAD");
    for (int frame = 1; frame < head->TotalFrames(); ++frame) {
      head->GotoAndStop(frame);
      for (const Part& p : Parts(*head)) {
        const Rect r = p.object->GetBounds(head.get());
        if (r.Empty()) continue;  // a choice of nothing
        const std::string where =
            "sex " + std::to_string(sex) + " head " + std::to_string(frame) + " " + p.object->Name();
        EXPECT_GE(r.Left(), -HALF - STROKE) << where;
        EXPECT_LE(r.Right(), HALF + STROKE) << where;
        EXPECT_GE(r.Top(), -SIDE - STROKE) << where;
        EXPECT_LE(r.Bottom(), STROKE) << where;
      }
    }
  }
}

// The idle loop moves the pupils (BASE) and turns the eye from frame 1 to frame 2: the pupils must
// stay one object across the blink. Reaction 3 plays the crying eyes' first twenty frames.
TEST_F(AvatarArtTest, TheEyesBlinkWithTheirPupilsAndTheCryingEyesRunTwentyFrames) {
  auto avatar = Make("avatars.AVATARHEAD");
  for (int sex = 1; sex <= 2; ++sex) {
    avatar->GotoAndStop(sex);
    auto head = avatar->Child<Clip>("HEAD");
    head->GotoAndStop(1);
    for (const Part& p : Parts(*head)) {
      auto part = Make(p.object->SymbolName());
      if (p.kind == "eye") {
        ASSERT_GE(part->TotalFrames(), 2) << p.object->Name();
        auto pupils = part->ChildByName("BASE");
        ASSERT_TRUE(pupils) << p.object->Name();
        part->GotoAndStop(2);
        EXPECT_EQ(part->ChildByName("BASE").get(), pupils.get())
            << p.object->Name() << ": the pupils are made anew by the blink";
      }
      if (p.kind == "eyeanim" && p.design == 3) {
        EXPECT_GE(part->TotalFrames(), TEAR_FRAMES) << p.object->Name();
      }
    }
  }
}

TEST_F(AvatarArtTest, TheLevelFrameCoversEveryLevelAndTheCrownEveryLeague) {
  auto frame = Make("avatarframe.AvatarFrame");
  ASSERT_TRUE(frame);
  ASSERT_GE(frame->TotalFrames(), TOP_LEVEL + 1);
  for (int shown : {1, 16, TOP_LEVEL + 1}) {
    frame->GotoAndStop(shown);
    auto level = frame->Child<Clip>("XPLEVEL");
    ASSERT_TRUE(level && level->Child<TextField>("FIELD")) << "frame " << shown;
    auto crown = frame->Child<Clip>("CROWN");
    ASSERT_TRUE(crown) << "frame " << shown;
    ASSERT_EQ(crown->TotalFrames(), CROWN_FRAMES);
    for (int league = 0; league < CROWN_FRAMES; ++league) {
      crown->GotoAndStop(CROWN_FRAMES - league);
      EXPECT_EQ(crown->NumChildren() == 0, league == 0) << "league " << league;
    }
  }
}

TEST_F(AvatarArtTest, EveryBodyHoldsAPlaceholderHeadOnItsNeck) {
  auto body = Make("avatarbody.AvatarBody");
  ASSERT_TRUE(body);
  ASSERT_EQ(body->TotalFrames(), 3);
  for (int frame = 1; frame <= 3; ++frame) {
    body->GotoAndStop(frame);
    auto head = body->Child<Clip>("HEAD");
    ASSERT_TRUE(head) << "frame " << frame;
    EXPECT_GE(head->NumChildren(), 1) << "frame " << frame;
  }
}

}  // namespace
}  // namespace rt
