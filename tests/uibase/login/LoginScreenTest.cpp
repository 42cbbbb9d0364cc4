/*
 * Runs the login screen against scripted server answers and checks which queries went out, which
 * panel or message is showing, and what was left in the stored records and session state. Start()
 * already acts on a stored login, so records, and any answer needed during start-up, are put in
 * place before it. Afterwards the tests tap controls by their "PANEL.CONTROL" path and call
 * Settle() to let pending work finish. A query named in `held` stays unanswered, which is how
 * timeouts and late answers are staged.
 */
#include "uibase/login/LoginScreen.h"

#include "LoginFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/link/LinkSession.h"
#include "syscode/windows/UIBase.h"
#include "uibase/dialogs/LoginMessageWin.h"
#include "uibase/dialogs/MessageWin.h"
#include "uibase/login/LoginRecords.h"

namespace uibase {
namespace {

using syscode::Config;

// One constant serves as the stored password, the expected query field and the text searched for
// in the trace log, so the log checks look for exactly what was sent.
constexpr const char* SECRET = "Pa55-s3cret";

class LoginScreenTest : public LoginFixture {
 protected:
  // Returns void because ASSERT_TRUE needs it. A failed assertion leaves only this helper: the
  // test is marked as failed, but its body still runs on.
  static void StoreLogin(const rt::Value& record) {
    ASSERT_TRUE(syscode::Platform::SavePersistentData("login", record));
  }
  // Goes through the static LoginScreen::mc, so it may be called only while the screen is up; mc
  // is empty once the screen has been hidden.
  static std::string InputText(const char* child) { return LoginScreen::mc->Field("PANEL_INPUT", child)->Text(); }
};

TEST_F(LoginScreenTest, ANewPlayerGetsAPingAndTheInputPanelWithTheGuestButtonOff) {
  auto screen = Start();
  ASSERT_TRUE(screen);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ping"}));
  EXPECT_TRUE(PanelShown("PANEL_INPUT"));
  EXPECT_FALSE(PanelShown("PANEL_CONN_ERROR"));
  EXPECT_EQ(InputText("INPUT_LOGINEMAIL"), "");
  // The loop streams the field's name into the failure message, since the line number alone would
  // not tell which of the three fields is wrong.
  for (const char* input : {"INPUT_LOGINEMAIL", "INPUT_LOGINPASSWORD", "CODE_INP"})
    EXPECT_EQ(screen->Field("PANEL_INPUT", input)->Type(), rt::TextType::Input) << input;
  EXPECT_EQ(screen->Field("PANEL_INPUT", "CODE_INP")->MaxChars(), 4);
  EXPECT_TRUE(screen->Field("PANEL_INPUT", "INPUT_LOGINPASSWORD")->DisplayAsPassword());
  EXPECT_FALSE(ButtonAt("PANEL_INPUT", "BTN_GUEST")->btnenabled);
  EXPECT_TRUE(ButtonAt("PANEL_INPUT", "BTN_LOGIN")->btnenabled);
  EXPECT_EQ(Text(*screen->PanelClip("PANEL_INPUT"), "TXT_LOGIN"), "Connexion");
  TickBoth();
  EXPECT_TRUE(ButtonAt("PANEL_INPUT", "BTN_GUEST")->btnenabled);
  // TickBoth() has ticked both boxes, so this tap clears the second one, and a single cleared box
  // is enough to switch the guest button off again.
  Tap("PANEL_INPUT.CHECK_2");
  EXPECT_FALSE(ButtonAt("PANEL_INPUT", "BTN_GUEST")->btnenabled) << "both boxes are needed";
}

TEST_F(LoginScreenTest, AStoredEMailLoginLogsInWithoutAPanelAndOnlyWhenAllowed) {
  // The record has no enable_autologin entry, and that counts as allowed: Start() sends "login" in
  // place of the ping. The next test stores the same record with the entry set to false.
  StoreLogin(rt::Value::MakeRecord({{"email", "a@b.fr"}, {"password", SECRET}, {"autologin", "MAIL"}}));
  answers["login"] = {LoginData()};
  auto screen = Start();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"login"}));
  EXPECT_EQ(queries[0]["loginname"].Text(), "a@b.fr");
  EXPECT_EQ(queries[0]["password"].Text(), SECRET);
  EXPECT_EQ(queries[0]["system"].Text(), "ANDR");
  EXPECT_FALSE(screen->Visible()) << "no panel";
  // The scripted answer has been handled by the time Start() returns, so the link state and the
  // user id can be checked without a Settle().
  EXPECT_EQ(syscode::Comm::connstate, syscode::LinkSession::STATE_LOGIN_SENT);
  EXPECT_EQ(Config::loginuserid, "1000007");
  EXPECT_EQ(TraceLog().find(SECRET), std::string::npos);
}

