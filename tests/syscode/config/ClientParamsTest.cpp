/*
 * Checks how a client parameter file turns into the static fields of `Config`, first from text
 * handed straight to the parser and then through the loader, from disk and over HTTP. The tests
 * start from the state that `Config::Init` leaves for site `fr`, so an expected value is either
 * the file's own, a default, or what that start had set. Success and failure come through two
 * callbacks, and the helpers fold them into one result that a test can compare. Because `Config`
 * is shared by the whole process, it is reset both before and after a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "runtime/net/Loader.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/config/Config.h"
#include "syscode/util/RtlEditor.h"

namespace syscode {
namespace {

namespace fs = std::filesystem;

// Repeats the DEFAULT key of `FULL_FILE` letter for letter, with its mix of upper and lower case,
// so the comparison below also shows that the reader keeps the spelling. The two have to be
// changed together.
const char* const DEFAULT_KEY = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";

/// The French Android build's file, with every element that the reader handles.
const char* const FULL_FILE = R"(<?xml version="1.0" encoding="UTF-8"?>
<CONFIG>
  <SERVER SERVERADDRESS="fr.play.velmora.example" XSOCKETPORT="0" HTTPPORT="8080"/>
  <LANG ID="xe" JSON="app:/client/clientparams_fr.lang"/>
  <EXTDATA URIBASE="https://fr.velmora.example/"/>
  <SETTINGS DEFAULTMAP="FR" RELEASEVERSION="1" COMMLOG="0" SHOWFPS="0" FPS="30" NOANIMS="XXX"
            STARTSCREEN="  VILLAGE  " SEASON="1" TRACETOCONSOLE="1" EXTERNAL_MAP="maps/fr.png" SKIN="Winter"
            BANK_BOARD_GAME="1" NOFITRECOLLECTLIMIT="60" NOTIFRECOLLECTLIMIT="120"/>
  <LOGIN LOGINEMAIL="aline@example.org" USERID="4711" NAME="Aline" STOC="secret-token" LOGINSYSTEM="MAIL"
         PAGEMODE="STANDAL" EXTID="ext9" LOGINPASSWORD="hunter2"/>
  <SYSCONFIG ALLOWCHARS="abc" ADVENT="2"/>
  <RUZA ENABLED="1" VOL="0.5" SITEID="de"/>
  <SEMUFEATURES CHAT="1"/>
  <SEMUPLAYER NAME="Bruno" XP="100"/>
  <SEMUPLAYER NAME="Chloe" XP="200"/>
  <SEMUMISSIONS MISSIONS="1,2"/>
  <SEMULEVELCHANGE LEVEL="3"/>
  <MAP ID="FR" FILE="fr"/>
  <PAGEPARAMS prostatid="7" nogpu="1"/>
  <NOCACHE>
    <FILE NAME="client/assets/modules/villagemap" REF="client/assets/modules/villagemap_v2" SIZE="12345"/>
    <FILE NAME="client/assets/modules/velmora" REF="client/assets/modules/velmora_v3" SIZE="lots"/>
  </NOCACHE>
  <EXTERNALSKIN SHOWSLOTS="1"/>
  <KEYS DEFAULT="00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF" SERVER="3|c0ffee01"
        CAFILE="standin/ca.pem" STOREKEY="TUlJQg==" ADAPPID="12345" ADTOKEN="0123456789abcdef0123456789abcdef"/>
  <UNKNOWN VALUE="ignored"/>
</CONFIG>
)";

// Gives a test a freshly initialised `Config` and collects its debug lines. The boot record names
// site `fr`, and that is where values such as the `fr` game host come from when a file does not
// set them.
class ClientParamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::ResetForTests();
    // Installed before `Init`, so lines written during initialisation are collected too.
    Config::SetDebugOutput([this](const std::string& line) { debuglines.push_back(line); });
    Config::Init("app:/velmora.vmod", {},
                 rt::Value::MakeRecord({{"mobile", true}, {"siteid", "fr"}, {"clientparams", "app:/cp.xml"}}));
  }
  void TearDown() override {
    // The sink captures `this`, so it is removed before the fixture goes; a later debug line would
    // otherwise write into a destroyed vector.
    Config::SetDebugOutput({});
    Config::ResetForTests();
  }

  /// Applies the text; the error line, or nothing when the on-complete function came.
  std::optional<std::string> Process(std::string_view text) {
    bool completed = false;
    std::optional<std::string> error;
    Config::ProcessClientParams(
        text, "clientparams_fr.xml", [&] { completed = true; }, [&](const std::string& e) { error = e; });
    // Fails when both functions came and also when neither did, since the two flags are then
    // equal. The check directly after the call means that the parser has to report before it
    // returns.
    EXPECT_NE(completed, error.has_value()) << "exactly one of the two functions comes";
    return error;
  }

  std::vector<std::string> debuglines;
};

// Reads one file that fills every field at once, with a few values that are deliberately odd:
// padded text, a capitalised skin, a misspelt limit key, a password and a size in words.
TEST_F(ClientParamsTest, EveryElementReachesItsField) {
  ASSERT_EQ(Process(FULL_FILE), std::nullopt);
  EXPECT_EQ(Config::serveraddress, "fr.play.velmora.example");
  EXPECT_EQ(Config::xsocketaddress, "fr.play.velmora.example") << "the socket host follows the server host";
  EXPECT_EQ(Config::xsocketport, 0);
  EXPECT_EQ(Config::httpport, 8080);
  EXPECT_EQ(Config::langid, "xe");
  // `xe` is a left-to-right language here; `AbsentValuesTakeTheirDefaults` covers the other case
  // with `xa`.
  EXPECT_FALSE(Config::rtl);
  EXPECT_EQ(Config::langjson, "app:/client/clientparams_fr.lang");
  EXPECT_EQ(Config::extdatauribase, "https://fr.velmora.example/");

  EXPECT_EQ(Config::settings["DEFAULTMAP"].Text(), "FR");
  EXPECT_TRUE(Config::releaseversion);
  EXPECT_EQ(Config::commlog, 0);
  EXPECT_EQ(Config::framerate, 30);
  EXPECT_EQ(Config::noanims, "XXX");
  // The file has `"  VILLAGE  "`: the blanks around the name are trimmed. The skin below goes from
  // `Winter` to lower case.
  EXPECT_EQ(Config::startscreen, "VILLAGE");
  EXPECT_EQ(Config::season, 1);
  EXPECT_TRUE(Config::tracetoconsole);
  EXPECT_EQ(Config::external_map, "maps/fr.png");
  EXPECT_EQ(Config::skin, "winter");
  EXPECT_EQ(Config::bank_board_game, "1");
  EXPECT_EQ(Config::notifrecollectlimit, 120) << "the correctly spelt key wins";

  EXPECT_EQ(Config::loginemail, "aline@example.org");
  EXPECT_EQ(Config::loginuserid, "4711");
  EXPECT_EQ(Config::loginusername, "Aline");
  EXPECT_EQ(Config::stoc, "secret-token");
  EXPECT_EQ(Config::loginsystem, "MAIL");
  EXPECT_EQ(Config::pagemode, "STANDAL");
  EXPECT_EQ(Config::loginextid, "ext9");
  EXPECT_EQ(Config::loginpassword, "") << "no password is taken from the file";

  EXPECT_EQ(Config::GetNameRestrictChars(), "abc");
  EXPECT_EQ(Config::sysconf["ADVENT"].Text(), "2");
  EXPECT_TRUE(Config::EmulatorEnabled());
  EXPECT_EQ(Config::EmulatorVolume(), 0.5);
  // RUZA gives `de`, which replaces the `fr` of the boot record, while the server address checked
  // above is still the one from the SERVER element.
  EXPECT_EQ(Config::siteid, "de") << "the emulator's site id, the endpoints unchanged";
  EXPECT_EQ(Config::semufeatures["CHAT"].Text(), "1");
  ASSERT_EQ(Config::semuplayers.size(), 2u);
  EXPECT_EQ(Config::semuplayers.at("Chloe")["XP"].Text(), "200");
  EXPECT_EQ(Config::semumissions["MISSIONS"].Text(), "1,2");
  EXPECT_EQ(Config::semulevelchange["LEVEL"].Text(), "3");
  EXPECT_EQ(Config::maps.at("FR")["FILE"].Text(), "fr");
  EXPECT_EQ(Config::pageparams["prostatid"].Text(), "7");
  EXPECT_EQ(Config::pageparams["nogpu"].Text(), "1");

  EXPECT_EQ(Config::GetFileReference("client/assets/modules/villagemap"), "client/assets/modules/villagemap_v2");
  EXPECT_EQ(Config::GetFileSize("client/assets/modules/villagemap"), 12345);
  EXPECT_EQ(Config::GetFileSize("client/assets/modules/velmora"), 0) << "a size that is no number";
  // A name that the NOCACHE list does not hold comes back unchanged with size 0, so callers can
  // use the result without asking first whether it was listed.
  EXPECT_EQ(Config::GetFileReference("client/assets/modules/chat"), "client/assets/modules/chat");
  EXPECT_EQ(Config::GetFileSize("client/assets/modules/chat"), 0);
  EXPECT_TRUE(Config::show_slots);

  EXPECT_EQ(Config::defaultkey, DEFAULT_KEY);
  EXPECT_EQ(Config::serverkey, "3|c0ffee01");
  EXPECT_EQ(Config::cafile, "standin/ca.pem");
  EXPECT_EQ(Config::storekey, "TUlJQg==");
  EXPECT_EQ(Config::adappid, "12345");
  EXPECT_EQ(Config::adtoken, "0123456789abcdef0123456789abcdef");

  ASSERT_FALSE(debuglines.empty());
  EXPECT_EQ(debuglines.back(), "Processing clientparams.xml...");
  // Goes through all lines since `Init`, not just the last, because a secret could be written by
  // any step. The list holds the login token, the password that is ignored, the default key and
  // the advertising token.
  for (const std::string& line : debuglines) {
    for (const char* secret : {"secret-token", "hunter2", DEFAULT_KEY, "0123456789abcdef0123456789abcdef"}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

TEST_F(ClientParamsTest, AbsentValuesTakeTheirDefaults) {
  ASSERT_EQ(Process(R"(<CONFIG><SETTINGS FPS="abc" SKIN="" NOTIFRECOLLECTLIMIT="soon"/>
                       <SERVER SERVERADDRESS="a.example" XSOCKETPORT="many"/><RUZA ENABLED="true" VOL="1"/>
                       <NOCACHE><FILE NAME="only" SIZE="7"/></NOCACHE><LANG LANGID="xa"/></CONFIG>)"),
            std::nullopt);
  EXPECT_EQ(Config::framerate, 30) << "an FPS that is no number keeps the default";
  EXPECT_EQ(Config::season, 0);
  // An empty SKIN counts as absent and gives the default name instead of empty text.
  EXPECT_EQ(Config::skin, "none");
  EXPECT_EQ(Config::notifrecollectlimit, 300);
  EXPECT_FALSE(Config::settings.Has("DEFAULTMAP")) << "the file's settings replace the site's map";
  EXPECT_EQ(Config::xsocketport, 0) << "a port that is no number becomes 0";
  EXPECT_EQ(Config::xsocketaddress, "a.example");
  EXPECT_FALSE(Config::EmulatorEnabled()) << "only the text 1 switches the emulator on";
  // VOL is 1 in the file, yet no volume is reported while the emulator is off.
  EXPECT_EQ(Config::EmulatorVolume(), std::nullopt);
  // The entry has no REF, so its reference is empty. This differs from a name that is not listed,
  // which is returned as it is.
  EXPECT_EQ(Config::GetFileReference("only"), "") << "a single FILE child is registered too";
  EXPECT_EQ(Config::GetFileSize("only"), 7);
  // The language is given as LANGID here and as ID in the full file; both spellings are read.
  EXPECT_EQ(Config::langid, "xa");
  EXPECT_TRUE(Config::rtl);
  EXPECT_TRUE(RtlEditor::enabled) << "and the edit fields with it";
  EXPECT_EQ(Config::langjson, "") << "a LANG without JSON leaves the translation address empty";
  EXPECT_EQ(Config::siteid, "fr");
}

// The order is a usable FPS from SETTINGS, then `fps` of the boot record, then 30. With 24 in the
// boot record, an FPS of `60` gives 60, while `abc` and `0` are passed over and give 24. The boot
// value may also be text, as `"50"` shows.
TEST_F(ClientParamsTest, FrameRateComesFromTheBootRecordUnlessTheSettingsGiveOne) {
  struct Case {
    rt::Value fps;
    const char* settings;
    int framerate;
  };
  const std::vector<Case> cases = {
      {rt::Value(), "<SETTINGS/>", 30},
      {rt::Value(24), "<SETTINGS/>", 24},
      {rt::Value(24), "<SETTINGS FPS=\"abc\"/>", 24},
      {rt::Value(24), "<SETTINGS FPS=\"60\"/>", 60},
      {rt::Value("50"), "", 50},
      {rt::Value(24), "<SETTINGS FPS=\"0\"/>", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    // Empties what the case before left behind. The fifth case has no SETTINGS element, so the FPS
    // of 60 from the fourth would otherwise still be in the map and hide the boot record's 50.
    Config::settings = rt::Value::MakeRecord();
    Config::bootparams.Set("fps", c.fps);
    ASSERT_EQ(Process(std::string("<CONFIG>") + c.settings + "</CONFIG>"), std::nullopt);
    EXPECT_EQ(Config::framerate, c.framerate);
  }
}

// Three site ids compete: `fr` from the boot record, `de` from the page and `ru` from the emulator
// element. The page's wins, but language and server host stay those of `fr`, as they were set up
// by `Init`.
TEST_F(ClientParamsTest, PageSiteIdWinsOverTheEmulatorsAndKeepsTheEndpoints) {
  Config::pageparams.Set("siteid", "de");
  ASSERT_EQ(Process(R"(<CONFIG><RUZA SITEID="ru"/></CONFIG>)"), std::nullopt);
  EXPECT_EQ(Config::siteid, "de");
  EXPECT_EQ(Config::langid, "fr");
  EXPECT_EQ(Config::serveraddress, "fr" + std::string(Config::GAME_HOST_SUFFIX));
}

// The element carries ports but no host, so the socket host is taken from the address that `Init`
// had set. 99999 is a number but lies above 65535, the highest port, and is treated like text that
// is no number.
TEST_F(ClientParamsTest, ServerWithoutSocketHostFallsBackToTheEarlierServerHost) {
  ASSERT_EQ(Process(R"(<CONFIG><SERVER XSOCKETPORT="2002" HTTPPORT="99999"/></CONFIG>)"), std::nullopt);
  EXPECT_EQ(Config::xsocketaddress, "fr" + std::string(Config::GAME_HOST_SUFFIX));
  EXPECT_EQ(Config::xsocketport, 2002);
  EXPECT_EQ(Config::httpport, 0) << "a number that is no port becomes 0";
}

// A file is checked as a whole before it is applied. In two of the KEYS cases a good SERVER
// element stands before the bad key, and its address `x` must still not reach `Config`.
TEST_F(ClientParamsTest, DamagedFilesChangeNothingAndNameTheFile) {
  // Pairs of file text and a part of the expected reason. The server key needs a number, a bar and
  // a value, as in `3|c0ffee01`; the last three cases lack the bar, the number and the value in
  // turn.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<CONFIG><SERVER SERVERADDRESS=\"x\"></CONFIG>", "not well-formed XML at line 1"},
      {"<CONFIG>\n<SERVER SERVERADDRESS=\"x\"/>\n<LANG ID=\"de\"", "not well-formed XML at line 3"},
      {"", "not well-formed XML"},
      {"<?xml version=\"1.0\"?><!-- nothing -->", "not well-formed XML"},
      {"<CONFIG><SERVER SERVERADDRESS=\"x\"/><KEYS DEFAULT=\"abc\"/></CONFIG>", "KEYS DEFAULT"},
      {"<CONFIG><SERVER SERVERADDRESS=\"x\"/><KEYS SERVER=\"c0ffee\"/></CONFIG>", "KEYS SERVER"},
      {"<CONFIG><KEYS SERVER=\"x|c0ffee\"/></CONFIG>", "KEYS SERVER"},
      {"<CONFIG><KEYS SERVER=\"3|\"/></CONFIG>", "KEYS SERVER"},
  };
  const std::string before = Config::serveraddress;
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    const std::optional<std::string> error = Process(text);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->starts_with("clientparams_fr.xml: ")) << *error;
    EXPECT_NE(error->find(reason), std::string::npos) << *error;
    // Holds even for the second case, whose own text has line breaks: the message gives the line
    // number and does not quote the file.
    EXPECT_EQ(error->find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(Config::serveraddress, before);
  }
}

// Feeds every proper prefix of the full file to the parser, from the empty text up to all but the
// last character. A prefix may fail or apply, but a failure has to name the file in one line.
TEST_F(ClientParamsTest, EveryCutOfTheFileFailsNamingItOrApplies) {
  const std::string full = FULL_FILE;
  size_t applied = 0;
  for (size_t length = 0; length < full.size(); ++length) {
    const std::optional<std::string> error = Process(std::string_view(full).substr(0, length));
    if (!error) {
      ++applied;
      continue;
    }
    ASSERT_TRUE(error->starts_with("clientparams_fr.xml: ")) << length << ": " << *error;
    ASSERT_EQ(error->find('\n'), std::string::npos) << length;
  }
  // Not zero, because a cut can leave a complete document: the last prefix loses just the line
  // break after the closing tag.
  EXPECT_LT(applied, full.size() / 10) << "a cut file is nearly always refused";
}

TEST_F(ClientParamsTest, AnyRootNameIsAccepted) {
  ASSERT_EQ(Process(R"(<PARAMS><EXTDATA URIBASE="http://127.0.0.1:9/"/></PARAMS>)"), std::nullopt);
  EXPECT_EQ(Config::extdatauribase, "http://127.0.0.1:9/");
}

// Adds a real folder that stands behind `app:/`, with one good and one broken file, and a loader
// on a virtual clock. The same files can therefore be reached by application address and by plain
// path.
class ClientParamsLoadTest : public ClientParamsTest {
 protected:
  void SetUp() override {
    ClientParamsTest::SetUp();
    fs::create_directories(root / "client");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before a test loads it.
    std::ofstream(root / "client" / "clientparams_fr.xml") << FULL_FILE;
    std::ofstream(root / "broken.xml") << "<CONFIG><LANG";
  }
  void TearDown() override {
    ClientParamsTest::TearDown();
    fs::remove_all(root);
  }

  // What a load came to. If neither field is set, no callback arrived in time, which the tests
  // tell apart from a reported error.
  struct Outcome {
    bool completed = false;
    std::optional<std::string> error;
    bool Done() const { return completed || error.has_value(); }
  };

  Outcome Load(const std::string& address) {
    Outcome outcome;
    // The handle is kept in a local until the wait ends, since dropping it cancels the load. The
    // callbacks write into `outcome`, which is declared first and so outlives the handle.
    rt::Transfer load = Config::LoadClientParams(
        loader, address, [&] { outcome.completed = true; }, [&](const std::string& e) { outcome.error = e; });
    loop.RunUntil([&] { return outcome.Done(); }, 1000);
    return outcome;
  }

  fs::path root = fs::path(::testing::TempDir()) / ("clientparams-" + std::to_string(::getpid()));
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  rt::AppFolder app{root};
  rt::Loader loader{app, http, loop};
};

TEST_F(ClientParamsLoadTest, LoadsFromTheApplicationsFilesAndFromAPath) {
  Outcome fromapp = Load("app:/client/clientparams_fr.xml");
  EXPECT_TRUE(fromapp.completed) << fromapp.error.value_or("");
  EXPECT_EQ(Config::serveraddress, "fr.play.velmora.example");

  // Cleared so that the second load has to set the address itself; the value from the first would
  // make the check pass without it.
  Config::serveraddress = "";
  Outcome frompath = Load((root / "client" / "clientparams_fr.xml").string());
  EXPECT_TRUE(frompath.completed) << frompath.error.value_or("");
  EXPECT_EQ(Config::serveraddress, "fr.play.velmora.example");
}

TEST_F(ClientParamsLoadTest, MissingDamagedAndOversizedFilesFailNamingTheFile) {
  // One byte over the limit. The blanks are no valid document either, so the path case looks for
  // the size message to show which check refused the file.
  std::ofstream(root / "huge.xml") << std::string(Config::MAX_CLIENTPARAMS_BYTES + 1, ' ');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"app:/client/missing.xml", "missing.xml"},
      {(root / "missing.xml").string(), "missing.xml: cannot be opened"},
      {(root / "broken.xml").string(), "broken.xml: not well-formed XML"},
      {"app:/broken.xml", "broken.xml: not well-formed XML"},
      {(root / "huge.xml").string(), "huge.xml: larger than"},
      {"app:/huge.xml", "huge.xml"},
  };
  for (const auto& [address, reason] : cases) {
    SCOPED_TRACE(address);
    const Outcome outcome = Load(address);
    EXPECT_FALSE(outcome.completed);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_NE(outcome.error->find(reason), std::string::npos) << *outcome.error;
  }
}

TEST_F(ClientParamsLoadTest, DroppingTheHandleStopsTheLoad) {
  // Both callbacks set the same flag, so a cancelled load that reported an error would be noticed
  // as well.
  bool called = false;
  {
    rt::Transfer load = Config::LoadClientParams(
        loader, "app:/client/clientparams_fr.xml", [&] { called = true; }, [&](const std::string&) { called = true; });
  }
  // The handle is gone at this point; the loop still runs so that work already queued gets its
  // chance to call back.
  loop.RunFor(100);
  EXPECT_FALSE(called);
  EXPECT_EQ(Config::serveraddress, "fr" + std::string(Config::GAME_HOST_SUFFIX));
}

TEST_F(ClientParamsLoadTest, WebPageAsksForAFreshCopyOverHttp) {
  std::vector<std::string> asked;
  network.ServeHttp("http://play.velmora.test/",
                    [&](const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
                      asked.push_back(request.url);
                      rt::HttpResponse answer;
                      // Searches inside the address instead of comparing its end, because a query
                      // follows the file name. The 404 answer carries the same valid body, so the
                      // failure of the second load has to come from the status.
                      answer.status = request.url.find("/gone.xml") == std::string::npos ? 200 : 404;
                      answer.body = rt::ToBytes(R"(<CONFIG><SERVER SERVERADDRESS="web.example"/></CONFIG>)");
                      reply(answer);
                    });
  // Replaces the application start of the setup with a web page's address, which is what switches
  // `inbrowser` on.
  Config::Init("http://play.velmora.test/client/entry", {}, rt::Value::MakeRecord());
  ASSERT_TRUE(Config::inbrowser);

  const Outcome loaded = Load("http://play.velmora.test/clientparams.xml");
  EXPECT_TRUE(loaded.completed) << loaded.error.value_or("");
  EXPECT_EQ(Config::serveraddress, "web.example");
  ASSERT_EQ(asked.size(), 1u);
  // The query is the clock's time in milliseconds, which makes the address differ between loads.
  // The clock is virtual, so real time passing between load and check does not alter the expected
  // value.
  EXPECT_EQ(asked[0], "http://play.velmora.test/clientparams.xml?" + std::to_string(clock.EpochMs()));

  const Outcome gone = Load("http://play.velmora.test/gone.xml");
  ASSERT_TRUE(gone.error.has_value());
  EXPECT_NE(gone.error->find("gone.xml"), std::string::npos) << *gone.error;
}

}  // namespace
}  // namespace syscode
