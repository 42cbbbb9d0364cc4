// The rewarded-video broker: the game asks it, by named events on the application's stage,
// whether a rewarded video can be shown (VIDEOAD_QUERY_VIDEO {userid}) and to show it
// (VIDEOAD_START_VIDEO); it hands each request to one registered ad system and turns that
// system's answer into one of four answers that every listener hears: VIDEOAD_VIDEO_AVAILABLE,
// _UNAVAILABLE, _FINISHED or _ABORTED. Ad systems register under "browser", "network" or
// "partner"; only an unavailable answer of "network" falls back, to "partner". One request at a
// time: while one is with a system, queries and starts are dropped. The client grants nothing
// itself: a watched video's reward comes from the game server.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"

namespace rt {
class Event;
class Stage;
}  // namespace rt

namespace videoad {

class VideoAd {
 public:
  VideoAd() = delete;

  static constexpr const char* SYSTEM_ADD = "VIDEOAD_SYSTEM_ADD";
  static constexpr const char* SYSTEM_REMOVE = "VIDEOAD_SYSTEM_REMOVE";
  static constexpr const char* QUERY_VIDEO = "VIDEOAD_QUERY_VIDEO";
  static constexpr const char* START_VIDEO = "VIDEOAD_START_VIDEO";
  static constexpr const char* VIDEO_AVAILABLE = "VIDEOAD_VIDEO_AVAILABLE";
  static constexpr const char* VIDEO_UNAVAILABLE = "VIDEOAD_VIDEO_UNAVAILABLE";
  static constexpr const char* VIDEO_FINISHED = "VIDEOAD_VIDEO_FINISHED";
  static constexpr const char* VIDEO_ABORTED = "VIDEOAD_VIDEO_ABORTED";

  /// The ad systems, in the order in which they are asked.
  enum System { BROWSER, NETWORK, PARTNER, SYSTEMS };
  static const std::array<std::string, SYSTEMS>& SystemNames();
  /// The events of a system: its query and start, and its four answers ("QUERY_NETWORK_VIDEO",
  /// "NETWORK_VIDEO_AVAILABLE"...).
  static std::string QueryEvent(System system);
  static std::string StartEvent(System system);
  static std::string AnswerEvent(System system, const char* answer);

  /// Stores the stage and attaches the broker's sixteen listeners; once, before any system
  /// registers. A second call moves the broker to the new stage.
  static void Init(rt::Stage& stage, const std::string& platform);
  /// Detaches the broker and forgets every registration and flag.
  static void Reset();

  static bool processing() { return processing_; }
  static bool registered(System system) { return registered_[system]; }
  static bool video(System system) { return video_[system]; }

 private:
  static void OnAddSystem(rt::Event& event, bool add);
  static void OnQuery(rt::Event& event);
  static void OnStart();
  static void OnAnswer(System system, const char* answer);
  static void Dispatch(const std::string& name);

  static inline rt::Stage* stage_ = nullptr;
  static inline std::string platform_;
  static inline bool processing_ = false;
  static inline std::array<bool, SYSTEMS> registered_{};
  static inline std::array<bool, SYSTEMS> video_{};
  static inline std::vector<rt::ScopedConnection> listeners_;
};

}  // namespace videoad
