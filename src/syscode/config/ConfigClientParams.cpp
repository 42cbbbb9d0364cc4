// The client params file: read once during start-up, after the boot record and the site.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <map>
#include <pugixml.hpp>

#include "runtime/loop/Loop.h"
#include "runtime/net/Loader.h"
#include "syscode/config/Config.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr int MAX_PORT = 65535;
constexpr size_t DEFAULT_KEY_DIGITS = 64;

double NumberOr(const rt::Value& value, double fallback) { return Util::NumberVal(value, fallback); }

std::string TextOf(const rt::Value& value) { return Util::StringVal(value); }

bool PresentAndNotEmpty(const rt::Value& value) { return value.IsText() && !value.Text().empty(); }

/// A whole number, the fraction dropped, held within the range of the type.
template <typename T>
T Whole(double number) {
  constexpr double LOW = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double HIGH = static_cast<double>(std::numeric_limits<T>::max() / 2);
  return static_cast<T>(std::clamp(number, LOW, HIGH));
}

/// A port as a whole number; anything that is no port becomes 0.
int ReadPort(const rt::Value& value) {
  const double number = NumberOr(value, 0);
  return number >= 0 && number <= MAX_PORT ? static_cast<int>(number) : 0;
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsHex(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool IsServerKey(std::string_view text) {
  const size_t bar = text.find('|');
  if (bar == std::string_view::npos || bar == 0) return false;
  const std::string_view id = text.substr(0, bar);
  return std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }) && IsHex(text.substr(bar + 1));
}

/// The line of a byte offset into the text, counted from 1.
size_t LineOf(std::string_view text, ptrdiff_t offset) {
  const size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
  return 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

std::optional<std::string> ReadLocalFile(const std::string& path, size_t max_size, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot be opened";
    return std::nullopt;
  }
  std::string text(max_size + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.bad()) {
    *error = path + ": cannot be read";
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(file.gcount()));
  if (text.size() > max_size) {
    *error = path + ": larger than " + std::to_string(max_size) + " bytes";
    return std::nullopt;
  }
  return text;
}

bool HasScheme(std::string_view address) {
  return address.starts_with(rt::AppFolder::SCHEME) || address.starts_with("http://") ||
         address.starts_with("https://");
}

}  // namespace

rt::Transfer Config::LoadClientParams(rt::Loader& loader, const std::string& address, std::function<void()> oncomplete,
                                      ClientParamsFailed failed) {
  if (!HasScheme(address)) {
    std::string error;
    const std::optional<std::string> text = ReadLocalFile(address, MAX_CLIENTPARAMS_BYTES, &error);
    if (text) {
      ProcessClientParams(*text, address, oncomplete, failed);
    } else {
      failed(error);
    }
    return {};
  }
  std::string url = address;
  // In a web page the time makes every start's address new, so that no cache answers.
  if (inbrowser && !rt::AppFolder::IsAppAddress(address)) {
    url += "?" + std::to_string(rt::Loop::Current().GetClock().EpochMs());
  }
  return loader.Load(
      url,
      [address, oncomplete = std::move(oncomplete), failed = std::move(failed)](const rt::LoadResult& result) {
        if (!result.ok) return failed(result.error);
        const std::string text(result.data.begin(), result.data.end());
        ProcessClientParams(text, address, oncomplete, failed);
      },
      {}, MAX_CLIENTPARAMS_BYTES);
}

void Config::ProcessClientParams(std::string_view text, std::string_view name, const std::function<void()>& oncomplete,
                                 const ClientParamsFailed& failed) {
  Debug("Processing clientparams.xml...");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), pugi::parse_default);
  const std::string file(name);
  if (!parsed) {
    return failed(file + ": not well-formed XML at line " + std::to_string(LineOf(text, parsed.offset)) + ": " +
                  parsed.description());
  }
  const pugi::xml_node root = document.document_element();
  if (!root) return failed(file + ": holds no XML element");
  if (std::string error = CheckKeys(root); !error.empty()) return failed(file + ": " + error);

  for (const pugi::xml_node& element : root.children()) {
    if (element.type() == pugi::node_element) ApplyElement(element.name(), element, Util::XMLTagToObject(element));
  }
  if (pageparams.Has("siteid")) {
    siteid = TextOf(pageparams["siteid"]);
  } else if (semuparams.Has("SITEID")) {
    siteid = TextOf(semuparams["SITEID"]);
  }
  const double bootfps = NumberOr(bootparams["fps"], DEFAULT_FRAMERATE);
  framerate = bootfps > 0 ? Whole<int>(bootfps) : DEFAULT_FRAMERATE;
  ApplySettings();
  if (oncomplete) oncomplete();
}

