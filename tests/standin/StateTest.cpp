#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <pugixml.hpp>

#include "runtime/codec/Hex.h"
#include "runtime/loop/Clock.h"
#include "standin/ClanStore.h"
#include "standin/ClientParams.h"
#include "standin/MailStore.h"
#include "standin/Scheduler.h"
#include "standin/ServerKeys.h"
#include "standin/StandinCore.h"
#include "standin/Store.h"
#include "syscode/config/Config.h"

namespace standin {
namespace {

// Works in a directory named after the process id and the running test, so test processes running
// side by side do not touch each other's files.
class StateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("standin-state-" + std::to_string(getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left. The directory is not
    // created here, so the code under test has to cope with a missing one.
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

// Loads the keys twice from one directory. The first call finds nothing and makes the files; the
// second has to come back with the same keys, as a client holding the old public key would
// otherwise stop matching.
TEST_F(StateTest, KeysAreMadeOncePrivatelyAndReadBack) {
  std::string error;
  auto first = ServerKeys::LoadOrCreate(dir_, &error);
  ASSERT_TRUE(first) << error;
  for (const char* file :
       {"default.key", "secret.key", "store-rsa.pem", "server-rsa.pem", "tls-cert.pem", "tls-key.pem"}) {
    struct stat info {};
    ASSERT_EQ(stat((dir_ / file).c_str(), &info), 0) << file;
    // The mask drops the file type bits that st_mode also carries, leaving the permissions: read
    // and write for the owner, nothing for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
  }
  const std::string key = first->PublicKeyText();
  EXPECT_EQ(key.substr(0, 2), "3|");
  // Two characters of prefix, then 128 hex digits, which are 64 bytes.
  EXPECT_EQ(key.size(), 2u + 128u);
  // Decoding to bytes and encoding again rewrites the digits in Encode's own case, so a key text
  // with other letters would differ here.
  EXPECT_EQ(key, rt::Hex::Encode(rt::Hex::Decode(key.substr(2)).value()).insert(0, "3|"));  // lower case

  auto again = ServerKeys::LoadOrCreate(dir_, &error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->PublicKeyText(), key);
  EXPECT_EQ(again->DefaultKey(), first->DefaultKey());
  // Equal seals for equal input show that sealing is repeatable and that the secret was read back,
  // not made anew.
  EXPECT_EQ(again->Seal("sign", "1|2|3"), first->Seal("sign", "1|2|3"));
  EXPECT_TRUE(again->Verify("sign", "1|2|3", first->Seal("sign", "1|2|3")));
  EXPECT_FALSE(again->Verify("sign", "1|2|4", first->Seal("sign", "1|2|3")));
}

// Damages one file at a time and expects the load to fail with that file's path in the error,
// instead of silently making new keys.
TEST_F(StateTest, DamagedKeyFilesAreNamed) {
  ASSERT_TRUE(ServerKeys::LoadOrCreate(dir_, nullptr));
  for (const char* file : {"default.key", "server-rsa.pem"}) {
    const auto path = dir_ / file;
    std::filesystem::path backup = path;
    // The += appends to the file name itself, giving default.key.bak; a / would have made a path
    // below the file.
    backup += ".bak";
    std::filesystem::copy_file(path, backup);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the keys are loaded again.
    std::ofstream(path) << "not a key";
    std::string error;
    EXPECT_FALSE(ServerKeys::LoadOrCreate(dir_, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    // Puts the good file back over the damaged one. Without this the second turn would have two
    // bad files, and the error could name the wrong one.
    std::filesystem::rename(backup, path);
  }
}

TEST_F(StateTest, StoreSurvivesAReopen) {
  const auto file = dir_ / "store.json";
  std::string error;
  auto store = Store::Open(file, &error);
  ASSERT_TRUE(store) << error;
  // The id 0 is a placeholder; the id that counts is the one AddPlayer returns.
  const int64_t id = store->AddPlayer(Player{0, "Aline", "aline@example.org", "", "", ""});
  ASSERT_TRUE(store->SetPassword(id, "tournesol"));
  EXPECT_TRUE(store->CreditPurchase("order-1"));
  // The same order a second time is refused, so a repeated purchase message cannot credit twice.
  EXPECT_FALSE(store->CreditPurchase("order-1"));

  // The first store is still open here, so its changes must already be in the file and cannot wait
  // for its destructor.
  auto reopened = Store::Open(file, &error);
  ASSERT_TRUE(reopened) << error;
  const Player* aline = reopened->FindByEmail("aline@example.org");
  ASSERT_NE(aline, nullptr);
  EXPECT_EQ(aline->id, id);
  EXPECT_TRUE(reopened->CheckPassword(*aline, "tournesol"));
  EXPECT_FALSE(reopened->CheckPassword(*aline, "Tournesol"));
  EXPECT_TRUE(reopened->IsCredited("order-1"));
  // Ids go on from the stored ones after a reopen; starting over would give a new player the id of
  // an old one.
  EXPECT_GT(reopened->AddPlayer(Player{}), id);
}

/// Reads the whole file, or "" without it.
std::string Bytes(const std::filesystem::path& file) {
  // A stream that could not be opened yields the end iterator at once, which makes the missing
  // file an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs three kinds of damage against three kinds of state file. Each open must succeed with an
// empty state, say where the damaged file went, and leave its bytes untouched there.
TEST_F(StateTest, EveryDamagedStateFileIsSetAsideKeptAndTheStartGoesOn) {
  rt::VirtualClock clock;
  // Drops the callbacks it is given, so no timed work runs during the test.
  struct NoScheduler final : Scheduler {
    void After(int64_t, std::function<void()>) override {}
  } scheduler;
  std::filesystem::create_directories(dir_);
  std::string error;
  auto players = Store::Open(dir_ / "players.json", &error);
  ASSERT_TRUE(players) << error;
  /// Opens one kind of state file; true when the opener came back with a store and its notice.
  using Opener = std::function<bool(const std::filesystem::path&, std::string& notice)>;
  const std::pair<const char*, Opener> files[] = {
      {"store.json",
       [](const std::filesystem::path& f, std::string& notice) {
         std::string failed;
         auto store = Store::Open(f, &failed, &notice);
         // An empty player list shows that nothing was taken over from the damaged file.
         return store && store->Players().empty();
       }},
      {"mail.json",
       [](const std::filesystem::path& f, std::string& notice) {
         std::string failed;
         auto mails = MailStore::Open(f, &failed, &notice);
         return mails && mails->InboxCount(7) == 0;
       }},
      {ClanStore::FILE_NAME,
       [&](const std::filesystem::path& f, std::string& notice) {
         // ClanStore has no notice parameter and reports through its log callback, so the last
         // line logged becomes the notice. A constructor returns nothing to check, hence the plain
         // true.
         ClanStore clans(*players, clock, scheduler, f, [&notice](const std::string& line) { notice = line; });
         return true;
       }},
  };
  // Text cut off in the middle, well-formed JSON whose members have the wrong types, and bytes
  // that are no JSON at all.
  const char* damages[] = {"{\"players\": [{\"id\": ", "{\"mails\": 3, \"clans\": \"x\", \"players\": 5}",
                           "\x89PNG\r\n"};
  for (const auto& [name, open] : files) {
    const auto file = dir_ / name;
    for (size_t n = 0; n < std::size(damages); ++n) {
      { std::ofstream(file, std::ios::binary | std::ios::trunc) << damages[n]; }
      std::string notice;
      EXPECT_TRUE(open(file, notice)) << name << " " << damages[n];
      // The same file is damaged three times, so the names must not collide: store.json.damaged,
      // then store.json.damaged.2, then store.json.damaged.3.
      const std::string aside = std::string(name) + (n == 0 ? ".damaged" : ".damaged." + std::to_string(n + 1));
      EXPECT_NE(notice.find(aside), std::string::npos) << notice;
      EXPECT_EQ(Bytes(dir_ / aside), damages[n]) << "the damaged " << name << " is kept as it was";
    }
    // The fresh file that the start wrote (or none yet) opens without a word.
    std::string notice;
    EXPECT_TRUE(open(file, notice)) << name;
    EXPECT_EQ(notice, "") << name;
  }
}

// Needs no fixture, as the XML is parsed straight from the string that ToXml returns.
TEST(ClientParamsTest, FileLeadsToTheEndpointsAndCarriesTheKeys) {
  ClientParams params;
  params.https_port = 4443;
  params.socket_port = 5555;
  params.default_key_hex = std::string(64, 'a');
  params.server_key = "3|" + std::string(128, 'b');
  params.store_key = "U1RPUkU=";
  params.store_signer = "U0lHTkVS";
  params.certificate_file = "/tmp/x/cert.pem";
  params.login_email = "joueur@velmora.local";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(params.ToXml().c_str()));
  const pugi::xml_node config = doc.child("CONFIG");
  // In pugixml a missing element or attribute reads as an empty value, so these chains cannot
  // crash; a missing one fails its comparison.
  EXPECT_STREQ(config.child("SERVER").attribute("SERVERADDRESS").value(), "127.0.0.1");
  EXPECT_EQ(config.child("SERVER").attribute("HTTPPORT").as_int(), 4443);
  EXPECT_EQ(config.child("SERVER").attribute("XSOCKETPORT").as_int(), 5555);
  EXPECT_STREQ(config.child("EXTDATA").attribute("URIBASE").value(), "https://127.0.0.1:4443/");
  EXPECT_STREQ(config.child("LANG").attribute("ID").value(), "fr");
  EXPECT_STREQ(config.child("LANG").attribute("JSON").value(), "app:/client/dat/lang_fr.json");
  EXPECT_STREQ(config.child("KEYS").attribute("DEFAULT").value(), std::string(64, 'a').c_str());
  EXPECT_STREQ(config.child("KEYS").attribute("SERVER").value(), ("3|" + std::string(128, 'b')).c_str());
  EXPECT_STREQ(config.child("KEYS").attribute("CAFILE").value(), "/tmp/x/cert.pem");
  EXPECT_STREQ(config.child("KEYS").attribute("STOREKEY").value(), "U1RPUkU=");
  EXPECT_STREQ(config.child("KEYS").attribute("STORESIGNER").value(), "U0lHTkVS");
  EXPECT_STREQ(config.child("SETTINGS").attribute("DEFAULTMAP").value(), "FR");
  // An absent attribute converts to false, so this checks that none was written, which an empty
  // value would not satisfy.
  EXPECT_FALSE(config.child("LOGIN").attribute("LOGINPASSWORD"));
  EXPECT_FALSE(config.child("LOGIN").attribute("STOC"));
}

}  // namespace
}  // namespace standin

namespace standin {
namespace {

TEST_F(StateTest, TheClientsOwnConfigurationReadsTheParamsFile) {
  std::string error;
  ASSERT_TRUE(ServerKeys::LoadOrCreate(dir_, &error)) << error;
  rt::VirtualClock clock;
  struct NoScheduler final : Scheduler {
    void After(int64_t, std::function<void()>) override {}
  } scheduler;
  auto core = StandinCore::Open(
      dir_, clock, scheduler, [](const std::string&) {}, &error);
  ASSERT_TRUE(core) << error;
  // The two ports given here are the ones the client has to find in the parameters file, so the
  // file is read only afterwards.
  ASSERT_TRUE(core->Serve(4443, 5555, &error)) << error;
  std::ifstream in(core->ParamsFile());
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  syscode::Config::ResetForTests();
  bool done = false;
  syscode::Config::ProcessClientParams(
      text, core->ParamsFile().string(), [&done] { done = true; },
      [](const std::string& failure) { ADD_FAILURE() << failure; });
  // Checked right after the call, so the success callback has to run before ProcessClientParams
  // returns.
  ASSERT_TRUE(done);
  EXPECT_EQ(syscode::Config::serveraddress, "127.0.0.1");
  EXPECT_EQ(syscode::Config::httpport, 4443);
  EXPECT_EQ(syscode::Config::xsocketport, 5555);
  EXPECT_EQ(syscode::Config::extdatauribase, "https://127.0.0.1:4443/");
  EXPECT_EQ(syscode::Config::langid, "fr");
  // The expected keys come from the running core, not from constants, because they are made anew
  // for each test directory.
  EXPECT_EQ(syscode::Config::defaultkey, rt::Hex::Encode(core->Keys().DefaultKey()));
  EXPECT_EQ(syscode::Config::serverkey, core->Keys().PublicKeyText());
  EXPECT_EQ(syscode::Config::cafile, core->Keys().CertificateFile().string());
  EXPECT_EQ(syscode::Config::storekey, core->Keys().StorePublicKeyBase64());
  EXPECT_EQ(syscode::Config::adappid, "velmora-standin");
  EXPECT_EQ(syscode::Config::adtoken.size(), 32u);
  EXPECT_EQ(syscode::Config::loginemail, StandinCore::DEFAULT_EMAIL);
  EXPECT_EQ(syscode::Config::loginpassword, "");
  syscode::Config::ResetForTests();
}

}  // namespace
}  // namespace standin
