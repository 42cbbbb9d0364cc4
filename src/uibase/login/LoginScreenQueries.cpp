// The login screen's queries and what it does with their answers.
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/friends/Friends.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "uibase/dialogs/LoginMessageWin.h"
#include "uibase/dialogs/MessageWin.h"
#include "uibase/login/LoginAnswer.h"
#include "uibase/login/LoginQueries.h"
#include "uibase/login/LoginScreen.h"

namespace uibase {

using syscode::Config;
using syscode::Lang;

namespace {

constexpr const char* PANEL_INPUT = "PANEL_INPUT";
constexpr const char* PANEL_LOGIN_ERROR = "PANEL_LOGIN_ERROR";
constexpr const char* LOGIN_TITLE = "login";
constexpr const char* REMINDER_TITLE = "reminder";
constexpr const char* CONNECT_ERROR = "server_connect_error";

// A child the panel lacks counts as an empty text, so the senders below need no null check of
// their own.
std::string FieldText(const std::shared_ptr<rt::TextField>& field) { return field ? field->Text() : std::string(); }

}  // namespace

// ---- Sending ----

void LoginScreen::SendPing() { LoginQueries::Ping(rt::Bind(this, &LoginScreen::OnPingAnswer)); }

// Address and password go into Config before the query leaves, because LoginSucceeded stores them
// from there once the server has accepted them. The same holds for loginsystem, which each way of
// logging in sets for itself.
void LoginScreen::OnMailLogin() {
  SetInputsEnable(false);
  Config::loginsystem = "MAIL";
  Config::loginemail = FieldText(Field(PANEL_INPUT, "INPUT_LOGINEMAIL"));
  Config::loginpassword = FieldText(Field(PANEL_INPUT, "INPUT_LOGINPASSWORD"));
  LoginQueries::Login(Config::loginemail, Config::loginpassword, rt::Bind(this, &LoginScreen::OnLoginAnswer));
}

void LoginScreen::OnGuestLogin() {
  // A tap that reaches a button still drawn as enabled while a query is pending does nothing.
  if (!inputenabled && pagename == Panel::Input) return;
  SetInputsEnable(false);
  SendGuestQuery();
}

// The guest login for both the guest button and the friendly-game code. With a stored guid record
// it logs in; without one it registers first. OnGuestAnswer takes both answers and calls this
// again after a registration, so a new guest needs two queries.
void LoginScreen::SendGuestQuery() {
  Config::loginsystem = "GUID";
  if (guiddata)
    LoginQueries::LoginGuid(guiddata->guid, guiddata->pass, rt::Bind(this, &LoginScreen::OnGuestAnswer));
  else
    LoginQueries::RegisterGuid(rt::Bind(this, &LoginScreen::OnGuestAnswer));
}

void LoginScreen::OnCodeLogin() {
  if (!inputenabled) return;
  SetInputsEnable(false);
  // The code and its two flags are set before the guest query goes out, so they are in place
  // whichever answer comes, that of a login or of a registration followed by a login.
  syscode::Sys::codegamecode = FieldText(Field(PANEL_INPUT, "CODE_INP"));
  syscode::Sys::codegame = true;
  syscode::Sys::codereg = true;
  SendGuestQuery();
}

void LoginScreen::OnSocialLogin() {
  if (Config::desktop) return;
  // The end date is tested before inputenabled, so the social panel opens even while a query is
  // pending.
  if (SocialLoginEnded()) return Draw(Panel::Fb);
  if (!inputenabled) return;
  SetInputsEnable(false);
  Config::loginsystem = "FACE";
  syscode::Platform::FacebookLogin(rt::Bind(this, &LoginScreen::OnSocialNetwork));
}

void LoginScreen::OnSocialNetwork(const rt::Value& record) {
  // Anything but a record from the platform carries no token to log in with, so the player is
  // brought back to the input panel and no query is sent.
  if (!record.IsRecord()) return Draw(Panel::Input);
  const std::string token = syscode::Util::StringVal(record["accessToken"]);
  Config::pageparams.Set("fb_access_token", token);
  LoginQueries::FbLogin(syscode::Util::StringVal(record["uid"]), token, rt::Bind(this, &LoginScreen::OnLoginAnswer));
}

void LoginScreen::OnReminder(const std::string& key) {
  // "pass" reads INPUT_PASS and every other key reads INPUT_INFOS. An empty text sends nothing and
  // leaves the panel enabled.
  const std::string text = FieldText(Field(PANEL_LOGIN_ERROR, key == "pass" ? "INPUT_PASS" : "INPUT_INFOS"));
  if (text.empty() || !inputenabled) return;
  SetInputsEnable(false);
  LoginQueries::Reminder(text, rt::Bind(this, &LoginScreen::OnReminderAnswer));
}

// ---- Answers; each is bound to the screen, so one that comes after it has gone finds nobody ----

void LoginScreen::OnPingAnswer(const rt::Value& answer) {
  const int code = LoginQueries::ErrorOf(answer);
  syscode::DBG::Trace("LoginScreen.OnPing: " + std::to_string(code) +
                      (LoginQueries::IsTransportError(code) ? "" : " " + syscode::Util::StringVal(answer["errormsg"])));
  // The order of the tests decides what is shown. A transport error opens the connection-error
  // panel only while automatic login is allowed; otherwise it falls through to the next line and
  // becomes a message with its code, like every other positive code. Code 0 opens the input panel
  // only when the text is PONG.
  if (code >= LoginQueries::FIRST_TRANSPORT_ERROR && isautologin) return Draw(Panel::ConnError);
  if (code > 0) return Message(LOGIN_TITLE, CodeText(code), [this] { Draw(Panel::Input); });
  if (code == 0 && syscode::Util::StringVal(answer["errormsg"]) == LoginQueries::PONG) Draw(Panel::Input);
}

void LoginScreen::OnGuestAnswer(const rt::Value& answer) {
  const int code = LoginQueries::ErrorOf(answer);
  if (code != 0) {
    syscode::DBG::Trace("LoginScreen.OnGuestAnswer: " + std::to_string(code));
    // The panel is not redrawn after the message; its inputs are only enabled again, so the player
    // can retry from where they were.
    return Message(LOGIN_TITLE, FailureText(answer), [this] { SetInputsEnable(true); });
  }
  const rt::Value& data = answer["data"];
  // A "pass" in the data marks the answer to a registration. The new pair must be in guiddata
  // before SendGuestQuery runs, or that would register another guest instead of logging this one
  // in. Saving it lets a later start use the same guest.
  if (data.Has("pass")) {
    guiddata = GuidRecord{LoginRecords::AsText(data["guid"]), LoginRecords::AsText(data["pass"])};
    LoginRecords::SaveGuid(*guiddata);
    return SendGuestQuery();
  }
  // Only code 0 gets this far, so a guest's login goes straight on to LoginSucceeded.
  OnLoginAnswer(answer);
}

void LoginScreen::OnLoginAnswer(const rt::Value& answer) {
  const int code = LoginQueries::ErrorOf(answer);
  if (code > 0) {
    // The code, and the server's own reason; never the request or the answer's login data.
    syscode::DBG::Trace(
        "LoginScreen.OnLoginAnswer: " + std::to_string(code) +
        (LoginQueries::IsTransportError(code) ? "" : " " + syscode::Util::StringVal(answer["errormsg"])));
    // A refusal by the server is explained in its own words, whether or not automatic login is
    // allowed. A transport failure has no such reason: it leads to the connection-error panel, or
    // to a message with the code when automatic login is off.
    if (!LoginQueries::IsTransportError(code))
      return Message(LOGIN_TITLE, syscode::Util::StringVal(answer["errormsg"]), [this] { Draw(Panel::Input); });
    if (isautologin) return Draw(Panel::ConnError);
    return Message(LOGIN_TITLE, FailureText(answer), [this] { Draw(Panel::Input); });
  }
  LoginSucceeded(answer["data"]);
}

// The end of every successful login, by mail, guest, code or social network. Connect comes last,
// after the answer has been applied to Config and the friends have been loaded from it.
void LoginScreen::LoginSucceeded(const rt::Value& data) {
  LoginRecords::SaveLogin(Config::loginemail, Config::loginpassword, Config::loginsystem);
  // The lambda holds its own copy of the message, since the answer's data is no longer there when
  // the delay of 1000 ms has passed.
  if (auto message = LoginAnswer::MessageOf(data)) {
    // Not bound to the screen: the game server's first message may hide it before this comes.
    rt::Loop::Current()
        .After(SERVER_MESSAGE_DELAY_MS,
               [m = *message] {
                 LoginMessageWin::Show(m.title, m.message, m.image_url, m.button_text, m.button_url, m.close_button, {},
                                       rt::Value::MakeList(), m.type, m.close_countdown);
               })
        .Release();
  }
  LoginAnswer::ApplyToConfig(data);
  const rt::Value& advert = data["advert"];
  const std::string publisher = syscode::Util::StringVal(advert["publisher_id"]);
  const std::string unit = syscode::Util::StringVal(advert["ad_unit_id"]);
  // Interstitials are set up only for this one provider, and only when both identifiers are
  // present; otherwise the login goes on without them.
  if (syscode::Util::StringVal(advert["advert"]) == "AdMob" && !publisher.empty() && !unit.empty())
    syscode::Platform::InitInterstitial(publisher, unit);
  syscode::Friends::LoadExternalFriendsAPP(data);
  syscode::Comm::Connect();
}

void LoginScreen::OnReminderAnswer(const rt::Value& answer) {
  // Success is the code REMINDER_SENT alone. Any other answer shows its failure text and returns
  // to the reminder panel, where the player can try again.
  if (LoginQueries::ErrorOf(answer) == LoginQueries::REMINDER_SENT)
    return Message(REMINDER_TITLE, Lang::Get("password_reset_link_sent"), [this] { Draw(Panel::Input); });
  Message(REMINDER_TITLE, FailureText(answer), [this] { Draw(Panel::LoginError); });
}

// ---- Messages ----

void LoginScreen::Message(const std::string& title, const std::string& text, std::function<void()> then) {
  CheckChecks();
  // The title is a language id and is translated here, while the text must come ready to show. The
  // callback is bound to the screen, so the `this` that callers capture in `then` is not used once
  // the screen has gone.
  MessageWin::Show(Lang::Get(title), text, rt::Bind(this, [then = std::move(then)](const rt::Value&) { then(); }));
}

std::string LoginScreen::FailureText(const rt::Value& answer) {
  const int code = LoginQueries::ErrorOf(answer);
  if (LoginQueries::IsTransportError(code)) return CodeText(code);
  return syscode::Util::StringVal(answer["errormsg"]);
}

std::string LoginScreen::CodeText(int code) { return Lang::Get(CONNECT_ERROR) + "\n#" + std::to_string(code); }

}  // namespace uibase
