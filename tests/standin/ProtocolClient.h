// A client of the stand-in for tests, written from the protocol alone: it reads the client
// params file the stand-in wrote, logs in on the web side and on the game side with a per-login
// key, and speaks the three channels by HTTP and over the socket port.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "standin/Frame.h"

namespace standin {

class ProtocolClient {
 public:
  /// Reads the endpoints and keys from the client params file.
  explicit ProtocolClient(const std::filesystem::path& params_file);

  /// A JSON query to the web back end: a POST of `body`, or a GET when `body` is null.
  nlohmann::json Web(const std::string& path, const nlohmann::json& body = nullptr) const;
  /// The simulated store's signature of purchase data, with the key of the params file.
  std::string StoreSign(const std::string& data) const;
  /// Sets the fault plan through the control address; the HTTP status comes back.
  int SetFaults(const nlohmann::json& plan, const std::string& token) const;

  /// Posts a request to the control address with the token; the HTTP status, the answer in `answer`.
  int Control(const nlohmann::json& request, const std::string& token, nlohmann::json* answer = nullptr) const;

  /// Logs in on the web side with e-mail and password, then on the game side; the `LOGIN` result.
  int Login(const std::string& email, const std::string& password);
  /// Only the game side, with the web login's data (`userid`, `sign`, `time`, `guid`).
  int GameLogin(const nlohmann::json& web_data, const std::string& screen = "");

  struct Answer {
    uint8_t flags = 0;
    std::string text;  ///< deciphered; empty when no frame came back
    /// An attribute of the header tag, or "" when the text does not parse.
    std::string Header(const char* attribute) const;
    std::string HeaderName() const;
  };
  /// One request by HTTP on `channel` with message number `mn`; the text is the body element or "".
  Answer Http(char channel, int64_t mn, const std::string& body = "", int try_number = 1);
  /// The `LOGIN` element for the web login's data, with a fresh per-login key, asking for `screen`.
  std::string LoginBody(const nlohmann::json& web_data, const std::string& screen = "");
  /// Takes the connection id from the `LOGIN` answer; its result code, or -1.
  int AcceptLogin(const Answer& answer);
  /// The header tag and body of a request, as the client writes them.
  std::string RequestText(char channel, int64_t mn, const std::string& body) const;
  rt::Bytes Seal(char channel, const std::string& text) const;
  /// Reads an answer frame of either key.
  Answer Open(const Frame& frame) const;

  /// Opens a connection to the socket port; false when it cannot.
  bool ConnectSocket();
  bool Identify();
  void SocketWrite(rt::ByteView bytes) const;
  /// The next frame on the socket, or nothing when none comes within the time or it closed.
  std::optional<Frame> SocketRead(std::chrono::milliseconds wait = std::chrono::milliseconds(10000));
  /// True when the server closed the socket.
  bool SocketClosed(std::chrono::milliseconds wait = std::chrono::milliseconds(10000));
  void CloseSocket();
  ~ProtocolClient();

  const std::string& Cid() const { return cid_; }
  const std::string& Cc() const { return cc_; }
  uint16_t HttpsPort() const { return https_port_; }
  uint16_t SocketPort() const { return socket_port_; }
  const std::string& CaFile() const { return ca_file_; }
  bool KeyInForce() const { return key_in_force_; }
  /// Posts the game's requests by plain HTTP to the same port, as local test runs do.
  void UsePlainHttp() { plain_http_ = true; }

 private:
  uint16_t https_port_ = 0;
  uint16_t socket_port_ = 0;
  std::string ca_file_;
  FrameKey default_key_{};
  rt::Bytes modulus_;
  rt::Bytes store_signer_;
  FrameKey login_key_{};
  bool key_in_force_ = false;
  std::string cid_;
  std::string cc_ = "424242";
  int fd_ = -1;
  bool plain_http_ = false;
  FrameReader reader_;
};

}  // namespace standin
