/*
 * Drives the static `Friends` commands against a local web server and checks what they send, what
 * lists they build and what they tell the rest of the program. A test sets `answer`, or replaces
 * `respond` for finer control, then sends a command through `Run`, which turns the event loop
 * until the command's callback arrives. Meanwhile the fixture collects the requests, the message
 * windows and the global events for comparison. The lists, the user cache and the configuration
 * are static, so they outlive a test and have to be put back around each one.
 */
#include "syscode/friends/Friends.h"

#include <string>
#include <vector>

#include "../web/WebFixture.h"
#include "runtime/display/Clip.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/SysHost.h"

namespace syscode {
namespace {

/// The base UI's message window: it keeps each message as "title|text".
class MessageDialogs : public DialogsApi {
 public:
  // The close callback is dropped uncalled, so nothing that waits for this window to close goes on
  // in these tests.
  void ShowMessage(const std::string& title, const std::string& message, Closed, int) override {
    messages.push_back(title + "|" + message);
  }
  void AskYesNo(const std::string&, const std::string&, const std::string&, const std::string&, Closed,
                rt::Value) override {}
  void ShowWaitAnim(bool) override {}
  void HideWaitAnim() override {}
  void ShowResumeWindow(const std::string&, std::function<void()>) override {}
  std::vector<std::string> messages;
};

class FriendsTest : public WebFixture {
 protected:
  void SetUp() override {
    Friends::Reset();
    Extdata::Reset();
    Modules::SetModuleSwf("uibase", rt::Make<rt::Clip>());
    // The provider gets the address of a fixture member, so `TearDown` has to withdraw it before
    // the fixture is destroyed.
    DialogsApi::Provide(&dialogs);
    // This text becomes the query part of the request address, as the first test checks.
    ExtdataHost::Current().stoc_query = [] { return std::string("stoc=T0K&rnd=5"); };
    heard = SysHost::Current().global_events.Add([this](const std::string& name) { events.push_back(name); });
    // `answer` is read when a request arrives, not here, so a test may change it between two
    // commands without installing a new handler.
    respond = [this](const rt::HttpRequest&, const rt::LocalNetwork::Reply& reply) { reply(Answer(answer)); };
    // The request is recorded before it is answered, so `requests.back()` is already the right one
    // when a command's callback runs. `respond` is looked up per request, which lets a test swap
    // it midway.
    Serve([this](const rt::HttpRequest& r, rt::LocalNetwork::Reply reply) {
      requests.push_back(r);
      respond(r, std::move(reply));
    });
  }
  void TearDown() override {
    Friends::Reset();
    Extdata::Reset();
    DialogsApi::Provide(nullptr);
    Modules::Reset();
    ExtdataHost::Reset();
    SysHost::Reset();
    // Both settings are static and changed by single tests: a token or an enabled emulator left
    // behind would alter the tests that follow.
    Config::pageparams = rt::Value();
    Config::semuparams = rt::Value::MakeRecord();
  }
  /// A friend list answer of entries `{id, flag}`.
  static std::string ListAnswer(const std::vector<std::pair<int, int>>& entries) {
    // Ids are written as text and flags as numbers: `{5, 3}` becomes `{"id":"5","flag":3}`.
    std::string items;
    for (const auto& [id, flag] : entries) {
      items += (items.empty() ? "" : ",") + std::string(R"({"id":")") + std::to_string(id) + R"(","flag":)" +
               std::to_string(flag) + "}";
    }
    return R"({"error":0,"data":{"allitems":[)" + items + "]}}";
  }
  /// Sends a command through `send` and runs the loop until its callback came.
  void Run(const std::function<void(Friends::Callback)>& send) {
    // For commands that are expected to call back. The limit must leave room for a list request
    // that times out and then also waits `RETRY_MS`. A failed ASSERT leaves this helper only; the
    // calling test runs on.
    bool done = false;
    send([&] { done = true; });
    ASSERT_TRUE(loop.RunUntil([&] { return done; }, 60000));
  }

  std::string answer = R"({"error":0,"data":{"allitems":[]}})";
  rt::LocalNetwork::HttpHandler respond;
  std::vector<rt::HttpRequest> requests;
  MessageDialogs dialogs;
  std::vector<std::string>& messages = dialogs.messages;
  std::vector<std::string> events;
  // Declared after `events`, so it is destroyed first and the listener is gone before the vector
  // it writes to.
  rt::ScopedConnection heard;
};

TEST_F(FriendsTest, TheListIsReadIntoRecordsCountedAndTheKnownUsersCached) {
  // Each entry tries one rule: an id and flags sent as text, a blank name, a picture given only as
  // `ext_avatar`, no picture at all, and an item that is no record. Five items give four friends,
  // as "junk" is passed over.
  answer = R"({"error":0,"data":{"allitems":[
    {"id":"9007199254740993","name":"Ana","int_avatar":"a:1","ext_avatar":"//x","flag":"1","actleague":"3","xplevel":12},
    {"id":8,"name":"  ","int_avatar":"a:2","flag":0},
    {"id":9,"name":"Cy","ext_avatar":"//p/c.gif","flag":2},
    {"id":10,"name":"Di","flag":3}, "junk"]}})";
  Run([](Friends::Callback cb) { Friends::LoadInternalFriends(std::move(cb)); });
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, std::string(WEB) + "client_friends.php?stoc=T0K&rnd=5");
  EXPECT_EQ(rt::AsText(requests[0].body), R"({"cmd":"list","partnerid":"0"})");

  ASSERT_EQ(Friends::internal.Size(), 4u);
  const rt::Value& ana = Friends::internal[0];
  // The id is 2^53 + 1, which a double would round to 9007199254740992, so it passes only if it is
  // kept as an integer from text to record.
  EXPECT_EQ(ana["id"].Integer(), int64_t{9007199254740993});
  EXPECT_EQ(ana["ii"], ana["id"]);
  // With both pictures present `int_avatar` wins; Cy below has only `ext_avatar` and gets that.
  EXPECT_EQ(ana["avatar"].Text(), "a:1");
  EXPECT_EQ(ana["flag"].Number(), 1);
  EXPECT_EQ(ana["actleague"].Number(), 3);
  EXPECT_FALSE(ana["external"].Bool());
  EXPECT_EQ(Friends::internal[2]["avatar"].Text(), "//p/c.gif");
  // Flags 1 (Ana) and 0 (id 8) count; 2 (Cy) and 3 (Di) do not.
  EXPECT_EQ(Friends::internalFriendCount, 2) << "invitations received and blocks do not count";

  EXPECT_EQ(Extdata::GetUserData("9007199254740993")->name, "Ana");
  EXPECT_EQ(Extdata::GetUserData("9")->avatar, "//p/c.gif");
  EXPECT_EQ(Extdata::GetUserData("8"), nullptr) << "no name: not cached";
  EXPECT_EQ(Extdata::GetUserData("10"), nullptr) << "no picture: not cached";
  EXPECT_EQ(events, std::vector<std::string>{"FRIENDLISTCHANGE"});

  // A user is found by text or by integer id alike, and an unknown id gives a null pointer.
  EXPECT_EQ((*Friends::GetUser("9"))["name"].Text(), "Cy");
  EXPECT_EQ((*Friends::GetUser(rt::Value(int64_t{9007199254740993})))["name"].Text(), "Ana");
  EXPECT_EQ(Friends::GetUser("11"), nullptr);
}

