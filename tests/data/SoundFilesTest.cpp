// The game's sound files, read as the game reads them: each one is there, decodes, carries its
// gain in the comment tag, sounds about as loud as the others once that gain is applied, stays
// small, and the two music loops join without a gap or a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/audio/Sound.h"

namespace rt {
namespace {

constexpr int RATE = 44100;
constexpr PcmFormat MONO{RATE, 1};
constexpr double LOUDNESS_WINDOW_S = 0.4;

struct SoundFile {
  const char* name;
  double loop_s;        // 0 for a sound that plays once
  bool swells = false;  // rises from nothing (a blade's scrape, a blast played backwards)
};

void PrintTo(const SoundFile& file, std::ostream* out) { *out << file.name << ".mp3"; }

// Every file the sound manager registers below "sounds/".
constexpr SoundFile FILES[] = {
    {"click", 0},
    {"gold", 0},
    {"booster-using-architect", 0},
    {"booster-using-blacksmith", 0},
    {"booster-using-general", 0},
    {"booster-using-innkeeper", 0},
    {"booster-using-petmerchant", 0},
    {"booster-using-scientist", 0},
    {"booster-using-wizard", 0},
    {"arrow1", 0},
    {"arrow2", 0},
    {"board_appear", 0},
    {"change_points", 0},
    {"qwindow_appear", 0},
    {"qwindow_out", 0},
    {"guess_good_answer", 0},
    {"fanfare_win", 0},
    {"fanfare_lose", 0},
    {"fanfare_draw", 0},
    {"gong", 0},
    {"explosion", 0},
    {"explosion_reverse", 0, true},
    {"swords_drawn", 0, true},
    {"territory_select", 0},
    {"answer_it", 0},
    {"drum_roll_loop", 2},
    {"select_area", 0},
    {"base_selection", 0},
    {"battle_begin", 0},
    {"passive_player", 16},
    {"help_clicked", 0},
    {"knightgame_gallop", 1},
    {"knightgame_clash", 0},
};

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "missing " << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<double> Samples(const Sound& sound) {
  auto bytes = sound.Samples();
  std::vector<double> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = int16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)) / 32768.0;
  }
  return out;
}

// The samples without their lowest bass, which the ear hears least: a second-order high-pass.
std::vector<double> WithoutBass(const std::vector<double>& s) {
  constexpr double CUTOFF_HZ = 100;
  const double w = 2 * M_PI * CUTOFF_HZ / RATE, alpha = std::sin(w) / std::sqrt(2.0), c = std::cos(w);
  const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  std::vector<double> out(s.size());
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    out[i] = b0 * s[i] + b1 * x1 + b0 * x2 - a1 * y1 - a2 * y2;
    x2 = x1, x1 = s[i], y2 = y1, y1 = out[i];
  }
  return out;
}

// The loudest RMS over 0.4 s (over all of it when shorter), above the bass, in dB below full
// scale.
double LoudnessDb(const std::vector<double>& samples) {
  const std::vector<double> s = WithoutBass(samples);
  const size_t window = std::min(s.size(), size_t(LOUDNESS_WINDOW_S * RATE));
  double sum = 0, best = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    sum += s[i] * s[i];
    if (i >= window) sum -= s[i - window] * s[i - window];
    if (i + 1 >= window) best = std::max(best, sum);
  }
  return 10 * std::log10(std::max(best, 1e-12) / double(window));
}

// The comment as a number, when the whole of it is one.
std::optional<double> Number(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return std::nullopt;
  return value;
}

class SoundFileTest : public testing::TestWithParam<SoundFile> {
 protected:
  void SetUp() override {
    path_ = std::string(VELMORA_SOUNDS_DIR) + "/" + GetParam().name + ".mp3";
    bytes_ = ReadFile(path_);
    sound_ = Sound::Decode(bytes_, path_, &MONO);
  }
  std::string path_;
  std::vector<uint8_t> bytes_;
  std::shared_ptr<const Sound> sound_;
};