TEST_F(LoginScreenTest, WithAutomaticLoginSwitchedOffThePanelComesFilledAndMasked) {
  StoreLogin(rt::Value::MakeRecord(
      {{"email", "a@b.fr"}, {"password", SECRET}, {"autologin", "MAIL"}, {"enable_autologin", false}}));
  auto screen = Start();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ping"}));
  EXPECT_TRUE(PanelShown("PANEL_INPUT"));
  EXPECT_EQ(InputText("INPUT_LOGINEMAIL"), "a@b.fr");
  EXPECT_EQ(InputText("INPUT_LOGINPASSWORD"), SECRET);
  EXPECT_TRUE(screen->Field("PANEL_INPUT", "INPUT_LOGINPASSWORD")->DisplayAsPassword());
  SavePicture("login-input-filled-800x480");

  // Can be set this late because Start() sent only a ping; the login query leaves with the tap
  // below.
  answers["login"] = {LoginData()};
  Tap("PANEL_INPUT.BTN_LOGIN");
  Settle();
  const rt::Value stored = syscode::Platform::LoadPersistentData("login");
  // Compares the whole record, because a successful login could write it anew. If enable_autologin
  // were lost there, the next start would count as allowed and log in without asking.
  EXPECT_EQ(stored,
            rt::Value::MakeRecord(
                {{"email", "a@b.fr"}, {"password", SECRET}, {"autologin", "MAIL"}, {"enable_autologin", false}}))
      << "the player's choice outlives a successful login";
}

TEST_F(LoginScreenTest, AStoredSocialLoginPastItsEndShowsTheSocialPanelAtOnce) {
  // With "FACE" as the stored kind, start-up sends neither a ping nor a login and goes straight to
  // the social panel, whose login button then leads to the ordinary input panel.
  StoreLogin(rt::Value::MakeRecord({{"email", ""}, {"password", ""}, {"autologin", "FACE"}}));
  Start();
  EXPECT_TRUE(Sent().empty()) << "no ping";
  EXPECT_TRUE(PanelShown("PANEL_FB"));
  Tap("PANEL_FB.BTN_REG");
  EXPECT_EQ(opened, (std::vector<std::string>{"https://fr.velmora.example/compte/email"}));
  Tap("PANEL_FB.BTN_LOGIN");
  EXPECT_TRUE(PanelShown("PANEL_INPUT"));
}

