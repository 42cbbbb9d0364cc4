/*
 * Checks what Sound::Decode makes of MP3 bytes: a length, a comment and, when an output format is
 * passed, 16-bit samples at that format's rate. Each test reads the beep fixture afresh, and some
 * wrap it in tags or damage it in memory, so the tests share no state and can run in any order.
 * Tests that need only length, tags or errors pass a null format, which leaves the samples empty.
 * Refused input must surface as std::runtime_error, and the damage tests also look for the passed
 * name in its message.
 */
#include "runtime/audio/Sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "SoundFixture.h"

namespace rt {
namespace {

TEST(SoundTest, ReadsTheLengthOfAnMp3) {
  const std::vector<uint8_t> bytes = ReadFixture("beep.mp3");
  auto sound = Sound::Decode(bytes, "beep.mp3", nullptr);
  // A quarter of a second of tone, plus the frames that the encoder adds at either end.
  EXPECT_GE(sound->LengthMs(), BEEP_MS);
  // An MPEG-2 Layer III frame holds 576 samples, about 26 ms at 22050 Hz, so this leaves room for
  // three whole frames of padding.
  EXPECT_LE(sound->LengthMs(), BEEP_MS + 100);
  EXPECT_TRUE(sound->Samples().empty());
  EXPECT_EQ(sound->Comment(), "");
}

// Joins each low and high byte into a signed sample, so 0x40 0x1f gives 8000. Only positive peaks
// count, and empty or all-negative input gives 0. An odd last byte is skipped.
int16_t Loudest(std::span<const uint8_t> samples) {
  int16_t loudest = 0;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    int16_t s = int16_t(samples[i] | (samples[i + 1] << 8));
    loudest = std::max<int16_t>(loudest, s);
  }
  return loudest;
}

TEST(SoundTest, ConvertsTheSamplesToTheDeviceRateKeepingAMonoSoundMono) {
  const std::vector<uint8_t> bytes = ReadFixture("beep.mp3");
  const PcmFormat stereo{48000, 2};
  auto sound = Sound::Decode(bytes, "beep.mp3", &stereo);
  // Half the memory of the stereo samples, for as long as the sound is kept.
  EXPECT_EQ(sound->Format(), (PcmFormat{48000, 1}));
  const double frames = double(sound->Samples().size()) / sound->Format().FrameBytes();
  // 48 frames make a millisecond at 48000 Hz, so 250 ms is 12000 frames and the tolerance of 96
  // frames is 2 ms.
  EXPECT_NEAR(frames, sound->LengthMs() * 48, 48 * 2);
  // The tone is there, not silence.
  EXPECT_GT(Loudest(sound->Samples()), 8000);
}

TEST(SoundTest, SpreadsAMonoSoundOverEveryChannelOfTheOutput) {
  const std::vector<uint8_t> bytes = ReadFixture("beep.mp3");
  const PcmFormat stereo{48000, 2};
  auto sound = Sound::Decode(bytes, "beep.mp3", &stereo);
  ASSERT_TRUE(sound->PlaysOn(stereo));
  const auto mono = sound->Samples();
  // Mono samples take two bytes each. Starting a third of the way in shows that the offset counts
  // frames, not bytes.
  const size_t frames = mono.size() / 2, offset = frames / 3;
  const std::vector<uint8_t> spread = sound->SamplesFor(stereo, offset);
  // The loop below indexes by this size, so a mismatch has to end the test here.
  ASSERT_EQ(spread.size(), (frames - offset) * stereo.FrameBytes());
  for (size_t frame = 0; frame < frames - offset; ++frame) {
    for (size_t channel = 0; channel < 2; ++channel) {
      // A stereo frame takes four bytes: frame 1, channel 1 sits at bytes 6 and 7 and must equal
      // mono sample offset + 1.
      ASSERT_EQ(spread[frame * 4 + channel * 2], mono[(offset + frame) * 2]) << frame;
      ASSERT_EQ(spread[frame * 4 + channel * 2 + 1], mono[(offset + frame) * 2 + 1]) << frame;
    }
  }
  EXPECT_GT(Loudest(spread), 8000);
  // Past the end nothing is left, and an output of another rate cannot play it.
  EXPECT_TRUE(sound->SamplesFor(stereo, frames).empty());
  EXPECT_FALSE(sound->PlaysOn({44100, 2}));
  EXPECT_TRUE(sound->SamplesFor({44100, 2}, 0).empty());
  // Without a format there are no samples to play.
  EXPECT_FALSE(Sound::Decode(bytes, "beep.mp3", nullptr)->PlaysOn(stereo));
}

TEST(SoundTest, ReadsTheCommentTagOfEitherVersion) {
  const std::vector<uint8_t> beep = ReadFixture("beep.mp3");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string comment;
  };
  const Case cases[] = {
      {"ID3v2 comment", WithId3v2Comment(beep, "0.8"), "0.8"},
      {"ID3v1 comment", WithId3v1Comment(beep, "1.25"), "1.25"},
      {"both, ID3v2 first", WithId3v1Comment(WithId3v2Comment(beep, "0.5"), "2"), "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto sound = Sound::Decode(c.bytes, "tagged.mp3", nullptr);
    EXPECT_EQ(sound->Comment(), c.comment);
    // Tag bytes must not count as sound, so the length stays that of the untagged file.
    EXPECT_NEAR(sound->LengthMs(), Sound::Decode(beep, "beep.mp3", nullptr)->LengthMs(), 1);
  }
}

TEST(SoundTest, BadDataGivesAnErrorThatNamesTheFile) {
  const std::vector<uint8_t> beep = ReadFixture("beep.mp3");
  std::vector<uint8_t> text(600, 'x');
  std::vector<uint8_t> truncated(beep.begin(), beep.begin() + beep.size() / 2 + 7);
  std::vector<uint8_t> damaged = beep;
  // Overwrites bytes 300 to 699, so the fixture must stay at least 700 bytes long.
  for (size_t i = 300; i < 700; ++i) damaged[i] = uint8_t(i * 7);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"empty", {}},
                        {"text", text},
                        {"header only", std::vector<uint8_t>(beep.begin(), beep.begin() + 4)},
                        {"truncated", truncated},
                        {"damaged", damaged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Sound::Decode(c.bytes, "sounds/bad.mp3", nullptr);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("sounds/bad.mp3"), std::string::npos) << e.what();
    }
  }
}

