/*
 * Checks how `ImageCache` gets pictures from the web, from the application's files and from zip
 * packs, and which of them it keeps. The fixture serves the bytes in `files` by full address and
 * counts the requests in `asked`, so a test can tell a cached picture from one loaded again. Packs
 * are put together byte by byte with `AddEntry`, which allows damaged and unusual ones. Loading
 * ends in the event loop, so checks follow `Load` or `WaitCached`, which turn it. The cache is
 * static and is reset around each test.
 */
#include "syscode/images/ImageCache.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "../web/WebFixture.h"
#include "runtime/codec/ZipWalk.h"
#include "runtime/codec/Zlib.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/PictureCodec.h"
#include "syscode/config/Config.h"

namespace syscode {
namespace {

// Zip headers store numbers with the low byte first: 0x0304 is written as 04 03.
void Put16(rt::Bytes& b, uint16_t n) {
  b.push_back(static_cast<uint8_t>(n));
  b.push_back(static_cast<uint8_t>(n >> 8));
}
void Put32(rt::Bytes& b, uint32_t n) {
  Put16(b, static_cast<uint16_t>(n));
  Put16(b, static_cast<uint16_t>(n >> 16));
}

/// A picture file of the given size and colour.
rt::Bytes Picture(int width, int height, uint32_t argb) {
  return rt::PictureCodec::EncodePng(rt::BitmapData(width, height, true, argb));
}

/// Appends one pack entry as a pack maker writes it.
void AddEntry(rt::Bytes& pack, const std::string& name, const rt::Bytes& content, bool deflate, uint16_t flags = 0) {
  // Zip entries hold the bare deflate stream, without the zlib header and checksum, hence the raw
  // format.
  const rt::Bytes data = deflate ? rt::Zlib::Deflate(content, rt::DeflateFormat::Raw) : content;
  // The fields from here to the name follow the fixed order of a zip local file header; a missing
  // or swapped one would shift everything after it.
  Put32(pack, rt::ZipWalk::LOCAL_HEADER_SIGNATURE);
  Put16(pack, 20);
  Put16(pack, flags);
  Put16(pack, deflate ? rt::ZipWalk::METHOD_DEFLATED : rt::ZipWalk::METHOD_STORED);
  Put32(pack, 0);
  // The checksum stays 0, so these packs load only as long as the reader does not compare it with
  // the data.
  Put32(pack, 0);
  // The packed size comes before the full size; the two are equal for a stored entry. They are
  // filled in even when a descriptor follows, so the reader can find the end of the data from the
  // header.
  Put32(pack, static_cast<uint32_t>(data.size()));
  Put32(pack, static_cast<uint32_t>(content.size()));
  Put16(pack, static_cast<uint16_t>(name.size()));
  Put16(pack, 0);
  pack.insert(pack.end(), name.begin(), name.end());
  pack.insert(pack.end(), data.begin(), data.end());
  // The descriptor is all zeros, as only its length matters: the reader must step over it to meet
  // the next header. No central directory is ever added, so a pack can be read only by walking
  // from header to header.
  if (flags & rt::ZipWalk::FLAG_DESCRIPTOR) pack.insert(pack.end(), rt::ZipWalk::DESCRIPTOR_SIZE, 0);
}

// Serves `files` over the local web and restores the static settings that single tests change. An
// address that `files` lacks is answered with 404, which is how tests cause a failed download.
class ImageCacheTest : public WebFixture {
 protected:
  void SetUp() override {
    ImageCache::Reset();
    Config::protocol = "http";
    Serve([this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      // Counted before the lookup, so failed requests show up in the totals too.
      ++asked[r.url];
      const auto file = files.find(r.url);
      if (file == files.end()) return reply(Answer("missing", 404));
      rt::HttpResponse answer;
      answer.status = 200;
      answer.body = file->second;
      reply(answer);
    });
  }
  void TearDown() override {
    ImageCache::Reset();
    Config::protocol.clear();
    Config::siteid = "xe";
    Config::android = false;
  }
  void WriteAppFile(const std::string& path, const rt::Bytes& bytes) {
    std::filesystem::create_directories((app_root / path).parent_path());
    std::ofstream(app_root / path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  /// Asks for a picture and runs the loop a while; the pictures that came back, in order.
  std::vector<std::shared_ptr<rt::Bitmap>> Load(const std::string& address, int times = 1) {
    std::vector<std::shared_ptr<rt::Bitmap>> got;
    for (int i = 0; i < times; ++i) {
      ImageCache::LoadImage(
          [&got, i](std::shared_ptr<rt::Bitmap> picture, rt::Value& args) {
            EXPECT_EQ(args.Size(), 2u);
            // The caller's own arguments come back with the picture; the running number shows that
            // each call gets its own list and that the answers keep the order of the calls.
            EXPECT_EQ(args[1].Number(), i);
            got.push_back(std::move(picture));
          },
          rt::Value::MakeList({"mine", i}), address);
    }
    // A fixed time, because a failed load does not call back and there would be nothing to wait
    // for.
    loop.RunFor(1000);
    return got;
  }
  /// Runs the loop until the cache holds the address.
  bool WaitCached(const std::string& address) {
    return loop.RunUntil([&] { return ImageCache::Cached(address) != nullptr; }, 60000);
  }

  std::map<std::string, rt::Bytes> files;
  std::map<std::string, int> asked;
};

TEST_F(ImageCacheTest, APictureLoadsOnceAndEveryCallerGetsItsOwnObjectOverTheSamePixels) {
  files["http://web.local/p/a.png"] = Picture(3, 2, 0xFF112233);
  const auto first = Load("//web.local/p/a.png");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0]->Data()->Width(), 3);
  EXPECT_TRUE(ImageCache::Cached("//web.local/p/a.png")) << "cached under the address as given";
  EXPECT_FALSE(ImageCache::Cached("http://web.local/p/a.png"));