TEST_F(LoginScreenTest, TheFirstGuestRegistersOnceEvenWhenTappedTwiceThenLogsIn) {
  // The guid and pass given here must come back in the login_guid query that follows by itself,
  // and must also be saved as the device's guest record.
  answers["register_guid"] = {R"({"error":0,"errormsg":"","data":{"guid":"0a1b","pass":"guestpass"}})"};
  answers["login_guid"] = {LoginData("1000042")};
  Start();
  TickBoth();
  Tap("PANEL_INPUT.BTN_GUEST");
  EXPECT_FALSE(ButtonAt("PANEL_INPUT", "BTN_GUEST")->btnenabled) << "off while the query is pending";
  Tap("PANEL_INPUT.BTN_GUEST");  // a double tap, before the answer has come
  // Two taps leave the box ticked as before, so both boxes again allow the button. Only the
  // pending registration can be what keeps it off.
  Tap("PANEL_INPUT.CHECK_1");
  Tap("PANEL_INPUT.CHECK_1");  // the boxes do not bring it back meanwhile
  EXPECT_FALSE(ButtonAt("PANEL_INPUT", "BTN_GUEST")->btnenabled);
  Tap("PANEL_INPUT.BTN_GUEST");
  Settle();
  // Three taps on the guest button give a single register_guid. This order also fixes the indexes
  // used below: queries[0] is the ping, [1] the registration and [2] the guest login.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ping", "register_guid", "login_guid"}));
  EXPECT_EQ(queries[2]["guid"].Text(), "0a1b");
  EXPECT_EQ(queries[2]["password"].Text(), "guestpass");
  const auto guid = LoginRecords::ReadGuid();
  ASSERT_TRUE(guid);
  EXPECT_EQ(guid->pass, "guestpass");
  const auto login = LoginRecords::ReadLogin();
  ASSERT_TRUE(login);
  EXPECT_EQ(login->autologin, "GUID");
  EXPECT_EQ(Config::loginuserid, "1000042");
  EXPECT_EQ(syscode::Comm::connstate, syscode::LinkSession::STATE_LOGIN_SENT);
}

TEST_F(LoginScreenTest, ALaterGuestLoginUsesTheStoredGuestRecord) {
  // With a guest record already on the device the register_guid step is skipped. Registering again
  // would give the player a second, empty account in place of their own.
  ASSERT_TRUE(LoginRecords::SaveGuid({"0a1b", "guestpass"}));
  answers["login_guid"] = {LoginData()};
  Start();
  TickBoth();
  Tap("PANEL_INPUT.BTN_GUEST");
  Settle();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ping", "login_guid"}));
}

TEST_F(LoginScreenTest, ACodeLoginIsAGuestLoginThatRemembersTheCode) {
  ASSERT_TRUE(LoginRecords::SaveGuid({"0a1b", "guestpass"}));
  answers["login_guid"] = {LoginData()};
  auto screen = Start();
  EXPECT_EQ(screen->Field("PANEL_INPUT", "CODE_INP")->Restrict(), "0-9");
  screen->Field("PANEL_INPUT", "CODE_INP")->SetText("4821");
  // The boxes were not ticked here: unlike the guest button, the code button sends its login
  // without them.
  Tap("PANEL_INPUT.BTN_CODE");
  Settle();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ping", "login_guid"}));
  EXPECT_TRUE(syscode::Sys::codegame);
  EXPECT_TRUE(syscode::Sys::codereg);
  EXPECT_EQ(syscode::Sys::codegamecode, "4821");
}

TEST_F(LoginScreenTest, ATimedOutLoginShowsTheConnectionPanelAndRetryPingsBackToTheInputPanel) {
  auto screen = Start();
  // Held only after Start(), so the ping has had its normal answer and the login alone runs into
  // the timeout.
  held.insert("login");
  Tap("PANEL_INPUT.BTN_LOGIN");
  // Goes 500 ms past the query's own time limit, so the timeout has fired and its panel has been
  // drawn before the check.
  Settle(syscode::JsQuery::TIMEOUT_MS + 500);
  EXPECT_TRUE(PanelShown("PANEL_CONN_ERROR"));
  EXPECT_EQ(Text(*screen->PanelClip("PANEL_CONN_ERROR"), "TXT_CONN_SHORT"), "Le château ne répond pas…");
  Tap("PANEL_CONN_ERROR.BTN_RETRY");
  Settle();
  // Retry does not repeat the login that failed. It sends a new ping, and the answer to that
  // brings the input panel back.
  EXPECT_EQ(Sent().back(), "ping");
  EXPECT_TRUE(PanelShown("PANEL_INPUT"));
}

