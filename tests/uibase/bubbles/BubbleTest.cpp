// The speech bubbles: the typing of a text word by word on the virtual clock, the events that
// tell the owner how far a bubble has come, the frame and tail around the text, and a story of
// bubbles stacked one below the other, paused, resumed and stopped.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "WidgetFixture.h"
#include "runtime/text/TextField.h"
#include "uibase/bubbles/SpeechBubble.h"
#include "uibase/bubbles/SpeechBubbleManager.h"

namespace uibase {
namespace {

// The tests drive time by hand with Run, and the bubbles report into the events list together with
// the virtual time since start. A test that compares times either sets start just before the
// bubble or story begins, or leaves it at 0 and begins before the clock has moved.
class BubbleTest : public WidgetFixture {
 protected:
  // The name is global state that a bubble reads to fill in $1, so the destructor empties it again
  // to keep it out of other tests.
  BubbleTest() { syscode::Sys::mydata.name = "Camille"; }
  ~BubbleTest() override { syscode::Sys::mydata.name.clear(); }

  std::shared_ptr<SpeechBubble> Bubble() { return Place<SpeechBubble>(SpeechBubble::SYMBOL); }
  // The callback reads start when an event arrives, not when the callback is made, so start may
  // still be set after Story has installed it. It holds a bare pointer to the fixture and must not
  // be called after the test ends.
  SpeechBubble::EventCallback Recorder() {
    return [this](const std::string& event) { events.emplace_back(event, loop.NowMs() - start); };
  }
  // The story is filled but not started; nothing shows until the test calls PlayMe.
  std::shared_ptr<SpeechBubbleManager> Story(std::vector<BubbleRecord> records) {
    auto manager = Place<SpeechBubbleManager>(SpeechBubbleManager::SYMBOL);
    manager->Init(std::move(records));
    manager->callBack = Recorder();
    return manager;
  }
  static BubbleRecord Record(std::string text, double y, std::string state = "") {
    BubbleRecord record;
    record.text = std::move(text);
    record.x = 40;
    record.y = y;
    record.width = 260;
    record.state = std::move(state);
    return record;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& [name, at] : events) names.push_back(name);
    return names;
  }

  int64_t start = 0;
  std::vector<std::pair<std::string, int64_t>> events;
};

TEST_F(BubbleTest, ItTypesOneWordATickAndTellsWhenWrittenAndWhenRead) {
  auto bubble = Bubble();
  start = loop.NowMs();
  // After the side of the tail come the width of the text, the milliseconds per word and the
  // milliseconds of reading time after the last word. BUBBLE_START is sent from within this call,
  // which is why it is expected at time 0 before the clock runs.
  bubble->SetMe("Bonjour à toi, jeune recrue !", 20.4, 10.5, "left", 300, 300, 3000, Recorder());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::make_pair(std::string("BUBBLE_START"), int64_t{0}));
  EXPECT_DOUBLE_EQ(bubble->X(), 20);
  EXPECT_DOUBLE_EQ(bubble->Y(), 11) << "halves go up";
  EXPECT_DOUBLE_EQ(bubble->Alpha(), 0) << "invisible until its first word";

  // The text is sampled after each step of 50 ms, and only changes are kept. The words fall due at
  // multiples of 300, which are also multiples of 50, so the noted times are exact. The 60 steps
  // cover 3000 ms: past the last word at 1800, but short of the end of the wait at 4800.
  std::vector<std::pair<int64_t, std::string>> typed;
  for (int i = 0; i < 60; ++i) {
    const std::string before = bubble->Field()->Text();
    Run(50);
    if (bubble->Field()->Text() != before) typed.emplace_back(loop.NowMs() - start, bubble->Field()->Text());
  }
  const std::vector<std::pair<int64_t, std::string>> expected = {{300, "Bonjour"},
                                                                 {600, "Bonjour à"},
                                                                 {900, "Bonjour à toi,"},
                                                                 {1200, "Bonjour à toi, jeune"},
                                                                 {1500, "Bonjour à toi, jeune recrue"},
                                                                 {1800, "Bonjour à toi, jeune recrue !"}};
  EXPECT_EQ(typed, expected);
  EXPECT_DOUBLE_EQ(bubble->Alpha(), 1);
  // This brings the clock to 5000 ms, just beyond 1800 + 3000, when the reading time is over.
  Run(2000);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1], std::make_pair(std::string("BUBBLE_WRITE_END"), int64_t{1800}));
  EXPECT_EQ(events[2], std::make_pair(std::string("BUBBLE_WAIT_FINISHED"), int64_t{4800}));
  EXPECT_EQ(bubble->GetState(), SpeechBubble::State::Finished);
  EXPECT_EQ(bubble->Parent(), layer.get()) << "a finished bubble stays until someone removes it";
  Run(10000);
  EXPECT_EQ(events.size(), 3u) << "nothing after the wait";
}

