// What the trace log and the error reports need of the parts of the core above them: the state
// that a report's snapshot shows, the hosting page's console and the HTTP client that carries
// reports. Where reports go, who is logged in and whether this is a designer or release run
// they read from the configuration, the renderer in use from the mirroring (`MirrorApi`). The
// shared state and the start-up install their answers when they start; until then a report
// carries the defaults below and is not sent, since no HTTP client is installed.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace rt {
class HttpClient;
}

namespace syscode {

/// The pieces of the client's state that a report's snapshot shows.
struct ClientState {
  int connstate = 0;
  bool listen = false;
  bool ready = false;
  std::string connid;
  std::string preconnid;
  bool module_loading = false;
  std::string mainmodule;
  std::string screen;
  std::string prevscreen;
  std::string currentwindow;
  std::string closingwindow;
  std::string loadingwindow;
  /// The `ST` attribute of the match state: "state,round,phase".
  std::string match_state;
  /// The player record's id and level; an id of 0 means no record yet.
  int64_t mydata_id = 0;
  double mydata_xplevel = 0;
  /// The page parameter `xplevel` of the browser build; absent elsewhere.
  rt::Value page_xplevel;
};

struct DiagHost {
  std::function<ClientState()> state = [] { return ClientState{}; };
  /// Carries the reports; not owned; null while none is installed.
  rt::HttpClient* http = nullptr;

  /// The one host of the program, changed in place.
  static DiagHost& Current();
  /// Back to the defaults above.
  static void Reset();
};

}  // namespace syscode
