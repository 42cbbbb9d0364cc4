// The whole client on one loop: the entry class of the build, the boot loader, the loading
// screen and the core's start-up, from the first frame to the login; and, for as long as it
// runs, the giving back of freed memory whenever the screen comes to rest. The program and the
// driver each make one; the driver gives it a virtual clock and a stand-in behind the local
// network.
#pragma once

#include <memory>
#include <string>

#include "runtime/net/Transfer.h"
#include "runtime/value/Value.h"

namespace rt {
class HttpClient;
class Library;
class Loader;
class Loop;
class MemoryAtRest;
class Window;
}  // namespace rt

namespace app {

class EntryClip;

/// What the client runs on; everything is owned by the caller and outlives the client.
struct ClientSetup {
  rt::Loop& loop;
  rt::Window& window;
  rt::HttpClient& http;
  /// Reads `app:/` addresses from the application's folder and the others over `http`.
  rt::Loader& loader;
  /// The boot record of the build; `clientparams`, when not empty, names the client params file.
  rt::Value bootparams;
  /// The parameters of a hosting page; an empty record for the app builds.
  rt::Value pageparams = rt::Value::MakeRecord();
};

class Client {
 public:
  /// How long the client waits for its client params file before it starts without it.
  static constexpr int64_t PARAMS_WAIT_MS = 15000;

  explicit Client(ClientSetup setup);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  /// Reads the client params file (the entry's store and ad settings are in it), then builds
  /// the entry clip on the window's stage and starts the boot chain; returns at once, the
  /// loading goes on on the loop.
  void Start();

  /// The entry clip on the stage; null before Start.
  const std::shared_ptr<EntryClip>& Entry() const { return entry_; }

 private:
  void BuildEntry();

  ClientSetup setup_;
  std::unique_ptr<rt::MemoryAtRest> memory_;
  std::unique_ptr<rt::Library> library_;
  rt::Transfer params_;
  std::shared_ptr<EntryClip> entry_;
};

}  // namespace app
