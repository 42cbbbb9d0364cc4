// The gesturing character drawings of both characters modules: the hand pose that each of their
// first four frames brings, the return to "DEFAULT" from their last frame, an idle loop that
// breathes and blinks, and the characters clip that shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "gfx/characters/CharacterDrawing.h"
#include "runtime/display/Clip.h"
#include "runtime/module/Library.h"

namespace gfx {
namespace {

// One case of the suite. Whichever file it names is loaded under the module name "characters",
// which is why symbols from both files begin with the same prefix.
struct Drawing {
  const char* file;  // the module file that serves as the module "characters"
  const char* symbol;
  int last;
  const char* label;  // its frame in the characters clip
};

// Officer_365 stands in both files, so neither symbol nor label identifies a case without its
// file.
const Drawing DRAWINGS[] = {
    {"characters", "characters.Officer_365", 350, "OFFICER"},
    {"characters", "characters.vlminister_392", 350, "MINISTER"},
    {"characters_tr", "characters.CeremonyMaster_199", 359, "CEREMONY_MASTER"},
    {"characters_tr", "characters.Officer_365", 350, "OFFICER"},
};

// GoogleTest finds this function by argument type and uses it to print the parameter of a failed
// test. Without it the struct would be printed as raw bytes.
void PrintTo(const Drawing& drawing, std::ostream* out) { *out << drawing.symbol << " of " << drawing.file; }

std::string ModuleFile(const std::string& name) { return std::string(VELMORA_MODULE_DIR) + "/" + name + ".vmod"; }

class CharacterDrawingTest : public ::testing::TestWithParam<Drawing> {
 protected:
  // The second argument gives the file its module name. With it "characters_tr" also answers to
  // "characters.", and the tests need no branch for the file.
  CharacterDrawingTest() {
    library.LoadFile(ModuleFile("uibase"));
    library.LoadFile(ModuleFile(GetParam().file), "characters");
  }
  // Null if the symbol comes out as another class, so each test asserts on the result before using
  // it.
  std::shared_ptr<CharacterDrawing> Make() {
    return std::dynamic_pointer_cast<CharacterDrawing>(library.Create(GetParam().symbol));
  }
  // The label of the hand clip names the pose. A missing hand gives a text that matches no pose,
  // so the comparison fails with a readable message and no null pointer is followed.
  static std::string Pose(const rt::Clip& drawing) {
    const auto hand = drawing.Child<rt::Clip>(CharacterDrawing::HAND);
    return hand ? hand->CurrentFrameLabel() : "no hand";
  }
  rt::Library library;
};

// The frames are visited out of order, backwards as well as forwards, since a pose must follow
// from the frame itself and not from having played up to it. The visits end on 3, so that a fall
// back to the first pose at "DEFAULT" would be noticed.
TEST_P(CharacterDrawingTest, EachOfTheFirstFourFramesBringsItsHandPoseAndAStoppedDrawingKeepsIt) {
  const auto drawing = Make();
  ASSERT_NE(drawing, nullptr) << "the symbol is made with its class";
  EXPECT_EQ(drawing->TotalFrames(), GetParam().last);
  EXPECT_EQ(Pose(*drawing), "1") << "a new drawing stands on frame 1";
  for (int frame : {3, 1, 4, 2, 3}) {
    drawing->GotoAndStop(frame);
    EXPECT_EQ(Pose(*drawing), std::to_string(frame)) << "frame " << frame;
  }
  EXPECT_FALSE(drawing->IsPlaying());
  drawing->GotoAndStop("DEFAULT");
  EXPECT_EQ(Pose(*drawing), "3") << "the calm frames leave the pose as it was";
}

TEST_P(CharacterDrawingTest, ReachingTheLastFrameContinuesAtDefault) {
  const auto drawing = Make();
  ASSERT_NE(drawing, nullptr);
  const int loop = drawing->FrameOfLabel("DEFAULT");
  ASSERT_GT(loop, CharacterDrawing::POSES) << "the idle loop starts after the poses";
  // Sets pose 2 first. It differs from the pose of a new drawing, so the last check can tell a
  // kept pose from a reset one.
  drawing->GotoAndStop(2);
  // One frame before the end, so a single advance reaches the last frame. The jump has to happen
  // within that same advance: from 349 of 350 the drawing lands on the loop's start and never
  // rests on 350.
  drawing->GotoAndPlay(GetParam().last - 1);
  drawing->AdvanceFrame();
  EXPECT_EQ(drawing->CurrentFrame(), loop);
  EXPECT_TRUE(drawing->IsPlaying()) << "it plays on from there";
  EXPECT_EQ(Pose(*drawing), "2");
}

TEST_P(CharacterDrawingTest, APlayingDrawingIdlesBetweenDefaultAndItsEndBreathingAndBlinking) {
  const auto drawing = Make();
  ASSERT_NE(drawing, nullptr);
  const int loop = drawing->FrameOfLabel("DEFAULT");
  drawing->GotoAndPlay("DEFAULT");
  std::set<std::string> faces;
  double lowest = 1e9, highest = -1e9;
  // The loop is shorter than the whole drawing, so twice the full length, 700 steps for 350
  // frames, passes its end at least once and takes in the whole idle movement.
  for (int step = 0; step < 2 * GetParam().last; ++step) {
    drawing->AdvanceFrame();
    ASSERT_GE(drawing->CurrentFrame(), loop) << "never back on the poses, step " << step;
    // Looked up anew at every step, so the test doesn't rely on the same head clip staying in
    // place across frames.
    const auto head = drawing->Child<rt::Clip>("HEA");
    ASSERT_NE(head, nullptr);
    faces.insert(head->CurrentFrameLabel());
    lowest = std::min(lowest, head->Y());
    highest = std::max(highest, head->Y());
  }
  // Comparing whole sets checks both directions: the blink has to occur, and no other expression
  // may appear while idling.
  EXPECT_EQ(faces, (std::set<std::string>{"DEFAULT", "BLINK"}));
  EXPECT_GT(highest - lowest, 2) << "the head rises and sinks as the figure breathes";
}

TEST_P(CharacterDrawingTest, TheCharactersClipShowsTheDrawingOnItsFrame) {
  const auto characters = library.Create("characters.Characters");
  ASSERT_NE(characters, nullptr);
  ASSERT_TRUE(characters->GotoAndStop(GetParam().label));
  // The cast also proves that a drawing placed inside another clip gets its own class, and not
  // only one created directly by symbol.
  const auto figure = std::dynamic_pointer_cast<CharacterDrawing>(characters->ChildByName("OBJ"));
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->SymbolName(), GetParam().symbol);
}

INSTANTIATE_TEST_SUITE_P(Drawings, CharacterDrawingTest, ::testing::ValuesIn(DRAWINGS),
                         [](const ::testing::TestParamInfo<Drawing>& drawing) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores. The file in front keeps the two officers apart, as
                           // characters_OFFICER and characters_tr_OFFICER.
                           return std::string(drawing.param.file) + "_" + drawing.param.label;
                         });