// Only the first $1 and the first line break character are replaced or dropped; later ones stay.
// In a text that begins with \r\n the \r is the one that goes, so the \n survives. Splitting keeps
// empty words, so two spaces in a row are not lost, and an empty text still gives one word.
TEST_F(BubbleTest, ItPreparesTheTextOnce) {
  EXPECT_EQ(SpeechBubble::PrepareText("Salut $1, moi c'est $1.", "Camille"), "Salut Camille, moi c'est $1.");
  EXPECT_EQ(SpeechBubble::PrepareText("Une\nligne\npuis une autre", "x"), "Uneligne\npuis une autre");
  EXPECT_EQ(SpeechBubble::PrepareText("\r\nHé", "x"), "\nHé");
  EXPECT_EQ(SpeechBubble::SplitWords("a  b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SpeechBubble::SplitWords(""), (std::vector<std::string>{""}));

  auto bubble = Bubble();
  bubble->SetMe("Courage, $1 !", 20, 10, "left", 300, 100, 500, Recorder());
  Run(1000);
  EXPECT_EQ(bubble->Field()->Text(), "Courage, Camille !");
}

TEST_F(BubbleTest, ItsFrameKeepsTheFieldsWidthAndGrowsWithEachLine) {
  auto bubble = Bubble();
  // Sixteen words at 100 ms each are complete after 1600 ms, well within the 3000 ms sampled
  // below.
  bubble->SetMe("Le roi a besoin de toi pour défendre les terres du royaume contre les armées voisines.", 20, 10,
                "bottomright", 100, 100, 3000, Recorder());
  const auto bg = bubble->ChildByName("BG");
  std::vector<double> heights;
  for (int i = 0; i < 30; ++i) {
    Run(100);
    EXPECT_DOUBLE_EQ(bg->Width(), 100);
    // A height is stored only when it differs from the last one, so the strict comparison further
    // down also proves that the frame never shrinks while the text is typed.
    if (heights.empty() || bg->Height() != heights.back()) heights.push_back(bg->Height());
  }
  ASSERT_GE(heights.size(), 3u) << "several lines, one after the other";
  for (size_t i = 1; i < heights.size(); ++i) EXPECT_GT(heights[i], heights[i - 1]);
  const double h = bg->Height();
  // The corner pieces sit one pixel inside the far edges, at 100 - 1 across and h - 1 down, while
  // the side line runs the full height.
  EXPECT_DOUBLE_EQ(bubble->ChildByName("TR")->X(), 99);
  EXPECT_DOUBLE_EQ(bubble->ChildByName("BR")->Y(), h - 1);
  EXPECT_DOUBLE_EQ(bubble->ChildByName("RLINE")->Height(), h);
  const auto pipe = bubble->ChildByName("PIPE");
  const auto bline = bubble->ChildByName("BLINE");
  // For bottomright the tail stands a quarter of the width to the right of the middle, and it
  // starts where the bottom line ends.
  EXPECT_DOUBLE_EQ(pipe->X(), 75) << "50 + 25";
  EXPECT_DOUBLE_EQ(pipe->Y(), bline->Y() + bline->Height());
  EXPECT_DOUBLE_EQ(pipe->Rotation(), -90);
}

TEST_F(BubbleTest, ItsTailPointsAtTheSpeaker) {
  // The text is 120 wide; every place is rounded, halves up.
  struct Case {
    const char* direction;
    double rotation;
    double (*x)(double w, double h);
    double (*y)(double w, double h);
  };
  // The expected places are functions because the height depends on the font and is known only
  // once the text is laid out. The tail stands 12 outside the frame: at -12 on the left and at 120
  // + 12 = 132 on the right. Along the bottom it sits at a quarter, half or three quarters of the
  // width: 30, 60 or 90.
  const Case cases[] = {
      {"left", 0, [](double, double) { return -12.0; }, [](double, double h) { return std::floor(h / 2 + 0.5); }},
      {"right", 180, [](double w, double) { return w + 12; }, [](double, double h) { return std::floor(h / 2 + 0.5); }},
      {"top", 90, [](double, double) { return 60.0; }, [](double, double) { return -12.0; }},
      {"bottom", -90, [](double, double) { return 60.0; }, [](double, double h) { return h + 12; }},
      {"bottomleft", -90, [](double, double) { return 30.0; }, [](double, double h) { return h + 12; }},
      {"bottomright", -90, [](double, double) { return 90.0; }, [](double, double h) { return h + 12; }},
  };
  double at = 0;
  std::vector<std::shared_ptr<SpeechBubble>> shown;
  for (const Case& c : cases) {
    auto bubble = Bubble();
    // The bubbles are laid out three to a row for the picture. The counter is a double, so the
    // division needs the floor to give a row: the fifth bubble has at = 4, which gives column 1
    // and row 1, hence x = 230 and y = 140.
    const double x = 40 + std::fmod(at, 3) * 190, y = 40 + std::floor(at / 3) * 100;
    at += 1;
    bubble->SetMe("Un mot", x, y, c.direction, 120, 100, 100, {});
    Run(300);
    const auto pipe = bubble->ChildByName("PIPE");
    const double w = bubble->ChildByName("BG")->Width(), h = bubble->ChildByName("BG")->Height();
    EXPECT_DOUBLE_EQ(w, 120);
    EXPECT_DOUBLE_EQ(pipe->Rotation(), c.rotation) << c.direction;
    EXPECT_DOUBLE_EQ(pipe->X(), c.x(w, h)) << c.direction;
    EXPECT_DOUBLE_EQ(pipe->Y(), c.y(w, h)) << c.direction;
    shown.push_back(bubble);
  }
  SavePicture("speech-bubble-tails", 600, 240, 2);
  for (const auto& bubble : shown) bubble->StopMe();
  auto bubble = Bubble();
  // The tail's place is read before SetMe, so the comparison shows that an unknown side leaves the
  // coordinates the clip came with.
  const auto pipe = bubble->ChildByName("PIPE");
  const double x = pipe->X(), y = pipe->Y();
  bubble->SetMe("Un mot", 0, 0, "nowhere", 120, 100, 100, {});
  Run(300);
  EXPECT_EQ(std::make_pair(pipe->X(), pipe->Y()), std::make_pair(x, y)) << "an unknown side leaves the tail";
}

TEST_F(BubbleTest, OnTheRightToLeftSiteTheWholeTextShowsAtOnce) {
  syscode::Config::rtl = true;
  auto bubble = Bubble();
  bubble->SetMe("one two three", 20, 10, "left", 300, 300, 1000, Recorder());
  EXPECT_DOUBLE_EQ(bubble->Alpha(), 1);
  EXPECT_FALSE(bubble->Field()->Text().empty());
  // The end of writing comes after a fixed 100 ms here, not after the 300 ms per word passed to
  // SetMe. The two runs pin it down: nothing at 99 ms, the event at 100.
  Run(99);
  EXPECT_EQ(Names(), (std::vector<std::string>{"BUBBLE_START"}));
  Run(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"BUBBLE_START", "BUBBLE_WRITE_END"}));
  Run(1000);
  // 100 ms until written plus 1000 ms of reading; start was left at 0, so this is the plain clock
  // time.
  EXPECT_EQ(events.back(), std::make_pair(std::string("BUBBLE_WAIT_FINISHED"), int64_t{1100}));
}