TEST_F(FriendsTest, TheLimitRefusesInvitationsFromFiveHundredSentOrFriends) {
  // `counted` entries have flag 0 or 1, `others` have 2 or 3, and `sent` tells whether the
  // invitation should go out.
  struct Case {
    int counted;
    int others;
    bool sent;
  };
  // The totals are 502, 500 and 550 entries, yet only the second case is refused: the limit looks
  // at the counted flags, not at the length of the list.
  for (const Case& c : {Case{499, 3, true}, Case{500, 0, false}, Case{250, 300, true}}) {
    std::vector<std::pair<int, int>> entries;
    entries.reserve(static_cast<size_t>(c.counted + c.others));
    for (int i = 0; i < c.counted; ++i) entries.emplace_back(i, i % 2);
    // These ids start at 1000, above the highest counted one (499), so no id occurs twice.
    for (int i = 0; i < c.others; ++i) entries.emplace_back(1000 + i, 2 + i % 2);
    answer = ListAnswer(entries);
    Run([](Friends::Callback cb) { Friends::LoadInternalFriends(std::move(cb)); });
    // Taken after the list has loaded, since that load is a request too.
    const size_t before = requests.size();
    messages.clear();
    bool called = false;
    Friends::AddFriendShip(int64_t{77}, [&] { called = true; });
    // A fixed time instead of `Run`, because a refused invitation does not call back.
    loop.RunFor(1000);
    EXPECT_EQ(requests.size(), before + (c.sent ? 1 : 0)) << c.counted;
    EXPECT_EQ(called, c.sent);
    if (c.sent) {
      EXPECT_EQ(rt::AsText(requests.back().body), R"({"cmd":"add","partnerid":"77"})");
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_EQ(messages, std::vector<std::string>{"(\"friends\")|(\"warn_friendlist_full\")"});
    }
  }
}

