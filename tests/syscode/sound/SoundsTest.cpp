/*
 * Drives the static sound registry through registration, loading by tag, playback and volume, on a
 * virtual clock and with a host whose load requests are parked until the test answers them. A
 * typical case registers names, asks for a tag, answers the parked loads oldest first, and then
 * reads the registry, the playlist or a counter of end callbacks. The registry and its host are
 * process-wide, so the fixture resets both before and after each case. A sound reaches its end
 * only while the loop is run. The last case swaps the parked loads for real reads of the game's
 * files.
 */
#include "syscode/sound/Sounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/Loader.h"
#include "syscode/sound/SoundsHost.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

// How far, in milliseconds and in either direction, the clock at an end callback may lie from the
// sound's length for the timing checks to pass.
constexpr double FRAME_SLACK_MS = 40;

/// A silent device on the virtual clock, and a loader whose answers the test hands out one by
/// one, so that each test shows which file is asked for when.
class SoundsTest : public ::testing::Test {
 protected:
  // The members below, loop and device included, are already built when this body runs. The
  // lambdas set here capture `this` and are kept in statics, so the destructor has to take them
  // out again.
  SoundsTest() {
    Sounds::Reset();
    SoundsHost::Reset();
    SoundsHost& host = SoundsHost::Current();
    // Only parks the request. Nothing is answered inside the call, so a test can look at the
    // registry while a file is still under way.
    host.load = [this](const std::string& address, SoundsHost::LoadDone done) {
      asked.push_back(address);
      waiting.push_back(std::move(done));
    };
    host.trace = [this](int code, const std::string& line) { traces.push_back(std::to_string(code) + " " + line); };
    Util::SetDebugConsole([this](const std::string& line) { console.push_back(line); });
  }
  // The statics outlive the fixture while the host and the console hold lambdas that point into
  // it. This body runs before the members are destroyed, so nothing is left that could call into a
  // dead fixture.
  ~SoundsTest() override {
    Sounds::Reset();
    SoundsHost::Reset();
    Util::SetDebugConsole({});
  }

  /// Answers the oldest load still waiting with `bytes`, or with a failure when there are none.
  void Answer(const rt::Bytes& bytes) {
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FALSE(waiting.empty());
    // The callback is copied out and taken off the queue before it runs, because finishing one
    // file can make the registry ask for the next, which pushes onto the same vectors.
    auto done = waiting.front();
    waiting.erase(waiting.begin());
    // Answers go oldest first, so the answered addresses form the front of `asked`. With two asked
    // and, after the erase, one still waiting, the index is 2 - 1 - 1 = 0, the first address.
    rt::LoadResult result{.address = asked.at(asked.size() - waiting.size() - 1), .ok = !bytes.empty(), .data = bytes};
    if (bytes.empty()) result.error = "missing " + result.address;
    done(result);
  }
  /// Registers `name` and loads it with the given file.
  void Loaded(const std::string& name, const rt::Bytes& bytes, const std::string& tag = "test") {
    // Answers a single load, so this name must be the only one of its tag still to be read. Names
    // loaded earlier under the default tag are not asked for again.
    Sounds::SetSound(name, name + ".mp3", tag);
    Sounds::LoadSounds(tag);
    Answer(bytes);
  }
  // An id that is not in the playlist, such as the 0 of a refused play, fails the test and gives
  // -1, which no expected volume equals.
  double VolumeOf(int id) {
    for (const auto& p : Sounds::Playlist()) {
      if (p.id == id) return p.channel->Volume();
    }
    ADD_FAILURE() << "no sound of id " << id;
    return -1;
  }

  // The order of declaration matters: the loop is built on the clock and the device on the loop,
  // and they are destroyed in reverse. The device is optional so that a test can drop it.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  std::optional<rt::AudioDevice> device{std::in_place, loop, rt::AudioOptions{.open_output = false}};
  rt::Bytes beep = rt::ReadFixture("beep.mp3");
  // Keeps every address asked for during the test, while `waiting` shrinks with each answer; the
  // difference in size is the number of loads answered.
  std::vector<std::string> asked;
  std::vector<SoundsHost::LoadDone> waiting;
  std::vector<std::string> traces, console;
};

