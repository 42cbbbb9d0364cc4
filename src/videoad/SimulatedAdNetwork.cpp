/*
 * Plays the part of an ad network through events on the stage, and bridges the core's video calls
 * to that same stage. Init listens for the broker's query and start events and then registers; a
 * query is answered at once or by a timer, a start opens the film window, and that window's
 * callback ends in FilmClosed. The network's state is static, so there is one at a time, and Reset
 * clears it.
 */
#include "videoad/SimulatedAdNetwork.h"

#include <map>
#include <memory>
#include <string>

#include "runtime/display/Stage.h"
#include "syscode/api/VideoBrokerApi.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/platform/CustomEvent.h"
#include "syscode/state/Sys.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"
#include "videoad/VideoAd.h"

namespace videoad {

namespace {

constexpr const char* REPORT_PATH = "client_videoad.php?";

std::string Event(const char* answer) { return VideoAd::AnswerEvent(VideoAd::NETWORK, answer); }

/// The core's video queries and its answers' listeners travel on the stage.
class StageBroker : public syscode::VideoBrokerApi {
 public:
  explicit StageBroker(rt::Stage& stage) : stage_(stage) {}

  void Follow(const std::string& name, std::function<void()> handler) override {
    // Following a name again replaces its stored connection; the map keeps one per name.
    followed_[name] = stage_.AddListener(name, [handler = std::move(handler)](rt::Event&) { handler(); });
  }
  void Unfollow(const std::string& name) override { followed_.erase(name); }
  void Send(const std::string& name, const rt::Value& params) override {
    // Without parameters a plain event goes out, which VideoAd's query and registration handlers
    // reject by throwing: they accept only a CustomEvent.
    if (params.IsNull() || params.IsAbsent()) {
      stage_.Dispatch(name);
      return;
    }
    syscode::CustomEvent event(name, params);
    stage_.Dispatch(event);
  }

 private:
  rt::Stage& stage_;
  std::map<std::string, rt::ScopedConnection> followed_;
};

void ProvideBroker(rt::Stage& stage) {
  static std::unique_ptr<StageBroker> broker;
  // The old broker is withdrawn before the assignment below destroys it; otherwise the core could
  // be left with a pointer to a freed object.
  syscode::VideoBrokerApi::Provide(nullptr);
  broker = std::make_unique<StageBroker>(stage);
  syscode::VideoBrokerApi::Provide(broker.get());
}

}  // namespace

void SimulatedAdNetwork::Init(rt::Stage& stage, const std::string& appid, const std::string& token) {
  Reset();
  stage_ = &stage;
  appid_ = appid;
  token_ = token;
  query_ = stage.AddListener(VideoAd::QueryEvent(VideoAd::NETWORK), [](rt::Event& e) {
    auto* custom = dynamic_cast<syscode::CustomEvent*>(&e);
    const rt::Value& id = custom ? custom->params()["userid"] : rt::Value();
    // A query without a text or number id keeps the last user id.
    OnQuery(id.IsText() ? id.Text() : id.IsNumber() ? rt::Value::FormatNumber(id.Number()) : userid_);
  });
  start_ = stage.AddListener(VideoAd::StartEvent(VideoAd::NETWORK), [](rt::Event&) { OnStart(); });
  // VideoAd must already be listening on this stage, or the registration reaches nobody.
  syscode::CustomEvent add(VideoAd::SYSTEM_ADD, rt::Value::MakeRecord({{"system", "network"}}));
  stage.Dispatch(add);
}

void SimulatedAdNetwork::Reset() {
  query_.Disconnect();
  start_.Disconnect();
  answer_.Cancel();
  stage_ = nullptr;
  appid_.clear();
  token_.clear();
  userid_.clear();
}

void SimulatedAdNetwork::Answer(const char* answer) {
  if (stage_) stage_->Dispatch(Event(answer));
}

void SimulatedAdNetwork::OnQuery(const std::string& userid) {
  userid_ = userid;
  if (appid_.empty() || token_.empty()) {
    Answer("UNAVAILABLE");
    return;
  }
  // Held in answer_ so that Reset can cancel a reply that is still waiting.
  answer_ = rt::Loop::Current().After(ANSWER_MS, [] { Answer("AVAILABLE"); });
}

void SimulatedAdNetwork::OnStart() {
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->callbackfunc = [](const rt::Value& args) { FilmClosed(args.IsList() && args[0].Bool()); };
  syscode::WinMgr::OpenWindow(FILM_WINDOW, properties);
  // A film that starts is no longer on offer.
  Answer("UNAVAILABLE");
}

// Both endings withdraw the offer; only a watched film adds FINISHED and the report. The report's
// reply is ignored, as nothing is granted here.
void SimulatedAdNetwork::FilmClosed(bool watched) {
  syscode::DBG::Trace(watched ? "SimulatedAdNetwork: watched" : "SimulatedAdNetwork: closed early");
  Answer("UNAVAILABLE");
  if (!watched) return;
  Answer("FINISHED");
  rt::Value query = rt::Value::MakeRecord({{"cmd", "watched"}});
  syscode::JsQuery::Load([](rt::Value&) {}, rt::Value::MakeList(),
                         std::string(REPORT_PATH) + syscode::Sys::FormatGetParamsStoc(&query, true),
                         rt::Value::MakeRecord({{"cmd", "watched"}}));
}

void InitVideoAds(rt::Stage& stage, const std::string& platform) {
  // VideoAd::Init forgets every registration, so it has to run before the network's Init
  // registers.
  VideoAd::Init(stage, platform);
  ProvideBroker(stage);
  SimulatedAdNetwork::Init(stage, syscode::Config::adappid, syscode::Config::adtoken);
}

}  // namespace videoad
