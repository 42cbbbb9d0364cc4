// The dispatch of server messages into the shared state and on to the main modules'
// processors, and the small shared operations, with the server link not connected.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <set>

#include "../FakeWindows.h"
#include "ConnectionWindows.h"
#include "SoundFixture.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/display/Container.h"
#include "runtime/net/HttpClient.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/TournamentApi.h"
#include "syscode/api/WindowTagApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/comm/CommHandlerApi.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/link/CommMessage.h"
#include "syscode/modules/Modules.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/sound/SoundsHost.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/sys/ProcessorRegistry.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

/// Records what the dispatch asks of it.
class FakeProcessor : public MainProcessor {
 public:
  // The `commands` flag is what HasProcessCommandTag answers later. SetUp registers the village
  // processor without it and the game processor with it, so one fixture covers both a module that
  // takes commands and one that does not.
  explicit FakeProcessor(std::string name, bool commands = false) : name_(std::move(name)), commands_(commands) {}
  void ShowModule() override { calls.push_back(name_ + ".ShowModule"); }
  void HideModule() override { calls.push_back(name_ + ".HideModule"); }
  // pugixml returns empty handles for a missing child or attribute, and their value is an empty
  // string. A message without a STATE is therefore recorded with nothing after the space instead
  // of failing here.
  void ProcessDataXML(const pugi::xml_node& xml) override {
    calls.push_back(name_ + ".ProcessDataXML " + xml.child("STATE").attribute("SCR").value());
  }
  bool HasProcessCommandTag() const override { return commands_; }
  void ProcessCommandTag(const std::string& cmd, const rt::Value& tag) override {
    calls.push_back(name_ + ".ProcessCommandTag " + cmd + " " + Util::StringVal(tag["N"]));
  }
  // Both processors write to the one static list through this reference, so a test sees the order
  // of calls across modules, such as a hide in one before a show in the other. The list outlives
  // each test, which is why SetUp clears it.
  std::vector<std::string>& calls = shared;
  static inline std::vector<std::string> shared;

 private:
  std::string name_;
  bool commands_;
};

// Fixture that feeds message texts to Sys and watches three outlets: the processors' calls, the
// global event names and the connection windows. Time moves only when a test runs the loop,
// because the loop reads a virtual clock.
class SysTest : public ::testing::Test, public ConnectionWindows {
 protected:
  void SetUp() override {
    FakeProcessor::shared.clear();
    ProcessorRegistry::Register(Sys::VILLAGE_MODULE, std::make_shared<FakeProcessor>("village"));
    ProcessorRegistry::Register(Sys::GAME_MODULE, std::make_shared<FakeProcessor>("game", true));
    SysHost& host = SysHost::Current();
    heard = host.global_events.Add([this](const std::string& name) { events.push_back(name); });
    InstallConnectionWindows();
    // The hook stores the screen as it stands when it runs. An entry of "VILLAGE" thus shows that
    // the message's STATE had already been handled by then.
    host.after_connect = [this] { first_data.push_back(Sys::screen); };
    Sys::Init(http, loop);
  }
  void TearDown() override {
    // Sys is shut down first, while the http client and the loop it was given still exist; the
    // fixture's members are destroyed only after TearDown. The rest puts back static state that
    // would otherwise carry over into the next test.
    Sys::Shutdown();
    ProcessorRegistry::Clear();
    SysHost::Reset();
    DBG::Reset();
    MyTrace::Reset();
    Config::mobile = false;
    Config::stoc.clear();
    Config::abtest = "a";
  }

