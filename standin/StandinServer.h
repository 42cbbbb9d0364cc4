// The stand-in as a running server on the loopback address: the game server behind a socket
// port and HTTP posts to "/game", and the web back end over HTTPS, both on free ports. It makes
// its keys and certificate at its first start, keeps them and its store in its state folder,
// and writes there the client params file that leads to it. Every handler runs on one thread of
// its own; `Call` reaches them from any other.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace standin {

class GameServer;
class WebQueries;

class StandinServer {
 public:
  using Log = std::function<void(const std::string&)>;

  /// `log` receives every log line (never a secret); null writes them to standard error.
  explicit StandinServer(std::filesystem::path state_dir, Log log = nullptr);
  ~StandinServer();
  StandinServer(const StandinServer&) = delete;
  StandinServer& operator=(const StandinServer&) = delete;

  /// Before `Start`: new guest accounts belong to the simulated social network.
  void SetSocialGuests(bool on);
  /// Loads or makes the keys and the store, opens both ports and writes the client params file.
  /// False, with a reason that names the file or port, when any of it fails.
  bool Start(std::string* error);
  /// Ends every connection and request and closes the ports; also done by the destructor.
  void Stop();

  uint16_t SocketPort() const;
  uint16_t HttpsPort() const;
  std::filesystem::path ParamsFile() const;
  /// The value of the header "X-Standin-Control" that the fault plan's address asks for.
  std::string ControlToken() const;

  /// Runs `fn` on the handlers' thread and returns when it has run.
  void Call(const std::function<void(GameServer&, WebQueries&)>& fn);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace standin
