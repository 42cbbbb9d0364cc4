/*
 * Builds small modules from XML and SVG text and checks what parsing, checking, packing and
 * instantiating them gives. Most tests go through LibraryOf, which parses the files as module
 * "demo" and adds it to a Library; the test then creates a symbol by its full name and examines
 * the display tree. Tests of mistakes mostly use ErrorOf, which runs the parser and the checker
 * and returns the error's text. Both helpers supply square.svg and panel.svg, so the XML can name
 * them freely. Class registrations are shared between tests, so a test that registers a class also
 * unregisters it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Drawing.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/module/ModuleArchive.h"
#include "runtime/module/ModuleChecker.h"
#include "runtime/module/ModuleError.h"
#include "runtime/module/ModuleParser.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

using Files = std::map<std::string, std::string>;

// A square drawing in one colour that a variable can change.
const char* const SQUARE =
    R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><rect width="20" height="20" fill="var(--body, #ff0000)"/></svg>)~";
// 30 × 30: red corners of 10, a blue cross between them.
const char* const PANEL = R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 30">
  <rect width="30" height="30" fill="#0000ff"/>
  <rect width="10" height="10" fill="#ff0000"/><rect x="20" width="10" height="10" fill="#ff0000"/>
  <rect y="20" width="10" height="10" fill="#ff0000"/><rect x="20" y="20" width="10" height="10" fill="#ff0000"/></svg>)~";

// The map comes in by value, so the caller's files stay as they were. Both names are assigned, not
// inserted: a square.svg or panel.svg that the caller supplies is overwritten. A test that needs
// other contents under these names has to hand its files to the parser directly.
Files WithDrawings(Files files) {
  files["square.svg"] = SQUARE;
  files["panel.svg"] = PANEL;
  return files;
}

// A library holding the module "demo" made of the given files.
std::unique_ptr<Library> LibraryOf(const Files& files) {
  auto library = std::make_unique<Library>();
  library->Add(ModuleParser::Parse("demo", WithDrawings(files), "art/demo"));
  return library;
}

// Gives the message of the ModuleError that parsing or checking throws, or an empty string when
// both pass, so a test can expect success by comparing with "". Exceptions of other types are not
// caught and fail the test.
std::string ErrorOf(const Files& files) {
  try {
    Library library;
    ModuleDef module = ModuleParser::Parse("demo", WithDrawings(files), "art/demo");
    ModuleChecker::Check(module, nullptr, true);
  } catch (const ModuleError& e) {
    return e.what();
  }
  return "";
}

TEST(ModuleTest, ASymbolBuildsItsNamedChildrenAndKnowsItsSymbol) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo">
      <style name="body" font="Cabin" size="18" color="#fff8e4" outline="#33200f"/>
      <symbol name="Box"><draw name="BG" file="square.svg" at="5,6"/></symbol>
      <symbol name="Window">
        <place name="BOX" symbol="Box" at="10,20" size="40,10"/>
        <label name="INFO" style="body" at="0,30" size="100,24" text="Élève çà"/>
        <label name="RICH" style="body" size="100,24" html="true"><![CDATA[Prix : <b>20</b>]]></label>
        <label name="LOW" style="body" size="100,60" valign="bottom" text="Bas"/>
      </symbol></module>)"}});
  auto window = library->Create("demo.Window");
  EXPECT_EQ(window->SymbolName(), "demo.Window");
  auto box = window->Child<Clip>("BOX");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->SymbolName(), "demo.Box");
  EXPECT_DOUBLE_EQ(box->X(), 10);
  EXPECT_DOUBLE_EQ(box->ScaleX(), 2);  // the square is 20 wide
  // Each scale is the placed size over the size the symbol has as drawn: 40 / 20 = 2 across and 10
  // / 20 = 0.5 down. The offset 5,6 of BG inside the box does not count towards that size, or the
  // width would be 25 and the scale 1.6.
  EXPECT_DOUBLE_EQ(box->ScaleY(), 0.5);
  auto bg = box->Child<Drawing>("BG");
  ASSERT_TRUE(bg);
  EXPECT_DOUBLE_EQ(bg->Y(), 6);
  // A label comes out as a Clip with a TextField named FIELD inside. Text, format, width and
  // alignment are read from the field, while the outline of the style is a filter on the clip
  // around it.
  auto info = window->Child<Clip>("INFO");
  ASSERT_TRUE(info);
  auto field = info->Child<TextField>("FIELD");
  ASSERT_TRUE(field);
  EXPECT_EQ(field->Text(), "Élève çà");
  EXPECT_DOUBLE_EQ(field->DefaultFormat().size, 18);
  EXPECT_DOUBLE_EQ(field->Width(), 100);
  // The CDATA section keeps the XML parser from taking the bold tags for elements, and the html
  // attribute makes the field read them as markup, so they are missing from the plain text.
  EXPECT_EQ(window->Child<Clip>("RICH")->Child<TextField>("FIELD")->Text(), "Prix : 20");
  EXPECT_EQ(field->GetVerticalAlign(), VerticalAlign::Top) << "a label without valign starts at its top";
  EXPECT_EQ(window->Child<Clip>("LOW")->Child<TextField>("FIELD")->GetVerticalAlign(), VerticalAlign::Bottom);
  ASSERT_EQ(info->Filters().size(), 1u);  // the style's outline
  EXPECT_EQ(info->Filters()[0].kind, Filter::Kind::Glow);
  EXPECT_EQ(info->Filters()[0].color, 0x33200fu);

  auto copy = box->FreshCopy();
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), box.get());
  EXPECT_EQ(copy->SymbolName(), "demo.Box");
}

TEST(ModuleTest, AChildOnConsecutiveKeyFramesKeepsItsIdentityAndOneThatReturnsIsNew) {
  auto library = LibraryOf({{"a.xml", R"(<symbol name="Anim">
      <frame label="A"><draw name="X" file="square.svg"/><draw file="square.svg"/></frame>
      <frame label="B"><draw name="X" file="square.svg" at="5,0"/></frame>
      <frame label="C" length="3"/>
      <frame label="D"><draw name="X" file="square.svg"/></frame>
    </symbol>)"}});
  auto clip = library->Create("demo.Anim");
  // A and B take one frame each and C takes three, frames 3 to 5, so D is frame 6 and also the
  // last.
  EXPECT_EQ(clip->TotalFrames(), 6);
  EXPECT_EQ(clip->FrameOfLabel("D"), 6);
  EXPECT_EQ(clip->NumChildren(), 2);
  // This first object is compared with what each later frame shows. B follows A directly and names
  // X again, so the object stays and only its position changes.
  auto x = clip->ChildByName("X");
  ASSERT_TRUE(clip->GotoAndStop("B"));
  EXPECT_EQ(clip->ChildByName("X"), x);
  EXPECT_DOUBLE_EQ(x->X(), 5);
  EXPECT_EQ(clip->NumChildren(), 1);
  clip->GotoAndStop("C");
  // C names no children, which ends the life of X on the timeline. When D names it again a new
  // object is made, although the test still holds the old one.
  EXPECT_EQ(clip->NumChildren(), 0);
  EXPECT_EQ(clip->CurrentLabel(), "C");
  clip->GotoAndStop("D");
  ASSERT_TRUE(clip->ChildByName("X"));
  EXPECT_NE(clip->ChildByName("X"), x);
}

// A label kept with the box of the frame before wrapped its text past the box its frame gives.
TEST(ModuleTest, ALabelWhoseBoxChangesOnTheNextKeyFrameIsMadeWithThatBox) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo">
      <style name="body" font="Cabin" size="15"/>
      <symbol name="Pages">
        <frame label="A"><label name="INFO" style="body" at="20,300" size="264,48" wrap="true"/></frame>
        <frame label="B"><label name="INFO" style="body" at="300,200" size="216,60" wrap="true"/></frame>
        <frame label="C"><label name="INFO" style="body" at="300,100" size="216,60" wrap="true"/></frame>
      </symbol>
    </module>)"}});
  auto clip = library->Create("demo.Pages");
  // The label is looked up from the clip at each call, because the one found on an earlier key
  // frame may have been replaced since.
  const auto width = [&] { return clip->Child<Clip>("INFO")->Child<TextField>("FIELD")->Width(); };
  EXPECT_DOUBLE_EQ(width(), 264);
  clip->GotoAndStop("B");
  EXPECT_DOUBLE_EQ(width(), 216);
  // Taken on B, not on A: between A and B the size changes from 264,48 to 216,60, while between B
  // and C only the position does, and that alone must not cost the label its identity.
  const auto info = clip->ChildByName("INFO");
  clip->GotoAndStop("C");
  EXPECT_EQ(clip->ChildByName("INFO"), info) << "only moved: the same label";
}

TEST(ModuleTest, AChildKeptOverKeyFramesShowsTheFrameEachOneNames) {
  auto library = LibraryOf({{"a.xml", R"(<module>
      <symbol name="Icon"><frame label="GEARS"/><frame label="SCROLL"/><frame label="QUILL"/></symbol>
      <symbol name="Step">
        <frame label="ONE"><place name="ICON" symbol="Icon" frame="GEARS"/></frame>
        <frame label="TWO"><place name="ICON" symbol="Icon" frame="SCROLL"/></frame>
        <frame label="THREE"><place name="ICON" symbol="Icon" frame="QUILL"/></frame>
      </symbol>
      <symbol name="Steps"><place name="S" symbol="Step" frame="THREE"/></symbol></module>)"}});
  auto steps = library->Create("demo.Steps");
  auto step = steps->Child<Clip>("S");
  ASSERT_TRUE(step);
  auto icon = step->Child<Clip>("ICON");
  ASSERT_TRUE(icon);
  // S is placed at frame THREE, so Step has already been sent to its last key frame while Steps
  // was being built, and the icon shows that frame's choice before the test moves anything.
  EXPECT_EQ(icon->CurrentLabel(), "QUILL");
  step->GotoAndStop("TWO");
  EXPECT_EQ(step->Child<Clip>("ICON"), icon);
  // The icon is the same object as before, so its frame cannot come from its making: each key
  // frame has to apply the frame it names to the child it keeps. The test steps backwards, from
  // THREE to ONE, to cover that direction too.
  EXPECT_EQ(icon->CurrentLabel(), "SCROLL");
  step->GotoAndStop("ONE");
  EXPECT_EQ(icon->CurrentLabel(), "GEARS");
}

TEST(ModuleTest, EasedKeyFramesMoveTheirChildrenBetweenThem) {
  auto library = LibraryOf({{"a.xml", R"(<symbol name="Slide">
      <frame length="4" ease="linear"><draw name="X" file="square.svg" alpha="0"/></frame>
      <frame><draw name="X" file="square.svg" at="40,8"/></frame>
    </symbol>)"}});
  auto clip = library->Create("demo.Slide");
  auto x = clip->ChildByName("X");
  clip->GotoAndStop(3);
  EXPECT_EQ(clip->ChildByName("X"), x);
  // The first key frame covers frames 1 to 4 and the second starts at 5, so frame 3 is (3 - 1) / 4
  // = 0.5 of the way. That gives x = 40 / 2 = 20 and y = 8 / 2 = 4. The second key frame states no
  // alpha, which counts as 1, so alpha runs from 0 to 1 and is 0.5 here.
  EXPECT_DOUBLE_EQ(x->X(), 20);
  EXPECT_DOUBLE_EQ(x->Y(), 4);
  EXPECT_DOUBLE_EQ(x->Alpha(), 0.5);
  clip->GotoAndStop(5);
  EXPECT_DOUBLE_EQ(x->X(), 40);
}

TEST(ModuleTest, ARepetitionNumbersAndStepsItsChildren) {
  auto library = LibraryOf({{"a.xml", R"(<symbol name="Stars">
      <repeat count="3" step="25,2"><draw name="STAR{n}" file="square.svg" at="1,0"/></repeat>
    </symbol>)"}});
  auto clip = library->Create("demo.Stars");
  ASSERT_EQ(clip->NumChildren(), 3);
  for (int n = 1; n <= 3; ++n) {
    // The {n} in the name counts from 1, but the first copy is not shifted: copy n is moved by n -
    // 1 steps from the position in the XML. STAR3 stands at x = 1 + 25 * 2 = 51 and y = 2 * 2 = 4.
    auto star = clip->ChildByName("STAR" + std::to_string(n));
    ASSERT_TRUE(star) << n;
    EXPECT_DOUBLE_EQ(star->X(), 1 + 25 * (n - 1));
    EXPECT_DOUBLE_EQ(star->Y(), 2 * (n - 1));
  }
}

TEST(ModuleTest, ASymbolThatExtendsAnotherReplacesChildrenByNameAndAddsToItsFrames) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo">
      <style name="caption" size="14"/>
      <symbol name="Button">
        <frame label="DEFAULT"><draw name="BG" file="square.svg"/></frame>
        <frame label="OVER"><draw name="BG" file="square.svg" vars="body=#00ff00"/></frame>
        <label name="CAPTION" style="caption" size="40,20" text="Base"/>
      </symbol>
      <symbol name="Big" extends="Button">
        <frame label="DEFAULT"><draw name="BG" file="square.svg" scale="3"/></frame>
        <frame label="DISABLED"><draw name="BG" file="square.svg"/></frame>
        <label name="CAPTION" style="caption" size="40,20" text="Grand"/>
      </symbol></module>)"}});
  auto big = library->Create("demo.Big");
  // Frames are matched by label. DEFAULT exists in both symbols and is merged, OVER is inherited
  // and keeps its place as frame 2, and DISABLED is new and goes to the end, which makes three.
  EXPECT_EQ(big->TotalFrames(), 3);
  EXPECT_EQ(big->FrameOfLabel("OVER"), 2);
  EXPECT_EQ(big->FrameOfLabel("DISABLED"), 3);
  EXPECT_DOUBLE_EQ(big->ChildByName("BG")->ScaleX(), 3);
  // BG and CAPTION each appear in both symbols. Children of the same name are replaced, so there
  // are two here and not four.
  EXPECT_EQ(big->NumChildren(), 2);
  auto caption = big->Child<Clip>("CAPTION");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->Child<TextField>("FIELD")->Text(), "Grand");
}

TEST(ModuleTest, ChildrenInheritedFromAnotherModuleFindWhatTheyNameThere) {
  // DOT names a frame larger than a 32-bit int can hold, on a symbol with a single frame. The
  // child must still come out.
  Library library;
  library.Add(ModuleParser::Parse("base", WithDrawings({{"a.xml", R"(<module name="base">
      <style name="caption" size="14"/>
      <symbol name="Dot"><draw file="square.svg"/></symbol>
      <symbol name="Button"><place name="DOT" symbol="Dot" frame="99999999999"/><draw name="BG" file="panel.svg"/>
        <label name="CAPTION" style="caption" size="40,20"/></symbol></module>)"}}),
                                  "art/base"));
  // This module gets star.svg alone, without the two shared drawings, and declares no style and no
  // Dot. Looking up an inherited child's names here instead of in "base" would therefore find
  // nothing, while BG, which this symbol replaces, has to come from here.
  library.Add(ModuleParser::Parse(
      "demo",
      {{"a.xml", R"(<symbol name="Big" extends="base.Button"><draw name="BG" file="star.svg"/></symbol>)"},
       {"star.svg", SQUARE}},
      "art/demo"));
  auto big = library.Create("demo.Big");
  EXPECT_EQ(big->Child<Clip>("DOT")->SymbolName(), "base.Dot");
  EXPECT_EQ(big->Child<Drawing>("BG")->Document()->Source(), "art/demo/star.svg");
  EXPECT_TRUE(big->Child<Clip>("CAPTION"));
}

// Draws the object into a new square bitmap and gives the pixel in the middle, for size 20 the one
// at 10,10. Pixels are 0xAARRGGBB, so a fully opaque #ff0000 reads as 0xffff0000.
uint32_t CentreOf(const DisplayObject& object, int size) {
  BitmapData picture(size, size);
  picture.Draw(object);
  return picture.GetPixel32(size / 2, size / 2);
}

TEST(ModuleTest, ColourVariablesRecolourOneDrawingPerInstance) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo">
      <symbol name="Soldier"><draw file="square.svg"/></symbol>
      <symbol name="Army">
        <place name="RED" symbol="Soldier"/>
        <place name="BLUE" symbol="Soldier" vars="body=#0000ff"/>
      </symbol>
      <symbol name="Button">
        <frame label="DEFAULT"><draw name="BG" file="square.svg"/></frame>
        <frame label="OVER"><draw name="BG" file="square.svg" vars="body=#00ff00"/></frame>
      </symbol></module>)"}});
  auto army = library->Create("demo.Army");
  // RED sets no variable, so the fill falls back on the default written in the SVG, #ff0000. The
  // variables of BLUE pass through Soldier to the drawing inside, although Soldier names none
  // itself.
  EXPECT_EQ(CentreOf(*army->ChildByName("RED"), 20), 0xffff0000u);
  EXPECT_EQ(CentreOf(*army->ChildByName("BLUE"), 20), 0xff0000ffu);
  // Variables can also be given to Create directly, and reach the drawings just as those of a
  // placement do.
  EXPECT_EQ(CentreOf(*library->Create("demo.Soldier", {{"body", "#00ff00"}}), 20), 0xff00ff00u);
  auto button = library->Create("demo.Button");
  EXPECT_EQ(CentreOf(*button, 20), 0xffff0000u);
  button->GotoAndStop("OVER");  // the same child in other colours is another object
  EXPECT_EQ(CentreOf(*button, 20), 0xff00ff00u);
}

TEST(ModuleTest, ColouringsThatDifferOnlyInVariablesADrawingDoesNotUseShareOneParse) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo">
      <symbol name="Soldier"><draw name="SHIELD" file="panel.svg"/><draw name="BODY" file="square.svg"/></symbol>
      <symbol name="Army">
        <place name="RED" symbol="Soldier" vars="team=#ff0000"/>
        <place name="BLUE" symbol="Soldier" vars="team=#0000ff; body=#0000ff"/>
        <place name="GREEN" symbol="Soldier" vars="team=#00ff00; body=#00ff00"/>
      </symbol></module>)"}});
  auto army = library->Create("demo.Army");
  auto drawing = [&](const char* soldier, const char* part) {
    return army->Child<Clip>(soldier)->Child<Drawing>(part)->Document();
  };
  // The panel uses no variable: one parse serves every colouring. The square uses "body" alone.
  EXPECT_EQ(drawing("RED", "SHIELD"), drawing("BLUE", "SHIELD"));
  EXPECT_EQ(drawing("RED", "SHIELD"), library->Document("demo", "panel.svg"));
  // RED sets only team, and so does this request, with another value. The square reads neither, so
  // both must come to the same document, the one in the default colour.
  EXPECT_EQ(drawing("RED", "BODY"), library->Document("demo", "square.svg", {{"team", "#123456"}}));
  // These two differ in body, which the square does use, so they cannot share a document.
  EXPECT_NE(drawing("BLUE", "BODY"), drawing("GREEN", "BODY"));
  EXPECT_EQ(CentreOf(*army->ChildByName("RED"), 20), 0xffff0000u);
  EXPECT_EQ(CentreOf(*army->ChildByName("BLUE"), 20), 0xff0000ffu);
  EXPECT_EQ(CentreOf(*army->ChildByName("GREEN"), 20), 0xff00ff00u);
}

TEST(ModuleTest, ParsingAheadTakesTheDrawingsOfEveryFrameAndOfTheSymbolsTheFirstShows) {
  Files files{{"a.xml", R"(<module name="demo">
      <symbol name="Badge"><draw file="square.svg"/></symbol>
      <symbol name="Later"><draw file="later.svg"/></symbol>
      <symbol name="Broken"><draw file="broken.svg"/></symbol>
      <symbol name="Screen">
        <frame><draw file="panel.svg"/><place symbol="Badge" vars="body=#00ff00"/></frame>
        <frame><draw file="second.svg"/><place symbol="Later"/></frame>
      </symbol></module>)"}};
  files["later.svg"] = files["second.svg"] = SQUARE;
  files["broken.svg"] = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
  auto library = LibraryOf(files);
  // The screen's timeline draws both its frames; the later frame's symbol is made when shown.
  EXPECT_EQ(library->ParseAhead("demo.Screen").size(), 3u);
  // ParseAhead returns only what it had to parse anew. The result of the call above was dropped at
  // once, so it is the library that keeps those documents until it is told to let go of unused
  // ones.
  EXPECT_EQ(library->ParseAhead("demo.Screen").size(), 0u) << "kept";
  auto screen = library->Create("demo.Screen");
  // Child 0 is the panel; the placed Badge comes second. Its drawing must be the very document
  // parsed ahead, which is compared by pointer below.
  auto badge = std::dynamic_pointer_cast<Clip>(screen->ChildAt(1));
  ASSERT_TRUE(badge);
  EXPECT_EQ(std::dynamic_pointer_cast<Drawing>(badge->ChildAt(0))->Document(),
            library->Document("demo", "square.svg", {{"body", "#00ff00"}}));
  // The result is kept in a variable on purpose: it is the only use of later.svg, and it carries
  // the document through the LetGoUnused call that follows.
  const auto held = library->ParseAhead("demo.Later");
  EXPECT_EQ(held.size(), 1u);
  library->LetGoUnused();
  EXPECT_EQ(library->ParseAhead("demo.Later").size(), 0u) << "held until the making, so kept";
  // Several symbols at once: each drawing once, however many of them use it.
  screen.reset();
  badge.reset();
  // With the two clips gone nothing uses the screen's three documents, so they are dropped here.
  // In the next call they are parsed again once, although the screen is named twice, and the
  // unknown symbol adds nothing instead of throwing.
  library->LetGoUnused();
  EXPECT_EQ(library->ParseAhead({"demo.Later", "demo.Screen", "demo.Screen", "demo.Nothing"}).size(), 3u)
      << "the screen's three; the later drawing still held";
  // A damaged drawing is left for the making, which names it.
  EXPECT_EQ(library->ParseAhead("demo.Broken").size(), 0u);
  EXPECT_EQ(library->ParseAhead("demo.Nothing").size(), 0u);
  try {
    library->Create("demo.Broken");
    ADD_FAILURE() << "made";
  } catch (const ModuleError& e) {
    // ParseAhead passed over the damaged drawing without an error, so the one from Create is where
    // its file name has to appear.
    EXPECT_NE(std::string(e.what()).find("broken.svg"), std::string::npos) << e.what();
  }
}

TEST(ModuleTest, ParsingAsideHandsTheDrawingsBackOnTheLoopAtALaterTurn) {
  Files files{{"a.xml", R"(<module name="demo">
      <symbol name="Badge"><draw file="square.svg"/></symbol>
      <symbol name="Screen"><draw file="panel.svg"/><place symbol="Badge" vars="body=#00ff00"/>
        <draw file="second.svg"/></symbol></module>)"}};
  files["second.svg"] = SQUARE;
  using Parsed = std::vector<std::shared_ptr<const SvgDocument>>;
  {
    // Without a loop the parse is done at once.
    auto library = LibraryOf(files);
    // The optional tells "not called yet" from "called with an empty list". The difference matters
    // further down, where an empty list is the expected answer.
    std::optional<Parsed> given;
    library->ParseAheadAside({"demo.Screen"}, [&](Parsed parsed) { given = std::move(parsed); });
    ASSERT_TRUE(given);
    EXPECT_EQ(given->size(), 3u);
  }
  VirtualClock clock;
  // The loop is not handed to the library. That it exists is enough to make the ParseAheadAside
  // calls below answer through it, on a later turn, where the call above answered before
  // returning.
  Loop loop{clock};
  const auto parse_aside = [&](const Library& library) {
    // The callback runs after this lambda has returned, so the result lives behind a shared
    // pointer that the callback copies; a captured reference to a local would dangle by then.
    auto given = std::make_shared<std::optional<Parsed>>();
    library.ParseAheadAside({"demo.Screen", "demo.Badge"}, [given](Parsed parsed) { *given = std::move(parsed); });
    EXPECT_FALSE(*given) << "handed back in the call that asked";
    return given;
  };
  const auto until_given = [&](const std::shared_ptr<std::optional<Parsed>>& given) {
    // Runs the loop until the callback has been called. The callers assert the result, so an
    // answer that does not come in time fails the test before the empty optional is read.
    return loop.RunUntil([&] { return given->has_value(); }, 1000);
  };

  auto library = LibraryOf(files);
  auto given = parse_aside(*library);
  // One drawing parsed on the loop's thread meanwhile, and maybe drawn already, stays the one.
  const auto panel = library->Document("demo", "panel.svg");
  ASSERT_TRUE(until_given(given));
  // Screen needs the panel, the second drawing and the green square, and Badge by itself needs the
  // red one: four in all. The panel was already there when the results came back, so it is left
  // out and three are handed over.
  EXPECT_EQ(given->value().size(), 3u) << "the square in the badge's two colourings, and the second drawing";
  EXPECT_EQ(library->Document("demo", "panel.svg"), panel);
  const auto screen = library->Create("demo.Screen");
  const auto badge = std::dynamic_pointer_cast<Clip>(screen->ChildAt(1));
  ASSERT_TRUE(badge);
  const auto square = std::dynamic_pointer_cast<Drawing>(badge->ChildAt(0))->Document();
  // Looks for the badge's document among those handed back, by pointer: an equal drawing parsed a
  // second time would not be found.
  EXPECT_NE(std::find(given->value().begin(), given->value().end(), square), given->value().end())
      << "the making takes the drawings parsed aside";
  EXPECT_EQ(library->ParseAhead("demo.Screen").size(), 0u) << "kept";

  // A module loaded again meanwhile may have changed the drawings: the parse goes for nothing.
  auto reloaded = LibraryOf(files);
  given = parse_aside(*reloaded);
  // Adds the same files under the same name while the parse is still pending. The contents have
  // not changed, but loading again is enough to discard the results.
  reloaded->Add(ModuleParser::Parse("demo", WithDrawings(files), "art/demo"));
  ASSERT_TRUE(until_given(given));
  EXPECT_TRUE(given->value().empty());
  // Four, against three above, as no Document call fetched the panel in between. It also shows
  // that nothing of the discarded parse was kept in the library.
  EXPECT_EQ(reloaded->ParseAhead(std::vector<std::string>{"demo.Screen", "demo.Badge"}).size(), 4u) << "parsed anew";

  // So does a library that has gone.
  auto gone = LibraryOf(files);
  given = parse_aside(*gone);
  // The parse is still pending when the library dies. The callback must run all the same, with an
  // empty list, so that whoever waits for it gets an answer.
  gone.reset();
  ASSERT_TRUE(until_given(given));
  EXPECT_TRUE(given->value().empty());
}

TEST(ModuleTest, NineSliceStretchKeepsTheCorners) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo">
      <symbol name="Plain"><draw file="panel.svg" size="90,60"/></symbol>
      <symbol name="Sliced"><draw file="panel.svg" grid="10,10,10,10" size="90,60"/></symbol>
      <symbol name="Frame" stretch="grid"><draw file="panel.svg" grid="10,10,10,10"/></symbol>
      <symbol name="Window"><place name="FRAME" symbol="Frame" size="90,60"/></symbol>
    </module>)"}});
  auto pixels = [&](const DisplayObject& o) {
    auto picture = std::make_shared<BitmapData>(90, 60);
    picture->Draw(o);
    return picture;
  };
  auto plain = pixels(*library->Create("demo.Plain"));
  // Without a grid the 30 × 30 panel is scaled by 3 across and 2 down, so its red corner of 10 ×
  // 10 becomes 30 × 20 and covers the point 25,15.
  EXPECT_EQ(plain->GetPixel32(25, 15), 0xffff0000u);  // the corner grew with the drawing
  // Sliced gives the size on the drawing itself. Window gives it on the placement of a symbol
  // marked stretch="grid", which must pass the size on to its drawing instead of scaling the
  // finished picture. Both have to give the same pixels.
  for (const char* name : {"demo.Sliced", "demo.Window"}) {
    SCOPED_TRACE(name);
    auto sliced = pixels(*library->Create(name));
    // One point in each corner. Kept at 10 × 10, the right-hand corners start at x = 80 and the
    // lower ones at y = 50, so 84 and 54 lie inside them.
    for (auto [x, y] : {std::pair{5, 5}, {84, 5}, {5, 54}, {84, 54}}) EXPECT_EQ(sliced->GetPixel32(x, y), 0xffff0000u);
    EXPECT_EQ(sliced->GetPixel32(12, 12), 0xff0000ffu);
    EXPECT_EQ(sliced->GetPixel32(45, 5), 0xff0000ffu);   // the top edge stretched
    // The lower right corner starts at 80,50 when it keeps its size, which leaves this point blue.
    // Scaled with the drawing it would start at 60,40, and the point would be red.
    EXPECT_EQ(sliced->GetPixel32(77, 47), 0xff0000ffu);  // just inside the corner's old size
  }
}

TEST(ModuleTest, MasksAndFiltersReachTheObjects) {
  auto library = LibraryOf({{"a.xml", R"(<symbol name="Portrait">
      <draw name="WINDOW" file="square.svg"/>
      <draw name="FACE" file="square.svg" mask="WINDOW" cache="true">
        <glow color="#ffffff" blur="6" strength="3"/>
        <shadow distance="2" angle="90" alpha="0.5" blur="3,4" inner="true"/>
      </draw>
    </symbol>)"}});
  auto portrait = library->Create("demo.Portrait");
  auto face = portrait->ChildByName("FACE");
  // The XML gives the mask by name. It has to end up as the sibling object made in the same
  // portrait, not as a copy of it.
  EXPECT_EQ(face->Mask(), portrait->ChildByName("WINDOW"));
  ASSERT_EQ(face->Filters().size(), 2u);
  EXPECT_EQ(face->Filters()[0].kind, Filter::Kind::Glow);
  // Filter colours hold no alpha, unlike the pixel values read from a bitmap, so white is 0xffffff
  // here and not 0xffffffff.
  EXPECT_EQ(face->Filters()[0].color, 0xffffffu);
  EXPECT_DOUBLE_EQ(face->Filters()[0].strength, 3);
  EXPECT_TRUE(face->Filters()[1].inner);
  // A blur of two numbers sets the axes apart, across first and then down, so 3,4 gives 4 here.
  EXPECT_DOUBLE_EQ(face->Filters()[1].blurY, 4);
  EXPECT_TRUE(face->CacheAsBitmap());
}

// Remembers whether BG was already a child when Init ran. Init is called during the making, before
// the test has the object in hand, so the answer is stored for later.
class Greeter : public SymbolClip {
 public:
  void Init() override { seen = ChildByName("BG") != nullptr; }
  bool seen = false;
};

TEST(ModuleTest, ARegisteredClassIsMadeAndSeesItsChildrenInInit) {
  // The class is registered under the symbol's full name, module included, and before Create,
  // which looks for it when it makes the symbol.
  SymbolClasses::Register("demo.Greeter", [] { return std::make_shared<Greeter>(); });
  auto library = LibraryOf({{"a.xml", R"(<symbol name="Greeter"><draw name="BG" file="square.svg"/></symbol>)"}});
  auto made = std::dynamic_pointer_cast<Greeter>(library->Create("demo.Greeter"));
  // Unregistered before the assertion: ASSERT_TRUE leaves the test at once when it fails, and the
  // class would then stay registered for the tests that follow.
  SymbolClasses::Unregister("demo.Greeter");
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->seen);
}

// A class that changes its clip when it is made, as a component drops the stand-in of its layout.
class Dropper : public SymbolClip {
 public:
  // Relies on the children being in place when Init runs. Removing EXTRA halves the clip's width,
  // from 40 to 20.
  void Init() override { RemoveChild(ChildByName("EXTRA").get()); }
};

TEST(ModuleTest, SizeStretchesASymbolAsDrawnWhateverItsClassDoesWhenMade) {
  SymbolClasses::Register("demo.Filler", [] { return std::make_shared<Dropper>(); });
  auto library = LibraryOf({{"a.xml", R"(<module>
      <symbol name="Filler"><draw name="BG" file="square.svg"/><draw name="EXTRA" file="square.svg" at="20,0"/></symbol>
      <symbol name="Layout"><place name="PIC" symbol="Filler" size="80,20"/></symbol></module>)"}});
  auto layout = library->Create("demo.Layout");
  SymbolClasses::Unregister("demo.Filler");
  auto pic = layout->Child<Clip>("PIC");
  ASSERT_TRUE(pic);
  // Drawn, the symbol is 40 wide: twice that fills the box.
  EXPECT_DOUBLE_EQ(pic->ScaleX(), 2);
}

TEST(ModuleTest, AModuleNamesItsRootSymbol) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo" root="Main"><symbol name="Main"/></module>)"}});
  auto root = library->CreateRoot("demo");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->SymbolName(), "demo.Main");
  // The XML says only Gone and gives the module no name. The message shows the full name, with
  // "demo" taken from the call to the parser.
  EXPECT_NE(ErrorOf({{"a.xml", "<module root=\"Gone\"/>"}}).find("a.xml:1: demo.Gone: the module's root"),
            std::string::npos);
  // With no XML at all the module is still valid. It declares no root, and CreateRoot answers with
  // null instead of throwing.
  EXPECT_EQ(LibraryOf({})->CreateRoot("demo"), nullptr);
}

TEST(ModuleTest, ChildrenMadeAfterTheLibraryIsGoneComeOutEmpty) {
  auto library = LibraryOf({{"a.xml", R"(<module name="demo"><symbol name="Box"><draw file="square.svg"/></symbol>
      <symbol name="Two"><frame><place symbol="Box"/></frame><frame/><frame><place symbol="Box"/></frame></symbol>
      </module>)"}});
  auto clip = library->Create("demo.Two");
  // The clip outlives its library here. The first frame was made while the library existed, but
  // children of later frames are made only when they are shown.
  library.reset();
  clip->GotoAndStop(3);
  // The empty second frame stands between the two boxes, so the first is not carried over to frame
  // 3. A new one would have to be made, which takes the library, and the frame stays empty without
  // an error.
  EXPECT_EQ(clip->NumChildren(), 0);
  // A copy is made from the symbol, not from the clip, so it needs the library as well and comes
  // out null.
  EXPECT_EQ(clip->FreshCopy(), nullptr);
}

// The line breaks inside the XML strings matter: they push the mistake to a known line, which the
// expected message names. Joining the lines of a case would change its number.
TEST(ModuleTest, MistakesNameTheFileTheLineAndTheName) {
  struct Case {
    const char* xml;
    // A part of the message, looked for anywhere in it, so most cases leave out the directory or
    // the end of the sentence.
    const char* expected;
  };
  // Three size limits are told apart here. A count of 100000 is refused on its own. Two nested
  // repeats of 1000 are each allowed but give 1000000 children in one symbol, over its 10000. In
  // A, B and C each symbol stays at 1000 children, yet an instance of A would hold over 1000000
  // objects. In the last case the circle runs through inheritance: B places nothing itself and
  // reaches A only through C, which it extends.
  const Case cases[] = {
      {"<symbol name=\"A\">\n<draw file=\"square.svg\" colour=\"red\"/></symbol>", "art/demo/a.xml:2: colour: unknown"},
      {"<symbol name=\"A\">\n\n<place symbol=\"Missing\"/></symbol>", "art/demo/a.xml:3: Missing: no such symbol"},
      {"<symbol name=\"A\">\n<draw file=\"nope.svg\"/></symbol>", "a.xml:2: nope.svg: no such drawing"},
      {"<symbol name=\"A\">\n<draw file=\"square.svg\" at=\"1,x\"/></symbol>", "a.xml:2: at: 'x' is not a number"},
      {"<symbol name=\"A\">\n<label style=\"none\" size=\"9,9\"/></symbol>", "a.xml:2: none: no such text style"},
      {"<symbol name=\"A\">\n<place symbol=\"other.B\"/></symbol>", "a.xml:2: other.B: module 'other' is not known"},
      {"<symbol name=\"A\">\n<wobble/></symbol>", "a.xml:2: wobble: unknown element"},
      {"<symbol name=\"A\">\n<label style=\"body\" size=\"9,9\" valign=\"centre\"/></symbol>",
       "a.xml:2: valign: takes top, middle or bottom"},
      {"<symbol name=\"A\">\n<draw file=\"square.svg\"></symbol>", "a.xml:2:"},
      {"<symbol name=\"A\">\n<draw file=\"square.svg\" grid=\"10,10,10,10\"/></symbol>", "square.svg: the nine-slice"},
      {"<symbol name=\"A\">\n<repeat count=\"100000\"/></symbol>", "a.xml:2: count:"},
      {"<symbol name=\"A\"><repeat count=\"1000\"><repeat count=\"1000\">\n<draw file=\"square.svg\"/>"
       "</repeat></repeat></symbol>",
       "a.xml:2: demo.A: more than 10000 children"},
      {"<module><symbol name=\"A\"><repeat count=\"1000\"><place symbol=\"B\"/></repeat></symbol>\n"
       "<symbol name=\"B\"><repeat count=\"1000\"><place symbol=\"C\"/></repeat></symbol>"
       "<symbol name=\"C\"/></module>",
       "demo.A: an instance would hold more than 100000 objects"},
      {"<symbol name=\"other.A\"/>", "a.xml:1: other.A: a symbol of module 'demo'"},
      {"<symbol name=\"A\">\n<place symbol=\"A\"/></symbol>", "a.xml:1: demo.A: the symbol contains itself"},
      {"<module><symbol name=\"A\">\n<place symbol=\"B\"/></symbol>\n<symbol name=\"B\" extends=\"C\"/>\n"
       "<symbol name=\"C\"><frame><place symbol=\"A\"/></frame></symbol></module>",
       "contains itself (demo.A > demo.B > demo.C > demo.A)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    // A case that raises no error fails too: ErrorOf then gives an empty string, in which none of
    // the expected texts can be found. The message is worked out again only to be printed on
    // failure.
    EXPECT_NE(ErrorOf({{"a.xml", c.xml}}).find(c.expected), std::string::npos) << ErrorOf({{"a.xml", c.xml}});
  }
}

TEST(ModuleTest, AClipsKeyFramesCountByTheLargestForTheObjectsItCanHold) {
  // B holds 1001 objects; A shows one B a frame on 150 frames, far more than the limit together
  // but never more than one B at a time, while two B on one frame of 100 copies are too many.
  const std::string b = "<symbol name=\"B\"><repeat count=\"1000\"><draw file=\"square.svg\"/></repeat></symbol>";
  std::string many_frames = "<module>" + b + "<symbol name=\"A\">";
  // One B is 1001 objects, itself and 1000 drawings. Added up over the frames that makes 150 *
  // 1001 = 150150, over the limit of 100000, but only the largest frame counts, and that one holds
  // a single B.
  for (int i = 0; i < 150; ++i) many_frames += "<frame><place symbol=\"B\"/></frame>";
  many_frames += "</symbol></module>";
  // Here 100 * 1001 = 100100 objects stand on one frame, just over the limit. The first frame is
  // empty, so a count that looked only at what the clip shows at the start would miss them.
  const std::string heavy_frame = "<module>" + b +
                                  "<symbol name=\"A\"><frame/><frame><repeat count=\"100\"><place symbol=\"B\"/>"
                                  "</repeat></frame></symbol></module>";
  EXPECT_EQ(ErrorOf({{"a.xml", many_frames}}), "");
  EXPECT_NE(ErrorOf({{"a.xml", heavy_frame}}).find("demo.A: an instance would hold more than 100000 objects"),
            std::string::npos);
}

TEST(ModuleTest, ALibraryRefusesASymbolThatContainsItself) {
  Library library;
  EXPECT_THROW(library.Add(ModuleParser::Parse("demo", {{"a.xml", R"(<module>
      <symbol name="A"><place symbol="B"/></symbol><symbol name="B"><place symbol="A"/></symbol></module>)"}},
                                               "demo.vmod")),
               ModuleError);
  // A refused module must leave no trace: its name is as unknown afterwards as before.
  EXPECT_FALSE(library.HasModule("demo"));
}

TEST(ModuleTest, APackedModuleLoadsAndADamagedOneIsRefusedByName) {
  // LoadFile names the module after the file, without its extension. The XML declares no name, so
  // the symbol is found below as module-test-demo.Box.
  const std::string path = (std::filesystem::temp_directory_path() / "module-test-demo.vmod").string();
  ModuleArchive::Write(path, WithDrawings({{"a.xml", R"(<symbol name="Box"><draw file="square.svg"/></symbol>)"}}));
  Library library;
  library.LoadFile(path);
  EXPECT_EQ(library.SymbolNames("module-test-demo"), std::vector<std::string>{"module-test-demo.Box"});
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The bytes are in memory by now, so the file can go before any of the checks below can fail and
  // leave it behind.
  std::remove(path.c_str());

  const std::vector<uint8_t> garbage(300, 0x5a);
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<ptrdiff_t>(good.size() / 2));
  std::vector<uint8_t> flipped = good;
  // Changes one byte and no length, so the archive keeps its size and only the contents are wrong.
  flipped[40] ^= 0xff;  // inside the first entry's compressed bytes
  // The cast gives the three pointers one type, as the braced list needs: flipped is the only
  // vector here that is not const.
  for (const std::vector<uint8_t>* bytes : {&garbage, &truncated, static_cast<const std::vector<uint8_t>*>(&flipped)}) {
    try {
      // The contents come from the vector. The path serves to name the file in the error, which is
      // what the catch below looks for.
      library.Load("broken", *bytes, "modules/broken.vmod");
      ADD_FAILURE() << "a damaged module file was loaded";
    } catch (const ModuleError& e) {
      EXPECT_NE(std::string(e.what()).find("modules/broken.vmod"), std::string::npos) << e.what();
    }
  }
  // None of the three failed loads may leave a module behind under the name they were given.
  EXPECT_FALSE(library.HasModule("broken"));
  // A file that cannot be opened is reported as a ModuleError too, so callers have one type to
  // catch.
  EXPECT_THROW(library.LoadFile("/nonexistent/none.vmod"), ModuleError);
}

TEST(ModuleTest, AFileStoredUnderAnyNameLoadsAsTheModuleItDeclares) {
  // Packs the entries and returns the archive's bytes. Write produces a file, so the archive goes
  // through a temporary one that is removed before returning.
  const auto bytes = [](const std::map<std::string, std::string>& entries) {
    const std::string path = (std::filesystem::temp_directory_path() / "module-test-declared.vmod").string();
    ModuleArchive::Write(path, entries);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    return data;
  };
  Library library;
  // Two XML files declare the same name, which makes them parts of one module. Only one of them
  // has to name the root.
  const auto good = bytes({{"a.xml", R"(<module name="uibase" root="Root"><symbol name="Root"/></module>)"},
                           {"b.xml", R"(<module name="uibase"><symbol name="Other"/></module>)"}});
  // The name comes from the XML, not from the path, whose file name would give 02_uibase.
  EXPECT_EQ(library.LoadDeclared(good, "assets/modules/02_uibase.vmod"), "uibase");
  EXPECT_EQ(library.CreateRoot("uibase")->SymbolName(), "uibase.Root");

  const auto nameless = bytes({{"a.xml", R"(<symbol name="Root"/>)"}});
  // Each file here declares a name, but not the same one, so there is no single name to load the
  // module under. In the archive above nothing is declared at all.
  const auto split = bytes({{"a.xml", R"(<module name="one"/>)"}, {"b.xml", R"(<module name="two"/>)"}});
  for (const auto* file : {&nameless, &split}) {
    try {
      library.LoadDeclared(*file, "assets/x.vmod");
      ADD_FAILURE() << "a module file without one declared name was loaded";
    } catch (const ModuleError& e) {
      EXPECT_NE(std::string(e.what()).find("assets/x.vmod"), std::string::npos) << e.what();
    }
  }
  // The module loaded first is still there, and neither refused archive has added a name, not even
  // one of the two it declared.
  EXPECT_EQ(library.ModuleNames(), std::vector<std::string>{"uibase"});
}

TEST(ModuleTest, ADrawingInUseServesAgainAfterAnotherModuleCameAndAnUnusedOneIsLetGo) {
  auto library = LibraryOf({{"a.xml", R"(<symbol name="Box"><draw name="BG" file="square.svg"/></symbol>)"}});
  const auto square = library->Document("demo", "square.svg");
  // A weak pointer, so that the test does not itself keep the panel in use. The square is held by
  // a strong one, which is the difference the next lines check.
  std::weak_ptr<const SvgDocument> unused = library->Document("demo", "panel.svg");
  // Adding a module is what makes the library let go of unused drawings; this one has nothing to
  // do with either of them.
  library->Add(ModuleParser::Parse("other", {{"b.xml", R"(<symbol name="Dot"/>)"}}, "art/other"));
  EXPECT_EQ(library->Document("demo", "square.svg"), square) << "another module's arrival parsed it again";
  EXPECT_TRUE(unused.expired()) << "the library kept a drawing that nothing uses";
  // Loaded again with another drawing under the same name, the module shows the new one.
  library->Add(ModuleParser::Parse(
      "demo", {{"a.xml", R"(<symbol name="Box"><draw name="BG" file="square.svg"/></symbol>)"}, {"square.svg", PANEL}},
      "art/demo"));
  const auto panel = library->Document("demo", "square.svg");
  // The old square is still in use here, which earlier was enough for it to serve again. Loading
  // its own module anew has to break that link, or the old picture would stay.
  EXPECT_NE(panel, square);
  EXPECT_EQ(panel->ViewBox(), (Rect{0, 0, 30, 30}));
  EXPECT_EQ(library->Create("demo.Box")->ChildByName("BG")->Width(), 30);
}

TEST(ModuleTest, ArchivesRefuseEntriesThatAreNotPlainNames) {
  const std::string path = (std::filesystem::temp_directory_path() / "module-test-paths.vmod").string();
  // Write stores the name as given; it is the reader that refuses it, and so no archive reaches
  // the parser with an entry that points outside its own folder.
  ModuleArchive::Write(path, {{"../evil.xml", "<symbol name=\"A\"/>"}});
  EXPECT_THROW(ModuleArchive::ReadFile(path), ModuleError);
  std::remove(path.c_str());
}

TEST(ModuleTest, ADrawingIsHitOnlyWhereItIsPainted) {
  auto doc = SvgDocument::Parse(
      R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 40"><circle cx="20" cy="20" r="10"/></svg>)~",
      "dot.svg");
  EXPECT_EQ(doc->ViewBox(), (Rect{0, 0, 40, 40}));
  // The ink is what is painted, not the view box: a circle of radius 10 around 20,20 reaches from
  // 10 to 30, so it starts at 10 and is 20 wide.
  EXPECT_NEAR(doc->InkBounds().x, 10, 0.01);
  EXPECT_NEAR(doc->InkBounds().width, 20, 0.01);
  auto dot = Make<Drawing>(doc);
  dot->SetPosition(100, 0);
  EXPECT_TRUE(dot->HitTestPoint(120, 20, true));
  // Moved by 100, the point is 12,12 in the drawing: 8 across and 8 down from the centre, about
  // 11.3 away, more than the radius of 10. With the last argument false the box from 10 to 30
  // decides instead, and the same point is a hit.
  EXPECT_FALSE(dot->HitTestPoint(112, 12, true));  // inside the box, outside the circle
  EXPECT_TRUE(dot->HitTestPoint(112, 12, false));
}

TEST(ModuleTest, ADrawingsPaintedAreaHoldsAtAnySize) {
  // Large drawings with parts of their own opacity, with and without a size of their own, and
  // one without a view box whose lengths are shares of its size.
  struct Case {
    const char* svg;
    Rect ink;
  };
  // In the first two cases the stroke of 20 adds 10 on each side of its rectangle, so the ink
  // starts at 90,190. The circle ends at 2600,1600, which gives 2510 × 1410. In the last, the
  // shares are taken of 300 × 200: 10% is 30, 20% is 40 and 50% is 150.
  const Case cases[] = {
      {R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3000 2000" width="3000" height="2000">
           <g opacity=".3"><rect x="100" y="200" width="500" height="300" stroke="#000" stroke-width="20"/></g>
           <circle cx="2500" cy="1500" r="100" opacity=".5"/></svg>)~",
       {90, 190, 2510, 1410}},
      {R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 3000 2000"><g opacity=".3">
           <rect x="100" y="200" width="500" height="300" stroke="#000" stroke-width="20"/></g>
           <circle cx="2500" cy="1500" r="100" opacity=".5"/></svg>)~",
       {90, 190, 2510, 1410}},
      {R"~(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 4000" width="40" height="4000"><rect x="5" y="3000" width="10"
           height="500" opacity=".2"/></svg>)~",
       {5, 3000, 10, 500}},
      {R"~(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200"><rect x="10%" y="20%"
           width="50%" height="30" opacity=".5"/></svg>)~",
       {30, 40, 150, 30}},
  };
  for (const Case& c : cases) {
    const Rect ink = SvgDocument::Parse(c.svg, "big.svg")->InkBounds();
    EXPECT_NEAR(ink.x, c.ink.x, 0.01) << c.svg;
    EXPECT_NEAR(ink.y, c.ink.y, 0.01) << c.svg;
    EXPECT_NEAR(ink.width, c.ink.width, 0.01) << c.svg;
    EXPECT_NEAR(ink.height, c.ink.height, 0.01) << c.svg;
  }
}

TEST(ModuleTest, DamagedOrOversizedDrawingsAreRefusedByName) {
  // Spaces in front of a valid drawing are allowed in XML, so the size is the only reason left to
  // refuse this one.
  const std::string huge = std::string(SvgDocument::MAX_BYTES + 1, ' ') + SQUARE;
  // In order: cut off in the middle of a tag, not XML, over the byte limit, far too wide, and a
  // variable that has neither a value nor a default.
  for (const std::string& svg :
       {std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect"), std::string("PNG"), huge,
        std::string(R"~(<svg xmlns="http://www.w3.org/2000/svg" width="1e9" height="5"/>)"),
        std::string(R"~(<svg xmlns="http://www.w3.org/2000/svg"><rect fill="var(--x)"/></svg>)~")}) {
    try {
      SvgDocument::Parse(svg, "art/demo/bad.svg");
      // Only the start of the text is printed, or the oversized case would fill the log.
      ADD_FAILURE() << "parsed: " << svg.substr(0, 60);
    } catch (const std::runtime_error& e) {
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the file's name.
      EXPECT_EQ(std::string(e.what()).rfind("art/demo/bad.svg", 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace rt
