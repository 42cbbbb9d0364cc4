// The result window as the player meets it: the window manager's fixture with the base UI's and
// the result window's art, the French wording of the project, a match of three seats behind the
// match seam, and recorders for what the window sends and opens.
#pragma once

#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

#include "../syscode/comm/CommandTaker.h"
#include "../uibase/UiFixture.h"
#include "gameover/GameOver.h"
#include "gameover/GameOverHost.h"
#include "runtime/text/TextField.h"
#include "syscode/api/MatchApi.h"
#include "syscode/state/Sys.h"
#include "uibase/widgets/Button.h"

namespace gameover {

class FakeMatch : public syscode::MatchApi {
 public:
  // The scores add up to 4000, so seat 1 holds the 50 percent that XPPP in MatchTag() states.
  // Change the two together. The negative id is a robot's.
  FakeMatch() {
    seats[0] = {7, "Camille", 20, 2000, 0};
    seats[1] = {8, "Yanis", 18, 1200, 0};
    seats[2] = {-103, "Gaspard", 15, 800, 0};
  }
  // Seats count from 1. The pointer leads into the seats array, so a test that changes a seat is
  // seen by the window at the next read; a number outside 1 to 3 gives null.
  syscode::MatchSeat* Seat(int n) override {
    return n >= 1 && n <= SEATS ? &seats[static_cast<size_t>(n - 1)] : nullptr;
  }
  int iam() const override { return 1; }
  int myopp1() const override { return 2; }
  int myopp2() const override { return 3; }
  std::string roomtype() const override { return room; }
  bool isminitournament() const override { return false; }
  bool KeepBufferedMessages() const override { return hold; }
  int AreaCount() const override { return 20; }

  std::array<syscode::MatchSeat, SEATS> seats;
  std::string room = "C";
  // Read anew at each KeepBufferedMessages() call, so a test can hold and release messages while
  // the window is open.
  bool hold = false;
};

// The attributes stay the text that was sent, so tests can compare order, quoting and escaping
// exactly.
struct SentCommand {
  std::string command, attributes;
};

class GameOverFixture : public uibase::UiFixture {
 protected:
  GameOverFixture() {
    // The art has to be loaded before CreateRoot("buildings") below can make that module's root.
    // Plain empty clips serve as the roots of the other two modules.
    for (const char* module : {"characters", "serialboosterchars", "buildings", "gameover"})
      library.LoadFile(ModuleFile(module));
    syscode::Modules::SetModuleSwf("gameover", rt::Make<rt::Clip>());
    syscode::Modules::SetModuleData("buildings", "assets/gfx/buildings");
    syscode::Modules::SetModuleSwf("buildings", library.CreateRoot("buildings"));
    syscode::Modules::SetModuleSwf("velmora", rt::Make<rt::Clip>());
    syscode::MatchApi::Provide(&match);
    // Must agree with seat 1 of the fake match, the seat that iam() names as the player's.
    syscode::Sys::mydata.id = 7;
    syscode::Sys::mydata.name = "Camille";
    syscode::Sys::mydata.xplevel = 20;
    syscode::Sys::mydata.league = 3;
    syscode::Sys::mydata.uls = {"0", "0", "0", "1"};
    syscode::Sys::mydata.lastplaces = {1, 1, 2, 1, 3, 1, 1, 2};
    syscode::Sys::mydata.curcwins = 2;
    syscode::Sys::mydata.curcwins2 = 2;
    syscode::Sys::screen = "MAPFR";
    // The callbacks capture this, so the destructor has to reset the host before the recorders
    // they write to are gone.
    GameOverHost& host = GameOverHost::Current();
    host.open_window = [this](const std::string& w, const rt::Value& p) { opened.push_back({w, p}); };
    host.show_message = [this](const std::string& t, const std::string& m) { messages.push_back(t + ": " + m); };
    // The unit and the level tips come with the wording of the match's other screens.
    LoadTexts({"windows", "missions", "gameover", "chat", "../../../tests/gameover/wording-of-other-screens"});
  }
  // The window closes first, while the match seam and the host still work. The members are
  // destroyed only after this body, so no static pointer or callback is left leading into a dead
  // fixture. A test that opened no window has a null mc.
  ~GameOverFixture() override {
    if (GameOver::mc) GameOver::mc->AfterClose();
    GameOver::mc = nullptr;
    syscode::MatchApi::Provide(nullptr);
    GameOverHost::Reset();
    syscode::Sys::Reset();
  }

