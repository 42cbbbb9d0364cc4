// The login screen against the stand-in behind the local network, on the virtual clock: a new
// player enters as a guest and reaches the game server, then comes back as the same guest; an
// e-mail login is kept, sealed, and logs in by itself at the next start.
#include <pugixml.hpp>

#include "LoginFixture.h"
#include "standin/LocalStandin.h"
#include "standin/StandinCore.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/LinkSession.h"
#include "syscode/state/SysHost.h"
#include "syscode/sys/ProcessorRegistry.h"
#include "uibase/login/LoginRecords.h"

namespace uibase {
namespace {

/// The village as far as the session needs it: it takes each message and listens again.
class Village : public syscode::MainProcessor {
 public:
  void ShowModule() override {}
  void HideModule() override {}
  void ProcessDataXML(const pugi::xml_node&) override {
    ++messages;
    if (!syscode::Comm::listening) syscode::Comm::Listen(true);
  }
  int messages = 0;
};

class LoginStandinTest : public LoginFixture {
 protected:
  LoginStandinTest() {
    syscode::CommCrypt::Forget();
    std::string error;
    EXPECT_TRUE(standin.Start(&error)) << error;
    pugi::xml_document params;
    EXPECT_TRUE(params.load_file(standin.Core().ParamsFile().c_str()));
    const pugi::xml_node keys = params.child("CONFIG").child("KEYS");
    EXPECT_TRUE(syscode::CommCrypt::SetDefaultKey(keys.attribute("DEFAULT").value()));
    EXPECT_TRUE(syscode::CommCrypt::SetServerKey(keys.attribute("SERVER").value()));
    syscode::Config::protocol = "https";
    syscode::JsQuery::baseuri = standin::LocalStandin::BaseAddress();
    syscode::ProcessorRegistry::Register(syscode::Sys::VILLAGE_MODULE, village);
    syscode::ProcessorRegistry::Register(syscode::Sys::GAME_MODULE, village);
    syscode::Sys::Init(http, loop);
    // As start-up does: the game server's first message hides the login screen.
    syscode::SysHost::Current().after_connect = [] { first_data_armed = true; };
  }
  ~LoginStandinTest() override {
    syscode::Sys::Shutdown();
    syscode::ProcessorRegistry::Clear();
    syscode::SysHost::Reset();
    syscode::CommCrypt::Forget();
    // The stand-in writes its stores on a worker: the folder goes once the last write is done.
    loop.RunUntil([this] { return !loop.Working(); }, 10'000);
    std::filesystem::remove_all(state);
  }
  /// Logged in on the game server, which has sent the village its first message since the
  /// last restart.
  bool LoggedIn() {
    return loop.RunUntil(
        [&] { return syscode::Comm::connstate >= syscode::LinkSession::STATE_LOGGED_IN && village->messages > 0; },
        60000);
  }
  /// The next start of the program: a new session, the screen shown again.
  std::shared_ptr<LoginScreen> Restart() {
    syscode::WinMgr::HideBaseHandler(LoginScreen::SYMBOL);
    syscode::Sys::Shutdown();
    syscode::Sys::Init(http, loop);
    village->messages = 0;
    syscode::Config::loginuserid.clear();
    syscode::Config::loginemail.clear();
    syscode::Config::loginpassword.clear();
    queries.clear();
    return Start();
  }

  static inline bool first_data_armed = false;
  std::shared_ptr<Village> village = std::make_shared<Village>();
  std::filesystem::path state = app_root / "standin";
  standin::LocalStandin standin{network, loop, state};
};

TEST_F(LoginStandinTest, ANewPlayerEntersAsAGuestAndComesBackAsTheSameGuest) {
  Start();
  ASSERT_TRUE(PanelShown("PANEL_INPUT")) << "the stand-in answered the ping";
  TickBoth();
  Tap("PANEL_INPUT.BTN_GUEST");
  ASSERT_TRUE(LoggedIn());
  EXPECT_TRUE(first_data_armed);
  const auto guest = LoginRecords::ReadGuid();
  ASSERT_TRUE(guest) << "the device keeps its guest account";
  const auto record = LoginRecords::ReadLogin();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->autologin, "GUID");
  const std::string guest_id = syscode::Config::loginuserid;
  EXPECT_FALSE(guest_id.empty());

  // The next start: a guest record never logs in by itself, and the guest button uses the same
  // account again.
  Restart();
  ASSERT_TRUE(PanelShown("PANEL_INPUT"));
  TickBoth();
  Tap("PANEL_INPUT.BTN_GUEST");
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(syscode::Config::loginuserid, guest_id) << "the same guest";
}

TEST_F(LoginStandinTest, AnEMailLoginIsRememberedAndLogsInAtTheNextStart) {
  std::ifstream in(state / standin::StandinCore::PASSWORD_FILE);
  std::string password;
  in >> password;
  auto screen = Start();
  screen->Field("PANEL_INPUT", "INPUT_LOGINEMAIL")->SetText(standin::StandinCore::DEFAULT_EMAIL);
  screen->Field("PANEL_INPUT", "INPUT_LOGINPASSWORD")->SetText(password);
  Tap("PANEL_INPUT.BTN_LOGIN");
  ASSERT_TRUE(LoggedIn());
  EXPECT_EQ(syscode::Config::loginusername, "Joueur");

  screen = Restart();
  ASSERT_TRUE(LoggedIn()) << "logged in automatically";
  EXPECT_FALSE(screen->Visible()) << "without showing a panel";
  std::ifstream file(app_root / "records", std::ios::binary);
  ASSERT_TRUE(file) << "the device's store";
  const std::string stored((std::istreambuf_iterator<char>(file)), {});
  EXPECT_FALSE(stored.empty());
  EXPECT_EQ(stored.find(password), std::string::npos) << "nothing readable on disk";
  EXPECT_EQ(stored.find(standin::StandinCore::DEFAULT_EMAIL), std::string::npos);
}

}  // namespace
}  // namespace uibase