std::string Config::CheckKeys(const pugi::xml_node& root) {
  for (const pugi::xml_node& keys : root.children("KEYS")) {
    const pugi::xml_attribute defaultkey = keys.attribute("DEFAULT");
    if (defaultkey &&
        (std::string_view(defaultkey.value()).size() != DEFAULT_KEY_DIGITS || !IsHex(defaultkey.value()))) {
      return "KEYS DEFAULT must be 64 hexadecimal digits";
    }
    const pugi::xml_attribute serverkey = keys.attribute("SERVER");
    if (serverkey && !IsServerKey(serverkey.value())) {
      return "KEYS SERVER must be a key id, \"|\" and the modulus in hexadecimal";
    }
  }
  return "";
}

void Config::ApplyElement(const std::string& name, const pugi::xml_node& element, const rt::Value& record) {
  using Handler = void (*)(const pugi::xml_node&, const rt::Value&);
  static const std::map<std::string_view, Handler> HANDLERS = {
      {"SERVER", [](const pugi::xml_node&, const rt::Value& r) { ApplyServer(r); }},
      {"EXTDATA", [](const pugi::xml_node&, const rt::Value& r) { ApplyExtData(r); }},
      {"LANG", [](const pugi::xml_node&, const rt::Value& r) { ApplyLang(r); }},
      {"LOGIN", [](const pugi::xml_node&, const rt::Value& r) { ApplyLogin(r); }},
      {"SETTINGS", [](const pugi::xml_node&, const rt::Value& r) { settings = r; }},
      {"SYSCONFIG", [](const pugi::xml_node&, const rt::Value& r) { ProcessClientSysConfig(r); }},
      {"SERVEREMU", [](const pugi::xml_node&, const rt::Value& r) { semuparams = r; }},
      {"RUZA", [](const pugi::xml_node&, const rt::Value& r) { semuparams = r; }},
      {"SEMUFEATURES", [](const pugi::xml_node&, const rt::Value& r) { semufeatures = r; }},
      {"SEMUPLAYER",
       [](const pugi::xml_node&, const rt::Value& r) { semuplayers.insert_or_assign(TextOf(r["NAME"]), r); }},
      {"SEMUMISSIONS", [](const pugi::xml_node&, const rt::Value& r) { semumissions = r; }},
      {"SEMULEVELCHANGE", [](const pugi::xml_node&, const rt::Value& r) { semulevelchange = r; }},
      {"PAGEPARAMS", [](const pugi::xml_node&, const rt::Value& r) { ApplyPageParams(r); }},
      {"NOCACHE", [](const pugi::xml_node& e, const rt::Value&) { ApplyNoCache(e); }},
      {"EXTERNALSKIN",
       [](const pugi::xml_node&, const rt::Value& r) { show_slots = NumberOr(r["SHOWSLOTS"], 0) != 0; }},
      {"MAP", [](const pugi::xml_node&, const rt::Value& r) { maps.insert_or_assign(TextOf(r["ID"]), r); }},
      {"KEYS", [](const pugi::xml_node&, const rt::Value& r) { ApplyKeys(r); }},
  };
  if (const auto found = HANDLERS.find(name); found != HANDLERS.end()) found->second(element, record);
}

void Config::ApplyExtData(const rt::Value& record) {
  if (record.Has("URIBASE")) extdatauribase = TextOf(record["URIBASE"]);
}

void Config::ApplyLang(const rt::Value& record) {
  const rt::Value& id = record.Has("ID") ? record["ID"] : record["LANGID"];
  if (id.IsText()) SetLangId(id.Text());
  langjson = TextOf(record["JSON"]);
}

void Config::ApplyPageParams(const rt::Value& record) {
  if (!pageparams.IsRecord()) pageparams = rt::Value::MakeRecord();
  for (const std::string& key : record.Keys()) {
    if (record[key].IsText()) pageparams.Set(key, record[key]);
  }
}

