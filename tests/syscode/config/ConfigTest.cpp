/*
 * These tests pin down the static configuration: the site table, the effect of selecting a site,
 * startup from a boot record and a page record, and the system configuration that is delivered
 * while the client runs. Startup and site selection are linked, because Init selects the site that
 * the boot record names and the selection then sets language, port, map and client type. All of
 * this lives in static members shared by the whole process, so the fixture resets them before and
 * after each test. Expected values are written out as literals or rebuilt from Config's own
 * constants.
 */
#include "syscode/config/Config.h"

#include <gtest/gtest.h>

#include <set>

#include "syscode/config/Version.h"
#include "syscode/util/RtlEditor.h"

namespace syscode {
namespace {

// Gives each test freshly reset configuration and collects the debug lines it writes. The sink
// captures the fixture by pointer, so TearDown has to remove it before the fixture is destroyed; a
// later debug line would otherwise be pushed into a dead vector.
class ConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Config::ResetForTests();
    Config::SetDebugOutput([this](const std::string& line) { debuglines.push_back(line); });
  }
  void TearDown() override {
    Config::SetDebugOutput({});
    Config::ResetForTests();
  }

  // The build is given indirectly: no key says Android, it follows from mobile being true while
  // ios is false.
  static rt::Value FrenchAndroidBoot() {
    return rt::Value::MakeRecord({{"mobile", true},
                                  {"ios", false},
                                  {"siteid", "fr"},
                                  {"clientparams", "app:/client/clientparams_fr.xml"},
                                  {"appbaseurl", "app:/client/"}});
  }

  std::vector<std::string> debuglines;
};

// Compares the table row by row, so inserting or moving a site means changing the list here at the
// same position. Neither language nor map identifies a site: "en" serves xe, us and v11, and map
// "WD" serves xe, xs and xa.
TEST_F(ConfigTest, SiteTableHoldsEveryRowInOrder) {
  struct Row {
    const char* siteid;
    const char* langid;
    int port;
    const char* map;
  };
  const std::vector<Row> expected = {
      {"xe", "en", 2004, "WD"}, {"us", "en", 2002, "US"}, {"xs", "es", 2002, "WD"},   {"ar", "es", 2004, "AR"},
      {"es", "es", 2002, "ES"}, {"xa", "xa", 2002, "WD"}, {"de", "de", 2002, "DE"},   {"ru", "ru", 2002, "RU"},
      {"tr", "tr", 2002, "TR"}, {"ro", "ro", 2004, "RO"}, {"pl", "pl", 2002, "PL"},   {"br", "br", 2006, "BR"},
      {"bg", "bg", 2006, "BG"}, {"si", "si", 2006, "SI"}, {"fr", "fr", 0, "FR"},      {"cz", "cz", 0, "CZ"},
      {"hu", "hu", 0, "HU"},    {"rs", "rs", 0, "RS"},    {"v11", "en", 2019, "V11"},
  };
  Config::PrepareSites();
  // The sizes are asserted, not just expected, because the loop below indexes sites by the
  // expected count and would read past the end of a shorter table.
  ASSERT_EQ(Config::sites.size(), expected.size());
  ASSERT_EQ(Config::sitebyid.size(), expected.size());
  // A set drops duplicates, so its final size equals the number of rows only if no two sites share
  // an application id.
  std::set<std::string> appids;
  for (size_t i = 0; i < expected.size(); ++i) {
    const Site& site = Config::sites[i];
    SCOPED_TRACE(site.siteid);
    EXPECT_EQ(site.siteid, expected[i].siteid);
    EXPECT_EQ(site.langid, expected[i].langid);
    EXPECT_EQ(site.xsocketport, expected[i].port);
    EXPECT_EQ(site.map, expected[i].map);
    // Looks the same site up by its id, which catches an index entry that leads to another row
    // than the list does.
    EXPECT_EQ(Config::sitebyid.at(site.siteid).map, expected[i].map);
    EXPECT_FALSE(site.fbnamespace.empty());
    appids.insert(site.fbappid);
    EXPECT_TRUE(Config::facebook_fp_url().contains(site.siteid));
  }
  EXPECT_EQ(appids.size(), expected.size()) << "each site has an application of its own";
}