TEST_F(FriendsTest, CommandsSendTheirNameAndPartnerAndEndInTheSameRebuild) {
  answer = ListAnswer({{5, 3}});
  const std::pair<const char*, std::function<void(const rt::Value&, Friends::Callback)>> commands[] = {
      {"cancel_friendship", &Friends::CancelFriendShip},
      {"deny", &Friends::DenyFriendShip},
      {"block", &Friends::BlockUser},
      {"cancel_block", &Friends::CancelBlock}};
  for (const auto& [name, send] : commands) {
    // Emptied by hand, so the single entry found afterwards must come from the answer to this very
    // command.
    Friends::internal = rt::Value::MakeList();
    // The init-capture is needed because C++17 does not let a lambda capture a structured binding
    // by its plain name.
    Run([&send = send](Friends::Callback cb) { send("5", std::move(cb)); });
    EXPECT_EQ(rt::AsText(requests.back().body), std::string(R"({"cmd":")") + name + R"(","partnerid":"5"})");
    EXPECT_EQ(Friends::internal.Size(), 1u) << name;
  }
}

TEST_F(FriendsTest, ErrorsShowTheMessageAndChangeNothingAndTheListRepeatsTimeOutsAndTransportErrors) {
  answer = ListAnswer({{1, 1}});
  Run([](Friends::Callback cb) { Friends::LoadInternalFriends(std::move(cb)); });
  // Drops the event of the first load, so that the emptiness check below speaks of the failed
  // command alone.
  events.clear();

  answer = R"({"error":17,"errormsg":"bad"})";
  bool called = false;
  Friends::BlockUser("1", [&] { called = true; });
  // Much longer than the list's three second pause: a command that was repeated after an error
  // would add a second message.
  loop.RunFor(20000);
  EXPECT_FALSE(called);
  EXPECT_EQ(messages, std::vector<std::string>{"(\"error\")|(\"friends_load_error\")\nbad"});
  EXPECT_EQ(Friends::internal.Size(), 1u);
  EXPECT_TRUE(events.empty());

  // `answer` still holds error 17, so the emulator setting is the only thing that differs from the
  // call before.
  Config::semuparams = rt::Value::MakeRecord({{"ENABLED", "1"}});
  Friends::BlockUser("1");
  loop.RunFor(1000);
  EXPECT_EQ(messages.size(), 1u) << "no message while the emulator stands in";

  // The list: a time-out asks again at once, an I/O error after three seconds.
  int n = 0;
  std::vector<int64_t> times;
  // The first request's reply is kept here uncalled, so that request can end only by its time-out.
  std::vector<rt::LocalNetwork::Reply> held;
  respond = [&](const rt::HttpRequest&, rt::LocalNetwork::Reply reply) {
    times.push_back(loop.NowMs());
    if (++n == 1) return held.push_back(std::move(reply));
    if (n == 2) return reply(Failure(rt::HttpError::Security));
    reply(Answer(ListAnswer({{1, 1}, {2, 1}})));
  };
  const int64_t start = loop.NowMs();
  Run([](Friends::Callback cb) { Friends::LoadInternalFriends(std::move(cb)); });
  ASSERT_EQ(times.size(), 3u);
  // The margin of 1000 is shorter than the retry pause, so a second request that had waited for
  // the pause would fail here.
  EXPECT_LT(times[1] - start, JsQuery::TIMEOUT_MS + 1000);
  EXPECT_GE(times[2] - times[1], Friends::RETRY_MS);
  EXPECT_EQ(Friends::internal.Size(), 2u);
}

TEST_F(FriendsTest, ExternalFriendsAreAlwaysCachedAndMergedAfterTheOwnListWithoutDuplicates) {
  answer = ListAnswer({{42, 1}});
  Run([](Friends::Callback cb) { Friends::LoadInternalFriends(std::move(cb)); });
  // The first entry repeats the own friend 42, the second has empty `in` and `ip` so that `xn` and
  // `xp` must fill in, and the empty third one is dropped.
  const rt::Value login = rt::Value::ParseJson(R"({"granted_friends":[
      {"ii":"42","in":"Dup","ip":"//x/1"},
      {"ii":"43","in":"","xn":"Xavier","ip":"","xp":"//x/2","xi":"fb77","xplevel":"9"},
      {}]})")
                              .value();
  events.clear();
  Friends::LoadExternalFriendsAPP(login);
  ASSERT_EQ(Friends::external.Size(), 2u);
  const rt::Value& x = Friends::external[1];
  EXPECT_EQ(x["id"].Text(), "43");
  EXPECT_EQ(x["name"].Text(), "Xavier");
  EXPECT_EQ(x["avatar"].Text(), "//x/2");
  EXPECT_EQ(x["flag"].Number(), 1);
  EXPECT_TRUE(x["external"].Bool());
  EXPECT_EQ(x["xplevel"].Number(), 9);
  EXPECT_EQ(x["xi"].Text(), "fb77") << "other fields stay";
  // Cached although the merged list leaves this entry out as a duplicate.
  EXPECT_EQ(Extdata::GetUserData("42")->name, "Dup");
  EXPECT_EQ(Extdata::GetUserData("43")->name, "Xavier");

  // One own friend and two external ones, less the shared id 42, make two.
  ASSERT_EQ(Friends::all.Size(), 2u);
  EXPECT_FALSE(Friends::all[0]["external"].Bool()) << "the own entry stands, the external one with its id does not";
  EXPECT_EQ(Friends::all[1]["id"].Text(), "43");
  EXPECT_EQ(events, std::vector<std::string>{"FRIENDLISTCHANGE"});
}