  /// Hands a message to the listen path or the command path.
  void Listen(const std::string& text) { Deliver(text, false); }
  void Command(const std::string& text) { Deliver(text, true); }
  // A failed ASSERT_TRUE returns from this function only, so after a text that does not parse the
  // calling test goes on with the state unchanged. The document is gone once Deliver returns, so
  // whatever a test reads later has to be held by the state itself.
  void Deliver(const std::string& text, bool command) {
    pugi::xml_document doc;
    ASSERT_TRUE(CommMessage::Parse(text, doc));
    if (command) {
      Sys::ProcessCMDAnswer(CommMessage::Root(doc));
    } else {
      Sys::ProcessDataXML(CommMessage::Root(doc));
    }
  }
  std::vector<std::string>& Calls() { return FakeProcessor::shared; }

  // The order of these members matters: the loop takes the clock and the client takes the loop, so
  // each must be built after the one it uses and destroyed before it. In the same way `heard`
  // follows `events`, the list its listener writes to.
  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::HttpClient http{loop};
  std::vector<std::string> events;
  rt::ScopedConnection heard;
  std::vector<std::string> first_data;  ///< the screen at each run of the first-data hook
};

TEST_F(SysTest, KeepsTheLastTagsAndEmptiesThePerStateOnesAtEachState) {
  // The STATE comes after the CMD here and empties the command already stored, while the MYDATA
  // that follows it is kept. The next message has the two the other way round, so its CMD stays.
  Command(R"(<C R="0" /><CMD CMD="ASK" /><STATE SCR="MAP_2" PO="41" /><MYDATA ID="3" />)");
  EXPECT_FALSE(Sys::tag_cmd) << "a CMD before the STATE does not survive it";
  EXPECT_TRUE(Sys::wasstatetag);
  EXPECT_EQ(Sys::screen, "MAP_2");
  EXPECT_EQ(Sys::playersonline, 41);
  Command(R"(<C R="0" /><STATE SCR="MAP_2" /><CMD CMD="ASK" N="1" />)");
  EXPECT_EQ(Util::StringVal(Sys::tag_cmd["N"]), "1");
  // Without a STATE nothing is emptied: the screen and the command of the message before remain,
  // and only `wasstatetag` drops back to false. It tells about the latest message, not about the
  // session.
  Command(R"(<C R="0" /><QUESTION Q="x" />)");
  EXPECT_FALSE(Sys::wasstatetag);
  EXPECT_EQ(Sys::screen, "MAP_2");
  EXPECT_EQ(Util::StringVal(Sys::tag_cmd["N"]), "1");
  EXPECT_EQ(Util::StringVal(Sys::tag_mydata["ID"]), "3");
  EXPECT_EQ(std::count(events.begin(), events.end(), Sys::TAGSPROCESSED), 3);
  EXPECT_TRUE(Calls().empty()) << "a command answer never reaches the processor";
}

TEST_F(SysTest, HandsTheSharedStateTagsToTheirHandlers) {
  Command(R"(<C R="0" /><MYDATA ID="37" NAME="Ana" /><FEATURES ENABLED="SEPROOMS,CLANS" />)");
  EXPECT_EQ(Sys::mydata.id, 37) << "the player record is rebuilt from MYDATA";
  EXPECT_TRUE(Sys::CheckFeature("CLANS"));
  EXPECT_EQ(std::count(events.begin(), events.end(), Sys::MYDATACHANGE), 1);
}

/// Takes the tags of every window named, as the windows' modules do, and keeps what came.
class RecordingTaker : public WindowTagApi {
 public:
  // The module's name is the part of the window's name before the dot, so "reward.Reward" would
  // give "reward"; a name without a dot is used whole. An empty container stands for the loaded
  // module, and then the taker registers itself for the window.
  RecordingTaker(std::string window, std::function<void(const std::string&, const std::string&, const rt::Value&)> got)
      : window_(std::move(window)), got_(std::move(got)) {
    Modules::SetModuleSwf(window_.substr(0, window_.find('.')), std::make_shared<rt::Container>());
    Provide(window_, this);
  }
  // The taker was registered by its own address, so it has to be withdrawn before the object goes.
  ~RecordingTaker() override { Provide(window_, nullptr); }
  void TakeTag(const std::string& element, const rt::Value& tag) override { got_(window_, element, tag); }

