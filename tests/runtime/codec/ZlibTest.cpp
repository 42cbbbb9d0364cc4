/*
 * Checks compression and limited decompression in the zlib, raw and gzip formats. Data goes
 * through Deflate and back through Inflate, which takes the most bytes it may produce. Bad input
 * must give an empty result and a message with a telling word, so callers can tell a limit from
 * damage, truncation or trailing bytes.
 */
#include "runtime/codec/Zlib.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// Repeatable data with some variety that still compresses. For i = 100, 700 % 251 is 198, and 198
// ^ 3 gives 197.
Bytes Sample() {
  Bytes data;
  for (int i = 0; i < 200000; ++i) data.push_back(static_cast<uint8_t>((i * 7) % 251 ^ (i >> 5)));
  return data;
}

TEST(ZlibTest, EveryFormatRoundTrips) {
  const Bytes data = Sample();
  for (DeflateFormat format : {DeflateFormat::Zlib, DeflateFormat::Raw, DeflateFormat::Gzip}) {
    Bytes packed = Zlib::Deflate(data, format);
    EXPECT_LT(packed.size(), data.size());
    EXPECT_EQ(Zlib::Inflate(packed, data.size(), format), data);
  }
  // Empty input still makes a valid stream, and a limit of 0 is enough to read it.
  EXPECT_EQ(Zlib::Inflate(Zlib::Deflate({}), 0), Bytes{});
}

TEST(ZlibTest, OutputPastTheLimitIsRefused) {
  const Bytes zeros(8 * 1024 * 1024, 0);
  const Bytes bomb = Zlib::Deflate(zeros);
  // Makes sure the 8 MiB really shrank to under 64 KiB, so the refusal below is about output size,
  // not input size.
  ASSERT_LT(bomb.size(), 64 * 1024u);
  std::string error;
  EXPECT_FALSE(Zlib::Inflate(bomb, 1024 * 1024, DeflateFormat::Zlib, &error));
  EXPECT_NE(error.find("more than 1048576 bytes"), std::string::npos) << error;
  // A stream that fills the limit exactly is accepted.
  EXPECT_EQ(Zlib::Inflate(bomb, zeros.size())->size(), zeros.size());
  // One byte under the real size is refused, which fixes the limit as inclusive.
  EXPECT_FALSE(Zlib::Inflate(bomb, zeros.size() - 1));
}

TEST(ZlibTest, DamagedTruncatedAndTrailingDataAreRefused) {
  const Bytes data = Sample();
  const Bytes packed = Zlib::Deflate(data);
  struct Case {
    Bytes input;
    const char* reason;
  };
  Bytes damaged = packed;
  damaged[packed.size() / 2] ^= 0xff;
  Bytes trailing = packed;
  trailing.push_back(0);
  // Three arbitrary bytes count as damaged because they do not form a zlib header, while empty
  // input counts as a stream cut short.
  const Case cases[] = {
      {Bytes(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2)), "truncated"},
      {damaged, "damaged"},
      {trailing, "follow"},
      {Bytes{1, 2, 3}, "damaged"},
      {Bytes{}, "truncated"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Ten times the real size leaves ample room, so the limit cannot be the reason for a refusal.
    EXPECT_FALSE(Zlib::Inflate(c.input, 10 * data.size(), DeflateFormat::Zlib, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace rt
