#include "runtime/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "SoundFixture.h"

namespace rt {
namespace {

// Every test runs twice: silent, and on the dummy output device that the tests are given.
class AudioDeviceTest : public ::testing::TestWithParam<bool> {
 protected:
  VirtualClock clock;
  Loop loop{clock};
  AudioDevice device{loop, {.open_output = GetParam()}};
  std::shared_ptr<const Sound> beep = device.Load(ReadFixture("beep.mp3"), "beep.mp3");

  /// Runs the loop until `ends` changes and tells how long that took on the loop's clock.
  int64_t MsUntilEnd(const int& ends) {
    const int before = ends;
    const int64_t start = clock.NowMs();
    EXPECT_TRUE(loop.RunUntil([&] { return ends != before; }, 60000));
    return clock.NowMs() - start;
  }
};

TEST_P(AudioDeviceTest, OpensOutputOnlyWhenAskedAndKeepsSamplesOnlyForIt) {
  EXPECT_EQ(&AudioDevice::Current(), &device);
  EXPECT_THROW(AudioDevice second(loop), std::logic_error);
  EXPECT_EQ(device.HasOutput(), GetParam());
  EXPECT_FALSE(device.EndsFollowOutput());  // a virtual clock keeps runs repeatable
  EXPECT_EQ(beep->Samples().empty(), !GetParam());
}

TEST_P(AudioDeviceTest, TheEndEventComesThroughTheLoopAfterTheSoundsLength) {
  int ends = 0;
  auto channel = device.Play(beep, {.on_end = [&] { ++ends; }});
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->MixerChannel() >= 0, GetParam());
  EXPECT_EQ(ends, 0);  // never from inside the call
  const int64_t took = MsUntilEnd(ends);
  EXPECT_NEAR(double(took), beep->LengthMs(), 40);  // within a frame of the loop
  EXPECT_FALSE(channel->Playing());
  EXPECT_EQ(channel->MixerChannel(), -1);
  EXPECT_EQ(device.PlayingCount(), 0u);
  loop.RunFor(2000);
  EXPECT_EQ(ends, 1);
}

TEST_P(AudioDeviceTest, TheOutputRestsWhileSilentAndTheNextSoundIsHeard) {
  int ends = 0;
  EXPECT_FALSE(device.Resting());
  loop.RunFor(10000);
  EXPECT_EQ(device.Resting(), GetParam()) << "an output with nothing to play closes a while";
  auto channel = device.Play(beep, {.on_end = [&] { ++ends; }});
  ASSERT_TRUE(channel);
  EXPECT_FALSE(device.Resting());
  EXPECT_EQ(channel->MixerChannel() >= 0, GetParam()) << "the first sound after the rest is heard";
  EXPECT_NEAR(double(MsUntilEnd(ends)), beep->LengthMs(), 40);
  loop.RunFor(1000);
  EXPECT_FALSE(device.Resting()) << "nor right after a sound";
  loop.RunFor(10000);
  EXPECT_EQ(device.Resting(), GetParam());
  EXPECT_EQ(ends, 1);
}

TEST_P(AudioDeviceTest, AStartOffsetAndRepeatsSetWhenItEnds) {
  struct Case {
    double start_seconds;
    int64_t plays;
    double expected_ms;
  };
  const double length = beep->LengthMs();
  const Case cases[] = {
      {0.1, 1, length - 100}, {0, 3, 3 * length}, {0.2, 2, 2 * (length - 200)}, {5, 1, 0}, {-1, 0, length}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start_seconds << " s, " << c.plays << " plays");
    int ends = 0;
    ASSERT_TRUE(device.Play(beep, {.start_seconds = c.start_seconds, .plays = c.plays, .on_end = [&] { ++ends; }}));
    EXPECT_NEAR(double(MsUntilEnd(ends)), c.expected_ms, 40);
  }
}

