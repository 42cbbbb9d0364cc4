// The client's configuration: static fields that every module reads by name, filled in layers.
// Compiled-in defaults come first; `Init` takes the boot record and the page parameters and
// selects the site; the client params file overrides both; the web login answer brings the
// login fields, the game-server endpoints and the server's system configuration.
//
// Also holds the constant tables of the game (boosters, workshops, player colours, badges,
// flag bits, level limits, web query paths).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/net/Transfer.h"
#include "runtime/value/Value.h"
#include "syscode/config/Site.h"

namespace rt {
class Loader;
}

namespace pugi {
class xml_node;
}

namespace syscode {

/// A client file served from another address than its own path, with its size for the load
/// progress.
struct FileRedirect {
  std::string ref;
  std::string size;
};

class Config {
 public:
  Config() = delete;

  // ---- Settings of the build: hosts that the site selection forms from the site id ----
  static constexpr std::string_view TEST_SERVER_ADDRESS = "test.game.velmora.example";
  static constexpr std::string_view TEST_EXTDATA_URIBASE = "https://test.velmora.example/";
  static constexpr std::string_view GAME_HOST_SUFFIX = ".game.velmora.example";
  static constexpr std::string_view WEB_HOST_SUFFIX = ".velmora.example";
  static constexpr std::string_view CANVAS_HOST = "apps.social.velmora.example";
  static constexpr std::string_view TEST_FB_APPID = "100000000000000";
  static constexpr std::string_view TEST_FB_NAMESPACE = "velmora-test";
  static constexpr std::string_view FAN_PAGE_BASE = "https://social.velmora.example/velmora.";

  // ---- Run mode and platform ----
  /// The boot key of a build that runs outside a web page without being a mobile or a desktop
  /// build, and takes its font module from the application's files.
  static constexpr std::string_view PACKAGED_BUILD_KEY = "packaged";
  static inline rt::Value bootparams;
  static inline bool mobile = false;
  static inline bool ios = false;
  static inline bool android = false;
  static inline bool desktop = false;
  static inline bool inbrowser = false;
  /// A local test run: neither in a web page, nor a mobile build, nor a desktop build.
  static inline bool indesigner = false;
  static inline std::string protocol;
  static inline std::string sourceurl;
  static inline std::string baseurl;
  static inline std::string clienttype = "PC";
  static inline std::string pagemode = "CANVAS";
  static inline bool afterlogin = false;
  static inline std::string xsolla_currency;

  // ---- Site and language ----
  static inline std::string siteid = "xe";
  static inline std::string langid = "en";
  /// True exactly when `langid` is the right-to-left language "xa"; change both with SetLangId.
  static inline bool rtl = false;
  static inline std::string langjson = "dat/lang.json";
  static inline std::vector<Site> sites;
  static inline std::map<std::string, Site, std::less<>> sitebyid;
  static inline std::string facebook_appid{TEST_FB_APPID};
  static inline std::string facebook_appurl = std::string(CANVAS_HOST) + "/" + std::string(TEST_FB_NAMESPACE) + "/";
  /// The fan-page link of each site, by site id.
  static const std::map<std::string, std::string, std::less<>>& facebook_fp_url();

  // ---- Server endpoints ----
  static inline std::string serveraddress{TEST_SERVER_ADDRESS};
  /// 0 and 80 put no port into the address.
  static inline int httpport = 0;
  static inline std::string xsocketaddress;
  /// 0 switches the sockets off and every channel goes over HTTP.
  static inline int xsocketport = 2019;
  static inline std::string extdatauribase{TEST_EXTDATA_URIBASE};

  // ---- Login fields ----
  static inline std::string loginsystem = "FACE";
  static inline std::string loginemail;
  /// Typed by the player only: never read from a file, never traced or reported.
  static inline std::string loginpassword;
  static inline std::string loginuserid;
  static inline std::string loginusername;
  static inline std::string loginsign;
  static inline std::string loginguid;
  static inline std::string logintime;
  static inline std::string loginextid;
  /// The login token of the web queries: a secret, never traced.
  static inline std::string stoc;
  static inline std::string currency;
  static inline std::string userlastname;
  static inline std::string useremail;
  static inline std::string userfirstname;
  static inline std::string abtest = "a";

