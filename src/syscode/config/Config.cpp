#include "syscode/config/Config.h"

#include <iostream>

#include "syscode/util/RtlEditor.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

std::function<void(const std::string&)> debugoutput;

/// A boot flag as the entry class or the command line gives it: a truth value, a number, or
/// a text "1" or "true".
bool BootFlag(const rt::Value& value) {
  if (value.IsBool()) return value.Bool();
  if (value.IsNumber()) return value.Number() != 0;
  if (value.IsText()) return value.Text() == "1" || value.Text() == "true";
  return false;
}

std::string TextOf(const rt::Value& value) { return Util::StringVal(value); }

struct SiteRow {
  std::string_view siteid;
  std::string_view langid;
  int xsocketport;
  std::string_view fbappid;
};

constexpr std::array<SiteRow, 19> SITE_TABLE = {{
    {"xe", "en", 2004, "240000000000001"},  {"us", "en", 2002, "240000000000002"},
    {"xs", "es", 2002, "240000000000003"},  {"ar", "es", 2004, "240000000000004"},
    {"es", "es", 2002, "240000000000005"},  {"xa", "xa", 2002, "240000000000006"},
    {"de", "de", 2002, "240000000000007"},  {"ru", "ru", 2002, "240000000000008"},
    {"tr", "tr", 2002, "240000000000009"},  {"ro", "ro", 2004, "240000000000010"},
    {"pl", "pl", 2002, "240000000000011"},  {"br", "br", 2006, "240000000000012"},
    {"bg", "bg", 2006, "240000000000013"},  {"si", "si", 2006, "240000000000014"},
    {"fr", "fr", 0, "240000000000015"},     {"cz", "cz", 0, "240000000000016"},
    {"hu", "hu", 0, "240000000000017"},     {"rs", "rs", 0, "240000000000018"},
    {"v11", "en", 2019, "240000000000019"},
}};

/// The sites that show the world map rather than a national one.
constexpr std::array<std::string_view, 3> WORLD_MAP_SITES = {"xe", "xs", "xa"};
constexpr std::string_view WORLD_MAP = "WD";
constexpr std::string_view RTL_LANGID = "xa";
constexpr std::string_view CHAT_PUNCTUATION = "?!.,:;()+-=/*<>[]@#_%$&\"'";

/// Site ids in capitals name the maps; plain letters, unlike the game's own upper case of texts.
std::string AsciiUpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string WebBase(std::string_view id) {
  return "https://" + std::string(id) + std::string(Config::WEB_HOST_SUFFIX) + "/";
}

}  // namespace

void Config::SetDebugOutput(std::function<void(const std::string&)> output) { debugoutput = std::move(output); }

void Config::Debug(const std::string& line) {
  if (debugoutput) {
    debugoutput(line);
  } else {
    std::cerr << line << '\n';
  }
}

const std::map<std::string, std::string, std::less<>>& Config::facebook_fp_url() {
  static const auto links = [] {
    std::map<std::string, std::string, std::less<>> out;
    for (const SiteRow& row : SITE_TABLE) out.emplace(row.siteid, std::string(FAN_PAGE_BASE) + std::string(row.siteid));
    return out;
  }();
  return links;
}

const std::map<std::string, int, std::less<>>& Config::helpindexes() {
  static const auto indexes = [] {
    std::map<std::string, int, std::less<>> out;
    for (int i = 0; i < BOOSTER_COUNT; ++i) out.emplace(helpfieldname[i], i + 1);
    return out;
  }();
  return indexes;
}

const std::map<std::string, std::array<int, Config::BADGE_LEVELS>, std::less<>>& Config::badgelevellimits() {
  static const std::map<std::string, std::array<int, BADGE_LEVELS>, std::less<>> limits = {
      {"XPT", {5000, 10000, 20000, 50000, 100000, 200000, 500000}},
      {"TWD", {10, 20, 50, 100, 200, 500, 1000}},
      {"XPM", {500, 750, 1000, 1250, 1500, 1750, 2000}},
      {"CW1", {5, 10, 20, 40, 60, 80, 100}},
      {"CW2", {5, 10, 20, 40, 60, 80, 100}},
  };
  return limits;
}

