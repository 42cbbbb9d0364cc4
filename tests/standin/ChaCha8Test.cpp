/*
 * Checks the eight-round stream cipher against fixed vectors, then the frame codec that puts a
 * text under it, and last the reader that cuts frames out of a byte stream. A frame is one flag
 * byte, a three-byte little-endian length that counts the whole frame, and a body eight bytes
 * longer than its text. Open needs only that body and the key. The reader keeps what Append gives
 * it until Next can hand out a whole frame.
 */
#include "standin/ChaCha8.h"

#include <gtest/gtest.h>

#include "runtime/codec/Hex.h"
#include "standin/Frame.h"

namespace standin {
namespace {

// Apply works in place, so running it over zero bytes leaves the bare key stream, which comes back
// as two hex digits a byte.
std::string KeyStream(const FrameKey& key, std::array<uint8_t, 8> nonce, size_t n) {
  rt::Bytes zeros(n, 0);
  ChaCha8::Apply(key, nonce, zeros);
  return rt::Hex::Encode(zeros);
}

// The zero-key vector is the published one; the second was worked out apart, by another
// implementation of the same block function.
TEST(ChaCha8Test, GivesTheEightRoundVectors) {
  const FrameKey zero{};
  EXPECT_EQ(KeyStream(zero, {}, 64),
            "3e00ef2f895f40d67f5bb8e81f09a5a12c840ec3ce9a7f3b181be188ef711a1e"
            "984ce172b9216f419f445367456d5619314a42a3da86b001387bfdb80e0cfe42");
  FrameKey one{};
  one[0] = 1;
  EXPECT_EQ(KeyStream(one, {}, 16), "cf5ee9a0494aa9613e05d5ed725b804b");
}

TEST(ChaCha8Test, CountsBlocksWithinOneTextAndRestartsForTheNext) {
  FrameKey key{};
  key[5] = 7;
  const std::array<uint8_t, 8> nonce = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::string two_blocks = KeyStream(key, nonce, 100);
  // 100 bytes are one whole 64-byte block and 36 bytes of the next, so in hex the first block is
  // 128 digits and the rest 72.
  EXPECT_EQ(two_blocks.substr(0, 128), KeyStream(key, nonce, 64));
  EXPECT_NE(two_blocks.substr(128, 72), two_blocks.substr(0, 72));
  // A second call with the same key and nonce starts again at the first block: no count is kept
  // between calls.
  EXPECT_EQ(KeyStream(key, nonce, 100), two_blocks);
}

TEST(FrameTest, SealedFramesOpenWithTheirKeyOnly) {
  FrameKey key{};
  key[31] = 9;
  const std::string text = "<C CID=\"\" MN=\"0\"  />\r\n";
  const rt::Bytes frame = FrameCodec::Seal(text, key, FLAG_LOGIN_KEY);
  ASSERT_EQ(frame.size(), 4 + 8 + text.size());
  EXPECT_EQ(frame[0], FLAG_LOGIN_KEY);
  // The text has 22 bytes, so the frame has 34 and its length bytes read 34, 0, 0.
  EXPECT_EQ(size_t(frame[1] | frame[2] << 8 | frame[3] << 16), frame.size());
  auto parsed = FrameCodec::Parse(frame);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(FrameCodec::Open(parsed->body, key), text);
  EXPECT_NE(FrameCodec::Open(parsed->body, FrameKey{}), text);
  EXPECT_EQ(FrameCodec::Open(rt::Bytes(7, 0), key), std::nullopt);
  // Eight bytes are the shortest body and stand for an empty text; with seven there is nothing to
  // open.
  EXPECT_EQ(FrameCodec::Open(rt::Bytes(8, 0), key), "");
}

TEST(FrameTest, ParseRefusesALengthThatDisagreesWithTheBody) {
  rt::Bytes frame = FrameCodec::Seal("abc", FrameKey{}, 0);
  // Sealing "abc" gives 15 bytes. The header still says 15 when the frame has 14, and again when
  // it has 16.
  frame.pop_back();
  EXPECT_FALSE(FrameCodec::Parse(frame));
  frame.push_back(0);
  frame.push_back(0);
  EXPECT_FALSE(FrameCodec::Parse(frame));
  EXPECT_FALSE(FrameCodec::Parse(rt::Bytes{0x10, 0}));
}

TEST(FrameReaderTest, CutsSplitAndJoinedFramesAndStopsAtABrokenHeader) {
  const rt::Bytes a = FrameCodec::Seal("first", FrameKey{}, 0);
  const rt::Bytes b = FrameCodec::Seal("second", FrameKey{}, 1);
  rt::Bytes stream = a;
  stream.insert(stream.end(), b.begin(), b.end());
  FrameReader reader;
  reader.Append(rt::ByteView(stream).first(3));
  EXPECT_FALSE(reader.Next());
  // The first frame has 17 bytes and 3 are in already, so these 17 bring its last 14 and the first
  // 3 of the second frame.
  reader.Append(rt::ByteView(stream).subspan(3, a.size()));
  auto first = reader.Next();
  ASSERT_TRUE(first);
  EXPECT_EQ(FrameCodec::Open(first->body, FrameKey{}), "first");
  EXPECT_FALSE(reader.Next());
  reader.Append(rt::ByteView(stream).subspan(3 + a.size()));
  auto second = reader.Next();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->flags, 1);
  EXPECT_EQ(FrameCodec::Open(second->body, FrameKey{}), "second");

  reader.Append(rt::Bytes{0x00, 0x02, 0x00, 0x00});  // claims 2 bytes: no frame
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.Broken());
  // A broken reader stays broken: even a whole, well-formed frame is not handed out afterwards.
  reader.Append(a);
  EXPECT_FALSE(reader.Next());
}

}  // namespace
}  // namespace standin
