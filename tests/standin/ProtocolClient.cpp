#include "ProtocolClient.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pugixml.hpp>
#include <stdexcept>

#include "runtime/codec/Base64.h"
#include "runtime/codec/Hex.h"
#include "runtime/codec/Rsa.h"
#include "runtime/codec/SecureRandom.h"

namespace standin {

namespace {

constexpr int READ_TIMEOUT_S = 10;

std::unique_ptr<httplib::SSLClient> MakeClient(uint16_t port, const std::string& ca_file) {
  auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
  client->set_ca_cert_path(ca_file.c_str());
  client->enable_server_certificate_verification(true);
  client->set_read_timeout(READ_TIMEOUT_S, 0);
  return client;
}

}  // namespace

ProtocolClient::ProtocolClient(const std::filesystem::path& params_file) {
  pugi::xml_document doc;
  if (!doc.load_file(params_file.c_str())) throw std::runtime_error("unreadable client params file");
  const pugi::xml_node config = doc.first_child();
  https_port_ = uint16_t(config.child("SERVER").attribute("HTTPPORT").as_uint());
  socket_port_ = uint16_t(config.child("SERVER").attribute("XSOCKETPORT").as_uint());
  const pugi::xml_node keys = config.child("KEYS");
  ca_file_ = keys.attribute("CAFILE").value();
  const auto key = rt::Hex::Decode(keys.attribute("DEFAULT").value()).value();
  std::copy(key.begin(), key.end(), default_key_.begin());
  const std::string server = keys.attribute("SERVER").value();
  modulus_ = rt::Hex::Decode(server.substr(server.find('|') + 1)).value();
  store_signer_ = rt::Base64::Decode(keys.attribute("STORESIGNER").value()).value();
}

std::string ProtocolClient::StoreSign(const std::string& data) const {
  const unsigned char* der = store_signer_.data();
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(d2i_AutoPrivateKey(nullptr, &der, long(store_signer_.size())),
                                                          EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  size_t length = 0;
  if (!key || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size()) !=
          1)
    return "";
  rt::Bytes signature(length);
  EVP_DigestSign(ctx.get(), signature.data(), &length, reinterpret_cast<const unsigned char*>(data.data()),
                 data.size());
  signature.resize(length);
  return rt::Base64::Encode(signature);
}

ProtocolClient::~ProtocolClient() { CloseSocket(); }

nlohmann::json ProtocolClient::Web(const std::string& path, const nlohmann::json& body) const {
  auto client = MakeClient(https_port_, ca_file_);
  auto result = body.is_null() ? client->Get(("/" + path).c_str())
                               : client->Post(("/" + path).c_str(), body.dump(), "application/json");
  if (!result) return {{"transport_error", httplib::to_string(result.error())}};
  return nlohmann::json::parse(result->body, nullptr, false);
}

int ProtocolClient::SetFaults(const nlohmann::json& plan, const std::string& token) const {
  auto client = MakeClient(https_port_, ca_file_);
  auto result = client->Post("/standin/faults", {{"X-Standin-Control", token}}, plan.dump(), "application/json");
  return result ? result->status : -1;
}

int ProtocolClient::Control(const nlohmann::json& request, const std::string& token, nlohmann::json* answer) const {
  auto client = MakeClient(https_port_, ca_file_);
  auto result = client->Post("/standin/control", {{"X-Standin-Control", token}}, request.dump(), "application/json");
  if (!result) return -1;
  if (answer) *answer = nlohmann::json::parse(result->body, nullptr, false);
  return result->status;
}

int ProtocolClient::Login(const std::string& email, const std::string& password) {
  const auto answer =
      Web("mobil.php",
          {{"cmd", "login"}, {"loginname", email}, {"password", password}, {"clientver", 110310}, {"system", "PC"}});
  if (answer.value("error", -1) != 0) return -1;
  return GameLogin(answer["data"]);
}

std::string ProtocolClient::LoginBody(const nlohmann::json& data, const std::string& screen) {
  rt::Bytes key = rt::SecureRandom::Draw(login_key_.size());
  std::copy(key.begin(), key.end(), login_key_.begin());
  key_in_force_ = false;
  cid_.clear();
  const auto kd = rt::Rsa::EncryptPkcs1(modulus_, rt::Rsa::DEFAULT_EXPONENT, key).value();
  const std::string uid =
      data["userid"].is_number() ? std::to_string(data["userid"].get<int64_t>()) : data["userid"].get<std::string>();
  return "<LOGIN UID=\"" + uid + "\" NAME=\"" + data.value("username", "") + "\"  KV=\"3\" KD=\"" +
         rt::Hex::Encode(kd) +
         "\" LOGINSYSTEM=\"MAIL\" CLIENTTYPE=\"ANDR\" CLIENTVER=\"110310\" PAGEMODE=\"\" EXTID=\"\" TIME=\"" +
         data.value("time", "") + "\" GUID=\"" + data.value("guid", "") + "\" SIGN=\"" + data.value("sign", "") +
         "\" PSID=\"0\" CC=\"" + cc_ + "\" WH=\"" + screen + "\" />";
}

int ProtocolClient::AcceptLogin(const Answer& answer) {
  if (answer.flags & FLAG_LOGIN_KEY) key_in_force_ = true;
  if (answer.Header("R").empty()) return -1;
  if (answer.Header("R") == "0") cid_ = answer.Header("CID");
  return std::stoi(answer.Header("R"));
}

int ProtocolClient::GameLogin(const nlohmann::json& data, const std::string& screen) {
  return AcceptLogin(Http('C', 0, LoginBody(data, screen)));
}

std::string ProtocolClient::Answer::Header(const char* attribute) const {
  pugi::xml_document doc;
  const std::string wrapped = "<ROOT>" + text + "</ROOT>";
  if (!doc.load_string(wrapped.c_str())) return "";
  return doc.first_child().first_child().attribute(attribute).value();
}

std::string ProtocolClient::Answer::HeaderName() const {
  pugi::xml_document doc;
  const std::string wrapped = "<ROOT>" + text + "</ROOT>";
  if (!doc.load_string(wrapped.c_str())) return "";
  return doc.first_child().first_child().name();
}

std::string ProtocolClient::RequestText(char channel, int64_t mn, const std::string& body) const {
  std::string text = std::string("<") + channel + " CID=\"" + cid_ + "\" MN=\"" + std::to_string(mn) + "\"  />\r\n";
  if (!body.empty()) text += body + "\r\n";
  return text;
}

rt::Bytes ProtocolClient::Seal(char channel, const std::string& text) const {
  const bool login_key = channel != 'H' && key_in_force_;
  return FrameCodec::Seal(text, login_key ? login_key_ : default_key_, login_key ? FLAG_LOGIN_KEY : 0);
}

ProtocolClient::Answer ProtocolClient::Open(const Frame& frame) const {
  const bool login_key = frame.flags & FLAG_LOGIN_KEY;
  auto text = FrameCodec::Open(frame.body, login_key ? login_key_ : default_key_);
  return Answer{frame.flags, text.value_or("")};
}

ProtocolClient::Answer ProtocolClient::Http(char channel, int64_t mn, const std::string& body, int try_number) {
  std::unique_ptr<httplib::ClientImpl> client;
  if (plain_http_) {
    client = std::make_unique<httplib::ClientImpl>("127.0.0.1", https_port_);
    client->set_read_timeout(READ_TIMEOUT_S, 0);
  } else {
    client = MakeClient(https_port_, ca_file_);
  }
  const std::string path =
      "/game?CID=" + cid_ + "&CH=" + channel + "&MN=" + std::to_string(mn) + "&TRY=" + std::to_string(try_number);
  const rt::Bytes frame = Seal(channel, RequestText(channel, mn, body));
  auto result = client->Post(path.c_str(), std::string(frame.begin(), frame.end()), "application/octet-stream");
  if (!result || result->status != 200) return {};
  auto parsed = FrameCodec::Parse(rt::AsBytes(result->body));
  if (!parsed) return {};
  if (parsed->flags & FLAG_LOGIN_KEY) key_in_force_ = true;
  return Open(*parsed);
}

bool ProtocolClient::ConnectSocket() {
  CloseSocket();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(socket_port_);
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  reader_ = FrameReader{};
  return connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool ProtocolClient::Identify() {
  SocketWrite(FrameCodec::Seal("<IDENTIFY CID=\"" + cid_ + "\" CC=\"" + cc_ + "\" />", default_key_, 0));
  auto frame = SocketRead();
  return frame && Open(*frame).Header("R") == "0";
}

void ProtocolClient::SocketWrite(rt::ByteView bytes) const {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += size_t(n);
  }
}

std::optional<Frame> ProtocolClient::SocketRead(std::chrono::milliseconds wait) {
  while (true) {
    if (auto frame = reader_.Next()) {
      if (frame->flags & FLAG_LOGIN_KEY) key_in_force_ = true;
      return frame;
    }
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, int(wait.count())) <= 0) return std::nullopt;
    uint8_t buffer[4096];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    reader_.Append(rt::ByteView(buffer, size_t(n)));
  }
}

bool ProtocolClient::SocketClosed(std::chrono::milliseconds wait) {
  pollfd p{fd_, POLLIN, 0};
  if (poll(&p, 1, int(wait.count())) <= 0) return false;
  uint8_t byte = 0;
  return recv(fd_, &byte, 1, MSG_PEEK) == 0;
}

void ProtocolClient::CloseSocket() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace standin
