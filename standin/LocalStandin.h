// The stand-in inside the program, behind the runtime's local network: the same handlers as
// the stand-in program, reached by the client's own HTTP client and sockets at the loopback
// addresses it names, on the loop's clock. Headless runs and tests use it; on the virtual clock
// delays and time-outs take no real time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/net/LocalNetwork.h"

namespace standin {

class StandinCore;

class LocalStandin {
 public:
  static constexpr uint16_t HTTPS_PORT = 18443;
  static constexpr uint16_t SOCKET_PORT = 18444;

  /// Serves on `network` from `loop`, keeping its state in `state_dir`. Its routes stay on the
  /// network after it has gone, and then answer nothing.
  LocalStandin(rt::LocalNetwork& network, rt::Loop& loop, std::filesystem::path state_dir,
               std::function<void(const std::string&)> log = nullptr);
  ~LocalStandin();
  LocalStandin(const LocalStandin&) = delete;
  LocalStandin& operator=(const LocalStandin&) = delete;

  /// Opens the state and registers the routes; false with a reason naming the file.
  bool Start(std::string* error);
  StandinCore& Core();
  /// "https://127.0.0.1:18443/"
  static std::string BaseAddress();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace standin