TEST_F(LoginScreenTest, AnAnswerThatIsNotJsonShowsItsCodeAndNeverItsText) {
  // Automatic login is off so that the query leaves with the tap, while the filled fields still
  // put the real password into it.
  StoreLogin(rt::Value::MakeRecord(
      {{"email", "a@b.fr"}, {"password", SECRET}, {"autologin", "MAIL"}, {"enable_autologin", false}}));
  // The body holds both the password and a session token, so the two log searches below would each
  // catch a trace that copied the raw answer.
  answers["login"] = {std::string("<html>password=") + SECRET + " stoc=1000007-tok</html>"};
  Start();
  Tap("PANEL_INPUT.BTN_LOGIN");
  Settle();
  ASSERT_TRUE(Current());
  // The full text is compared, so any piece of the server's body that slipped into the message
  // would fail here; only the code #700 may tell what happened.
  EXPECT_EQ(FrontText("MESSAGE"),
            "La liaison avec le château est rompue. Vérifie ta connexion à Internet, puis "
            "reconnecte-toi.\n#700");
  EXPECT_EQ(TraceLog().find(SECRET), std::string::npos) << TraceLog();
  EXPECT_EQ(TraceLog().find("1000007-tok"), std::string::npos);
  CloseMessage();
  EXPECT_TRUE(PanelShown("PANEL_INPUT"));
}

TEST_F(LoginScreenTest, ARefusedLoginShowsTheServersReasonAndReturnsToTheInputPanel) {
  // A non-zero error code with a text is a refusal: the text is shown word for word, and closing
  // the message gives back a usable input panel, not the connection panel.
  answers["login"] = {R"({"error":2,"errormsg":"Adresse e-mail ou mot de passe incorrect."})"};
  Start();
  Tap("PANEL_INPUT.BTN_LOGIN");
  Settle();
  EXPECT_EQ(FrontText("TITLE"), "Connexion");
  EXPECT_EQ(FrontText("MESSAGE"), "Adresse e-mail ou mot de passe incorrect.");
  CloseMessage();
  EXPECT_TRUE(PanelShown("PANEL_INPUT"));
  EXPECT_TRUE(ButtonAt("PANEL_INPUT", "BTN_LOGIN")->btnenabled);
}

TEST_F(LoginScreenTest, RemindersNeedATextAndOnlyCode3CountsAsSent) {
  auto screen = Start();
  Tap("PANEL_INPUT.TXT_PROBLEM");
  EXPECT_TRUE(PanelShown("PANEL_LOGIN_ERROR"));
  Tap("PANEL_LOGIN_ERROR.BTN_PASS");
  Settle();
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ping"})) << "an empty field sends nothing";

  // The answers are used in order, one for each query. Code 0 shows the server's text and keeps
  // the reminder panel; code 3 shows the screen's own wording, although errormsg is empty, and
  // returns to the input panel.
  answers["reminder2"] = {R"({"error":0,"errormsg":"Rien à envoyer."})", R"({"error":3,"errormsg":""})"};
  screen->Field("PANEL_LOGIN_ERROR", "INPUT_INFOS")->SetText("a@b.fr");
  Tap("PANEL_LOGIN_ERROR.BTN_INFOS");
  Settle();
  EXPECT_EQ(queries.back()["loginname"].Text(), "a@b.fr");
  EXPECT_EQ(FrontText("MESSAGE"), "Rien à envoyer.") << "code 0 is not sent";
  CloseMessage();
  EXPECT_TRUE(PanelShown("PANEL_LOGIN_ERROR"));
  Tap("PANEL_LOGIN_ERROR.BTN_INFOS");
  Settle();
  EXPECT_EQ(FrontText("MESSAGE"),
            "C’est parti\u00a0! Un lien pour choisir un nouveau mot de passe t’attend dans ta "
            "boîte mail.");
  CloseMessage();
  EXPECT_TRUE(PanelShown("PANEL_INPUT"));
}

