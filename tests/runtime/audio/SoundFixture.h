// Sound files for the audio tests. beep.mp3 is a quarter of a second of a 440 Hz tone, mono at
// 22050 Hz and 32 kbit/s, with no tags, made by data/make-beep. The tagged variants are built
// here, so that each test shows the tag it reads.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

inline constexpr double BEEP_MS = 250;

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
  const std::string path = std::string(VELMORA_AUDIO_TEST_DATA) + "/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing test file " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The sound with an ID3v2.3 tag in front that holds one comment frame.
inline std::vector<uint8_t> WithId3v2Comment(const std::vector<uint8_t>& mp3, const std::string& comment) {
  std::vector<uint8_t> body = {0, 'e', 'n', 'g', 0};  // Latin-1, English, empty description
  body.insert(body.end(), comment.begin(), comment.end());
  const size_t frame = 10 + body.size();
  std::vector<uint8_t> out = {'I', 'D', '3', 3, 0, 0};
  for (int shift : {21, 14, 7, 0}) out.push_back(uint8_t((frame >> shift) & 0x7f));  // synchsafe
  out.insert(out.end(), {'C', 'O', 'M', 'M'});
  for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t((body.size() >> shift) & 0xff));
  out.insert(out.end(), {0, 0});
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), mp3.begin(), mp3.end());
  return out;
}

/// The sound with an ID3v1 tag behind it whose comment field is set.
inline std::vector<uint8_t> WithId3v1Comment(const std::vector<uint8_t>& mp3, const std::string& comment) {
  std::vector<uint8_t> tag(128, 0);
  tag[0] = 'T', tag[1] = 'A', tag[2] = 'G';
  const size_t COMMENT_AT = 3 + 30 + 30 + 30 + 4;
  for (size_t i = 0; i < comment.size() && i < 28; ++i) tag[COMMENT_AT + i] = uint8_t(comment[i]);
  tag[127] = 255;  // no genre
  std::vector<uint8_t> out = mp3;
  out.insert(out.end(), tag.begin(), tag.end());
  return out;
}

}  // namespace rt