TEST_F(SoundsTest, NamesAreUpperCasedAndARegistrationReplacesTheEarlierOne) {
  Sounds::SetSound("Click", "sounds/click.mp3", "general,Menu");
  ASSERT_NE(Sounds::Find("click"), nullptr);
  EXPECT_EQ(Sounds::Find("cLiCk"), Sounds::Find("CLICK"));
  EXPECT_EQ(Sounds::Find("click")->name, "CLICK");
  EXPECT_EQ(Sounds::Find("click")->tags, "GENERAL,MENU");
  Sounds::SetSound("CLICK", "sounds/other.mp3", "velmora");
  EXPECT_EQ(Sounds::Find("Click")->url, "sounds/other.mp3");
  EXPECT_FALSE(Sounds::Find("Click")->loaded);
  EXPECT_EQ(Sounds::Find("clack"), nullptr);
}

TEST_F(SoundsTest, InitRegistersTheGameSoundsAndTheVoicesOfTheSiteOnly) {
  Sounds::Init();  // the default site, fr, has no voice set
  EXPECT_EQ(Sounds::Find("drum_roll_loop")->url, "sounds/drum_roll_loop.mp3");
  // The file behind a name need not be called like the name.
  EXPECT_EQ(Sounds::Find("answer_tiktak")->url, "sounds/answer_it.mp3");
  EXPECT_EQ(Sounds::Find("gold")->tags, "GENERAL");
  EXPECT_EQ(Sounds::Find("voice_victory"), nullptr);
  int ends = 0;
  // A voice the site lacks still calls back once, so code that waits for the end of a voice does
  // not hang there.
  EXPECT_EQ(Sounds::PlayVoice("voice_victory", 0, [&] { ++ends; }), 0);
  EXPECT_EQ(ends, 1);

  Sounds::Reset();
  // The site id has to be in place before Init, which picks the voice set by it.
  SoundsHost::Current().siteid = [] { return std::string("us"); };
  Sounds::Init();
  ASSERT_NE(Sounds::Find("VOICE_YOU_HAVE_CONQUERED_THE_RED_EMPIRE"), nullptr);
  EXPECT_EQ(Sounds::Find("voice_hurry")->url, "sounds/voices_en/voice_hurry.mp3");
  EXPECT_EQ(Sounds::Find("voice_hurry")->tags, "VELMORA");
}

TEST_F(SoundsTest, ATagLoadsItsFilesOneAfterAnotherThenCallsBack) {
  SoundsHost::Current().appbaseurl = [] { return std::string("app:/game/"); };
  Sounds::SetSound("a", "sounds/a.mp3", "General");
  Sounds::SetSound("b", "sounds/b.mp3", "velmora,GENERAL");
  Sounds::SetSound("c", "sounds/c.mp3", "generalx");  // a whole tag only
  int done = 0;
  Sounds::LoadSounds("general", [&] { ++done; });
  // The address is the base, "assets/" and the registered url joined together. Two names carry the
  // tag, yet only the first file is asked for until its answer is in.
  EXPECT_EQ(asked, std::vector<std::string>{"app:/game/assets/sounds/a.mp3"});
  Answer(beep);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "app:/game/assets/sounds/b.mp3");
  EXPECT_EQ(done, 0);
  Answer({});  // a failed file stays marked
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(Sounds::Find("a")->snd);
  EXPECT_FALSE(Sounds::Find("b")->snd);
  EXPECT_TRUE(Sounds::Find("b")->loaded);
  EXPECT_FALSE(Sounds::Find("c")->loaded);

  Sounds::LoadSounds("GENERAL", [&] { done += 10; });  // nothing left to load: at once
  // The first callback left 1 and this one adds 10, so 11 shows that the second ran once and the
  // first did not run again.
  EXPECT_EQ(done, 11);
  EXPECT_EQ(asked.size(), 2u);
}