void Config::ApplyServer(const rt::Value& record) {
  if (record.Has("HTTPPORT")) httpport = ReadPort(record["HTTPPORT"]);
  if (record.Has("SERVERADDRESS")) serveraddress = TextOf(record["SERVERADDRESS"]);
  xsocketaddress = record.Has("XSOCKETADDRESS") ? TextOf(record["XSOCKETADDRESS"]) : serveraddress;
  if (record.Has("XSOCKETPORT")) xsocketport = ReadPort(record["XSOCKETPORT"]);
}

void Config::ApplyLogin(const rt::Value& record) {
  // A LOGINPASSWORD attribute is ignored: the client takes no password from a file.
  loginemail = TextOf(record["LOGINEMAIL"]);
  loginuserid = TextOf(record["USERID"]);
  loginusername = TextOf(record["NAME"]);
  stoc = TextOf(record["STOC"]);
  if (record.Has("LOGINSYSTEM")) loginsystem = TextOf(record["LOGINSYSTEM"]);
  if (record.Has("PAGEMODE")) pagemode = TextOf(record["PAGEMODE"]);
  if (record.Has("EXTID")) loginextid = TextOf(record["EXTID"]);
}

void Config::ApplyNoCache(const pugi::xml_node& element) {
  for (const pugi::xml_node& file : element.children("FILE")) {
    nocache.insert_or_assign(file.attribute("NAME").value(),
                             FileRedirect{file.attribute("REF").value(), file.attribute("SIZE").value()});
  }
}

void Config::ApplyKeys(const rt::Value& record) {
  if (record.Has("DEFAULT")) defaultkey = TextOf(record["DEFAULT"]);
  if (record.Has("SERVER")) serverkey = TextOf(record["SERVER"]);
  if (record.Has("CAFILE")) cafile = TextOf(record["CAFILE"]);
  if (record.Has("STOREKEY")) storekey = TextOf(record["STOREKEY"]);
  if (record.Has("STORESIGNER")) storesigner = TextOf(record["STORESIGNER"]);
  if (record.Has("ADAPPID")) adappid = TextOf(record["ADAPPID"]);
  if (record.Has("ADTOKEN")) adtoken = TextOf(record["ADTOKEN"]);
}

void Config::ApplySettings() {
  const rt::Value& s = settings;
  startscreen = Util::StrTrim(TextOf(s["STARTSCREEN"]));
  releaseversion = NumberOr(s["RELEASEVERSION"], 0) == 1;
  season = Whole<int>(NumberOr(s["SEASON"], 0));
  tracetoconsole = NumberOr(s["TRACETOCONSOLE"], 0) == 1;
  // A rate that is no number, or none at all, keeps the one of the boot record.
  if (const double fps = NumberOr(s["FPS"], 0); fps > 0) framerate = Whole<int>(fps);
  noanims = TextOf(s["NOANIMS"]);
  external_map = TextOf(s["EXTERNAL_MAP"]);
  commlog = Whole<int>(NumberOr(s["COMMLOG"], 0));
  if (PresentAndNotEmpty(s["SKIN"])) skin = LowerCase(s["SKIN"].Text());
  if (PresentAndNotEmpty(s["BANK_BOARD_GAME"])) bank_board_game = s["BANK_BOARD_GAME"].Text();
  // The misspelt key came first; where both are given the correct one wins. A limit that is no
  // number keeps the one before.
  for (std::string_view key : {"NOFITRECOLLECTLIMIT", "NOTIFRECOLLECTLIMIT"}) {
    if (PresentAndNotEmpty(s[key])) notifrecollectlimit = NumberOr(s[key], notifrecollectlimit);
  }
}

std::string Config::GetFileReference(std::string_view path) {
  const auto found = nocache.find(path);
  return found == nocache.end() ? std::string(path) : found->second.ref;
}

int64_t Config::GetFileSize(std::string_view path) {
  const auto found = nocache.find(path);
  if (found == nocache.end()) return 0;
  const double size = NumberOr(rt::Value(found->second.size), 0);
  return size > 0 ? Whole<int64_t>(size) : 0;
}

bool Config::EmulatorEnabled() { return semuparams["ENABLED"].IsText() && semuparams["ENABLED"].Text() == "1"; }

std::optional<double> Config::EmulatorVolume() {
  if (!EmulatorEnabled()) return std::nullopt;
  if (!PresentAndNotEmpty(semuparams["VOL"])) return std::nullopt;
  const double volume = NumberOr(semuparams["VOL"], -1);
  if (volume < 0) return std::nullopt;
  return volume;
}

}  // namespace syscode
