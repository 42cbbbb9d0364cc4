/*
 * Drives the video ad broker purely through stage events and checks which events it sends in
 * return. The fixture records the name of every event it listens for in one list, in order of
 * arrival, so an assertion on that list covers both what was sent and when. The tests play the ad
 * systems themselves by dispatching the answers such a system would give.
 */
#include "videoad/VideoAd.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"
#include "syscode/platform/CustomEvent.h"

namespace videoad {
namespace {

/// The broker on a stage, with a listener on every answer and on the systems' own events.
class VideoAdTest : public ::testing::Test {
 protected:
  VideoAdTest() {
    VideoAd::Init(*stage, "android");
    // Names outside this list never reach `heard`; a start sent to the partner, for instance,
    // would leave no entry.
    for (const char* name :
         {VideoAd::VIDEO_AVAILABLE, VideoAd::VIDEO_UNAVAILABLE, VideoAd::VIDEO_FINISHED, VideoAd::VIDEO_ABORTED,
          "QUERY_NETWORK_VIDEO", "QUERY_PARTNER_VIDEO", "START_NETWORK_VIDEO"})
      connections.emplace_back(stage->AddListener(name, [this, name](rt::Event&) { heard.push_back(name); }));
  }
  // The broker is reached through static calls, so its state would outlive the fixture and leak
  // into the next test without this reset.
  ~VideoAdTest() override { VideoAd::Reset(); }

  void Register(const std::string& system) {
    syscode::CustomEvent add(VideoAd::SYSTEM_ADD, rt::Value::MakeRecord({{"system", system}}));
    stage->Dispatch(add);
  }
  void Query() {
    syscode::CustomEvent query(VideoAd::QUERY_VIDEO, rt::Value::MakeRecord({{"userid", 7}}));
    stage->Dispatch(query);
  }
  void Start() { stage->Dispatch(VideoAd::START_VIDEO); }
  void Answer(const std::string& name) { stage->Dispatch(name); }

  std::shared_ptr<rt::Stage> stage = std::make_shared<rt::Stage>(800, 480);
  std::vector<rt::ScopedConnection> connections;
  std::vector<std::string> heard;
};

TEST_F(VideoAdTest, WithoutASystemAQueryIsUnavailableAndAStartAborted) {
  Query();
  Start();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(heard, (std::vector<std::string>{VideoAd::VIDEO_UNAVAILABLE, VideoAd::VIDEO_ABORTED}));
}

TEST_F(VideoAdTest, OneRequestAtATimeAndAFoundVideoStartsOnce) {
  Register("network");
  // Registering the same system twice must not make one query ask it twice; the single entry below
  // shows that.
  Register("network");
  Query();
  Query();
  EXPECT_EQ(heard, std::vector<std::string>{"QUERY_NETWORK_VIDEO"}) << "the second query is dropped";
  Start();
  EXPECT_EQ(heard.size(), 1u) << "a start while busy is dropped";
  Answer("NETWORK_VIDEO_AVAILABLE");
  Start();
  Start();
  EXPECT_EQ(heard, (std::vector<std::string>{"QUERY_NETWORK_VIDEO", VideoAd::VIDEO_AVAILABLE, "START_NETWORK_VIDEO"}));
  Answer("NETWORK_VIDEO_UNAVAILABLE");
  Answer("NETWORK_VIDEO_FINISHED");
  Start();
  EXPECT_EQ(heard.back(), VideoAd::VIDEO_ABORTED) << "a further start needs a new query";
  EXPECT_EQ(heard[heard.size() - 2], VideoAd::VIDEO_FINISHED);
}

TEST_F(VideoAdTest, AnUnavailableNetworkFallsBackToThePartnerAndStaysBusy) {
  Register("network");
  Register("partner");
  Query();
  Answer("NETWORK_VIDEO_UNAVAILABLE");
  EXPECT_EQ(heard, (std::vector<std::string>{"QUERY_NETWORK_VIDEO", "QUERY_PARTNER_VIDEO"}));
  // The first refusal only moves the request on to the next system, so the broker reports nothing
  // and accepts no new query yet.
  EXPECT_TRUE(VideoAd::processing());
  Answer("PARTNER_VIDEO_UNAVAILABLE");
  EXPECT_FALSE(VideoAd::processing());
  EXPECT_EQ(heard.back(), VideoAd::VIDEO_UNAVAILABLE);
}

TEST_F(VideoAdTest, AnUnknownSystemIsAFaultOfTheProgram) {
  EXPECT_THROW(Register("nobody"), std::runtime_error);
  // A registration without any record fails as well, and the exception passes through Dispatch to
  // the caller.
  EXPECT_THROW(stage->Dispatch(VideoAd::SYSTEM_ADD), std::runtime_error);
}

}  // namespace
}  // namespace videoad