// Sharing goes by url, not by name or tag. Loading "duel" reads both of its files; "velmora" then
// finds its only file in memory and ends up with the same sound object.
TEST_F(SoundsTest, NamesOfOneFileShareItsSoundWhicheverTagLoadsFirst) {
  SoundsHost::Current().appbaseurl = [] { return std::string("app:/game/"); };
  Sounds::SetSound("fanfare", "sounds/fanfare.mp3", "velmora");
  Sounds::SetSound("duel_fanfare", "sounds/fanfare.mp3", "duel");
  Sounds::SetSound("duel_gallop", "sounds/gallop.mp3", "duel");
  Sounds::LoadSounds("duel");
  Answer(beep);
  Answer(beep);
  Sounds::LoadSounds("velmora");  // its file is read already: nothing asked
  EXPECT_EQ(asked,
            (std::vector<std::string>{"app:/game/assets/sounds/fanfare.mp3", "app:/game/assets/sounds/gallop.mp3"}));
  ASSERT_TRUE(Sounds::Find("fanfare")->snd);
  EXPECT_EQ(Sounds::Find("fanfare")->snd, Sounds::Find("duel_fanfare")->snd);
  EXPECT_NE(Sounds::Find("duel_gallop")->snd, Sounds::Find("duel_fanfare")->snd);
  EXPECT_NE(Sounds::PlayEffect("fanfare"), 0);
  EXPECT_NE(Sounds::PlayEffect("duel_fanfare"), 0);

  // A file that failed for one name is asked for again by the next.
  Sounds::SetSound("horn", "sounds/horn.mp3", "a");
  Sounds::SetSound("horn_again", "sounds/horn.mp3", "b");
  Sounds::LoadSounds("a");
  Answer({});
  Sounds::LoadSounds("b");
  EXPECT_EQ(asked.back(), "app:/game/assets/sounds/horn.mp3");
  // Two files for "duel" plus horn.mp3 twice: a failure is not kept as the answer for that file.
  EXPECT_EQ(asked.size(), 4u);
  Answer(beep);
  EXPECT_TRUE(Sounds::Find("horn_again")->snd);
}

// Letting go works on files: the names of the tag go back to not loaded, and names of other tags
// lose the sound where they share one of those files.
TEST_F(SoundsTest, ATagLetGoOfLoadsAgainAndTakesItsFilesFromOtherTagsNamesButNotFromAPlay) {
  Sounds::SetSound("fanfare", "sounds/fanfare.mp3", "velmora");
  Sounds::SetSound("duel_fanfare", "sounds/fanfare.mp3", "duel");
  Sounds::SetSound("duel_gallop", "sounds/gallop.mp3", "duel");
  Sounds::SetSound("click", "sounds/click.mp3", "general");
  Sounds::LoadSounds("velmora");
  Answer(beep);
  Sounds::LoadSounds("duel");
  Answer(beep);
  Sounds::LoadSounds("general");
  Answer(beep);
  // Four names but three files, since "duel_fanfare" takes the sound that "velmora" had already
  // read.
  ASSERT_EQ(asked.size(), 3u);
  const int playing = Sounds::PlayEffect("fanfare");
  ASSERT_NE(playing, 0);

  Sounds::LetGoOf("VELMORA");
  EXPECT_FALSE(Sounds::Find("fanfare")->snd);
  EXPECT_FALSE(Sounds::Find("fanfare")->loaded);
  // Carries another tag but shares the file, so it can't play until a load of its own tag gives it
  // the sound again.
  EXPECT_FALSE(Sounds::Find("duel_fanfare")->snd);
  EXPECT_TRUE(Sounds::Find("duel_gallop")->snd);
  EXPECT_TRUE(Sounds::Find("click")->snd);
  EXPECT_TRUE(Sounds::IsPlaying("fanfare"));  // the play keeps its samples to its end
  // The earlier play is still sounding, but a new one needs the registry's sound, which is gone.
  EXPECT_EQ(Sounds::PlayEffect("fanfare"), 0);

  int done = 0;
  Sounds::LoadSounds("velmora", [&] { ++done; });
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked.back(), asked.front());
  Answer(beep);
  EXPECT_EQ(done, 1);
  EXPECT_NE(Sounds::PlayEffect("fanfare"), 0);
  Sounds::LoadSounds("duel");  // the file is read again: shared, not asked for
  EXPECT_EQ(asked.size(), 4u);
  EXPECT_EQ(Sounds::Find("duel_fanfare")->snd, Sounds::Find("fanfare")->snd);
}