  const auto again = Load("//web.local/p/a.png", 2);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[0], again[1]);
  // Both bitmaps point to one `BitmapData`, so drawing into the pixels of one would change what
  // the others show.
  EXPECT_EQ(again[0]->Data(), again[1]->Data());
  EXPECT_EQ(again[0]->Data(), first[0]->Data());
  EXPECT_TRUE(again[0]->Smoothing());
  // Three pictures were handed out for this one request.
  EXPECT_EQ(asked["http://web.local/p/a.png"], 1);
}

TEST_F(ImageCacheTest, RequestsBeforeTheFirstAnswerEachLoadAndAFailureLeavesNothing) {
  files["http://web.local/b.png"] = Picture(1, 1, 0xFFFFFFFF);
  // Both calls are made before the loop runs, so neither finds the picture cached and each sends
  // its own request.
  EXPECT_EQ(Load("http://web.local/b.png", 2).size(), 2u);
  EXPECT_EQ(asked["http://web.local/b.png"], 2);

  EXPECT_TRUE(Load("http://web.local/none.png").empty());
  EXPECT_FALSE(ImageCache::Cached("http://web.local/none.png"));
  // Now the download succeeds but the bytes do not decode, which must count as a failure just like
  // the 404.
  files["http://web.local/none.png"] = rt::ToBytes("not a picture");
  EXPECT_TRUE(Load("http://web.local/none.png").empty());
  files["http://web.local/none.png"] = Picture(1, 1, 0xFF000000);
  EXPECT_EQ(Load("http://web.local/none.png").size(), 1u) << "a failed load is tried again";
  // One request each for the 404, the undecodable bytes and the real picture.
  EXPECT_EQ(asked["http://web.local/none.png"], 3);
  EXPECT_TRUE(Load("").empty());
}

TEST_F(ImageCacheTest, AddressesFromPeersReachOnlyTheApplicationsFilesAndTheWeb) {
  WriteAppFile("client/f.png", Picture(2, 2, 0xFF00FF00));
  // The file really exists, one folder above the application's, so an empty result below means
  // that the address was refused and not that nothing was there.
  const std::filesystem::path outside = app_root.parent_path() / "velmora-outside.png";
  std::ofstream(outside, std::ios::binary) << rt::AsText(Picture(2, 2, 0xFF0000FF));
  EXPECT_EQ(Load("client/f.png").size(), 1u);
  EXPECT_EQ(Load("app:/client/f.png").size(), 1u);
  for (const std::string& address :
       {outside.string(), "file://" + outside.string(), std::string("../velmora-outside.png"),
        std::string("client/../../velmora-outside.png"), std::string("app:/../velmora-outside.png"),
        std::string("c:\\x.png")}) {
    EXPECT_TRUE(Load(address).empty()) << address;
    EXPECT_EQ(ImageCache::Resolve(address), "") << address;
  }
  // It lies outside `app_root`, so the test deletes it itself. Only EXPECT checks come before, so
  // this line is reached even when one of them fails.
  std::filesystem::remove(outside);
}

TEST_F(ImageCacheTest, APackCachesItsStoredAndDeflatedPicturesAndKeepsThoseBeforeADamage) {
  rt::Bytes pack;
  // Each picture has its own width, 4 to 7, to tell them apart. The bytes are PNG under `.gif`
  // names, so the format has to be recognised from the content.
  AddEntry(pack, "FR.gif", Picture(4, 3, 0xFF0000FF), false);
  AddEntry(pack, "DE.gif", Picture(5, 3, 0xFF000000), true, rt::ZipWalk::FLAG_DESCRIPTOR);
  // An entry that does not decode must be skipped without ending the walk, or IT.gif behind it
  // would be lost.
  AddEntry(pack, "XX.gif", rt::ToBytes("not a picture"), false);
  AddEntry(pack, "IT.gif", Picture(6, 3, 0xFF00FF00), false, 4);  // bit 2 alone: no descriptor
  rt::Bytes cut = pack;
  AddEntry(cut, "ES.gif", Picture(7, 3, 0xFFFF0000), false);
  // Takes the last ten bytes of the ES.gif data, so its header promises more than the file holds.
  cut.resize(cut.size() - 10);
  files["http://web.local/flags/all.zip"] = cut;

  ImageCache::AddImagePack("http://web.local/flags/all.zip", "client/assets/flags/fr/");
  // The key is the given prefix followed by the entry's name. IT.gif is the last whole entry, so
  // the ones before it have been read by then.
  ASSERT_TRUE(WaitCached("client/assets/flags/fr/IT.gif"));
  EXPECT_EQ(ImageCache::Cached("client/assets/flags/fr/FR.gif")->Width(), 4);
  EXPECT_EQ(ImageCache::Cached("client/assets/flags/fr/DE.gif")->Width(), 5);
  EXPECT_EQ(ImageCache::Cached("client/assets/flags/fr/IT.gif")->Width(), 6);
  EXPECT_FALSE(ImageCache::Cached("client/assets/flags/fr/XX.gif"));
  // Further time for the loop, so that a missing ES.gif is not merely a late one.
  loop.RunFor(1000);
  EXPECT_FALSE(ImageCache::Cached("client/assets/flags/fr/ES.gif")) << "the entry cut short is not read";

  // Neither `files` nor the application folder holds this address, so the picture can come only
  // from the cache.
  const auto got = Load("client/assets/flags/fr/FR.gif");
  ASSERT_EQ(got.size(), 1u) << "served from the pack without a load";
  EXPECT_EQ(got[0]->Data()->Width(), 4);
}

TEST_F(ImageCacheTest, AFailedPackDownloadIsWrittenToTheDebugOutputOnly) {
  ImageCache::AddImagePack("http://web.local/missing.zip", "p/");
  loop.RunFor(1000);
  EXPECT_NE(Debug().find("ImageCache.AddImagePack ERROR: "), std::string::npos);
  EXPECT_EQ(TraceLog().find("AddImagePack"), std::string::npos);
  EXPECT_EQ(asked["http://web.local/missing.zip"], 1) << "not repeated";
}

TEST_F(ImageCacheTest, TheSiteFlagPackComesFromTheApplicationsFilesUnderTheFlagAddresses) {
  rt::Bytes pack;
  AddEntry(pack, "FR.gif", Picture(2, 1, 0xFF0000FF), true);
  WriteAppFile("client/assets/flags/xx/all.zip", pack);
  WriteAppFile("client/assets/flags/de/all.zip", pack);
  struct Case {
    const char* site;
    bool android;
    const char* key;
  };
  // Site "de" reads its own folder, while "xe" and "abc" both end up at `xx`. The keys carry the
  // folder name, so a pack taken from the wrong folder would not satisfy the wait.
  for (const Case& c :
       {Case{"xe", false, "client/assets/flags/xx/FR.gif"}, Case{"de", true, "client/assets/flags/de/FR.gif"},
        Case{"abc", true, "client/assets/flags/xx/FR.gif"}}) {
    // The first and third case wait for the same key; without the reset the third would pass on
    // the first one's picture.
    ImageCache::Reset();
    Config::siteid = c.site;
    Config::android = c.android;
    ImageCache::AddSiteFlagPack();
    EXPECT_TRUE(WaitCached(c.key)) << c.site;
  }
}

TEST_F(ImageCacheTest, TheBuiltFlagPackHoldsAFlagForEveryCountryOfTheBuiltNames) {
  // The test reads the flag pack and the country names from the build folder, so both must have
  // been built before it runs.
  const std::filesystem::path built = VELMORA_BUILD_FOLDER;
  std::filesystem::create_directories(app_root / "client/assets/flags/fr");
  std::filesystem::copy_file(built / "client/assets/flags/fr/all.zip", app_root / "client/assets/flags/fr/all.zip");
  std::ifstream names_file(built / "client/assets/countries/fr.json");
  const std::string text((std::istreambuf_iterator<char>(names_file)), std::istreambuf_iterator<char>());
  const std::optional<rt::Value> names = rt::Value::ParseJson(text);
  // Fatal on purpose, as `names` is dereferenced from here on.
  ASSERT_TRUE(names && names->IsList());
  // Keeps the loop over the countries from passing on an empty or nearly empty list.
  ASSERT_GT(names->Size(), 200u);
  bool france = false;
  for (const rt::Value& row : names->Items())
    france = france || (row["id"].Text() == "fr" && row["name"].Text() == "France");
  EXPECT_TRUE(france);

  Config::siteid = "fr";
  ImageCache::AddSiteFlagPack();
  ASSERT_TRUE(WaitCached("client/assets/flags/fr/fr.gif"));
  // The wait above ends with one flag; the others may still be on their way, wherever they stand
  // in the pack.
  loop.RunFor(5000);
  for (const rt::Value& row : names->Items()) {
    const std::shared_ptr<rt::BitmapData> flag =
        ImageCache::Cached("client/assets/flags/fr/" + row["id"].Text() + ".gif");
    ASSERT_TRUE(flag) << row["id"].Text();
    EXPECT_EQ(flag->Width(), 40);
    EXPECT_EQ(flag->Height(), 30);
  }
  // The tricolour: blue at the hoist, red at the fly.
  const std::shared_ptr<rt::BitmapData> fr = ImageCache::Cached("client/assets/flags/fr/fr.gif");
  // The flag is 40 pixels wide, so each stripe takes about 13: x = 8 falls in the left one and x =
  // 32 in the right one, both away from the edges.
  const uint32_t hoist = fr->GetPixel32(8, 15);
  const uint32_t fly = fr->GetPixel32(32, 15);
  // Compares the blue byte (bits 0 to 7) with the red one (bits 16 to 23) instead of testing for
  // an exact shade, so another drawing of the flag still passes.
  EXPECT_GT(hoist & 0xFF, (hoist >> 16) & 0xFF) << std::hex << hoist;
  EXPECT_GT((fly >> 16) & 0xFF, fly & 0xFF) << std::hex << fly;
}

}  // namespace
}  // namespace syscode