 private:
  std::string window_;
  std::function<void(const std::string&, const std::string&, const rt::Value&)> got_;
};

/// The tournament window as its module provides it: open while `open` says so, keeping what came.
class RecordingTournament : public TournamentApi {
 public:
  RecordingTournament(std::function<bool()> open, std::function<void(const std::string&, const rt::Value&)> got)
      : open_(std::move(open)), got_(std::move(got)) {
    Modules::SetModuleSwf("tournament", std::make_shared<rt::Container>());
    Provide(this);
  }
  ~RecordingTournament() override { Provide(nullptr); }
  // The predicate is asked at each call, so a test can open or close the window after the object
  // was built.
  bool WindowOpen() const override { return open_(); }
  void TakeTournament(const rt::Value& tag) override { got_("TOURNAMENT", tag); }
  void TakeChatLine(const rt::Value& tag) override { got_("CHATMSG", tag); }

 private:
  std::function<bool()> open_;
  std::function<void(const std::string&, const rt::Value&)> got_;
};

TEST_F(SysTest, RoutesEachChatLineToOneOpenWindow) {
  FakeWindows windows;
  // This is a reference to the fake's own set, so assigning a case's set to it below changes which
  // windows count as open.
  std::set<std::string>& open = windows.open;
  std::vector<std::string> got;
  auto record = [&](const std::string& window, const std::string& element, const rt::Value&) {
    got.push_back(window + " " + element);
  };
  // Each taker registers its own address, so it must not move when the vector grows. Holding it
  // through a unique_ptr keeps the address fixed.
  std::vector<std::unique_ptr<RecordingTaker>> takers;
  for (const char* window : {Sys::LOBBY_WINDOW, Sys::FRIENDLY_GAME_WINDOW, Sys::CLAN_WINDOW})
    takers.push_back(std::make_unique<RecordingTaker>(window, record));
  RecordingTournament tournament(
      [&] { return open.contains(Sys::TOURNAMENT_WINDOW); },
      [&](const std::string& element, const rt::Value& tag) { record(Sys::TOURNAMENT_WINDOW, element, tag); });
  struct Case {
    std::string screen;
    std::set<std::string> open;
    std::string to;
  };
  // The cases fix the order of choice. On VILLAGE an open lobby wins even over the friendly game
  // window. On WAIT the lobby is passed over although it is open, and the line goes to the
  // friendly game, then the clan, then the tournament window. With nothing open it goes nowhere.
  const std::vector<Case> cases = {
      {"VILLAGE", {Sys::LOBBY_WINDOW, Sys::FRIENDLY_GAME_WINDOW}, Sys::LOBBY_WINDOW},
      {"WAIT", {Sys::LOBBY_WINDOW, Sys::FRIENDLY_GAME_WINDOW, Sys::CLAN_WINDOW}, Sys::FRIENDLY_GAME_WINDOW},
      {"WAIT", {Sys::LOBBY_WINDOW, Sys::CLAN_WINDOW, Sys::TOURNAMENT_WINDOW}, Sys::CLAN_WINDOW},
      {"WAIT", {Sys::LOBBY_WINDOW, Sys::TOURNAMENT_WINDOW}, Sys::TOURNAMENT_WINDOW},
      {"LOBBY", {}, ""},
  };
  for (const Case& c : cases) {
    Sys::screen = c.screen;
    open = c.open;
    got.clear();
    Command(R"(<C R="0" /><CHATMSG PCH="1" /><HIDEMSG ID="3" />)");
    // HIDEMSG is expected at the lobby window only. The first case therefore wants two entries in
    // message order, the next three want one, and the last wants none.
    const bool lobby = c.to == Sys::LOBBY_WINDOW;
    std::vector<std::string> want;
    if (!c.to.empty()) want.push_back(c.to + " CHATMSG");
    if (lobby) want.push_back(c.to + " HIDEMSG");
    EXPECT_EQ(got, want) << c.screen << " " << c.to;
  }
}