TEST_F(SoundsTest, TheChannelVolumeIsTheFileGainTimesTheKindTimesTheMaster) {
  struct Case {
    std::string comment;
    double gain;
  };
  // The gain is read from the comment in the file's ID3 tag. A missing comment or one that is not
  // a number counts as 1, and blanks around the number do no harm.
  const Case cases[] = {{"", 1}, {"0.5", 0.5}, {"loud", 1}, {" 0.25 ", 0.25}};
  Sounds::volume_master = 0.8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    // Names are numbered by the loads asked for so far, so the first round makes "s0". The load
    // itself adds one to `asked`, hence the - 1 when the name is built again below.
    Loaded("s" + std::to_string(asked.size()), c.comment.empty() ? beep : rt::WithId3v2Comment(beep, c.comment));
    const std::string name = "s" + std::to_string(asked.size() - 1);
    const int id = Sounds::PlayEffect(name);
    // 0.75 is the level of effects before SetVolume is called. For a gain of 0.25 the channel
    // stands at 0.25 * 0.75 * 0.8 = 0.15.
    EXPECT_NEAR(VolumeOf(id), c.gain * 0.75 * 0.8, 1e-9);
    EXPECT_EQ(Sounds::Playlist().back().volmul, c.gain);
  }
  Sounds::SetVolume(0.5, 1, 1);  // playing channels follow
  // The loop has not run, so all four plays are still listed in the order they started. Entry 1
  // has the gain 0.5, which makes 0.5 * 0.5 * 0.8 = 0.2.
  EXPECT_NEAR(Sounds::Playlist()[1].channel->Volume(), 0.5 * 0.5 * 0.8, 1e-9);
}

// Effects sit in bits 0 to 3, voices in bits 4 to 7 and music from bit 8 on, each level divided by
// 15. 0x50A therefore gives 10/15 for effects, 0 for voices and 5/15 for music. An empty value,
// text that is not a number and -1 give full volume, while a plain 0 silences all three.
TEST_F(SoundsTest, SettingGivesTheThreeLevels) {
  struct Case {
    rt::Value sndvol;
    double effect, voice, music;
  };
  const Case cases[] = {
      {4095, 1, 1, 1},
      {0x0F0, 0, 1, 0},
      {0x50A, 10.0 / 15, 0, 5.0 / 15},
      {"3840", 0, 0, 1},
      {rt::Value(), 1, 1, 1},
      {"none", 1, 1, 1},
      {-1, 1, 1, 1},
      {0, 0, 0, 0},
      // Music takes every bit from 8 on, and is never louder than its highest level.
      {0x1F00, 0, 0, 1},
      {65535, 1, 1, 1},
  };
  for (const Case& c : cases) {
    Sounds::SetVolumeFromSetting(c.sndvol);
    EXPECT_NEAR(Sounds::volume_effect, c.effect, 1e-12) << c.sndvol.Text("?");
    EXPECT_NEAR(Sounds::volume_voice, c.voice, 1e-12);
    EXPECT_NEAR(Sounds::volume_music, c.music, 1e-12);
  }
}

// The effects switch covers the low eight bits and so turns effects and voices together: 4095
// without 255 leaves 3840. The music switch works on the bits above them and leaves 255. If none
// of a switch's bits is set, it sets them.
TEST_F(SoundsTest, TheSwitchesClearOrSetTheirBits) {
  EXPECT_EQ(Sounds::ToggledSetting(4095, Sounds::EFFECTS_SWITCH_MASK), 3840);
  EXPECT_EQ(Sounds::ToggledSetting(3840, Sounds::EFFECTS_SWITCH_MASK), 4095);
  EXPECT_EQ(Sounds::ToggledSetting(0x00F, Sounds::EFFECTS_SWITCH_MASK), 0);  // any bit set clears all
  EXPECT_EQ(Sounds::ToggledSetting(4095, Sounds::MUSIC_SWITCH_MASK), 255);
  EXPECT_EQ(Sounds::ToggledSetting(255, Sounds::MUSIC_SWITCH_MASK), 4095);
}