TEST_F(BubbleTest, AStoppedBubbleGoesAtOnceAndSaysNothingMore) {
  // The two words are due at 100 and 200 ms and the wait would end at 1200. A stop at 150
  // therefore falls between the words, and one at 700 falls in the reading time.
  for (int64_t stop_at : {150, 700}) {  // while typing, while waiting
    events.clear();
    auto bubble = Bubble();
    bubble->SetMe("deux mots", 20, 10, "left", 300, 100, 1000, Recorder());
    Run(stop_at);
    bubble->StopMe();
    EXPECT_EQ(bubble->Parent(), nullptr);
    const size_t seen = events.size();
    Run(5000);
    EXPECT_EQ(events.size(), seen) << stop_at;
    EXPECT_EQ(bubble->GetState(), SpeechBubble::State::Stopped);
  }
  auto bubble = Bubble();
  bubble->SetMe("adieu", 20, 10, "left", 300, 100, 100, {});
  // Unlike StopMe, HideMe fades the bubble first and takes it off its parent only when the fade is
  // over, somewhere between 400 and 600 ms later.
  bubble->HideMe();
  Run(400);
  EXPECT_EQ(bubble->Parent(), layer.get()) << "still fading";
  Run(200);
  EXPECT_EQ(bubble->Parent(), nullptr);
}

