/*
 * Builds the client's parameters as an XML tree in memory, turns the tree into text and hands that
 * text to an atomic file write. Both the SERVER element and the EXTDATA address take their port
 * from the same field, so the two agree. Nothing is kept between calls, so the fields must be
 * filled in first.
 */
#include "standin/ClientParams.h"

#include <pugixml.hpp>

#include <sstream>

#include "runtime/device/AtomicFile.h"

namespace standin {

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";

// Appends without looking for an existing attribute, so a name set twice on one node would appear
// twice. pugixml copies the text, which lets callers pass temporaries.
void Set(pugi::xml_node node, const char* name, const std::string& value) {
  node.append_attribute(name).set_value(value.c_str());
}

}  // namespace

std::string ClientParams::BaseAddress() const {
  // Port 8443 gives an address ending in ":8443/".
  return std::string("https://") + LOOPBACK + ":" + std::to_string(https_port) + "/";
}

std::string ClientParams::ToXml() const {
  pugi::xml_document doc;
  pugi::xml_node config = doc.append_child("CONFIG");
  pugi::xml_node server = config.append_child("SERVER");
  Set(server, "SERVERADDRESS", LOOPBACK);
  Set(server, "HTTPPORT", std::to_string(https_port));
  Set(server, "XSOCKETADDRESS", LOOPBACK);
  Set(server, "XSOCKETPORT", std::to_string(socket_port));
  pugi::xml_node lang = config.append_child("LANG");
  Set(lang, "ID", "fr");
  Set(lang, "JSON", "app:/client/dat/lang_fr.json");
  Set(config.append_child("EXTDATA"), "URIBASE", BaseAddress());
  pugi::xml_node keys = config.append_child("KEYS");
  Set(keys, "DEFAULT", default_key_hex);
  Set(keys, "SERVER", server_key);
  Set(keys, "CAFILE", certificate_file);
  // From here on an empty value leaves its attribute out, while the three above are written even
  // when empty.
  if (!store_key.empty()) Set(keys, "STOREKEY", store_key);
  if (!store_signer.empty()) Set(keys, "STORESIGNER", store_signer);
  if (!ad_app_id.empty()) Set(keys, "ADAPPID", ad_app_id);
  if (!ad_token.empty()) Set(keys, "ADTOKEN", ad_token);
  if (!login_email.empty()) Set(config.append_child("LOGIN"), "LOGINEMAIL", login_email);
  pugi::xml_node settings = config.append_child("SETTINGS");
  for (const auto& [name, value] :
       {std::pair{"DEFAULTMAP", "FR"}, std::pair{"RELEASEVERSION", "1"}, std::pair{"COMMLOG", "0"},
        std::pair{"SHOWFPS", "0"}, std::pair{"FPS", "30"}, std::pair{"NOANIMS", "XXX"}, std::pair{"SIMSTORE", "1"},
        std::pair{"SIMSOCIAL", "1"}})
    Set(settings, name, value);
  std::ostringstream out;
  // With no declaration node in the tree, pugixml writes the XML declaration itself.
  doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

bool ClientParams::Write(const std::filesystem::path& file) const {
  const std::string xml = ToXml();
  return rt::AtomicFile::Write(file, {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()});
}

}  // namespace standin