TEST_F(SoundsTest, EveryFailureToPlayCallsBackAtOnceAndAnswersZero) {
  // Its tag is never loaded in this test, so the name stays registered without a sound.
  Sounds::SetSound("waiting", "waiting.mp3", "late");
  Loaded("broken", {});
  Loaded("voice", beep);
  // Has to be sounding for the last case below, where a second play of the same voice is refused.
  ASSERT_GT(Sounds::PlayVoice("voice"), 0);

  struct Case {
    std::string what;
    std::function<int(std::function<void()>)> play;
  };
  const Case cases[] = {
      {"unregistered", [](auto end) { return Sounds::PlayEffect("nothing", 0, end); }},
      {"not loaded yet", [](auto end) { return Sounds::PlayMusic("waiting", 0, 3, end); }},
      {"file failed", [](auto end) { return Sounds::PlayEffect("broken", 0, end); }},
      {"voice already playing", [](auto end) { return Sounds::PlayVoice("VOICE", 0, end); }},
  };
  for (const Case& c : cases) {
    int ends = 0;
    EXPECT_EQ(c.play([&] { ++ends; }), 0) << c.what;
    EXPECT_EQ(ends, 1) << c.what;
  }
  // Two of the four refusals leave a trace, those of registered names that have no sound. The
  // unknown name and the repeated voice are refused silently.
  EXPECT_EQ(traces, (std::vector<std::string>{"23 Sounds.InternalPlaySound(\"WAITING\"):\"sound - skip\" ",
                                              "23 Sounds.InternalPlaySound(\"BROKEN\"):\"sound - skip\" "}));
  EXPECT_EQ(Sounds::Playlist().size(), 1u);  // the first voice goes on
  loop.RunFor(1000);
  EXPECT_TRUE(Sounds::Playlist().empty());
}

TEST_F(SoundsTest, WithoutADeviceASoundLoadsButDoesNotPlayAndTheCallbackStillComes) {
  device.reset();
  Loaded("beep", beep);
  ASSERT_TRUE(Sounds::Find("beep")->snd);  // read for its length and tags only
  int ends = 0;
  // The sound itself is there, so the 0 comes from the absent device alone.
  EXPECT_EQ(Sounds::PlayEffect("beep", 0, [&] { ++ends; }), 0);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(Sounds::IsPlaying("beep"));
}

