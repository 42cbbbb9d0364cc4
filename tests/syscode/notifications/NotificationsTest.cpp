/*
 * Drives the core's notification checks with a fake village, tutorial, bar, window manager and
 * video broker plus scripted web answers, then compares what was asked, shown and opened. SetUp
 * clears the static state and plugs the fakes in; a test then sets player data or `answers`,
 * triggers a collection or a single check, and reads the records. A web request is logged in
 * `sent`, its answer arrives while the loop runs, and the resulting item lands in `items`, whose
 * callback opens a window logged in `windows`. Messages to the broker land in `stage`, and its
 * replies are played by calling the handlers in `listeners`.
 */
#include <map>
#include <string>
#include <vector>

#include "../FakeWindows.h"
#include "../web/WebFixture.h"
#include "runtime/display/Clip.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/api/VideoBrokerApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/friends/Friends.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/Modules.h"
#include "syscode/notifications/NotificationItems.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"

namespace syscode {
namespace {

/// The village, shown for the whole test; it counts its redraws.
class ShownVillage : public VillageApi {
 public:
  bool Shown() const override { return true; }
  void DrawHeader() override {}
  void Redraw() override { ++redraws; }
  void StartVideoAdWhenShown() override {}
  void PauseForVideo() override {}
  int redraws = 0;
};

/// The tutorial dispatcher; it counts the player's taps on the mission item.
class MissionTutorial : public TutorialApi {
 public:
  bool Check(const std::string&) override { return false; }
  bool MissionCheck() override {
    ++checks;
    return true;
  }
  int checks = 0;
};

/// The video broker: it keeps what the core follows and what it sends.
class RecordingBroker : public VideoBrokerApi {
 public:
  // Following a name again replaces its handler, so the size of the map counts distinct names, not
  // calls.
  void Follow(const std::string& name, std::function<void()> handler) override { followed[name] = std::move(handler); }
  void Unfollow(const std::string& name) override { followed.erase(name); }
  // Parameters follow the name as JSON after a space, and null leaves the bare name, so one string
  // comparison covers both.
  void Send(const std::string& name, const rt::Value& params) override {
    sent.push_back(name + (params.IsNull() ? "" : " " + params.ToJson()));
  }
  std::map<std::string, std::function<void()>> followed;
  std::vector<std::string> sent;
};

// The fakes are members, so each test gets fresh ones. The core's state is static and would carry
// over, which is why it is reset both before and after a test.
class NotificationsTest : public WebFixture {
 protected:
  void SetUp() override {
    Sys::ResetState();
    Sys::ResetNotifications();
    Friends::Reset();
    SysHost::Reset();
    Modules::Reset();
    Modules::SetModuleSwf("tutorial", rt::Make<rt::Clip>());
    TutorialApi::Provide(&tutorial);
    // A fixed query text makes the request URLs predictable, so the tests can compare them letter
    // by letter.
    ExtdataHost::Current().stoc_query = [] { return std::string("stoc=T0K&rnd=5"); };
    NotificationBarApi::Provide(&standing_bar);
    window_manager.on_open = [this](const std::string& w, const rt::Value& p) {
      windows.push_back(w + " " + p.ToJson());
    };
    VillageApi::Provide(&village);
    VideoBrokerApi::Provide(&broker);
    // Logs each request as its path without the WEB prefix, followed by the body if there is one.
    // The answer is looked up by script name alone: "client_messages.php?cmd=list" finds the key
    // "client_messages.php". A script without an entry gets a success without data, which adds no
    // item.
    Serve([this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      const std::string path = r.url.substr(std::string(WEB).size());
      sent.push_back(path + (r.body.empty() ? "" : " " + rt::AsText(r.body)));
      const std::string script = path.substr(0, path.find('?'));
      const auto answer = answers.find(script);
      reply(Answer(answer == answers.end() ? R"({"error":0})" : answer->second));
    });
    Sys::mydata.id = 4242;
    // At level 11 the quiz, weekly and video queries go out; at level 10 they do not.
    Sys::mydata.xplevel = 11;
    // ADVENT is text here but reaches the advent request as the number 3.
    Config::sysconf = rt::Value::MakeRecord({{"ADVENT", "3"}});
    // Moves the clock off zero so that a recorded time differs from an unset one. The collection
    // is stamped in seconds (5), the weekly countdown's reference in milliseconds (5000).
    clock.Advance(5000);
  }
  // Runs before the fixture's members are destroyed, so the static providers are set to null here;
  // otherwise they would go on pointing at dead fakes.
  void TearDown() override {
    VillageApi::Provide(nullptr);
    NotificationBarApi::Provide(nullptr);
    TutorialApi::Provide(nullptr);
    Modules::Reset();
    Sys::ResetState();
    Sys::ResetNotifications();
    Friends::Reset();
    SysHost::Reset();
    VideoBrokerApi::Provide(nullptr);
    ExtdataHost::Reset();
    Lang::Reset();
    Config::sysconf = rt::Value::MakeRecord();
  }
  /// One collection, with the loop run until its answers are in.
  void Collect() {
    // The answers arrive only while the loop runs. The second it takes also moves the time on,
    // which matters to the tests that count seconds between collections.
    Sys::CollectNotifications();
    loop.RunFor(1000);
  }
  /// Runs the tap of a bar item.
  void Tap(const std::string& name) {
    // Looking up a missing name with operator[] would insert a blank item, so the name is checked
    // first. The assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(items.count(name)) << name;
    items[name].callback();
  }