TEST_F(SysTest, OpensTheRewardWindowOutsideMatchesAndNotifiesOtherwise) {
  std::vector<std::string> opened;
  // A notification bar reduced to a list. `shown` answers both Exists and Shown, so clearing it
  // makes the bar count as absent. The destructor withdraws the bar because it is a local object
  // of the test.
  struct Bar : NotificationBarApi {
    bool shown = true;
    std::vector<Notification> notes;
    bool Exists() const override { return shown; }
    bool Shown() const override { return shown; }
    void Init() override {}
    void Add(const Notification& item) override { notes.push_back(item); }
    void Remove(const std::string&) override {}
    void SlideIn() override {}
    double ClosedWidth() const override { return 0; }
    ~Bar() override { NotificationBarApi::Provide(nullptr); }
  } bar;
  NotificationBarApi::Provide(&bar);
  const std::vector<Notification>& notes = bar.notes;
  FakeWindows windows;
  windows.on_open = [&](const std::string& window, const rt::Value& p) {
    // std::to_string writes a double as "2.000000", so its first character is the reward type as
    // long as that type is a single digit.
    opened.push_back(window + " " + std::to_string(Util::NumberVal(p["type"])).substr(0, 1));
  };
  // No translation table is loaded, so a translated text shows as its id in brackets.

  Command(R"(<C R="0" /><STATE SCR="VILLAGE" /><REWARD TYPE="VIDEOAD" />)");
  // The run stops one millisecond short of the delay and then takes the last one, which pins the
  // opening to the exact time and not merely to some time before it.
  loop.RunFor(Sys::REWARD_WINDOW_DELAY_MS - 1);
  EXPECT_TRUE(opened.empty());
  loop.RunFor(1);
  EXPECT_EQ(opened, (std::vector<std::string>{"reward.Reward 2"}));

  // A reward in a match that carries no NOTIFICATION leaves neither a window nor a note; this one
  // is missing from the three notes counted below.
  Command(R"(<C R="0" /><STATE SCR="MAP_1" /><REWARD TYPE="VIDEOAD" />)");
  Command(
      R"(<C R="0" /><STATE SCR="MINITOUR" /><REWARD TYPE="TRIALPAY" NOTIFICATION="lang:offer_done" CHARACTER="OWL" />)");
  // These messages have no STATE, so the screen is still MINITOUR and they count as in a match.
  // For a TOURNAMENT reward the given text "plain" is replaced by a fixed translated one, while
  // the LEVEL reward shows its own text as it came.
  Command(R"(<C R="0" /><REWARD TYPE="TOURNAMENT" NOTIFICATION="plain" />)");
  Command(R"(<C R="0" /><REWARD TYPE="LEVEL" NOTIFICATION="Bravo" />)");
  bar.shown = false;
  Command(R"(<C R="0" /><REWARD TYPE="LEVEL" NOTIFICATION="unseen" />)");
  // Twice the delay is run so that a window merely scheduled by one of the match rewards would
  // have opened by now.
  loop.RunFor(2 * Sys::REWARD_WINDOW_DELAY_MS);
  EXPECT_EQ(opened.size(), 1u) << "in a match no reward window opens";
  // An assertion that ends the test is needed here, because the lines below index the first three
  // notes.
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].text, R"(("offer_done"))");
  EXPECT_EQ(notes[0].icon, "OWL");
  EXPECT_EQ(notes[1].text, R"(("tournament_reward_notification"))");
  EXPECT_EQ(notes[2].text, "Bravo");
  EXPECT_EQ(notes[2].icon, "GETREWARD");
  EXPECT_EQ(notes[2].name, "reward");
  // The item carries its blinking red badge to the bar.
  EXPECT_EQ(notes[2].icontype, "icon");
  EXPECT_EQ(notes[2].smallicon, "GETREWARD");
  EXPECT_EQ(notes[2].smallicon_color, "0xFF0000");
  EXPECT_TRUE(notes[2].smallicon_blink);
  // The tag is stored even when no bar could show it: the last message left no note, yet its
  // record is the current one.
  EXPECT_EQ(Util::StringVal(Sys::tag_reward["NOTIFICATION"]), "unseen");
  // The loop is not run between the callback and the check, so a window asked for through the note
  // opens at once, without the delay, and even on a match screen.
  notes[2].callback();
  EXPECT_EQ(opened.back(), "reward.Reward 3");
}