TEST_P(AudioDeviceTest, EndlessMusicPlaysOnUntilStopped) {
  int ends = 0;
  auto music = device.Play(beep, {.plays = INT64_MAX, .on_end = [&] { ++ends; }});
  loop.RunFor(3600 * 1000);
  EXPECT_TRUE(music->Playing());
  music->Stop();
  loop.RunFor(1000);
  EXPECT_EQ(ends, 0);
}

TEST_P(AudioDeviceTest, StoppedSoundsSendNoEndEvent) {
  int ends = 0;
  auto count = [&] { ++ends; };
  auto one = device.Play(beep, {.on_end = count});
  auto two = device.Play(beep, {.on_end = count});
  auto three = device.Play(beep, {.on_end = count});
  device.Play(beep, {.on_end = count});  // the handle is dropped: it still plays to its end
  one->Stop();
  one->Stop();
  EXPECT_FALSE(one->Playing());
  EXPECT_EQ(device.PlayingCount(), 3u);
  loop.RunFor(2000);
  EXPECT_EQ(ends, 3);
  two = device.Play(beep, {.on_end = count});
  three = device.Play(beep, {.on_end = count});
  device.StopAll();
  EXPECT_EQ(device.PlayingCount(), 0u);
  EXPECT_FALSE(two->Playing());
  loop.RunFor(2000);
  EXPECT_EQ(ends, 3);
}

TEST_P(AudioDeviceTest, EndEventsDieWithTheirOwner) {
  struct Listener : Owner {
    int ends = 0;
    void OnEnd() { ++ends; }
  };
  auto listener = std::make_unique<Listener>();
  int* ends = &listener->ends;
  device.Play(beep, {.on_end = Bind(listener.get(), &Listener::OnEnd)});
  loop.RunFor(2000);
  EXPECT_EQ(*ends, 1);
  device.Play(beep, {.on_end = Bind(listener.get(), &Listener::OnEnd)});
  listener.reset();
  loop.RunFor(2000);  // ASan reports it if the dead listener is reached
  EXPECT_EQ(device.PlayingCount(), 0u);
}

TEST_P(AudioDeviceTest, ManySoundsAtOnceAllPlayUntilTheMixerIsFull) {
  std::vector<std::shared_ptr<SoundChannel>> channels;
  channels.reserve(100);
  for (int i = 0; i < 100; ++i) channels.push_back(device.Play(beep, {.plays = 100}));
  const auto refused = std::count(channels.begin(), channels.end(), nullptr);
  // The mixer grows to 64 channels; silently, nothing limits the number.
  EXPECT_EQ(refused, GetParam() ? 36 : 0);
  EXPECT_EQ(device.PlayingCount(), size_t(100 - refused));
}

INSTANTIATE_TEST_SUITE_P(Output, AudioDeviceTest, ::testing::Bool(),
                         [](const auto& param_info) { return param_info.param ? "DummyDevice" : "Silent"; });

TEST(AudioOutputTest, TheMixerHearsChannelVolumeTimesMasterVolume) {
  VirtualClock clock;
  Loop loop{clock};
  AudioDevice device{loop};
  ASSERT_TRUE(device.HasOutput());
  auto beep = device.Load(ReadFixture("beep.mp3"), "beep.mp3");
  auto channel = device.Play(beep, {.plays = 100, .volume = 0.5});
  auto other = device.Play(beep, {.plays = 100});
  const auto heard = [](const std::shared_ptr<SoundChannel>& c) { return Mix_Volume(c->MixerChannel(), -1); };
  EXPECT_EQ(heard(channel), 64);
  EXPECT_EQ(heard(other), 128);
  device.SetMasterVolume(0.5);
  EXPECT_EQ(heard(channel), 32);
  EXPECT_EQ(heard(other), 64);
  channel->SetVolume(2);  // clamped
  EXPECT_EQ(channel->Volume(), 1);
  EXPECT_EQ(heard(channel), 64);
  channel->SetVolume(std::nan(""));  // a gain that was no number is silence, not a fault
  EXPECT_EQ(heard(channel), 0);
}