void Config::Init(std::string_view entryurl, const rt::Value& entrypageparams, const rt::Value& boot) {
  Debug("Config.init...");
  bootparams = boot;
  mobile = BootFlag(boot["mobile"]);
  ios = mobile && BootFlag(boot["ios"]);
  android = mobile && !BootFlag(boot["ios"]);
  desktop = BootFlag(boot["desktop"]);
  xsolla_currency = TextOf(boot["xsolla_currency"]);
  if (desktop) pagemode = "DESKTOP";

  pageparams = entrypageparams.IsRecord() ? entrypageparams : rt::Value::MakeRecord();
  sourceurl = std::string(entryurl);
  const size_t colon = entryurl.find(':');
  protocol = colon == std::string_view::npos ? "" : std::string(entryurl.substr(0, colon));
  std::string host;
  if (const size_t start = entryurl.find("://"); start != std::string_view::npos) {
    const std::string_view rest = entryurl.substr(start + 3);
    host = std::string(rest.substr(0, rest.find('/')));
  }
  baseurl = protocol + "://" + host;

  if (protocol == "http" || protocol == "https") {
    inbrowser = true;
    langjson = "dat/lang.json";
    extdatauribase = "";
    semuparams.Remove("ENABLED");
    ApplyPageParamsFromBrowser();
  } else {
    inbrowser = false;
    protocol = mobile ? "https" : "http";
  }
  indesigner = !inbrowser && !mobile && !desktop;
  ProcessClientSysConfig();
  PrepareSites();
  SelectSite(TextOf(boot["siteid"]));
}

void Config::ApplyPageParamsFromBrowser() {
  const rt::Value& page = pageparams;
  const auto text = [&](std::string_view key) { return TextOf(page[key]); };
  loginuserid = text("userid");
  loginusername = text("username");
  abtest = page.Has("version") ? text("version") : "a";
  userlastname = text("last_name");
  useremail = text("email");
  loginsign = text("sign");
  stoc = text("stoc");
  currency = text("currency");
  logintime = text("time");
  loginguid = text("guid");
  if (page.Has("loginsystem")) loginsystem = text("loginsystem");
  if (page.Has("pagemode")) pagemode = text("pagemode");
  if (page.Has("extid")) loginextid = text("extid");
}

void Config::PrepareSites() {
  sites.clear();
  sitebyid.clear();
  for (const SiteRow& row : SITE_TABLE) {
    AddSite(row.siteid, row.langid, row.xsocketport, row.fbappid, "velmora-" + std::string(row.siteid));
  }
}

const Site& Config::AddSite(std::string_view id, std::string_view lang, int port, std::string_view fbappid,
                            std::string_view fbnamespace) {
  Site site{std::string(id),      std::string(lang),        port,
            std::string(fbappid), std::string(fbnamespace), AsciiUpperCase(id)};
  for (std::string_view world : WORLD_MAP_SITES) {
    if (id == world) site.map = WORLD_MAP;
  }
  sites.push_back(site);
  return sitebyid.insert_or_assign(site.siteid, site).first->second;
}

void Config::SelectSite(std::string_view id) {
  const auto found = sitebyid.find(id);
  if (found == sitebyid.end()) return;
  const Site& site = found->second;
  Debug("Config.SelectSite: " + site.siteid);
  siteid = site.siteid;
  serveraddress = site.siteid + std::string(GAME_HOST_SUFFIX);
  facebook_appid = site.fbappid;
  facebook_appurl = std::string(CANVAS_HOST) + "/" + site.fbnamespace + "/";
  xsocketport = site.xsocketport;
  extdatauribase = WebBase(site.siteid);
  loginsystem = "FACE";
  inbrowser = false;
  pagemode = "NONE";
  clienttype = ios ? "IOS" : "ANDR";
  SetLangId(site.langid);
  langjson = extdatauribase + "dat/lang.json";
  settings.Set("DEFAULTMAP", site.map);
}

void Config::SetLangId(std::string_view id) {
  langid = std::string(id);
  rtl = langid == RTL_LANGID;
  RtlEditor::enabled = rtl;
}

void Config::ProcessClientSysConfig(const rt::Value& record) {
  sysconf = rt::Value::MakeRecord({{"ALLOWCHARS", DEFAULT_ALLOWCHARS}});
  if (!record.IsRecord()) return;
  for (const std::string& key : record.Keys()) sysconf.Set(key, record[key]);
}

std::string Config::GetNameRestrictChars() {
  const std::string allowed = TextOf(sysconf["ALLOWCHARS"]);
  return allowed.empty() ? std::string(DEFAULT_ALLOWCHARS) + " " : allowed;
}

std::string Config::GetChatRestrictChars() { return GetNameRestrictChars() + std::string(CHAT_PUNCTUATION); }

}  // namespace syscode