TEST_F(SysTest, ChoosesTheJoinedTournamentElseTheFirst) {
  rt::Value handed;
  RecordingTournament window([] { return true; },
                             [&](const std::string& element, const rt::Value& tag) {
                               if (element == "TOURNAMENT") handed = tag;
                             });
  // Two entries are joined, and the earlier one, 2, is chosen over both the first entry and the
  // later joined one. The choice is read at index 0 of the stored list and is also what the window
  // receives.
  Command(R"(<C R="0" /><TOURNAMENT ID="1" /><TOURNAMENT ID="2" JOINED="1" /><TOURNAMENT ID="3" JOINED="1" />)");
  EXPECT_EQ(Util::StringVal(Sys::tag_tournament[0]["ID"]), "2");
  EXPECT_EQ(Util::StringVal(handed["ID"]), "2");
  Command(R"(<C R="0" /><TOURNAMENT ID="4" /><TOURNAMENT ID="5" />)");
  EXPECT_EQ(Util::StringVal(Sys::tag_tournament[0]["ID"]), "4");
  Command(R"(<C R="0" /><STATE SCR="VILLAGE" />)");
  EXPECT_EQ(Util::StringVal(Sys::tag_tournament[0]["ID"]), "4") << "a message without one keeps the choice";
}

TEST_F(SysTest, SelectsTheMainModuleFromTheScreen) {
  // MAP and MAP_1 belong to the game while XMAP below does not, so the text has to begin with MAP.
  // Names that are unknown or empty fall to the village.
  for (const char* screen : {"MAP_1", "MAP", "WAIT", "MINITOUR", "LEFTGAME", "TOURNAMENT"}) {
    EXPECT_EQ(Sys::ModuleOfScreen(screen), Sys::GAME_MODULE) << screen;
  }
  for (const char* screen : {"VILLAGE", "LOBBY", "", "NOSUCH", "XMAP"}) {
    EXPECT_EQ(Sys::ModuleOfScreen(screen), Sys::VILLAGE_MODULE) << screen;
  }
}

TEST_F(SysTest, SwitchesModulesWithAHalfSecondPauseOffMobileDevices) {
  CommHandlerApi::Current().ArmFirstData();  // as a connect does
  // The active module changes within the call, but showing it and handing over the data both wait.
  // The message is kept meanwhile and delivered right after ShowModule.
  Listen(R"(<L R="0" /><STATE SCR="VILLAGE" />)");
  EXPECT_EQ(Sys::activemodule, "villagemap");
  EXPECT_TRUE(Calls().empty()) << "off mobile devices the module shows 0.5 s after the switch began";
  loop.RunFor(Sys::MODULE_SWITCH_MIN_MS - 1);
  EXPECT_TRUE(Calls().empty());
  loop.RunFor(1);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"village.ShowModule", "village.ProcessDataXML VILLAGE"}));

  // LOBBY belongs to the module already shown, so there is no switch and no pause: the data
  // arrives without running the loop.
  Listen(R"(<L R="0" /><STATE SCR="LOBBY" />)");
  EXPECT_EQ(Calls().back(), "village.ProcessDataXML LOBBY");

  Config::mobile = true;
  Calls().clear();
  // With the mobile flag set the whole switch happens inside the call, in a fixed order: the old
  // module is hidden, the new one shown, and only then does it get the data.
  Listen(R"(<L R="0" /><STATE SCR="MAP_1" />)");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"village.HideModule", "game.ShowModule", "game.ProcessDataXML MAP_1"}));
  EXPECT_EQ(first_data, (std::vector<std::string>{"VILLAGE"})) << "once, after the first message's tags";
}