TEST_F(BubbleTest, AStoryStacksItsBubblesAndEndsWhenTheLastIsWritten) {
  // The 999 in the later records must have no effect: while a story runs on by itself, each
  // following bubble is placed 30 below the frame of the one before.
  auto story = Story({Record("Bienvenue au château.", 20), Record("Voici ton premier domaine.", 999),
                      Record("Défends-le bien !", 999)});
  start = loop.NowMs();
  story->PlayMe();
  // The first: three words at 300 ms, then 3000 ms of reading.
  Run(3890);
  ASSERT_EQ(story->bubbles.size(), 1u) << "the second waits for the first to be read";
  Run(20);
  ASSERT_EQ(story->bubbles.size(), 2u);
  const auto first = story->bubbles.at(0);
  const auto second = story->bubbles.at(1);
  EXPECT_DOUBLE_EQ(second->Y(), first->Y() + first->ChildByName("BG")->Height() + 30);
  Run(20000);
  ASSERT_EQ(story->bubbles.size(), 3u) << "nothing after the third";
  // For the last record STORY_END takes the place of BUBBLE_WRITE_END, so a listener that counts
  // written bubbles gets one fewer than there are records. The last bubble still reports the end
  // of its reading time afterwards.
  EXPECT_EQ(Names(), (std::vector<std::string>{"BUBBLE_START", "BUBBLE_WRITE_END", "BUBBLE_WAIT_FINISHED",
                                               "BUBBLE_START", "BUBBLE_WRITE_END", "BUBBLE_WAIT_FINISHED",
                                               "BUBBLE_START", "STORY_END", "BUBBLE_WAIT_FINISHED"}));
  // The second text has four words and the third has three, and each bubble starts the moment the
  // one before has been read: 3900 + 1200 + 3000 + 900 = 9000.
  EXPECT_EQ(events[7].second, 3900 + 4 * 300 + 3000 + 3 * 300) << "STORY_END when the third text is complete";
  const auto third = story->bubbles.at(2);
  EXPECT_DOUBLE_EQ(third->Y(), second->Y() + second->ChildByName("BG")->Height() + 30);
  SavePicture("speech-bubbles");
}

TEST_F(BubbleTest, APauseStopsTheStoryAndPlayGoesOnWithTheNextRecordAtItsOwnPlace) {
  // The pause belongs to the first record and takes hold after its bubble. That bubble is read by
  // 3600 ms, so the 10000 ms run shows that the story waits for PlayMe rather than for time.
  auto story = Story({Record("Écoute bien.", 20, "pause"), Record("Maintenant, à toi.", 200)});
  story->PlayMe();
  Run(10000);
  EXPECT_EQ(story->bubbles.size(), 1u);
  EXPECT_EQ(story->state, SpeechBubbleManager::State::Pause);
  EXPECT_EQ(story->bubbles.at(0)->Parent(), story.get()) << "the paused bubble stays shown";
  story->PlayMe();
  // Going on takes the paused bubble off the stage but keeps it in the bubbles list. The list
  // therefore counts two while the story has a single child, and an index into the list still
  // matches the record.
  EXPECT_EQ(story->bubbles.at(0)->Parent(), nullptr);
  ASSERT_EQ(story->bubbles.size(), 2u);
  EXPECT_DOUBLE_EQ(story->bubbles.at(1)->Y(), 200);
  EXPECT_EQ(story->NumChildren(), 1);
}

TEST_F(BubbleTest, AStoppedStoryRemovesEveryBubbleAndFallsSilent) {
  auto story = Story({Record("Un, deux, trois.", 20), Record("Quatre.", 20)});
  story->PlayMe();
  // The first bubble is read at 3900 ms, so at 4000 the second has started but has not yet typed
  // its word. The stop has to silence a bubble in mid-typing as well as remove the finished one.
  Run(4000);
  ASSERT_EQ(story->bubbles.size(), 2u);
  story->StopMe();
  EXPECT_EQ(story->NumChildren(), 0);
  const size_t seen = events.size();
  Run(20000);
  EXPECT_EQ(events.size(), seen);

  events.clear();
  auto paused = Story({Record("Chut.", 20)});
  paused->PlayMe();
  // PauseMe does not cut off the bubble on show. As it belongs to the last record, its STORY_END
  // is still sent while the story is paused.
  paused->PauseMe();
  Run(10000);
  EXPECT_EQ(Names(), (std::vector<std::string>{"BUBBLE_START", "STORY_END", "BUBBLE_WAIT_FINISHED"}))
      << "the bubble shown plays out";
}

}  // namespace
}  // namespace uibase