// Runs three selections in a row without a reset between them, because the point is what a
// selection changes or leaves from the one before.
TEST_F(ConfigTest, SelectingASiteSetsItsLanguageEndpointsAndMap) {
  Config::PrepareSites();
  Config::SelectSite("xa");
  EXPECT_EQ(Config::siteid, "xa");
  EXPECT_EQ(Config::langid, "xa");
  EXPECT_TRUE(Config::rtl);
  // The right-to-left state is held twice, in Config and in the editor. A selection has to update
  // both, or text and typing would disagree.
  EXPECT_TRUE(RtlEditor::enabled) << "the edit fields take right-to-left typing with the site";
  EXPECT_EQ(Config::settings["DEFAULTMAP"].Text(), "WD");
  EXPECT_EQ(Config::xsocketport, 2002);
  EXPECT_EQ(Config::serveraddress, "xa" + std::string(Config::GAME_HOST_SUFFIX));
  EXPECT_TRUE(Config::extdatauribase.starts_with("https://xa"))
      << "the web base is secure unless a params file names plain http";
  EXPECT_TRUE(Config::extdatauribase.ends_with("/"));
  // The path is appended without a separator, which is why the base has to end with a slash, as
  // checked just above.
  EXPECT_EQ(Config::langjson, Config::extdatauribase + "dat/lang.json");
  EXPECT_EQ(Config::facebook_appurl,
            std::string(Config::CANVAS_HOST) + "/" + Config::sitebyid.at("xa").fbnamespace + "/");
  // Selecting a site sets this client type even though no boot record was read. The Init cases
  // further down show the same effect: ANDR with a known site, PC without one.
  EXPECT_EQ(Config::clienttype, "ANDR");

  Config::SelectSite("de");
  EXPECT_FALSE(Config::rtl) << "leaving the right-to-left site clears the flag";
  EXPECT_FALSE(RtlEditor::enabled);

  // The id is checked before anything is written, so the settings of "de" stay complete and are
  // not half replaced.
  Config::SelectSite("zz");
  EXPECT_EQ(Config::siteid, "de") << "an unknown site changes nothing";
  EXPECT_EQ(Config::settings["DEFAULTMAP"].Text(), "DE");
}

