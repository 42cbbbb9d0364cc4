/*
 * Routes video requests between the game and the ad systems as events on one stage. A query goes
 * to the first registered system, its answer comes back through OnAnswer, and a start goes to the
 * first registered system with an open offer. The static flags carry the state between these
 * events: processing_ marks a request under way, while registered_ and video_, indexed by System,
 * tell who may be asked and who has an offer.
 */
#include "videoad/VideoAd.h"

#include <stdexcept>

#include "runtime/display/Stage.h"
#include "syscode/diag/DBG.h"
#include "syscode/platform/CustomEvent.h"

namespace videoad {

namespace {

constexpr const char* AVAILABLE = "AVAILABLE";
constexpr const char* UNAVAILABLE = "UNAVAILABLE";
constexpr const char* FINISHED = "FINISHED";
constexpr const char* ABORTED = "ABORTED";

std::string Upper(const std::string& name) {
  std::string out = name;
  // The cast is needed because toupper is undefined for most negative char values.
  for (char& ch : out) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

}  // namespace

const std::array<std::string, VideoAd::SYSTEMS>& VideoAd::SystemNames() {
  // The order must match the System enum, whose values index this array.
  static const std::array<std::string, SYSTEMS> names = {"browser", "network", "partner"};
  return names;
}

std::string VideoAd::QueryEvent(System system) { return "QUERY_" + Upper(SystemNames()[system]) + "_VIDEO"; }
std::string VideoAd::StartEvent(System system) { return "START_" + Upper(SystemNames()[system]) + "_VIDEO"; }
std::string VideoAd::AnswerEvent(System system, const char* answer) {
  return Upper(SystemNames()[system]) + "_VIDEO_" + answer;
}

void VideoAd::Init(rt::Stage& stage, const std::string& platform) {
  // Drops the old listeners first; otherwise a second Init on the same stage would handle each
  // event twice.
  Reset();
  stage_ = &stage;
  platform_ = platform;
  auto add = [&stage](const std::string& name, rt::EventDispatcher::Listener fn) {
    listeners_.emplace_back(stage.AddListener(name, std::move(fn)));
  };
  add(SYSTEM_ADD, [](rt::Event& e) { OnAddSystem(e, true); });
  add(SYSTEM_REMOVE, [](rt::Event& e) { OnAddSystem(e, false); });
  add(QUERY_VIDEO, [](rt::Event& e) { OnQuery(e); });
  add(START_VIDEO, [](rt::Event&) { OnStart(); });
  for (int s = 0; s < SYSTEMS; ++s)
    for (const char* answer : {AVAILABLE, UNAVAILABLE, FINISHED, ABORTED})
      add(AnswerEvent(System(s), answer), [s, answer](rt::Event&) { OnAnswer(System(s), answer); });
}

void VideoAd::Reset() {
  listeners_.clear();
  stage_ = nullptr;
  processing_ = false;
  registered_.fill(false);
  video_.fill(false);
}

void VideoAd::Dispatch(const std::string& name) {
  if (stage_) stage_->Dispatch(name);
}

// A plain event, or a system that is missing or unknown, throws. Removal leaves the offer flag
// alone, which is why OnStart checks registered_ as well as video_.
void VideoAd::OnAddSystem(rt::Event& event, bool add) {
  const char* where = add ? "VideoAd.OnAddSystem" : "VideoAd.OnRemoveSystem";
  auto* custom = dynamic_cast<syscode::CustomEvent*>(&event);
  if (!custom) throw std::runtime_error(std::string(where) + ", unknown event:\"" + event.Type() + "\"");
  const rt::Value& system = custom->params()["system"];
  const std::string name = system.IsText() ? system.Text() : std::string();
  for (int s = 0; s < SYSTEMS; ++s) {
    if (SystemNames()[size_t(s)] != name) continue;
    registered_[size_t(s)] = add;
    return;
  }
  throw std::runtime_error(std::string(where) + ", unknown system:\"" + name + "\"");
}

void VideoAd::OnQuery(rt::Event& event) {
  auto* custom = dynamic_cast<syscode::CustomEvent*>(&event);
  if (!custom) throw std::runtime_error("VideoAd.OnQueryVideo, unknown event:\"" + event.Type() + "\"");
  if (processing_) return;
  video_.fill(false);
  for (int s = 0; s < SYSTEMS; ++s) {
    if (!registered_[size_t(s)]) continue;
    // Set before the dispatch, because a system may answer inside it. That answer clears the flag;
    // setting it afterwards would leave the broker busy with no answer to come.
    processing_ = true;
    syscode::CustomEvent query(QueryEvent(System(s)), rt::Value::MakeRecord({{"userid", custom->params()["userid"]}}));
    if (stage_) stage_->Dispatch(query);
    return;
  }
  Dispatch(VIDEO_UNAVAILABLE);
}

void VideoAd::OnStart() {
  if (processing_) return;
  for (int s = 0; s < SYSTEMS; ++s) {
    if (!registered_[size_t(s)] || !video_[size_t(s)]) continue;
    // An offer is good for one start; the next video takes a new query.
    video_[size_t(s)] = false;
    processing_ = true;
    Dispatch(StartEvent(System(s)));
    return;
  }
  Dispatch(VIDEO_ABORTED);
}

void VideoAd::OnAnswer(System system, const char* answer) {
  const std::string kind = answer;
  if (kind == AVAILABLE) {
    // Both flags change before the dispatch, so a listener can send START_VIDEO from inside the
    // event and have it accepted.
    video_[system] = true;
    processing_ = false;
    Dispatch(VIDEO_AVAILABLE);
  } else if (kind == UNAVAILABLE) {
    if (system == NETWORK && registered_[PARTNER]) {
      // Passes the request on without clearing processing_, and the game hears nothing until the
      // partner answers. This query is a plain event and carries no user id.
      Dispatch(QueryEvent(PARTNER));
      return;
    }
    processing_ = false;
    Dispatch(VIDEO_UNAVAILABLE);
  } else if (kind == FINISHED) {
    processing_ = false;
    Dispatch(VIDEO_FINISHED);
  } else {
    processing_ = false;
    Dispatch(VIDEO_ABORTED);
  }
  syscode::DBG::Trace("VideoAd: " + AnswerEvent(system, answer));
}

}  // namespace videoad