  // ---- Settings and stores of the client params file ----
  static inline rt::Value settings = rt::Value::MakeRecord();
  static inline std::string startscreen;
  static inline bool releaseversion = false;
  static inline int season = 0;
  static inline bool tracetoconsole = false;
  static constexpr int DEFAULT_FRAMERATE = 30;
  static inline int framerate = DEFAULT_FRAMERATE;
  static inline std::string noanims;
  static inline std::string external_map;
  static inline std::string skin = "none";
  static inline std::string bank_board_game = "0";
  static constexpr double DEFAULT_NOTIFRECOLLECTLIMIT = 300;
  static inline double notifrecollectlimit = DEFAULT_NOTIFRECOLLECTLIMIT;
  /// The game-server communication's log level (setting COMMLOG), handed to the link.
  static inline int commlog = 0;
  static inline bool show_slots = false;
  static inline std::map<std::string, FileRedirect, std::less<>> nocache;
  static inline rt::Value semuparams = rt::Value::MakeRecord();
  static inline rt::Value semufeatures = rt::Value::MakeRecord();
  static inline rt::Value semumissions = rt::Value::MakeRecord();
  static inline std::map<std::string, rt::Value, std::less<>> semuplayers;
  static inline rt::Value semulevelchange;
  /// MAP elements by their ID; kept, read by nobody.
  static inline std::map<std::string, rt::Value, std::less<>> maps;
  /// Absent until the entry file or the PAGEPARAMS element gives some.
  static inline rt::Value pageparams;
  static inline std::map<std::string, std::vector<std::string>, std::less<>> external_skin;
  static inline std::string external_skin_path;

  // ---- Keys: secrets of the build, never traced. The client params file's element KEYS gives
  // them as DEFAULT, SERVER, CAFILE, STOREKEY, STORESIGNER, ADAPPID and ADTOKEN ----
  /// The link's default key: 64 hexadecimal digits.
  static inline std::string defaultkey;
  /// The game server's public key: key id, "|" and the modulus in hexadecimal.
  static inline std::string serverkey;
  /// An extra trusted certificate for HTTPS, as a file path; empty for none.
  static inline std::string cafile;
  /// The store's public key (Base64).
  static inline std::string storekey;
  /// The simulated store's private key (Base64 of its PKCS#8 form), given only by the params
  /// file of a local stand-in, so that its purchases carry a signature the back end checks.
  static inline std::string storesigner;
  /// The rewarded-video ad network's application id and security token.
  static inline std::string adappid;
  static inline std::string adtoken;

  // ---- The server's system configuration ----
  static constexpr std::string_view DEFAULT_ALLOWCHARS =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz01234567890";
  static inline rt::Value sysconf = rt::Value::MakeRecord({{"ALLOWCHARS", DEFAULT_ALLOWCHARS}});

  // ---- Constant tables ----
  static constexpr int BOOSTER_COUNT = 12;
  static constexpr std::array<std::string_view, BOOSTER_COUNT> helpfieldname = {
      "SELHALF",  "SELANSW", "TIPAVER", "TIPRANG", "AIRBORNE", "SUBJECT",
      "FORTRESS", "SERIES1", "SERIES2", "SERIES3", "SERIES4",  "SERIES5"};
  /// Booster name to booster number 1 to 12.
  static const std::map<std::string, int, std::less<>>& helpindexes();
  static constexpr std::array<std::string_view, BOOSTER_COUNT> helpmakers = {
      "blacksmith", "innkeeper", "pet_merchant", "professor", "wizard",  "general",
      "architect",  "pirate",    "series2",      "series3",   "series4", "series5"};
  static constexpr std::array<int, BOOSTER_COUNT> helpullevels = {2, 6, 9, 3, 4, 7, 8, 11, 13, 15, 17, 19};
  /// Indexed by player number; index 0 is no player.
  static constexpr std::array<uint32_t, 4> playercolorcodes = {0, 0xD90C0B, 0x30A608, 0x1C81C0};
  /// Emoticons 1 to 3 at index 0 to 2.
  static constexpr std::array<std::string_view, 3> emoticons = {":-D", ":-[", ":'("};
  /// The war order without `WO`: the attacker of turn t of round r is digit (r-1)*3 + (t-1).
  static constexpr std::string_view longrulesorder = "123231312132213321";
  static constexpr std::array<std::string_view, 17> missionnames = {"",
                                                                    "HELP_SELHALF",
                                                                    "HELP_TIPRANG",
                                                                    "HELP_AIRBORNE",
                                                                    "TRYCHAT",
                                                                    "HELP_SELANSW",
                                                                    "HELP_SUBJECT",
                                                                    "HELP_FORTRESS",
                                                                    "HELP_TIPAVER",
                                                                    "CREATESEPROOM",
                                                                    "NOLOSS_SERIES",
                                                                    "BADGES",
                                                                    "WIN_SERIES",
                                                                    "NOLOSS_SERIES2",
                                                                    "WIN_SERIES2",
                                                                    "WIN_SERIES3",
                                                                    "LOBBY"};
  static constexpr int BADGE_LEVELS = 7;
  /// Per badge type, the thresholds of badge levels 1 to 7.
  static const std::map<std::string, std::array<int, BADGE_LEVELS>, std::less<>>& badgelevellimits();

