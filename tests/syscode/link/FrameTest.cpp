/*
 * Checks how frames are packed and how a byte stream is cut back into them. The first tests pin
 * the layout of the header word and the largest body that fits its length field. The reader tests
 * then append bytes to a `FrameReader` and call `Next` until it gives nothing, which is the order
 * its users must keep, since one append can complete several frames. A damaged header leaves the
 * reader refusing input until `Clear`, and the last test feeds it seeded random streams with
 * altered bytes.
 */
#include <gtest/gtest.h>

#include "runtime/loop/Random.h"
#include "syscode/link/Frame.h"
#include "syscode/link/FrameReader.h"

namespace syscode {
namespace {

// Dereferences the result of `Pack` unchecked, so the body must fit the length field.
rt::Bytes Packed(std::string_view body, uint8_t flags = 0) { return *Frame::Pack(rt::AsBytes(body), flags); }

TEST(FrameTest, HeaderWordCarriesTheWholeLengthAndTheFlags) {
  // A 20-byte request text under an 8-byte nonce makes a 32-byte frame.
  const rt::Bytes frame = Packed(std::string(28, 'x'), Frame::FLAG_LOGIN_KEY);
  ASSERT_EQ(frame.size(), 32u);
  // The low byte holds the flags and the 24 bits above it the length, sent low byte first: 32 << 8
  // | 1 is 0x2001, hence 01 20 00 00.
  EXPECT_EQ(rt::Bytes(frame.begin(), frame.begin() + 4), (rt::Bytes{0x01, 0x20, 0x00, 0x00}));
  const std::optional<FrameHeader> header = Frame::ReadHeader(frame);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->length, 32u);
  EXPECT_EQ(header->flags, 1);
  EXPECT_FALSE(Frame::ReadHeader(rt::Bytes{1, 2, 3}));
}

TEST(FrameTest, ABodyTooLongForTheLengthFieldIsRefused) {
  // The length counts the header too, so the largest body is shorter than `MAX_LENGTH` by the
  // header's bytes.
  const rt::Bytes largest(Frame::MAX_LENGTH - Frame::HEADER_BYTES, 0);
  EXPECT_EQ(Frame::Pack(largest, 0)->size(), Frame::MAX_LENGTH);
  const rt::Bytes too_long(Frame::MAX_LENGTH - Frame::HEADER_BYTES + 1, 0);
  EXPECT_FALSE(Frame::Pack(too_long, 0));
}

TEST(FrameReaderTest, CutsAStreamHoweverItIsSplitOrJoined) {
  rt::Bytes stream;
  for (std::string_view body : {"first", "", "third frame", "4"}) {
    // The empty body gets flag 1, so its frame must come out in its place and with its own flags.
    const rt::Bytes frame = Packed(body, body.empty() ? 1 : 0);
    stream.insert(stream.end(), frame.begin(), frame.end());
  }
  const std::vector<std::string> expected = {"first", "", "third frame", "4"};

  // Chunks of 1 and 3 bytes split even the 4-byte header; the last size delivers all four frames
  // in one append.
  for (size_t chunk : {size_t{1}, size_t{3}, size_t{7}, stream.size()}) {
    FrameReader reader;
    std::vector<std::string> bodies;
    std::vector<int> flags;
    for (size_t at = 0; at < stream.size(); at += chunk) {
      reader.Append(rt::ByteView(stream).subspan(at, std::min(chunk, stream.size() - at)));
      while (std::optional<ReceivedFrame> frame = reader.Next()) {
        bodies.push_back(rt::AsText(frame->body));
        flags.push_back(frame->flags);
      }
    }
    EXPECT_EQ(bodies, expected) << "chunks of " << chunk;
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(reader.Pending(), 0u);
    EXPECT_FALSE(reader.Damaged());
  }
}

TEST(FrameReaderTest, DamagedHeaderWordsStopTheStreamWithoutWaitingForTheirBody) {
  struct Case {
    uint32_t length;
    bool damaged;
  };
  // A length below 4 cannot even cover its own header, and 4 is an empty frame. The cap is
  // inclusive: 1024 passes and 1025 does not.
  const Case cases[] = {{0, true}, {3, true}, {4, false}, {1024, false}, {1025, true}, {0xFFFFFF, true}};
  for (const Case& c : cases) {
    FrameReader reader(1024);
    const uint32_t word = c.length << 8;
    reader.Append(rt::Bytes{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8),
                            static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 24)});
    const std::optional<ReceivedFrame> frame = reader.Next();
    EXPECT_EQ(reader.Damaged(), c.damaged) << c.length;
    // Length 1024 is valid but its body has not come, so there is no frame yet and no damage
    // either.
    EXPECT_EQ(frame.has_value(), c.length == 4) << c.length;
    if (c.damaged) {
      EXPECT_EQ(reader.DamagedLength(), c.length);
      EXPECT_EQ(reader.Pending(), 0u);
      reader.Append(Packed("later"));
      EXPECT_FALSE(reader.Next());
      reader.Clear();
      reader.Append(Packed("after a new connection"));
      EXPECT_EQ(rt::AsText(reader.Next()->body), "after a new connection");
    }
  }
}

TEST(FrameReaderTest, RandomAndMutatedStreamsStayWithinTheCap) {
  constexpr size_t CAP = 256;
  rt::Random random(7);
  for (int round = 0; round < 200; ++round) {
    rt::Bytes stream;
    for (int i = 0; i < 5; ++i) {
      // Bodies over 252 bytes make frames beyond the cap, so a stream can be damaged even without
      // a flip.
      const rt::Bytes frame = Packed(std::string(static_cast<size_t>(random.NextInt(0, 300)), 'q'));
      stream.insert(stream.end(), frame.begin(), frame.end());
    }
    const int flips = static_cast<int>(random.NextInt(0, 3));
    for (int f = 0; f < flips; ++f) {
      // XOR with a nonzero value changes the byte for certain. Five headers alone make 20 bytes,
      // so the stream is not empty here.
      stream[static_cast<size_t>(random.NextInt(0, static_cast<int64_t>(stream.size()) - 1))] ^=
          static_cast<uint8_t>(random.NextInt(1, 255));
    }
    FrameReader reader(CAP);
    for (size_t at = 0; at < stream.size();) {
      const size_t n = std::min(static_cast<size_t>(random.NextInt(1, 64)), stream.size() - at);
      reader.Append(rt::ByteView(stream).subspan(at, n));
      at += n;
      while (std::optional<ReceivedFrame> frame = reader.Next()) {
        EXPECT_LE(frame->body.size() + Frame::HEADER_BYTES, CAP);
      }
      // What stays after draining is an unfinished frame within the cap, so the pending bytes must
      // not grow with the stream.
      ASSERT_LT(reader.Pending(), CAP + 64) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace syscode