TEST_F(LoginScreenTest, TheServersErrorMessageOpensASecondAfterTheLogin) {
  // The outer error 0 means that the login succeeded. The error object inside data is a notice for
  // the player, and it is the one shown although a warning is present too.
  answers["login"] = {R"({"error":0,"data":{"userid":7,"username":"A","guid":"g","sign":"s","time":"1","stoc":"t",
    "warning":{"message":"Attention"},"error":{"message":"Maintenance ce soir","title":"Info","close_button":1}}})"};
  Start();
  Tap("PANEL_INPUT.BTN_LOGIN");
  // Checks both sides of the one-second delay: after 500 ms nothing is open, and after 1500 ms
  // more the window must be there.
  Settle(500);
  EXPECT_FALSE(LoginMessageWin::mc);
  syscode::WinMgr::HideBaseHandler(LoginScreen::SYMBOL);  // the game server's first message came
  Settle(1500);
  ASSERT_TRUE(LoginMessageWin::mc) << "opens over whatever is shown by then";
  EXPECT_EQ(Text(*LoginMessageWin::mc, "MESSAGE"), "Maintenance ce soir");
}

TEST_F(LoginScreenTest, AnAnswerAfterTheScreenHasGoneChangesNothing) {
  held.insert("login");
  Start();
  Tap("PANEL_INPUT.BTN_LOGIN");
  syscode::WinMgr::HideBaseHandler(LoginScreen::SYMBOL);
  EXPECT_FALSE(LoginScreen::mc);
  // Runs past the time limit so that the held query really ends while no screen exists; its
  // handler must then neither touch the screen nor open a message.
  Settle(syscode::JsQuery::TIMEOUT_MS + 500);
  EXPECT_FALSE(Current()) << "no message for a gone screen";
}

// Pictures to look at: each panel at the design size and at 1280 x 720.
TEST_F(LoginScreenTest, PicturesOfEveryPanel) {
  auto screen = Start();
  for (const auto& [width, height] : {std::pair{800, 480}, {1280, 720}}) {
    // Density grows with width, 160 at 800 pixels and 256 at 1280, so both sizes stand for a
    // screen 5 inches wide. The width is captured by copy because the function is stored and
    // outlives this pass of the loop.
    syscode::Aligner::dpi = [w = width] { return 160.0 * w / 800; };  // this desktop's density
    Resize(width, height);
    const std::string size = "-" + std::to_string(width) + "x" + std::to_string(height);
    screen->Draw(LoginScreen::Panel::Input);
    TickBoth();
    Settle();
    SavePicture("login-input" + size);
    screen->Draw(LoginScreen::Panel::LoginError);
    Settle();
    SavePicture("login-problem" + size);
    screen->Draw(LoginScreen::Panel::ConnError);
    Settle();
    SavePicture("login-connection" + size);
    screen->Draw(LoginScreen::Panel::Fb);
    Settle();
    SavePicture("login-social" + size);
  }
}

}  // namespace
}  // namespace uibase

namespace uibase {
namespace {

/// The input fields the device shows over the stage, as the player sees them.
int VisibleStageFields() {
  // Counts only text fields that are direct children of the stage. Without a stage there are none,
  // and the frame update comes first so that the count reflects the present state of the screen.
  int count = 0;
  if (!syscode::Imitation::stage) return 0;
  syscode::Imitation::UpdateFrame();
  for (const auto& child : syscode::Imitation::stage->Children())
    if (std::dynamic_pointer_cast<rt::TextField>(child) && child->Visible()) ++count;
  return count;
}

TEST_F(LoginScreenTest, AWindowOverTheScreenTakesItsFieldsAwayUntilItCloses) {
  auto screen = Start();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(PanelShown("PANEL_INPUT"));
  // Kept as the reference for the end of the test. It must be above zero, or the later check for
  // no visible fields would prove nothing.
  const int shown = VisibleStageFields();
  EXPECT_GT(shown, 0) << "the e-mail and password fields are typed into on the device";
  syscode::UIBase::ShowMessage("Titre", "Un message par-dessus l’écran.");
  Settle();
  ASSERT_TRUE(Current());
  EXPECT_EQ(VisibleStageFields(), 0) << "a field would show through the window";
  CloseMessage();
  EXPECT_EQ(VisibleStageFields(), shown);
}

}  // namespace
}  // namespace uibase
