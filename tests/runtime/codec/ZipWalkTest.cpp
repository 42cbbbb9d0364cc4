/*
 * Feeds hand-built archives to the walk over local headers, including shapes a normal ZIP writer
 * rarely produces. AddEntry lays down header, name, extra field, data and an optional descriptor
 * byte by byte, and WalkAll collects what the walk reports into a map. Two kinds of trouble are
 * told apart: a cut-off entry or unknown method ends the walk, while an entry that is too large or
 * does not inflate is skipped and the next one is still read.
 */
#include "runtime/codec/ZipWalk.h"

#include <gtest/gtest.h>

#include <map>

#include "runtime/codec/Zlib.h"

namespace rt {
namespace {

// ZIP numbers are little-endian, so the low byte goes first.
void Put16(Bytes& b, uint16_t n) {
  b.push_back(static_cast<uint8_t>(n));
  b.push_back(static_cast<uint8_t>(n >> 8));
}
// Low half first, so 0x02014B50 comes out as the bytes 50 4B 01 02.
void Put32(Bytes& b, uint32_t n) {
  Put16(b, static_cast<uint16_t>(n));
  Put16(b, static_cast<uint16_t>(n >> 16));
}

/// Writes the local header and data of one entry, as a pack maker does.
void AddEntry(Bytes& pack, const std::string& name, const std::string& content, uint16_t method, uint16_t flags = 0,
              size_t descriptor = 0) {
  // ZIP entries hold a bare deflate stream without zlib header or checksum, hence the raw format.
  const Bytes data =
      method == ZipWalk::METHOD_DEFLATED ? Zlib::Deflate(AsBytes(content), DeflateFormat::Raw) : ToBytes(content);
  Put32(pack, ZipWalk::LOCAL_HEADER_SIGNATURE);
  Put16(pack, 20);
  Put16(pack, flags);
  Put16(pack, method);
  Put32(pack, 0);  // time and date
  Put32(pack, 0);  // CRC, not checked
  // The packed size comes before the unpacked one; for stored entries they are equal. Both are
  // filled in even when a descriptor follows.
  Put32(pack, static_cast<uint32_t>(data.size()));
  Put32(pack, static_cast<uint32_t>(content.size()));
  Put16(pack, static_cast<uint16_t>(name.size()));
  Put16(pack, 3);
  pack.insert(pack.end(), name.begin(), name.end());
  pack.insert(pack.end(), {'x', 'y', 'z'});  // an extra field
  pack.insert(pack.end(), data.begin(), data.end());
  // A descriptor of 12 is written without a signature, one of 16 with it. The fields are filler,
  // so a walk that relied on their values would fail the test.
  if (descriptor == 16) Put32(pack, ZipWalk::DESCRIPTOR_SIGNATURE);
  if (descriptor > 0) pack.insert(pack.end(), ZipWalk::DESCRIPTOR_SIZE, 0xEE);
}

// Names within a pack must differ: a repeated one would overwrite its map entry, and the count the
// walk returns would no longer match the map's size.
std::map<std::string, std::string> WalkAll(const Bytes& pack, size_t max = 1 << 20) {
  std::map<std::string, std::string> seen;
  const size_t count =
      ZipWalk::Walk(pack, max, [&](std::string_view name, ByteView data) { seen[std::string(name)] = AsText(data); });
  EXPECT_EQ(count, seen.size());
  return seen;
}

TEST(ZipWalkTest, ReadsStoredDeflatedAndDescribedEntriesUpToTheDirectory) {
  Bytes pack;
  AddEntry(pack, "fr.gif", "stored flag", ZipWalk::METHOD_STORED);
  AddEntry(pack, "de.gif", std::string(5000, 'd'), ZipWalk::METHOD_DEFLATED);
  // The entries after this one are found only if the walk steps over exactly the descriptor's
  // bytes, first unsigned and then signed.
  AddEntry(pack, "es.gif", "with descriptor", ZipWalk::METHOD_STORED, ZipWalk::FLAG_DESCRIPTOR, 12);
  AddEntry(pack, "it.gif", "signed descriptor", ZipWalk::METHOD_DEFLATED, ZipWalk::FLAG_DESCRIPTOR, 16);
  // Sets a flag other than the descriptor one, and no descriptor follows the data.
  AddEntry(pack, "pt.gif", "bit 2 only", ZipWalk::METHOD_STORED, 4);
  // A signature other than that of a local header marks the end of the entries; the zeros after it
  // must not be taken for another one.
  Put32(pack, 0x02014B50);  // the central directory begins
  pack.insert(pack.end(), 60, 0);
  const auto seen = WalkAll(pack);
  const std::map<std::string, std::string> expected = {{"fr.gif", "stored flag"},
                                                       {"de.gif", std::string(5000, 'd')},
                                                       {"es.gif", "with descriptor"},
                                                       {"it.gif", "signed descriptor"},
                                                       {"pt.gif", "bit 2 only"}};
  EXPECT_EQ(seen, expected);
}

TEST(ZipWalkTest, DamageEndsTheWalkAndKeepsWhatCameBefore) {
  Bytes whole;
  AddEntry(whole, "a", "first", ZipWalk::METHOD_STORED);
  const size_t first_end = whole.size();
  AddEntry(whole, "b", "second entry", ZipWalk::METHOD_STORED);
  // The first entry takes 30 + 1 + 3 + 5 = 39 bytes and the second 30 + 1 + 3 + 12 = 46. Cuts
  // therefore run from 39 to 84, through the second entry's header, name, extra field and data.
  for (size_t cut = first_end; cut < whole.size(); ++cut) {
    EXPECT_EQ(WalkAll(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))).size(), 1u) << cut;
  }
  Bytes unknown_method;
  AddEntry(unknown_method, "a", "first", ZipWalk::METHOD_STORED);
  // Method 12 is neither stored nor deflated. The walk stops here, so "c" stays unseen although it
  // is intact.
  AddEntry(unknown_method, "b", "packed otherwise", 12);
  AddEntry(unknown_method, "c", "never reached", ZipWalk::METHOD_STORED);
  EXPECT_EQ(WalkAll(unknown_method).size(), 1u);
  EXPECT_TRUE(WalkAll(Bytes{}).empty());
}

TEST(ZipWalkTest, EntriesThatDoNotInflateOrAreTooLargeAreSkipped) {
  Bytes pack;
  AddEntry(pack, "big", std::string(100000, 'b'), ZipWalk::METHOD_DEFLATED);
  // Remembers where the second entry starts, as the deflated length of the first is not known
  // beforehand.
  const size_t broken_at = pack.size();
  AddEntry(pack, "broken", std::string(300, 'q'), ZipWalk::METHOD_DEFLATED);
  AddEntry(pack, "large-stored", std::string(2000, 's'), ZipWalk::METHOD_STORED);
  AddEntry(pack, "small", "ok", ZipWalk::METHOD_STORED);
  // Spoil the second entry's deflate data (after its 30-byte header, 6-byte name, 3-byte extra).
  pack[broken_at + 30 + 6 + 3] = 0xFF;
  // With a limit of 1000, "big" and "large-stored" are too large, while "broken" at 300 would fit
  // and drops out for its damage alone: 0xFF at the start of its data announces a block type that
  // deflate reserves. "small" shows that the walk went on.
  const auto seen = WalkAll(pack, 1000);
  EXPECT_EQ(seen, (std::map<std::string, std::string>{{"small", "ok"}}));
}

}  // namespace
}  // namespace rt