TEST_P(SoundFileTest, CarriesItsGainAndSoundsAsLoudAsTheOthers) {
  const std::string& comment = sound_->Comment();
  const std::optional<double> number = Number(comment);
  ASSERT_TRUE(number) << "the comment \"" << comment << "\" is not a number";
  const double gain = *number;
  EXPECT_GE(gain, 0.05);
  EXPECT_LE(gain, 1.0);
  // Heard at its gain, every sound lands in one band of loudness; the click and the clock sit
  // at its quiet end, and nothing is near full scale.
  const std::vector<double> samples = Samples(*sound_);
  const double heard = LoudnessDb(samples) + 20 * std::log10(gain);
  EXPECT_GE(heard, -32) << GetParam().name;
  EXPECT_LE(heard, -12) << GetParam().name;
  double peak = 0;
  for (double s : samples) peak = std::max(peak, std::abs(s));
  EXPECT_LT(peak, 0.999) << "the decoded sound clips";
}

TEST_P(SoundFileTest, StartsAtOnce) {
  // Read gaplessly, a file begins with its first sound, not with the encoder's delay.
  const std::vector<double> s = Samples(*sound_);
  double peak = 0;
  for (double v : s) peak = std::max(peak, std::abs(v));
  ASSERT_GT(peak, 0) << "silent";
  // 40 dB below the peak: above the faint smear that the codec spreads ahead of an onset.
  const double audible = peak / 100;
  const auto first = std::find_if(s.begin(), s.end(), [&](double v) { return std::abs(v) > audible; });
  EXPECT_LE(double(first - s.begin()) / RATE, GetParam().swells ? 0.06 : 0.01);
}

TEST_P(SoundFileTest, IsShortAndSmall) {
  const double seconds = sound_->LengthMs() / 1000;
  if (GetParam().loop_s > 0) {
    EXPECT_LE(bytes_.size(), 150u << 10);
  } else {
    EXPECT_GE(seconds, 0.02);
    // The clock ticks through the whole answer time; everything else is over in a few seconds.
    EXPECT_LE(seconds, std::string(GetParam().name) == "answer_it" ? 17 : 7);
    EXPECT_LE(double(bytes_.size()), seconds * 8 * 1024 + 2048) << "more than 64 kbit/s";
  }
}

using LoopFileTest = SoundFileTest;

TEST_P(LoopFileTest, LoopsWithoutGapOrClick) {
  // Decoded without the encoder's delay and padding, the loop is exactly its length ...
  EXPECT_NEAR(sound_->LengthMs(), GetParam().loop_s * 1000, 1);
  // ... and the step from its last sample back to its first is no larger than the steps inside.
  const std::vector<double> s = Samples(*sound_);
  ASSERT_GT(s.size(), 2u);
  std::vector<double> steps(s.size() - 1);
  for (size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
  std::sort(steps.begin(), steps.end());
  const double typical_large = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(s.front() - s.back()), typical_large);
  // Neither end fades to silence: the music goes on through the seam.
  auto rms = [&](size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += s[i] * s[i];
    return std::sqrt(sum / double(count));
  };
  const size_t tenth = RATE / 10;
  EXPECT_GT(rms(0, tenth), 0.01);
  EXPECT_GT(rms(s.size() - tenth, tenth), 0.01);
}

std::string TestName(const testing::TestParamInfo<SoundFile>& param) {
  std::string name = param.param.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

std::vector<SoundFile> Loops() {
  std::vector<SoundFile> loops;
  std::copy_if(std::begin(FILES), std::end(FILES), std::back_inserter(loops), [](auto f) { return f.loop_s > 0; });
  return loops;
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundFileTest, testing::ValuesIn(FILES), TestName);
INSTANTIATE_TEST_SUITE_P(MusicLoops, LoopFileTest, testing::ValuesIn(Loops()), TestName);

TEST(SoundFilesTest, ShipsNoFileThatIsNotRegistered) {
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_SOUNDS_DIR)) {
    const std::string stem = entry.path().stem().string();
    EXPECT_TRUE(std::any_of(std::begin(FILES), std::end(FILES), [&](const SoundFile& f) { return stem == f.name; }))
        << entry.path();
  }
}

}  // namespace
}  // namespace rt
