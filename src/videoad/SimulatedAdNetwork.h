// The ad network of this build: a simulated one that registers with the broker as the system
// "network". Asked for a video it has one as soon as it was started with an application id and
// a token; shown, it plays a short film of its own that says on screen that it is simulated,
// and a film watched to its end is reported to the web back end, which grants the reward
// through the game server as a real network's report would.
#pragma once

#include <memory>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/loop/Signal.h"

namespace rt {
class Stage;
}

namespace videoad {

class SimulatedAdNetwork {
 public:
  SimulatedAdNetwork() = delete;

  static constexpr int64_t ANSWER_MS = 500;
  /// The window that plays the film; it calls back with true once the film was watched.
  static constexpr const char* FILM_WINDOW = "reward.SimulatedVideo";

  /// Registers the network with the broker on the stage; without an application id or token the
  /// network cannot start, and every query is answered unavailable.
  static void Init(rt::Stage& stage, const std::string& appid, const std::string& token);
  static void Reset();
  /// The end of the film: watched to its end, or closed before.
  static void FilmClosed(bool watched);

 private:
  static void OnQuery(const std::string& userid);
  static void OnStart();
  static void Answer(const char* answer);

  static inline rt::Stage* stage_ = nullptr;
  static inline std::string appid_, token_, userid_;
  static inline rt::ScopedConnection query_, start_;
  static inline rt::Timer answer_;
};

/// Starts the broker and this build's network on the stage, and lets the core's video queries
/// travel on it; the entry calls it once while it builds the platform layer.
void InitVideoAds(rt::Stage& stage, const std::string& platform);

}  // namespace videoad
