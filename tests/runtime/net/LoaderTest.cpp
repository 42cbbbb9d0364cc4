/*
 * Checks Loader on its two sources, files in the application's folder and web addresses. The file
 * fixture writes real files but turns the loop on a virtual clock, while the web fixture uses a
 * loopback server and real time. In both, a load is started, the loop is run until the callback
 * has stored a LoadResult, and the result is inspected. The tests cover chunked progress,
 * refusals, the size cap, cancelling and error statuses.
 */
#include "runtime/net/Loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "LoopbackHttpServer.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

class LoaderFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root / "modules");
    // Two full chunks and a rest of 100 bytes, so a file load takes three steps.
    big.resize(Loader::FILE_CHUNK * 2 + 100);
    // The values count from 0 to 252 and start over, so bytes lost or out of place change the
    // comparison with the loaded data.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i % 253);
    std::ofstream(root / "modules" / "big.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(big.data()), static_cast<std::streamsize>(big.size()));
    std::ofstream(root / "empty.txt");
  }
  void TearDown() override { fs::remove_all(root); }

  std::optional<LoadResult> LoadAndWait(const std::string& address, size_t max = Loader::DEFAULT_MAX_BYTES) {
    // Stays empty if the callback has not come in time, so callers check it before they use the
    // result.
    std::optional<LoadResult> result;
    Transfer t = loader.Load(
        address, [&](const LoadResult& r) { result = r; }, {}, max);
    EXPECT_FALSE(result) << "a load calls back from a later turn";
    loop.RunUntil([&] { return result.has_value(); }, 1000);
    return result;
  }

  // The initializer runs before app is built from it. The folders themselves appear later, in
  // SetUp.
  fs::path root = fs::path(::testing::TempDir()) / ("loader-" + std::to_string(::getpid()));
  Bytes big;
  VirtualClock clock;
  Loop loop{clock};
  HttpClient http{loop};
  AppFolder app{root};
  Loader loader{app, http, loop};
};

TEST_F(LoaderFileTest, AppFileLoadsInChunksWithProgress) {
  std::vector<uint64_t> loaded;
  std::optional<LoadResult> result;
  Transfer t = loader.Load(
      "app:/modules/big.bin", [&](const LoadResult& r) { result = r; },
      [&](uint64_t now, uint64_t total) {
        EXPECT_EQ(total, big.size());
        loaded.push_back(now);
      });
  ASSERT_TRUE(loop.RunUntil([&] { return result.has_value(); }, 1000));
  ASSERT_TRUE(result->ok) << result->error;
  EXPECT_EQ(result->data, big);
  // Progress gives the running total and not the size of a step; the last report equals the file's
  // size although its step is just 100 bytes.
  EXPECT_EQ(loaded, (std::vector<uint64_t>{Loader::FILE_CHUNK, 2 * Loader::FILE_CHUNK, big.size()}));
  EXPECT_FALSE(t.Active());
}

TEST_F(LoaderFileTest, RefusedAddressesFailNamingThemselves) {
  const char* refused[] = {"app:/../loader.txt", "/etc/passwd",           "file:///etc/passwd",
                           "modules/big.bin",    "app:/modules/none.bin", "ftp://127.0.0.1/x"};
  for (const char* address : refused) {
    std::optional<LoadResult> result = LoadAndWait(address);
    ASSERT_TRUE(result) << address;
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(result->data.empty());
    // rfind from position 0 can match only at the start, so this demands that the message begin
    // with the address.
    EXPECT_EQ(result->error.rfind(address, 0), 0u) << result->error;
  }
}

TEST_F(LoaderFileTest, CapAndCancelAndEmptyFile) {
  // A cap one byte below the size must refuse the file.
  std::optional<LoadResult> capped = LoadAndWait("app:/modules/big.bin", big.size() - 1);
  ASSERT_TRUE(capped);
  EXPECT_FALSE(capped->ok);
  EXPECT_NE(capped->error.find("larger than"), std::string::npos);

  int calls = 0, progress = 0;
  Transfer b = loader.Load(
      "app:/modules/big.bin", [&](const LoadResult&) { ++calls; }, [&](uint64_t, uint64_t) { ++progress; });
  // Stops after the first chunk, while two more are still to come.
  ASSERT_TRUE(loop.RunUntil([&] { return progress > 0; }, 1000));
  b.Cancel();
  // Gives the loop turns in which the remaining chunks would be read. The counts below show that
  // neither progress nor the final callback follows a cancel.
  loop.RunFor(100);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(progress, 1);

  std::optional<LoadResult> empty = LoadAndWait("app:/empty.txt");
  ASSERT_TRUE(empty);
  // An empty file is a success with no data, so callers must tell failure by ok and not by empty
  // data.
  EXPECT_TRUE(empty->ok);
  EXPECT_TRUE(empty->data.empty());
}

/// Real time runs here: the server is a real loopback server. Every wait is on a condition.
class LoaderWebTest : public ::testing::Test {
 protected:
  LoadResult LoadAndWait(const std::string& address, size_t max = Loader::DEFAULT_MAX_BYTES) {
    std::optional<LoadResult> result;
    Transfer t = loader.Load(
        address, [&](const LoadResult& r) { result = r; }, {}, max);
    EXPECT_TRUE(loop.RunUntil([&] { return result.has_value(); }, 10000));
    return result.value_or(LoadResult{});
  }

  // The server is declared first and so destroyed last, after the client that has connections to
  // it.
  LoopbackHttpServer server;
  RealClock clock;
  Loop loop{clock};
  HttpClient http{loop};
  // The loader needs some folder to be constructed; the web addresses used here do not read from
  // it.
  AppFolder app{"."};
  Loader loader{app, http, loop};
};

TEST_F(LoaderWebTest, WebAddressesLoadAndErrorStatusesFail) {
  LoadResult hello = LoadAndWait(server.Url("/hello"));
  EXPECT_TRUE(hello.ok) << hello.error;
  EXPECT_EQ(AsText(hello.data), "hello");
  EXPECT_EQ(hello.status, 200);

  LoadResult missing = LoadAndWait(server.Url("/missing"));
  // HttpClient treats a 404 as an answer, but Loader turns it into a failure: the status is kept
  // and the server's error page is not passed on as data.
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);
  EXPECT_TRUE(missing.data.empty());
  EXPECT_EQ(missing.error, server.Url("/missing") + ": the server answered 404");

  LoadResult capped = LoadAndWait(server.Url("/big"), 1000);
  EXPECT_FALSE(capped.ok);
  // The message states the cap that was passed in, here 1000.
  EXPECT_NE(capped.error.find("larger than 1000 bytes"), std::string::npos) << capped.error;
}

}  // namespace
}  // namespace rt