TEST(CharacterLineupTest, ThePlainModuleHasAStillCeremonyMasterAndEveryCharacterAFigure) {
  rt::Library library;
  library.LoadFile(ModuleFile("uibase"));
  library.LoadFile(ModuleFile("characters"), "characters");
  const auto characters = library.Create("characters.Characters");
  ASSERT_TRUE(characters->GotoAndStop("CEREMONY_MASTER"));
  const auto master = characters->Child<rt::Clip>("OBJ");
  ASSERT_NE(master, nullptr);
  // Null is the expected result here: in this file the figure is an ordinary clip with four
  // labelled expressions and no idle loop.
  EXPECT_EQ(std::dynamic_pointer_cast<CharacterDrawing>(master), nullptr);
  for (const char* label : {"CALM", "HAPPY", "SAD", "WARN"}) EXPECT_TRUE(master->HasLabel(label)) << label;
  EXPECT_FALSE(master->HasLabel("DEFAULT")) << "nothing to play from";
  EXPECT_EQ(characters->TotalFrames(), 22);
  // Goes by frame number and not by label, so a character added to the clip is checked too, once
  // the count above is raised.
  for (int frame = 1; frame <= characters->TotalFrames(); ++frame) {
    characters->GotoAndStop(frame);
    const auto figure = characters->Child<rt::Clip>("OBJ");
    ASSERT_NE(figure, nullptr) << characters->CurrentFrameLabel();
    EXPECT_GE(figure->TotalFrames(), 4) << characters->CurrentFrameLabel() << ": four expressions or poses";
    EXPECT_NE(figure->Child<rt::Clip>("HEA"), nullptr) << characters->CurrentFrameLabel();
    EXPECT_NE(characters->ChildByName("SHADOW"), nullptr);
  }
}

TEST(CharacterLineupTest, BothFilesOfTheBoosterSeriesShowItsFivePatrons) {
  for (const char* file : {"serialboosterchars", "serialboosterchars_tr"}) {
    // A new library for each file, because both are loaded under the same module name.
    rt::Library library;
    library.LoadFile(ModuleFile("uibase"));
    library.LoadFile(ModuleFile(file), "serialboosterchars");
    const auto series = library.Create("serialboosterchars.SerialBoosterChars");
    ASSERT_NE(series, nullptr) << file;
    for (int level = 1; level <= 5; ++level) {
      ASSERT_TRUE(series->GotoAndStop("SERIAL" + std::to_string(level))) << file << " " << level;
      EXPECT_NE(series->Child<rt::Clip>("OBJ"), nullptr) << file << " " << level;
    }
  }
}

}  // namespace
}  // namespace gfx
