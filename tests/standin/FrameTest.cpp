/*
 * Checks that a sealed frame carries a flag byte, a three-byte little-endian total length and a
 * body that opens to its text with the sealing key and not with another one, and that parsing
 * refuses a wrong length.
 */
#include "standin/Frame.h"

#include <gtest/gtest.h>

namespace standin {
namespace {

TEST(FrameTest, SealedFramesOpenWithTheirKeyOnly) {
  FrameKey key{};
  key[31] = 9;
  const std::string text = "<C CID=\"\" MN=\"0\"  />\r\n";
  const rt::Bytes frame = FrameCodec::Seal(text, key, FLAG_LOGIN_KEY);
  ASSERT_EQ(frame.size(), 4 + 8 + text.size());
  EXPECT_EQ(frame[0], FLAG_LOGIN_KEY);
  EXPECT_EQ(size_t(frame[1] | frame[2] << 8 | frame[3] << 16), frame.size());
  auto parsed = FrameCodec::Parse(frame);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(FrameCodec::Open(parsed->body, key), text);
  EXPECT_NE(FrameCodec::Open(parsed->body, FrameKey{}), text);
  // Sealing adds 8 bytes to the text, so 7 bytes cannot hold one, while 8 are an empty text.
  EXPECT_EQ(FrameCodec::Open(rt::Bytes(7, 0), key), std::nullopt);
  EXPECT_EQ(FrameCodec::Open(rt::Bytes(8, 0), key), "");
}

TEST(FrameTest, ParseRefusesALengthThatDisagreesWithTheBody) {
  rt::Bytes frame = FrameCodec::Seal("abc", FrameKey{}, 0);
  frame.pop_back();
  EXPECT_FALSE(FrameCodec::Parse(frame));
  frame.push_back(0);
  frame.push_back(0);
  EXPECT_FALSE(FrameCodec::Parse(frame));
  EXPECT_FALSE(FrameCodec::Parse(rt::Bytes{0x10, 0}));
}

}  // namespace
}  // namespace standin