TEST_F(SoundsTest, PlayIdsCountUpAndTheEndCallbackComesAtTheEndOfTheSound) {
  Loaded("beep", beep);
  int ends = 0;
  const int first = Sounds::PlayEffect("beep", 0, [&] { ++ends; });
  // The start offset is in seconds, whereas the loop and LengthMs count in milliseconds.
  const int second = Sounds::PlayEffect("Beep", 0.1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_TRUE(Sounds::IsPlaying("BEEP"));
  ASSERT_TRUE(loop.RunUntil([&] { return ends == 1; }, 5000));
  // The loop has not run before the plays start, so the clock reading itself is the playing time.
  EXPECT_NEAR(double(clock.NowMs()), Sounds::Find("beep")->snd->LengthMs(), FRAME_SLACK_MS);
  EXPECT_FALSE(Sounds::IsPlaying("beep"));  // the one started 0.1 s in ended first
  // Ids go on counting after the playlist has emptied; none is handed out twice.
  EXPECT_EQ(Sounds::PlayEffect("beep"), 3);
}

TEST_F(SoundsTest, StoppingTakesTheKindGivenAndCallsNoEndCallback) {
  Loaded("beep", beep);
  int ends = 0;
  auto ended = [&] { ++ends; };
  Sounds::PlayEffect("beep", 0, ended);
  Sounds::PlayMusic("beep", 0, Sounds::DEFAULT_LOOPS, ended);
  Sounds::StopMusic("never_registered");
  Sounds::StopVoice("beep");  // none of that kind plays
  EXPECT_EQ(Sounds::Playlist().size(), 2u);
  Sounds::StopMusic("BEEP");
  ASSERT_EQ(Sounds::Playlist().size(), 1u);
  EXPECT_EQ(Sounds::Playlist()[0].type, Sounds::Kind::Effect);
  // A voice is refused while its name plays as any kind, not only as a voice. Music and effects
  // have no such rule, as the two plays above show.
  Sounds::PlayVoice("beep", 0, ended);  // the effect of that name plays: refused, called back at once
  EXPECT_EQ(ends, 1);
  Sounds::PlayMusic("beep");
  Sounds::StopAll("beep");
  EXPECT_FALSE(Sounds::IsPlaying("beep"));
  // A lost connection stops everything that plays, of every name and kind.
  Loaded("horn", beep);
  Sounds::PlayEffect("beep", 0, ended);
  Sounds::PlayMusic("horn", 0, Sounds::DEFAULT_LOOPS, ended);
  Sounds::StopEverything();
  EXPECT_TRUE(Sounds::Playlist().empty());
  loop.RunFor(2000);
  // The 1 is still that of the refused voice: even with time run on, no stopped play calls back.
  EXPECT_EQ(ends, 1);
}

TEST_F(SoundsTest, MusicPlaysItsLoopCount) {
  Loaded("loop", beep);
  int ends = 0;
  Sounds::PlayMusic("loop");  // the default plays on and on
  Sounds::PlayMusic("loop", 0, 3, [&] { ++ends; });
  ASSERT_TRUE(loop.RunUntil([&] { return ends == 1; }, 10000));
  // Three rounds have to fit the same slack as a single one, so the loops follow each other
  // without a gap.
  EXPECT_NEAR(double(clock.NowMs()), 3 * Sounds::Find("loop")->snd->LengthMs(), FRAME_SLACK_MS);
  // Runs far past three rounds, so whatever still plays is the music started with the default
  // count.
  loop.RunFor(20 * rt::BEEP_MS);
  EXPECT_TRUE(Sounds::IsPlaying("loop"));
}

TEST_F(SoundsTest, SoundsSilencedFromOutsideNoLongerCountAsPlaying) {
  Loaded("voice", beep);
  int ends = 0;
  Sounds::PlayVoice("voice", 0, [&] { ++ends; });
  // Goes round the registry, which gets no stop call of its own for these channels.
  device->StopAll();  // the device-wide stop on a lost connection
  EXPECT_FALSE(Sounds::IsPlaying("voice"));
  EXPECT_GT(Sounds::PlayVoice("voice"), 0);  // so the voice plays again
  loop.RunFor(1000);
  // Only the first play carried the callback, so 0 shows that a play cut off by the device reports
  // no end.
  EXPECT_EQ(ends, 0);
}

TEST_F(SoundsTest, TheGamesOwnSoundsAllLoadByTheirTagsAndPlay) {
  // The application's files, with the sounds below "assets/" as the game ships them.
  SoundsHost::Current().load = [](const std::string& address, const SoundsHost::LoadDone& done) {
    const std::string prefix = "app:/assets/";
    rt::LoadResult result{.address = address};
    if (address.starts_with(prefix)) {
      // Cuts "assets/" out of the path: "app:/assets/sounds/click.mp3" is read as
      // "app:/sounds/click.mp3" in the data folder. An address without the prefix keeps `ok` false
      // and counts as a failed load.
      if (auto bytes =
              rt::AppFolder(VELMORA_DATA_DIR).Read("app:/" + address.substr(prefix.size()), 1 << 24, &result.error)) {
        result.ok = true;
        result.data = std::move(*bytes);
      }
    }
    // Answers from the loop rather than inside the load call; otherwise each answer would start
    // the next load on the same stack. Both values are captured by copy because the locals are
    // gone by then.
    rt::Loop::Current().Post([result, done] { done(result); });
  };
  Sounds::Init();
  int general = 0, game = 0;
  Sounds::LoadSounds("general", [&] { ++general; });
  ASSERT_TRUE(loop.RunUntil([&] { return general > 0; }, 60000));
  EXPECT_TRUE(Sounds::Find("click")->snd);
  EXPECT_FALSE(Sounds::Find("gong")->loaded);
  Sounds::LoadSounds("velmora", [&] { ++game; });
  ASSERT_TRUE(loop.RunUntil([&] { return game > 0; }, 60000));
  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(console.empty()) << console.front();

  const std::string names[] = {"Click",        "gold",           "fortress_using", "arrow_hit",   "answer_tiktak",
                               "help_clicked", "passive_player", "drum_roll_loop", "fanfare_win", "explosion_reverse"};
  for (const std::string& name : names) {
    ASSERT_TRUE(Sounds::Find(name)->snd) << name;
    const int id =
        name.ends_with("_loop") || name == "passive_player" ? Sounds::PlayMusic(name) : Sounds::PlayEffect(name);
    EXPECT_GT(id, 0) << name;
    // A new play goes to the end of the playlist, so back() is the one just started.
    const double gain = Sounds::Playlist().back().volmul;
    EXPECT_GT(gain, 0) << name;  // the gain tag reads as a number
    EXPECT_LE(gain, 1) << name;
    if (name == "Click") {
      EXPECT_LT(gain, 1);  // the soft click is turned down by its tag
    }
  }
}

}  // namespace
}  // namespace syscode