// Runs Init over the combinations of entry URL and boot record and checks the build flags together
// with the values derived from them.
TEST_F(ConfigTest, InitTakesTheBootRecordOfEachBuild) {
  struct Case {
    const char* name;
    const char* url;
    rt::Value boot;
    bool mobile, ios, android, desktop, inbrowser, indesigner;
    const char* protocol;
    const char* clienttype;
    const char* pagemode;
    const char* siteid;
  };
  // The rows show how the flags follow from each other. Android means mobile without ios, and ios
  // counts only together with mobile. A run that is neither mobile, desktop nor started from a web
  // address is a designer run. Without a known site the id falls back to "xe" and the client type
  // stays PC; the page mode is then DESKTOP for a desktop run and CANVAS otherwise. Plain http
  // appears only in the desktop and designer rows.
  const std::vector<Case> cases = {
      {"French Android", "app:/velmora.vmod", FrenchAndroidBoot(), true, false, true, false, false, false, "https",
       "ANDR", "NONE", "fr"},
      {"iOS", "app:/velmora.vmod", rt::Value::MakeRecord({{"mobile", true}, {"ios", true}, {"siteid", "de"}}), true,
       true, false, false, false, false, "https", "IOS", "NONE", "de"},
      {"iOS flag without mobile", "app:/v", rt::Value::MakeRecord({{"ios", true}}), false, false, false, false, false,
       true, "http", "PC", "CANVAS", "xe"},
      {"desktop without site", "app:/v", rt::Value::MakeRecord({{"desktop", true}}), false, false, false, true, false,
       false, "http", "PC", "DESKTOP", "xe"},
      {"designer run", "app:/v", rt::Value::MakeRecord({{"mobile", false}, {"siteid", "fr"}}), false, false, false,
       false, false, true, "http", "ANDR", "NONE", "fr"},
      {"browser, no site", "https://play.velmora.example/client/entry", rt::Value::MakeRecord(), false, false, false,
       false, true, false, "https", "PC", "CANVAS", "xe"},
      // The site selection clears the browser flag, but the run was decided not to be a test run.
      {"browser with a site", "https://play.velmora.example/client/entry", rt::Value::MakeRecord({{"siteid", "pl"}}),
       false, false, false, false, false, false, "https", "ANDR", "NONE", "pl"},
      {"unknown site", "app:/v", rt::Value::MakeRecord({{"mobile", true}, {"siteid", "usa"}}), true, false, true, false,
       false, false, "https", "PC", "CANVAS", "xe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once per test, not once per row, so the flags of the previous row have to be
    // cleared here.
    Config::ResetForTests();
    Config::Init(c.url, {}, c.boot);
    EXPECT_EQ(Config::mobile, c.mobile);
    EXPECT_EQ(Config::ios, c.ios);
    EXPECT_EQ(Config::android, c.android);
    EXPECT_EQ(Config::desktop, c.desktop);
    EXPECT_EQ(Config::inbrowser, c.inbrowser);
    EXPECT_EQ(Config::indesigner, c.indesigner);
    EXPECT_EQ(Config::protocol, c.protocol);
    EXPECT_EQ(Config::clienttype, c.clienttype);
    EXPECT_EQ(Config::pagemode, c.pagemode);
    EXPECT_EQ(Config::siteid, c.siteid);
    // Init was handed {} for the page, yet later readers can rely on finding a record.
    EXPECT_TRUE(Config::pageparams.IsRecord());
    EXPECT_EQ(Config::bootparams, c.boot);
  }
}

TEST_F(ConfigTest, FrenchAndroidBuildUsesHttpOnlyAndTheFrenchMap) {
  Config::Init("app:/velmora.vmod", {}, FrenchAndroidBoot());
  EXPECT_EQ(Config::loginsystem, "FACE");
  EXPECT_EQ(Config::langid, "fr");
  EXPECT_FALSE(Config::rtl);
  // The 0 is the port in the fr row of the site table; a build for "de" would get 2002 here.
  EXPECT_EQ(Config::xsocketport, 0);
  EXPECT_EQ(Config::settings["DEFAULTMAP"].Text(), "FR");
  EXPECT_EQ(Config::baseurl, "app://");
  // First and last line together pin the order: Init announces itself before anything else is
  // logged, and the site selection writes the last line.
  EXPECT_EQ(debuglines.front(), "Config.init...");
  EXPECT_EQ(debuglines.back(), "Config.SelectSite: fr");
}

// Covers the path where the web page, not the boot record, supplies the login. The boot record is
// empty, so no site is selected and the page's values are not mixed with those of a site.
TEST_F(ConfigTest, BrowserBuildTakesLoginFieldsFromThePage) {
  const rt::Value page = rt::Value::MakeRecord({{"userid", "4711"},
                                                {"username", "Aline"},
                                                {"sign", "s1"},
                                                {"stoc", "token"},
                                                {"time", "1700000000"},
                                                {"guid", "g-1"},
                                                {"extid", "ext9"},
                                                {"last_name", "Martin"},
                                                {"email", "aline@example.org"},
                                                {"currency", "EUR"},
                                                {"pagemode", "STANDAL"}});
  // Set before Init so that the check below can tell a switch that was cleared from one that was
  // never there.
  Config::semuparams.Set("ENABLED", "1");
  Config::Init("https://play.velmora.example:8443/client/entry.vmod?x=1", page, rt::Value::MakeRecord());
  EXPECT_TRUE(Config::inbrowser);
  // The base keeps scheme, host and port and drops path and query, while sourceurl keeps the
  // address whole.
  EXPECT_EQ(Config::baseurl, "https://play.velmora.example:8443");
  EXPECT_EQ(Config::sourceurl, "https://play.velmora.example:8443/client/entry.vmod?x=1");
  EXPECT_EQ(Config::extdatauribase, "") << "queries go relative to the page";
  EXPECT_EQ(Config::langjson, "dat/lang.json");
  EXPECT_FALSE(Config::semuparams.Has("ENABLED")) << "the emulator switch is cleared in a web page";
  EXPECT_EQ(Config::loginuserid, "4711");
  EXPECT_EQ(Config::loginusername, "Aline");
  EXPECT_EQ(Config::loginsign, "s1");
  EXPECT_EQ(Config::stoc, "token");
  EXPECT_EQ(Config::logintime, "1700000000");
  EXPECT_EQ(Config::loginguid, "g-1");
  EXPECT_EQ(Config::loginextid, "ext9");
  EXPECT_EQ(Config::userlastname, "Martin");
  EXPECT_EQ(Config::useremail, "aline@example.org");
  EXPECT_EQ(Config::currency, "EUR");
  // The page's value wins over CANVAS, which a browser run without a site gets otherwise.
  EXPECT_EQ(Config::pagemode, "STANDAL");
  EXPECT_EQ(Config::loginsystem, "FACE") << "kept where the page gives none";
  EXPECT_EQ(Config::abtest, "a");
  EXPECT_EQ(Config::clienttype, "PC");
  // Init handles the login values, and "token" is the stoc value passed above; no debug line may
  // repeat it.
  for (const std::string& line : debuglines) EXPECT_EQ(line.find("token"), std::string::npos) << line;
}

// Deliveries replace the record and are not merged into it. Three in a row show this: the second
// lacks ADVENT and the third lacks ALLOWCHARS, and each time the missing key loses the value it
// had before.
TEST_F(ConfigTest, SystemConfigurationIsReplacedWholeByEachDelivery) {
  EXPECT_EQ(Config::GetNameRestrictChars(), Config::DEFAULT_ALLOWCHARS);
  EXPECT_EQ(Config::GetNameRestrictChars().find(' '), std::string::npos) << "the default admits no blank";
  // The chat set is the default name set with punctuation added, so a change to the default
  // changes both.
  EXPECT_EQ(Config::GetChatRestrictChars(), std::string(Config::DEFAULT_ALLOWCHARS) + "?!.,:;()+-=/*<>[]@#_%$&\"'");

  Config::ProcessClientSysConfig(rt::Value::MakeRecord({{"ALLOWCHARS", "abc"}, {"ADVENT", "3"}}));
  EXPECT_EQ(Config::GetNameRestrictChars(), "abc");
  EXPECT_EQ(Config::sysconf["ADVENT"].Text(), "3");

  Config::ProcessClientSysConfig(rt::Value::MakeRecord({{"ALLOWCHARS", ""}}));
  EXPECT_EQ(Config::GetNameRestrictChars(), std::string(Config::DEFAULT_ALLOWCHARS) + " ");
  EXPECT_FALSE(Config::sysconf.Has("ADVENT")) << "a key the new delivery lacks disappears";

  Config::ProcessClientSysConfig(rt::Value::MakeRecord({{"ADVENT", "1"}}));
  EXPECT_EQ(Config::GetNameRestrictChars(), Config::DEFAULT_ALLOWCHARS) << "back to the default";
}

// Checks that tables kept apart still fit each other, and samples single entries of others whose
// meaning depends on their position.
TEST_F(ConfigTest, ConstantTablesAgree) {
  for (int n = 1; n <= Config::BOOSTER_COUNT; ++n) {
    // The index is the reverse of the name list but counts from one: the name at position 0 maps
    // to 1. Together with the size check below, this rules out both missing and extra names.
    EXPECT_EQ(Config::helpindexes().at(std::string(Config::helpfieldname[n - 1])), n);
  }
  EXPECT_EQ(Config::helpindexes().size(), static_cast<size_t>(Config::BOOSTER_COUNT));
  EXPECT_EQ(Config::helpmakers[2], "pet_merchant");
  EXPECT_EQ(Config::helpullevels[7], 11);
  EXPECT_EQ(Config::longrulesorder.size(), 18u);
  EXPECT_EQ(Config::missionnames[16], "LOBBY");
  EXPECT_EQ(Config::badgelevellimits().at("XPM")[6], 2000);
  EXPECT_EQ(Config::playercolorcodes[2], 0x30A608u);
}

// The number holds three groups of two decimal digits: 110310 splits into 11, 03 and 10. The
// middle group keeps its leading zero in the text.
TEST(VersionTest, ShownAsThreeGroups) {
  EXPECT_EQ(Version::value, 110310);
  EXPECT_EQ(Version::Text(), "11.03.10");
}

}  // namespace
}  // namespace syscode