TEST_F(SysTest, HandsThePendingCommandOverAtEveryRunOutUntilTheNextState) {
  Config::mobile = true;
  Listen(R"(<L R="0" /><STATE SCR="MAP_1" /><CMD CMD="" N="0" />)");
  Calls().clear();
  // Starting the queue runs it out, and that is the moment a pending command goes to the
  // processor. The list was cleared just before, so a call seen now can only come from this run.
  Sys::gsqc->Start();
  EXPECT_TRUE(Calls().empty()) << "an empty CMD is never handed over";
  Listen(R"(<L R="0" /><STATE SCR="MAP_1" /><CMD CMD="ANSWER" N="2" />)");
  Calls().clear();
  // Two starts give the same command twice, since handing it over does not use it up.
  Sys::gsqc->Start();
  Sys::gsqc->Start();
  EXPECT_EQ(Calls(), (std::vector<std::string>(2, "game.ProcessCommandTag ANSWER 2")));
}

TEST_F(SysTest, StopsWhenTheProcessorOrItsFunctionIsMissing) {
  Config::mobile = true;
  // The village processor was registered without command support, so the pending ASK has nobody to
  // take it when the queue runs out.
  Listen(R"(<L R="0" /><STATE SCR="VILLAGE" /><CMD CMD="ASK" />)");
  Sys::gsqc->Start();
  bool traced = false;
  for (const std::string& line : MyTrace::tracelog())
    traced = traced || line.find("villagemap:ProcessCommandTag") != std::string::npos;
  EXPECT_TRUE(traced) << "the stop's report names the module and the function";
  EXPECT_TRUE(windows.empty()) << "no window for a missing processor function";

  ProcessorRegistry::Unregister(Sys::VILLAGE_MODULE);
  EXPECT_FALSE(Sys::CallProcessorFunction("ProcessDataXML"));
}

TEST_F(SysTest, AMessageOfOverFiveHundredElementsIsReportedAndShowsTheConnectionLost) {
  Config::mobile = true;
  // The root and the STATE are already two elements, so the loop starts at 2 and the result has
  // exactly `elements` of them: 500 means 498 fillers.
  const auto message = [](int elements) {
    std::string text = R"(<L R="0" /><STATE SCR="VILLAGE" />)";
    for (int i = 2; i < elements; ++i) text += "<X />";
    return text;
  };
  // The limit itself still passes. One element more, 501, is the first count that stops the
  // handling, and that number appears in the trace line expected below.
  Listen(message(Sys::MAX_TAGS));
  EXPECT_EQ(events.size(), 1u) << "500 elements are handled completely";
  EXPECT_TRUE(windows.empty());

  Calls().clear();
  Listen(message(Sys::MAX_TAGS + 1));
  EXPECT_EQ(events.size(), 1u) << "no TAGSPROCESSED for the long message";
  EXPECT_TRUE(Calls().empty()) << "nor a hand-over to the processor";
  EXPECT_EQ(windows, (std::vector<std::string>{R"(("server_connect_error"))"}));
  bool traced = false;
  for (const std::string& line : MyTrace::tracelog()) {
    traced =
        traced || line.find("main loop cycle counter reached threshold: 501, tagcount was:501") != std::string::npos;
  }
  EXPECT_TRUE(traced);
}