TEST(SoundTest, RandomDamageNeverCrashesAndAlwaysNamesTheFile) {
  const std::vector<uint8_t> beep = WithId3v1Comment(WithId3v2Comment(ReadFixture("beep.mp3"), "0.8"), "0.8");
  const PcmFormat stereo{44100, 2};
  // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
  std::mt19937 random(12345);
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> bytes = beep;
    for (int hits = 1 + int(random() % 6); hits > 0; --hits) bytes[random() % bytes.size()] = uint8_t(random());
    // Every third round also cuts the file to between 0 and size - 1 bytes, so empty input can
    // occur.
    if (round % 3 == 0) bytes.resize(random() % bytes.size());
    try {
      auto sound = Sound::Decode(bytes, "fuzzed.mp3", &stereo);
      EXPECT_LE(sound->LengthMs(), 1000);
    } catch (const std::runtime_error& e) {
      ++refused;
      EXPECT_NE(std::string(e.what()).find("fuzzed.mp3"), std::string::npos) << e.what();
    }
  }
  // Without a single refusal the check in the catch block would never have run.
  EXPECT_GT(refused, 0);
}

TEST(SoundTest, FilesBeyondTheLimitsAreRefused) {
  const std::vector<uint8_t> beep = ReadFixture("beep.mp3");
  EXPECT_THROW(Sound::Decode(beep, "big.mp3", nullptr, {.max_bytes = beep.size() - 1}), std::runtime_error);
  EXPECT_THROW(Sound::Decode(beep, "long.mp3", nullptr, {.max_seconds = 0.1}), std::runtime_error);
  // A file of exactly max_bytes is still accepted, while the first case above, one byte over its
  // limit, is refused.
  EXPECT_NO_THROW(Sound::Decode(beep, "beep.mp3", nullptr, {.max_bytes = beep.size(), .max_seconds = 1}));
}

}  // namespace
}  // namespace rt