TEST_F(FriendsTest, InvitableFriendsComeFromTheSocialNetworkWithoutRepeatsInARow) {
  bool called = false;
  Friends::LoadInvitableFriends([&] { called = true; });
  EXPECT_TRUE(called) << "no token: at once";
  EXPECT_TRUE(requests.empty());

  // The `&` in the token shows that it is escaped: unescaped, it would end the parameter early.
  Config::pageparams = rt::Value::MakeRecord({{"fb_access_token", "SECRET&1"}});
  std::vector<std::string> urls;
  // The ids run a, a, b, a. Only a repeat of the entry just before is dropped, which leaves a, b,
  // a.
  std::string graph = R"({"data":[{"id":"a","name":"A","picture":{"data":{"url":"//p/a"}}},
      {"id":"a","name":"A"},{"id":"b","name":"B"},{"id":"a","name":"A2"}]})";
  int status = 200;
  network.ServeHttp("https://graph.social.velmora.example/",
                    [&](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
                      urls.push_back(r.url);
                      reply(Answer(graph, status));
                    });
  Run([](Friends::Callback cb) { Friends::LoadInvitableFriends(std::move(cb)); });
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0], "https://graph.social.velmora.example/me/invitable_friends?access_token=SECRET%261&limit=1000");
  ASSERT_EQ(Friends::invitable.Size(), 3u);
  // Of the two neighbouring entries the first stays, recognisable by its picture.
  EXPECT_EQ(Friends::invitable[0].ToJson(), R"({"invite_token":"a","name":"A","avatar":"//p/a","invitable":1})");
  EXPECT_EQ(Friends::invitable[1]["invite_token"].Text(), "b");
  EXPECT_EQ(Friends::invitable[2]["name"].Text(), "A2");

  status = 500;
  // A well-formed empty list, so the old three entries survive only if the status is checked
  // before the body is used. The callback still has to come, or `Run` fails.
  graph = R"({"data":[]})";
  Run([](Friends::Callback cb) { Friends::LoadInvitableFriends(std::move(cb)); });
  EXPECT_EQ(Friends::invitable.Size(), 3u) << "another status leaves the list";
  EXPECT_EQ(Debug().find("SECRET"), std::string::npos) << "the token never reaches the debug output";
}

}  // namespace
}  // namespace syscode