TEST(AudioOutputTest, AMonoSoundReachesEveryChannelOfTheOutputSampleForSample) {
  // The output written to a file, as the mixer hands it over: a mono sound's play must hold the
  // sound's own samples on both channels, from its start offset on, once for each play-through.
  const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "mixed-output.raw";
  std::filesystem::remove(file);
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string restore = driver ? driver : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::vector<uint8_t> expected;
  {
    VirtualClock clock;
    Loop loop{clock};
    AudioDevice device{loop};
    if (!device.HasOutput()) GTEST_SKIP() << "no file output in this build of the audio library";
    auto beep = device.Load(ReadFixture("beep.mp3"), "beep.mp3");
    const PcmFormat stereo{44100, 2};  // the output's, by default
    ASSERT_EQ(beep->Format(), (PcmFormat{44100, 1}));
    // An odd number of frames from the offset on, so that each pass of the sound's own samples
    // ends in the middle of an output frame.
    const size_t frames = beep->Samples().size() / 2;
    const size_t offset = frames / 3 + ((frames - frames / 3) % 2 == 0 ? 1 : 0);
    const std::vector<uint8_t> once = beep->SamplesFor(stereo, offset);
    for (int play = 0; play < 2; ++play) expected.insert(expected.end(), once.begin(), once.end());
    auto channel = device.Play(beep, {.start_seconds = double(offset) / 44100, .plays = 2});
    ASSERT_TRUE(channel && channel->MixerChannel() >= 0);
    // The loop is not run, so that nothing stops the play before the mixer has taken it all in.
    for (int waited = 0; Mix_Playing(channel->MixerChannel()) && waited < 1000; ++waited) SDL_Delay(10);
    ASSERT_FALSE(Mix_Playing(channel->MixerChannel()));
  }  // closing the output writes out what was mixed
  setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> heard{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto loud = [](const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    while (at + 1 < bytes.size() && bytes[at] == 0 && bytes[at + 1] == 0) at += 2;
    return at;
  };
  ASSERT_LT(loud(expected), expected.size());
  ASSERT_GE(loud(heard), loud(expected));
  const size_t start = loud(heard) - loud(expected);
  ASSERT_EQ(start % 4, 0u) << "the sound starts on a whole frame";
  ASSERT_GE(heard.size(), start + expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), heard.begin() + std::ptrdiff_t(start)));
  EXPECT_TRUE(std::all_of(heard.begin() + std::ptrdiff_t(start + expected.size()), heard.end(), [](uint8_t byte) {
    return byte == 0;
  })) << "nothing of the sound after its last play";
}

TEST(AudioOutputTest, AHandleThatOutlivesTheDeviceDoesNothing) {
  VirtualClock clock;
  Loop loop{clock};
  std::shared_ptr<SoundChannel> kept;
  int ends = 0;
  {
    AudioDevice device{loop};
    auto beep = device.Load(ReadFixture("beep.mp3"), "beep.mp3");
    kept = device.Play(beep, {.plays = 100, .on_end = [&] { ++ends; }});
    ASSERT_TRUE(kept->Playing());
  }
  EXPECT_FALSE(AudioDevice::HasCurrent());
  EXPECT_FALSE(kept->Playing());
  kept->SetVolume(0.5);  // ASan reports it if the closed device is reached
  kept->Stop();
  loop.RunFor(60000);
  EXPECT_EQ(ends, 0);
}

TEST(AudioOutputTest, OnARealClockTheEndFollowsTheOutput) {
  RealClock clock;
  Loop loop{clock};
  AudioDevice device{loop};
  ASSERT_TRUE(device.HasOutput());
  EXPECT_TRUE(device.EndsFollowOutput());
  auto beep = device.Load(ReadFixture("beep.mp3"), "beep.mp3");
  bool ended = false;
  const int64_t start = clock.NowMs();
  device.Play(beep, {.on_end = [&] { ended = true; }});
  ASSERT_TRUE(loop.RunUntil([&] { return ended; }, 10000));
  EXPECT_GE(double(clock.NowMs() - start), beep->LengthMs() - 50);
}

}  // namespace
}  // namespace rt