  /// A match result: first place of three, the scores of the fake match.
  static rt::Value MatchTag() {
    // The parts agree with the total: 300 + 150 + 48 + 40 + 20 = 558, and the clan's 56 makes the
    // 614 that XP names as the gain. A test that changes one part should keep the sum in mind.
    return rt::Value::MakeRecord({{"XPPL", "1,300"},
                                  {"XPPP", "50,150"},
                                  {"XPOPP", "16,48"},
                                  {"XPCW", "3,40"},
                                  {"XPCW2", "3,20"},
                                  {"ALLY", "0,10,56"},
                                  {"XP", "900,614,21,0"},
                                  {"PLACINGS", "123"},
                                  {"ANSWERS", "6,4"},
                                  {"TIPS", "3,2"},
                                  {"VEPTIPS", "3,250"},
                                  {"RULES", 1}});
  }
  // Takes the seats as they are at the call, so changes to match.seats must come before it. The
  // null again makes the list index equal the seat number.
  rt::Value Prop(rt::Value tag, bool save = false) const {
    rt::Value players = rt::Value::MakeList({nullptr});
    for (const syscode::MatchSeat& seat : match.seats)
      players.Push(rt::Value::MakeRecord(
          {{"id", seat.id}, {"name", seat.name}, {"xplevel", seat.xplevel}, {"points", seat.points}}));
    return rt::Value::MakeRecord({{"type", "GAME"},
                                  {"iam", 1},
                                  {"myopp1", 2},
                                  {"myopp2", 3},
                                  {"players", players},
                                  {"tag", std::move(tag)},
                                  {"save", save}});
  }

  // The window joins the stage before Prepare() fills it, and is centred afterwards; Run() then
  // lets the opening play out. The stage keeps the window, so a test may ignore the result, which
  // is null if the symbol does not make a GameOver.
  std::shared_ptr<GameOver> Open(const rt::Value& prop) {
    auto window = std::dynamic_pointer_cast<GameOver>(library.Create(GameOver::SYMBOL));
    EXPECT_TRUE(window);
    if (!window) return nullptr;
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values = rt::Value::MakeRecord({{"prop", prop}});
    syscode::Imitation::rootmc->AddChild(window);
    window->Prepare(properties);
    syscode::Aligner::CenterWindow(window.get());
    Run(500);
    return window;
  }

  // A missing field gives a text that names its path, so a comparison fails with a readable
  // message instead of a null access.
  static std::string TextOf(const GameOver& window, const std::string& path) {
    auto field = syscode::Util::FieldOf(window.Find(path));
    return field ? field->Text() : "(no " + path + ")";
  }
  // Null both when the path leads nowhere and when the object is not a button. The pointer owns
  // nothing and is good only while the window keeps the button.
  static uibase::Button* ButtonOf(const GameOver& window, const std::string& path) {
    return dynamic_cast<uibase::Button*>(window.Find(path).get());
  }
  // The assertion leaves only this helper, so after a missing path the test itself runs on without
  // the tap.
  void TapPath(const GameOver& window, const std::string& path) {
    auto object = window.Find(path);
    ASSERT_TRUE(object) << path;
    TapObject(*object);
    Run(200);
  }

  FakeMatch match;
  std::vector<SentCommand> sent;
  // Filled together with sent, so results[i] answers sent[i]. A command stays unanswered until the
  // test calls its entry with a code, which lets a test look at the window while it waits.
  std::vector<std::function<void(int)>> results;
  // Declared after sent and results, so it is destroyed before the lists its handler writes to. A
  // command sent without a callback can be answered too, and the answer's XML node is empty.
  syscode::CommandTaker commands{[this](const std::string& c, const std::string& a, syscode::CommResult onresult) {
    sent.push_back({c, a});
    results.push_back([onresult](int code) {
      if (onresult) onresult(code, pugi::xml_node());
    });
  }};
  std::vector<std::pair<std::string, rt::Value>> opened;
  std::vector<std::string> messages;
};

}  // namespace gameover