  ShownVillage village;
  MissionTutorial tutorial;
  bool bar = true;
  std::map<std::string, Notification> items;
  int slides = 0;
  /// The bar stands while `bar` is true; it keeps its items by name and counts its slides in.
  struct StandingBar : NotificationBarApi {
    explicit StandingBar(NotificationsTest& test) : test_(test) {}
    bool Exists() const override { return test_.bar; }
    bool Shown() const override { return test_.bar; }
    void Init() override {}
    // Adding under a name already present overwrites the item, as when the mail signal replaces
    // the collected mail item.
    void Add(const Notification& item) override { test_.items[item.name] = item; }
    void Remove(const std::string& name) override { test_.items.erase(name); }
    void SlideIn() override { ++test_.slides; }
    double ClosedWidth() const override { return 0; }

   private:
    NotificationsTest& test_;
  } standing_bar{*this};
  std::map<std::string, std::string> answers;
  RecordingBroker broker;
  FakeWindows window_manager;
  // This and `stage` are aliases, not copies: clearing `stage` in a test clears the broker's own
  // record.
  std::map<std::string, std::function<void()>>& listeners = broker.followed;
  std::vector<std::string>& stage = broker.sent;
  std::vector<std::string> sent, windows;
};

TEST_F(NotificationsTest, TheFirstCollectionSendsTheFiveQueriesAndLaterOnesOnlyAfterTheLimit) {
  Collect();
  const std::vector<std::string> expected = {R"(client_clans.php?stoc=T0K&rnd=5 {"cmd":"menubutton"})",
                                             "client_messages.php?cmd=list&first=0&postbox=to&stoc=T0K&rnd=5",
                                             R"(client_qprgame.php?stoc=T0K&rnd=5 {"cmd":"qprgame"})",
                                             R"(client_advent.php?stoc=T0K&rnd=5 {"advent":3,"cmd":"get"})",
                                             R"(client_weekly.php?stoc=T0K&rnd=5 {"cmd":"auto"})"};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(Sys::notifcollecttime, 5);
  EXPECT_EQ(stage, std::vector<std::string>{R"(VIDEOAD_QUERY_VIDEO {"userid":4242})"});

  struct Step {
    int64_t advance_ms;
    size_t queries;
  };
  // Each collection runs the loop a second. 10 s after the web collection: local checks only;
  // 300 s after: still not; 301 s after: the queries again (without the weekly one).
  for (const Step& step : {Step{9000, 0}, Step{289000, 0}, Step{0, 4}}) {
    sent.clear();
    // The clock stands at 6000 ms after the first collection, so the three steps collect at 15000,
    // 305000 and 306000 ms. Against the stamp of 5 s that gives 10, 300 and 301 s, and only the
    // last is past the limit.
    clock.Advance(step.advance_ms);
    Collect();
    EXPECT_EQ(sent.size(), step.queries) << loop.NowMs();
  }
  EXPECT_EQ(stage.size(), 4u) << "each collection asks for a video while none is ready";
}

TEST_F(NotificationsTest, TheTutorialMissionItemFollowsTheMissionText) {
  answers["lang.json"] = R"({"tutm_notif_START:GENERIC":"Nouvelle mission","tutm_notif_END:GENERIC":"Bravo"})";
  bool loaded = false;
  Lang::LoadLangData(std::string(WEB) + "lang.json", [&](bool ok) { loaded = ok; });
  // The wording is fetched through the same fake web as the queries, so the loop has to run before
  // any mission text can be found.
  ASSERT_TRUE(loop.RunUntil([&] { return loaded; }, 60000));
  struct Case {
    const char* mission;
    bool item;
    const char* icon;
    int bg;
    const char* text;
  };
  // The word after the colon gives the icon and the one after the comma the status, which picks
  // the wording and background: START gives 1, END gives 2. WINMATCH with SELANSW=1 is the
  // exception and shows the MESSENGER icon.
  const Case cases[] = {
      {"TUTORIALMISSION:SELHALF,START;SELHALF=2", true, "SELHALF", 1, "Nouvelle mission"},
      {"TUTORIALMISSION:SELHALF,RUNNING;SELHALF=2", false, "", 0, ""},
      {"TUTORIALMISSION:FORTRESS,END;FORTRESS=1", true, "FORTRESS", 2, "Bravo"},
      {"TUTORIALMISSION:WINMATCH,START;SELANSW=1", true, "MESSENGER", 1, "Nouvelle mission"},
      {"TUTORIALMISSION:SUBJECT,START", true, "SUBJECT", 1, "Nouvelle mission"},
      // Statuses that the wording does not know announce nothing rather than a raw id.
      {"TUTORIALMISSION:SELHALF,5;SELHALF=2", false, "", 0, ""},
      {"TUTORIALMISSION:SELHALF,;SELHALF=2", false, "", 0, ""},
      {"TUTORIALMISSION:SELHALF,START+X;SELHALF=2", false, "", 0, ""},
      {"", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    items.clear();
    slides = 0;
    Sys::mydata.tutorialmission = c.mission;
    Sys::CheckTutorialMission();
    ASSERT_EQ(items.count("tutorialmission"), c.item ? 1u : 0u) << c.mission;
    EXPECT_EQ(slides, c.item ? 1 : 0);
    // Without this, items["tutorialmission"] below would create a blank item and compare that.
    if (!c.item) continue;
    const Notification& item = items["tutorialmission"];
    EXPECT_EQ(item.icon, c.icon);
    EXPECT_EQ(item.bg, c.bg);
    EXPECT_EQ(item.text, c.text);
    EXPECT_EQ(item.priority, 50);
    EXPECT_EQ(item.smallicon_color, "0x00FF00");
    Tap("tutorialmission");
  }
  // Four rows of the table expect an item, and each of those was tapped once.
  EXPECT_EQ(tutorial.checks, 4);
  bar = false;
  Sys::mydata.tutorialmission = "TUTORIALMISSION:SELHALF,START;SELHALF=2";
  items.clear();
  Sys::CheckTutorialMission();
  EXPECT_TRUE(items.empty()) << "nothing without the bar";
}

TEST_F(NotificationsTest, AnInvitationFromABlockedUserGivesNoFriendItem) {
  // Flag 2 is an open invitation and flag 3 a block. User 7 has both, once as a number and once as
  // text, so the ids must match across types for the invitation to be dropped; user 9 has neither
  // flag.
  Friends::all = rt::Value::ParseJson(R"([{"id":7,"flag":2},{"id":"7","flag":3},{"id":9,"flag":1}])").value();
  Sys::CheckFriendInvites();
  EXPECT_TRUE(items.empty());
  Friends::all.Push(rt::Value::MakeRecord({{"id", 8}, {"flag", 2}}));
  Sys::CheckFriendInvites();
  ASSERT_EQ(items.count("friendinvite"), 1u);
  EXPECT_EQ(items["friendinvite"].icontype, "character");
  Tap("friendinvite");
  EXPECT_EQ(windows, std::vector<std::string>{R"(profile2.Profile2 {"page":3})"});
  Friends::all = rt::Value::MakeList();
  Sys::CheckFriendInvites();
  EXPECT_EQ(items.count("friendinvite"), 1u) << "a count of 0 leaves the item";
}

TEST_F(NotificationsTest, AnswersAddTheirItemsAndOpenTheirWindows) {
  answers["client_clans.php"] = R"({"error":0,"data":{"id":12,"invites":2}})";
  // A message with flag 0 is unread, and the text "0" counts like the number. The message with
  // flag 1 adds nothing, as the test of negative answers shows by sending it alone.
  answers["client_messages.php"] = R"({"error":0,"data":[{"flag":1},{"flag":"0"}]})";
  answers["client_qprgame.php"] = R"({"error":0,"data":{"status":1}})";
  answers["client_advent.php"] = R"({"error":0,"data":{"notification":1,"advent":"6"}})";
  answers["client_weekly.php"] = R"({"error":0,"data":{"closetime":"3600"}})";
  Collect();
  EXPECT_EQ(Sys::myclanproperties["id"].Number(), 12);
  EXPECT_EQ(Sys::rlresetremaining, 3600);
  EXPECT_EQ(Sys::rlresettimeref, 5000);
  for (const char* name : {"claninvites", "unreadedmail", "miniquiz", "advent", "weeklychallenge"}) Tap(name);
  // The advent day arrives as the text "6" and is passed on as a number, while the weekly data is
  // handed over as received, so its closetime stays text.
  const std::vector<std::string> expected = {
      "clan.Clan {}", R"(profile2.Profile2 {"page":2})", "miniquiz.MiniQuiz {}",
      R"(adventcalendar.AdventCalendar {"state":"GIFT","advent":6})",
      R"(ranklist.Ranklist {"data":{"closetime":"3600"},"type":"auto","activepage":4})"};
  EXPECT_EQ(windows, expected);
  EXPECT_TRUE(items["unreadedmail"].smallicon_blink);

  // The server's mail signal shows the same item, leading to the post office.
  NotificationItems::Add(NotificationItems::UnreadMail(true));
  Tap("unreadedmail");
  EXPECT_EQ(windows.back(), R"(postoffice.PostOffice {"type":"MAILS","page":1})");
  // No language data was loaded in this test, so the text is the wording's key in quotes and
  // parentheses.
  EXPECT_EQ(items["advent"].text, "(\"advent_calendar_notification\")");
}

TEST_F(NotificationsTest, FailedOrNegativeAnswersAddNothingAndKeepTheClanRecord) {
  Sys::myclanproperties = rt::Value::MakeRecord({{"id", 1}});
  answers["client_clans.php"] = R"({"error":5})";
  answers["client_messages.php"] = R"({"error":0,"data":[{"flag":1}]})";
  answers["client_qprgame.php"] = R"({"error":0,"data":{"status":0}})";
  answers["client_advent.php"] = R"({"error":0,"data":{"notification":0}})";
  answers["client_weekly.php"] = R"({"error":0,"data":{"closetime":0,"users":[1,2,3,4]}})";
  Collect();
  EXPECT_EQ(Sys::myclanproperties["id"].Number(), 1);
  EXPECT_EQ(Sys::rlresettimeref, 0) << "a closing time of 0 leaves the countdown";
  EXPECT_TRUE(items.empty());
  // The weekly challenge is marked as shown even though its answer added no item.
  EXPECT_TRUE(Sys::wasshown_weeklychallenge);
}

TEST_F(NotificationsTest, BelowLevelElevenNoQuizNoWeeklyForTheRunAndNoVideoQuery) {
  Sys::mydata.xplevel = 10;
  Config::sysconf = rt::Value::MakeRecord({{"ADVENT", "0"}});
  Collect();
  EXPECT_EQ(sent.size(), 2u) << "clan and mail only";
  EXPECT_EQ(stage, std::vector<std::string>{"VIDEOAD_VIDEO_UNAVAILABLE"});
  EXPECT_TRUE(listeners.empty());

  // Reaching level 11 later in the run brings back the quiz but not the weekly query. The clock
  // moves 400 s so that the limit between web collections has passed.
  Sys::mydata.xplevel = 11;
  clock.Advance(400000);
  sent.clear();
  Collect();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[2].substr(0, 16), "client_qprgame.p") << "the weekly query stays unsent";
}

TEST_F(NotificationsTest, AVideoAnswerOffersTheVideoUntilTheBrokerSaysNone) {
  Collect();
  // With a name missing, operator[] below would insert an empty function, and calling that throws.
  ASSERT_EQ(listeners.size(), 2u);
  listeners["VIDEOAD_VIDEO_AVAILABLE"]();
  EXPECT_TRUE(Sys::videoads_ready);
  EXPECT_TRUE(Sys::videoad_available);
  EXPECT_EQ(village.redraws, 1);
  ASSERT_EQ(items.count("videoad"), 1u);
  EXPECT_EQ(items["videoad"].smallicon, "");

  stage.clear();
  Collect();
  EXPECT_TRUE(stage.empty()) << "no query while a video is ready";

  // The tap uses up the offer but not the broker's readiness: `videoad_available` falls while
  // `videoads_ready` stays, and it is the latter that holds back new queries.
  Tap("videoad");
  EXPECT_FALSE(Sys::videoad_available);
  EXPECT_TRUE(Sys::videoads_ready);
  EXPECT_EQ(windows, std::vector<std::string>{R"(reward.Reward {"type":1})"});

  listeners["VIDEOAD_VIDEO_UNAVAILABLE"]();
  EXPECT_FALSE(Sys::videoads_ready);
  EXPECT_EQ(items.count("videoad"), 0u);
  // With readiness cleared by the broker's refusal, a query goes out again; `stage` was emptied
  // above, so exactly one entry is expected.
  Sys::QueryVideoAds();
  EXPECT_EQ(stage.size(), 1u);
  Sys::RemoveVideoadsListeners();
  EXPECT_TRUE(listeners.empty());
}

}  // namespace
}  // namespace syscode