TEST_F(SysTest, CommandResultsThreeElevenAndTwelveOpenOneConnectionLostWindow) {
  // A result of 5 opens no window, which shows that not every nonzero result counts as a lost
  // connection.
  Command(R"(<C R="5" /><STATE SCR="VILLAGE" />)");
  EXPECT_TRUE(windows.empty());
  // The rest of a message with result 11 is still handled: the new MYDATA is stored. The screen
  // set to VILLAGE by the message before is emptied, though.
  Command(R"(<C R="11" /><MYDATA ID="4" />)");
  EXPECT_EQ(windows, (std::vector<std::string>{R"(("gs_error_11"))"}));
  EXPECT_EQ(Util::StringVal(Sys::tag_mydata["ID"]), "4");
  EXPECT_TRUE(Sys::screen.empty());
  Command(R"(<C R="3" />)");
  EXPECT_EQ(windows.size(), 1u) << "one window at a time";

  close_window();
  EXPECT_FALSE(Sys::connection_lost_visible);
  EXPECT_EQ(Comm::connstate, 3) << "the button logs in again";
}

TEST_F(SysTest, ALostConnectionSilencesEverySoundUnderItsWindow) {
  // With no output opened, the test needs no sound hardware.
  rt::AudioDevice device(loop, rt::AudioOptions{.open_output = false});
  struct Silenced {
    ~Silenced() {
      Sounds::Reset();
      SoundsHost::Reset();
    }
  } silenced;  // before the device goes
  // Every address is answered at once with the same recording, so both sounds are loaded by the
  // time LoadSounds returns.
  SoundsHost::Current().load = [](const std::string& address, SoundsHost::LoadDone done) {
    done({.address = address, .ok = true, .data = rt::ReadFixture("beep.mp3")});
  };
  for (const char* name : {"horn", "theme"}) Sounds::SetSound(name, std::string(name) + ".mp3", "test");
  Sounds::LoadSounds("test");
  Sounds::PlayEffect("horn");
  Sounds::PlayMusic("theme");
  // Both sounds must be playing first, or the empty playlist at the end would prove nothing.
  ASSERT_EQ(Sounds::Playlist().size(), 2u);

  Command(R"(<C R="12" />)");
  EXPECT_EQ(windows, (std::vector<std::string>{R"(("gs_error_12"))"}));
  EXPECT_TRUE(Sounds::Playlist().empty());
}

TEST(SysOperations, TogglesTheSoundBitsOfAMask) {
  struct Case {
    int64_t sndvol, mask, result;
  };
  // If any bit of the mask is on, the whole mask is switched off; otherwise all of it is switched
  // on. With 256 and mask 3840 one of the four bits is on, so the result is 0. With 255 and the
  // same mask none is, so 255 + 3840 = 4095.
  for (const Case& c :
       std::vector<Case>{{4095, 255, 3840}, {3840, 255, 4095}, {256, 3840, 0}, {255, 3840, 4095}, {1, 255, 0}}) {
    Sys::mydata.sndvol = static_cast<int>(c.sndvol);
    EXPECT_EQ(Sys::ToggleSound(c.mask), c.result) << c.sndvol << " " << c.mask;
  }
  SysHost::Reset();
}

TEST(SysOperations, FormatsTheQueryTextWithTheLoginToken) {
  Config::stoc = "t&k=1";
  EXPECT_EQ(Sys::FormatGetParamsStoc(), "stoc=t%26k%3D1");
  rt::Value record = rt::Value::MakeRecord({{"cmd", "list"}});
  // The record's own fields come first, then the escaped token, then `rnd`. Only the start is
  // compared, so the value after `rnd=` is left open.
  const std::string text = Sys::FormatGetParamsStoc(&record, true);
  EXPECT_TRUE(text.starts_with("cmd=list&stoc=t%26k%3D1&rnd=")) << text;
  // The token is added to the record unescaped; escaping happens only when the text is built.
  EXPECT_EQ(Util::StringVal(record["stoc"]), "t&k=1") << "the caller's record is changed";
  Config::stoc.clear();
  Config::abtest = "b";
  EXPECT_EQ(Sys::FunnelVersion(), "110310/b");
  Config::abtest = "a";
}

}  // namespace
}  // namespace syscode