  static constexpr uint32_t UF_NOQPRGAME = 2;
  static constexpr uint32_t UF_NOFRIENDLY = 4;
  static constexpr uint32_t UF_CHATBANNED = 256;
  static constexpr uint32_t UF_SEENBANKWINDOW = 65536;
  static constexpr uint32_t UF_ELDORADO = 131072;

  static constexpr uint32_t WF_SELHALF = 1;
  static constexpr uint32_t WF_SELANSW = 2;
  static constexpr uint32_t WF_TIPAVER = 4;
  static constexpr uint32_t WF_TIPRANG = 8;
  static constexpr uint32_t WF_AIRBORNE = 16;
  static constexpr uint32_t WF_SUBJECT = 32;
  static constexpr uint32_t WF_FORTRESS = 64;

  static constexpr int ULL_CHAT = 14;
  static constexpr int ULL_COMMONCHAT = 20;

  static constexpr std::string_view CLAN_PHP = "client_clans.php?";
  static constexpr std::string_view ADVENT_PHP = "client_advent.php?";
  static constexpr std::string_view MINIQUIZ_PHP = "client_qprgame.php?";
  static constexpr std::string_view QUESTIONS_PHP = "client_myquestions.php?";

  // ---- Start-up ----
  /// Where the configuration writes its debug lines (default: standard error). Empty restores it.
  static void SetDebugOutput(std::function<void(const std::string&)> output);

  /// Takes the boot record and the entry file's address and page parameters, and selects the
  /// boot record's site. Called once, before anything else reads the configuration.
  static void Init(std::string_view entryurl, const rt::Value& entrypageparams, const rt::Value& boot);
  /// Fills `sites` and `sitebyid` with the built-in table.
  static void PrepareSites();
  static const Site& AddSite(std::string_view id, std::string_view lang, int port, std::string_view fbappid,
                             std::string_view fbnamespace);
  /// Makes a site of the table the current one; an unknown id changes nothing.
  static void SelectSite(std::string_view id);
  /// Sets the language and with it the right-to-left flag.
  static void SetLangId(std::string_view id);
  /// Replaces `sysconf` with the defaults overlaid by `record` (when it is one).
  static void ProcessClientSysConfig(const rt::Value& record = {});
  static std::string GetNameRestrictChars();
  static std::string GetChatRestrictChars();

  // ---- The client params file ----
  using ClientParamsFailed = std::function<void(const std::string& error)>;
  /// The most a client params file may hold.
  static constexpr size_t MAX_CLIENTPARAMS_BYTES = 1024 * 1024;
  /// Loads the file at `address` ("app:/", HTTP(S) through `loader`, or a plain file path given
  /// on the command line) and applies it. Exactly one of the two functions comes, at once for a
  /// plain path, else from a later turn unless the returned handle is dropped first; `failed`
  /// gets one line naming the file. `loader` must outlive the handle.
  [[nodiscard]] static rt::Transfer LoadClientParams(rt::Loader& loader, const std::string& address,
                                                     std::function<void()> oncomplete, ClientParamsFailed failed);
  /// Applies the text of the file named `name`; then calls `oncomplete`. Text that is not
  /// well-formed, or a KEYS element whose keys have the wrong form, changes nothing and gives
  /// the error line, naming the file, to `failed` instead.
  static void ProcessClientParams(std::string_view text, std::string_view name, const std::function<void()>& oncomplete,
                                  const ClientParamsFailed& failed);
  /// The redirected address of a client file, else the path itself.
  static std::string GetFileReference(std::string_view path);
  /// The size of a redirected client file, else 0.
  static int64_t GetFileSize(std::string_view path);

  /// Whether the client params file switched the server emulator on, and the master volume that
  /// it asks for then.
  static bool EmulatorEnabled();
  static std::optional<double> EmulatorVolume();

  /// Every field back to its compiled-in default, as at the start of a run; for tests.
  static void ResetForTests();

 private:
  static void Debug(const std::string& line);
  static void ApplyElement(const std::string& name, const pugi::xml_node& element, const rt::Value& record);
  static void ApplyServer(const rt::Value& record);
  static void ApplyExtData(const rt::Value& record);
  static void ApplyLang(const rt::Value& record);
  static void ApplyPageParams(const rt::Value& record);
  static void ApplyLogin(const rt::Value& record);
  static void ApplyNoCache(const pugi::xml_node& element);
  static void ApplyKeys(const rt::Value& record);
  static std::string CheckKeys(const pugi::xml_node& root);
  static void ApplySettings();
  static void ApplyPageParamsFromBrowser();
};

}  // namespace syscode
