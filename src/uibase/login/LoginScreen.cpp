/*
 * Runs the login window from the stored records to the panel that the player sees. Prepare resets
 * the state, hides everything, loads the records and starts an automatic login or a ping; the
 * window stays invisible until Draw shows one panel. pagename and inputenabled are the state that
 * the rest shares: SetInputsEnable, OnTyped and OnWindowChange act on the panel that pagename
 * names, and CheckChecks derives the guest button from both. AfterClose ends the listening and the
 * alignment that Prepare and Draw set up.
 */
#include "uibase/login/LoginScreen.h"

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/loop/Calendar.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/Button.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

using syscode::Config;
using syscode::Imitation;
using syscode::Lang;

namespace {

constexpr const char* PANEL_INPUT = "PANEL_INPUT";
constexpr const char* PANEL_LOGIN_ERROR = "PANEL_LOGIN_ERROR";
constexpr const char* PANEL_CONN_ERROR = "PANEL_CONN_ERROR";
constexpr const char* PANEL_FB = "PANEL_FB";
// OnWindowChange indexes this array with pagename, so its order must follow that of Panel.
constexpr const char* PANELS[] = {PANEL_INPUT, PANEL_LOGIN_ERROR, PANEL_CONN_ERROR, PANEL_FB};
constexpr const char* PLAY_ICON = "PLAY";
constexpr const char* CLOSE_ICON = "X";
constexpr const char* KING = "KING";
/// The sites whose own logo the art holds; every other site shows "xe".
constexpr const char* LOGO_SITES = "|ar|bg|br|de|es|pl|ro|ru|si|tr|us|xa|xs|cz|hu|";
constexpr const char* OTHER_LOGO = "xe";
constexpr double DIMMED = 0.5;

}  // namespace

void LoginScreen::Register() { syscode::WinRegistration<LoginScreen> registration(SYMBOL); }

// ---- Start ----

void LoginScreen::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  // These defaults decide the start when no login record is stored: isautologin stays true but
  // autologintype stays empty, and StartAutoLogin falls through to the ping.
  pagename = Panel::None;
  inputenabled = true;
  guiddata.reset();
  logindata.reset();
  isautologin = true;
  autologintype.clear();
  isdatawaiting = true;
  syscode::Sys::codegame = false;

  syscode::Util::StopAllChildrenMov(this);
  // The window manager is told to wait for data. The first Draw reports the arrival, and
  // isdatawaiting keeps later ones from reporting it again.
  if (properties) properties->waitfordata = true;
  if (auto input = std::dynamic_pointer_cast<rt::Clip>(PanelClip(PANEL_INPUT)))
    input->GotoAndStop(Config::desktop ? "DESKTOP" : "MOBILE");
  for (const char* panel : PANELS)
    if (auto clip = PanelClip(panel)) clip->SetVisible(false);
  SetVisible(false);

  if (auto logo = Child<rt::Clip>("GAMELOGO")) {
    // The bars on both sides make the search match whole codes only: "hu" is looked up as "|hu|",
    // so a part of a code, such as "h", finds nothing and gets the other logo.
    const bool own = std::string(LOGO_SITES).find("|" + Config::siteid + "|") != std::string::npos;
    logo->GotoAndStop(own ? Config::siteid : OTHER_LOGO);
    Imitation::FreeBitmapAll(logo.get());
  }
  ReadStoredRecords();
  MakeInputs();
  windowchange_ = Imitation::ListenStage(syscode::WinMgr::WINDOWCHANGE, rt::Bind(this, [this](rt::Event&) {
                                           // The manager announces a change before it records it: look once it has.
                                           rt::Loop::Current().Post(rt::Bind(this, &LoginScreen::OnWindowChange));
                                         }));
  typed_ = Imitation::ListenStage(rt::events::TEXT_INPUT, rt::Bind(this, [this](rt::Event& e) { OnTyped(e); }));
  if (auto code = Field(PANEL_INPUT, "CODE_INP")) code->SetRestrict(CODE_DIGITS);
  // Comes last: an automatic e-mail login needs the credentials that ReadStoredRecords loaded and
  // the input fields that MakeInputs prepared.
  StartAutoLogin();
}

void LoginScreen::MakeInputs() {
  // The layout's labels become the fields the player types into.
  const struct {
    const char* panel;
    const char* child;
    int maxchars;
  } inputs[] = {{PANEL_INPUT, "INPUT_LOGINEMAIL", MAX_ADDRESS},
                {PANEL_INPUT, "INPUT_LOGINPASSWORD", MAX_PASSWORD},
                {PANEL_INPUT, "CODE_INP", CODE_LENGTH},
                {PANEL_LOGIN_ERROR, "INPUT_PASS", MAX_ADDRESS},
                {PANEL_LOGIN_ERROR, "INPUT_INFOS", MAX_ADDRESS}};
  // A field that the layout lacks is skipped. Both reminder fields take the length of an address,
  // INPUT_PASS too, since it asks where to send the password and is not one itself.
  for (const auto& input : inputs) {
    if (auto field = Field(input.panel, input.child)) {
      field->SetType(rt::TextType::Input);
      field->SetMaxChars(input.maxchars);
    }
  }
}

void LoginScreen::ReadStoredRecords() {
  logindata = LoginRecords::ReadLogin();
  // Without a stored record Config keeps the e-mail and password it already holds, and FillInputs
  // shows those.
  if (logindata) {
    isautologin = logindata->enable_autologin;
    autologintype = logindata->autologin;
    Config::loginemail = logindata->email;
    Config::loginpassword = logindata->password;
  }
  guiddata = LoginRecords::ReadGuid();
}

// Only "MAIL" and "FACE" log in by themselves. A last login as guest ("GUID"), a log-out ("false")
// or a switched-off setting leads to the ping.
void LoginScreen::StartAutoLogin() {
  if (isautologin && autologintype == "MAIL") {
    // The fields hold the stored credentials before OnMailLogin runs, although no panel has been
    // drawn yet.
    FillInputs();
    OnMailLogin();
  } else if (isautologin && autologintype == "FACE") {
    OnSocialLogin();
  } else {
    SendPing();
  }
}

void LoginScreen::OnWindowChange() {
  // Another window is on top when one is current or any is stacked; the screen then takes no input
  // at all.
  const bool covered = syscode::WinMgr::currentwindow || !syscode::WinMgr::windowstack.empty();
  if (covered) return Imitation::EnableInput(*this, false);
  // Panel order as in Panel, after None.
  const int shown = static_cast<int>(pagename) - 1;
  // Panel::Input gives 0 and Panel::ConnError gives 2. Before the first Draw pagename is None,
  // which gives -1, and no panel is enabled.
  if (shown >= 0 && shown < static_cast<int>(std::size(PANELS)))
    if (auto panel = PanelClip(PANELS[shown])) Imitation::EnableInput(*panel, true);
  // Puts back the recorded state instead of plainly enabling: if a query switched the inputs off
  // before the other window came, they stay off after it has gone.
  SetInputsEnable(inputenabled);
}

void LoginScreen::AfterClose() {
  // From here on no new window change or typed key is delivered to the screen.
  windowchange_.Disconnect();
  typed_.Disconnect();
  SetInputsEnable(false);
  if (auto problem = PanelClip(PANEL_INPUT) ? PanelClip(PANEL_INPUT)->ChildByName("TXT_PROBLEM") : nullptr)
    Imitation::RemoveEvents(problem.get());
  // On desktop no click was ever attached to BTN_FACEBOOK, so there is none to remove.
  if (!Config::desktop) {
    for (const char* panel : {PANEL_INPUT, PANEL_LOGIN_ERROR})
      if (auto clip = PanelClip(panel))
        if (auto social = clip->ChildByName("BTN_FACEBOOK")) Imitation::RemoveEvents(social.get());
  }
  syscode::Aligner::UnSetAutoAlign(this);
}

void LoginScreen::Hide() { syscode::WinMgr::HideBaseHandler(SYMBOL); }

// ---- Panels ----

void LoginScreen::Draw(Panel panel) {
  SetVisible(true);
  // Must run while pagename still names the old panel, because SetInputsEnable works on the
  // current one. The draw functions of the input, login-error and connection-error panels enable
  // their own inputs again.
  SetInputsEnable(false);
  // None is not drawable and stands for the input panel.
  pagename = panel == Panel::None ? Panel::Input : panel;
  for (const char* name : PANELS)
    if (auto clip = PanelClip(name)) clip->SetVisible(false);
  switch (pagename) {
    case Panel::LoginError: DrawLoginError(); break;
    case Panel::ConnError: DrawConnError(); break;
    case Panel::Fb: DrawFb(); break;
    default: DrawInput(); break;
  }
  syscode::Aligner::SetAutoAlignFunc(std::static_pointer_cast<rt::DisplayObject>(shared_from_this()),
                                     rt::Bind(this, &LoginScreen::Align));
  // Done only after the panel has been drawn, so the manager learns of the window when it has
  // something to show.
  if (isdatawaiting) {
    syscode::WinMgr::WindowDataArrived(this);
    isdatawaiting = false;
  }
  // Follows the changes of texts, icons and visibility above, so that the refresh covers them.
  Imitation::FreeBitmapAll(this);
  Imitation::UpdateAll(this);
}

// The art must hold the panel itself, while a child missing from it is skipped.
void LoginScreen::DrawInput() {
  auto panel = PanelClip(PANEL_INPUT);
  if (auto npc = std::dynamic_pointer_cast<VuzoCharacters>(panel->ChildByName("NPC"))) npc->Set(KING);
  if (auto guest = Field(PANEL_INPUT, "TXT_GUEST")) Lang::Set(guest, "login_win_new_player");
  for (auto [child, id] : {std::pair{"TXT_REGISTER", "login_win_welcome_txt"},
                           {"TXT_LOGIN", "login"},
                           {"TXT_PROBLEM", "problem_with_login"},
                           {"TXT_CODE", "friendly_game_code_login"},
                           {"TXT_TERMS", "reg_accept_privacy_2"},
                           {"TXT_TOS", "reg_accept_tos_2"}})
    if (auto field = Field(PANEL_INPUT, child)) Lang::Set(field, id);
  for (const char* button : {"BTN_GUEST", "BTN_CODE", "BTN_LOGIN"})
    if (auto* b = dynamic_cast<VuzoButton*>(ButtonOf(PANEL_INPUT, button))) b->SetIcon(PLAY_ICON);
  OnButton(PANEL_INPUT, "BTN_GUEST", &LoginScreen::OnGuestLogin);
  OnButton(PANEL_INPUT, "BTN_CODE", &LoginScreen::OnCodeLogin);
  OnButton(PANEL_INPUT, "BTN_LOGIN", &LoginScreen::OnMailLogin);
  FillInputs();
  if (!Config::desktop) {
    // Takes the function and not its result, so the address is worked out from the site at the
    // time of the tap.
    auto opens = [](std::string (*address)()) {
      return [address](syscode::TouchEvent&) { syscode::PlatformHost::Current().open_browser(address()); };
    };
    if (auto terms = panel->ChildByName("TXT_TERMS")) Imitation::AddEventClick(*terms, opens(&PrivacyAddress));
    if (auto tos = panel->ChildByName("TXT_TOS")) Imitation::AddEventClick(*tos, opens(&TosAddress));
    for (const char* box : {"CHECK_1", "CHECK_2"}) {
      auto clip = std::dynamic_pointer_cast<rt::Container>(panel->ChildByName(box));
      if (!clip) continue;
      // Each draw clears the ticks, so a player who comes back from another panel has to accept
      // both texts again.
      if (auto tick = clip->ChildByName("CHECK")) tick->SetVisible(false);
      Imitation::AddEventClick(*clip, rt::Bind(this, &LoginScreen::ToggleCheck, box));
    }
    Listen(PANEL_INPUT, "BTN_FACEBOOK", &LoginScreen::OnSocialLogin);
  }
  // The problem line leads to the login-error panel, whose exit button leads back here.
  if (auto problem = panel->ChildByName("TXT_PROBLEM"))
    Imitation::AddEventClick(*problem, rt::Bind(this, &LoginScreen::Draw, Panel::LoginError));
  // Runs after the ticks were cleared, because it ends in CheckChecks: on mobile the guest button
  // stays off until both boxes are ticked.
  SetInputsEnable(true);
  panel->SetVisible(true);
}

// Used by DrawInput and, before any panel is drawn, by the automatic e-mail login. The texts come
// from Config, so a redraw replaces whatever was typed but not stored there.
void LoginScreen::FillInputs() {
  auto email = Field(PANEL_INPUT, "INPUT_LOGINEMAIL");
  auto password = Field(PANEL_INPUT, "INPUT_LOGINPASSWORD");
  if (email) {
    email->SetVisible(true);
    email->SetText(Config::loginemail);
  }
  if (password) {
    password->SetVisible(true);
    // Masked before the text is set, so the password does not stand in a plain field in between.
    password->SetDisplayAsPassword(true);
    password->SetText(Config::loginpassword);
  }
}

void LoginScreen::ToggleCheck(const char* box) {
  auto clip = std::dynamic_pointer_cast<rt::Container>(PanelClip(PANEL_INPUT)->ChildByName(box));
  if (!clip) return;
  // The tick's visibility is itself the state of the box. CheckChecks reads it back, so it has to
  // run after the change.
  if (auto tick = clip->ChildByName("CHECK")) tick->SetVisible(!tick->Visible());
  CheckChecks();
  Imitation::FreeBitmapAll(clip.get());
  Imitation::UpdateAll(clip.get());
}

void LoginScreen::DrawLoginError() {
  auto panel = PanelClip(PANEL_LOGIN_ERROR);
  for (auto [child, id] : {std::pair{"TXT_PASS", "send_me_password"},
                           {"TXT_INFOS", "send_me_info"},
                           {"TXT_FB", "fb_login_desc"},
                           {"TXT_PROBLEM", "problem_with_login_long"}})
    if (auto field = Field(PANEL_LOGIN_ERROR, child)) Lang::Set(field, id);
  // Desktop offers no social login: the button and its text are hidden, and no click is attached.
  if (Config::desktop) {
    if (auto social = panel->ChildByName("BTN_FACEBOOK")) social->SetVisible(false);
    if (auto field = Field(PANEL_LOGIN_ERROR, "TXT_FB")) field->SetVisible(false);
  } else {
    Listen(PANEL_LOGIN_ERROR, "BTN_FACEBOOK", &LoginScreen::OnSocialLogin);
  }
  // The key tells OnReminder which mail is wanted, and OnTyped passes the same two keys for the
  // return key. The binding holds its own string, so it does not depend on this loop's variables.
  for (auto [child, key] : {std::pair{"BTN_PASS", "pass"}, {"BTN_INFOS", "infos"}}) {
    if (Button* b = ButtonOf(PANEL_LOGIN_ERROR, child))
      b->SetLangAndClick("send", rt::Bind(this, &LoginScreen::OnReminder, std::string(key)));
  }
  if (auto* exit = dynamic_cast<VuzoButton*>(ButtonOf(PANEL_LOGIN_ERROR, "BTN_EXIT"))) {
    exit->SetIcon(CLOSE_ICON);
    exit->AddEventClick(rt::Bind(this, &LoginScreen::Draw, Panel::Input));
  }
  SetInputsEnable(true);
  panel->SetVisible(true);
}

void LoginScreen::DrawConnError() {
  auto panel = PanelClip(PANEL_CONN_ERROR);
  if (auto field = Field(PANEL_CONN_ERROR, "TXT_CONN_SHORT")) Lang::Set(field, "conn_desc_short");
  if (auto field = Field(PANEL_CONN_ERROR, "TXT_CONN_LONG")) Lang::Set(field, "conn_desc_long");
  if (Button* retry = ButtonOf(PANEL_CONN_ERROR, "BTN_RETRY")) {
    retry->SetLangAndClick("retry", rt::Bind(this, [this] {
                             // Switched off before the ping goes out, so a second tap cannot send
                             // another while the first is pending.
                             SetInputsEnable(false);
                             SendPing();
                           }));
  }
  if (auto* exit = dynamic_cast<VuzoButton*>(ButtonOf(PANEL_CONN_ERROR, "BTN_EXIT"))) {
    exit->SetIcon(CLOSE_ICON);
    // Leaving goes to the input panel without a new ping.
    exit->AddEventClick(rt::Bind(this, &LoginScreen::Draw, Panel::Input));
  }
  SetInputsEnable(true);
  panel->SetVisible(true);
}

// Does not call SetInputsEnable(true), as that has no case for this panel. inputenabled therefore
// stays false from Draw until another panel is drawn, and the two buttons here work regardless of
// it.
void LoginScreen::DrawFb() {
  auto panel = PanelClip(PANEL_FB);
  for (auto [child, id] :
       {std::pair{"TITLE", "fblogin_title"}, {"TEXT_MAIL", "fblogin_text_mail"}, {"TEXT_REG", "fblogin_text_reg"}})
    if (auto field = Field(PANEL_FB, child)) field->SetHtmlText(Lang::Get(id));
  if (Button* login = ButtonOf(PANEL_FB, "BTN_LOGIN"))
    login->SetLangAndClick("login", rt::Bind(this, &LoginScreen::Draw, Panel::Input));
  if (Button* reg = ButtonOf(PANEL_FB, "BTN_REG")) {
    reg->SetLangAndClick("fb_convert_greenbutton", [](syscode::TouchEvent&) {
      syscode::PlatformHost::Current().open_browser(Lang::Get("fblogin_link"));
    });
  }
  panel->SetVisible(true);
}

// Centres the window, then scales the backdrop to cover the stage. The backdrop is a child of the
// window, so stage sizes and positions must first be converted into the window's own units, which
// is why the window is placed first.
void LoginScreen::Align() {
  syscode::Aligner::CenterWindow(this);
  auto backdrop = ChildByName("BACKDROP");
  // The scale is a divisor below.
  if (!backdrop || ScaleX() <= 0) return;
  // The kingdom behind the panels reaches every edge of the screen, whatever its shape.
  backdrop->SetScale(1);
  const rt::Rect art = backdrop->GetRect(backdrop.get());
  // Art without an area would make the ratios below divide by zero.
  if (art.width <= 0 || art.height <= 0) return;
  // With a stage of 1000 by 600 and a window scale of 0.5, the backdrop must fill 2000 by 1200
  // window units.
  const double width = syscode::Aligner::stagewidth / ScaleX(), height = syscode::Aligner::stageheight / ScaleY();
  // The larger ratio wins, so neither side falls short: art of 1000 by 800 gives 2 and 1.5, hence
  // 2, and its height of 1600 reaches beyond the needed 1200.
  const double cover = std::max(width / art.width, height / art.height);
  // The middle of the stage in window units: for a window at X 100 with scale 0.5 on a stage 1000
  // wide, (500 - 100) / 0.5 = 800.
  const double cx = (syscode::Aligner::stagewidth / 2 - X()) / ScaleX();
  const double cy = (syscode::Aligner::stageheight / 2 - Y()) / ScaleY();
  backdrop->SetScale(cover);
  // Subtracts the scaled middle of the art, including its own offset, which need not be 0. In the
  // example, art from 0 to 1000 at scale 2 gives 800 - 2 * 500 = -200, which is 100 - 200 * 0.5 =
  // 0 on the stage: exactly the left edge.
  backdrop->SetPosition(cx - cover * (art.x + art.width / 2), cy - cover * (art.y + art.height / 2));
}

// ---- Input state ----

void LoginScreen::SetInputsEnable(bool enable) {
  // Only the current panel is touched. For None and Fb nothing is switched, but the flag is still
  // recorded. BTN_GUEST is left out of the list because CheckChecks decides about it.
  switch (pagename) {
    case Panel::Input:
      SetPanelInputs(PANEL_INPUT, {"BTN_CODE", "BTN_LOGIN"}, {"INPUT_LOGINEMAIL", "INPUT_LOGINPASSWORD"}, enable);
      break;
    case Panel::LoginError:
      SetPanelInputs(PANEL_LOGIN_ERROR, {"BTN_PASS", "BTN_INFOS"}, {"INPUT_PASS", "INPUT_INFOS"}, enable);
      break;
    case Panel::ConnError: SetPanelInputs(PANEL_CONN_ERROR, {"BTN_EXIT", "BTN_RETRY"}, {}, enable); break;
    default: break;
  }
  // Must be set before CheckChecks, which reads it.
  inputenabled = enable;
  CheckChecks();
}

void LoginScreen::SetPanelInputs(const char* panel, std::initializer_list<const char*> buttons,
                                 std::initializer_list<const char*> inputs, bool enable) {
  auto clip = PanelClip(panel);
  if (!clip) return;
  for (const char* name : buttons)
    if (Button* b = ButtonOf(panel, name)) b->SetEnabled(enable);
  // Only the look changes here: the clip is dimmed to half, and its click listener is not touched.
  if (!Config::desktop)
    if (auto social = clip->ChildByName("BTN_FACEBOOK")) social->SetAlpha(enable ? 1 : DIMMED);
  for (const char* name : inputs)
    if (auto input = clip->ChildByName(name)) Imitation::EnableInput(*input, enable);
}

// Makes the return key act like the button beside the field: in INPUT_LOGINPASSWORD it runs
// OnMailLogin, in INPUT_INFOS it calls OnReminder with "infos". Each row has either a login method
// or a reminder key, never both.
void LoginScreen::OnTyped(rt::Event& event) {
  const struct {
    Panel page;
    const char* panel;
    const char* input;
    const char* button;
    void (LoginScreen::*login)();
    const char* reminder;
  } forms[] = {{Panel::Input, PANEL_INPUT, "INPUT_LOGINEMAIL", "BTN_LOGIN", &LoginScreen::OnMailLogin, nullptr},
               {Panel::Input, PANEL_INPUT, "INPUT_LOGINPASSWORD", "BTN_LOGIN", &LoginScreen::OnMailLogin, nullptr},
               {Panel::Input, PANEL_INPUT, "CODE_INP", "BTN_CODE", &LoginScreen::OnCodeLogin, nullptr},
               {Panel::LoginError, PANEL_LOGIN_ERROR, "INPUT_PASS", "BTN_PASS", nullptr, "pass"},
               {Panel::LoginError, PANEL_LOGIN_ERROR, "INPUT_INFOS", "BTN_INFOS", nullptr, "infos"}};
  for (const auto& form : forms) {
    const auto field = Field(form.panel, form.input);
    // The page is compared too, because the fields of hidden panels still exist.
    if (pagename != form.page || !field || !Imitation::IsReturnIn(event, *field)) continue;
    // Comes before the check of the button, so the return key is consumed even when it may not
    // send anything.
    event.PreventDefault();
    const Button* button = ButtonOf(form.panel, form.button);
    // Holds the keyboard to the same rule as the tap, so return cannot start a second query while
    // the inputs are off. A layout without the button does not block the key.
    if (!inputenabled || (button && !button->btnenabled)) return;
    if (form.login) {
      (this->*form.login)();
    } else {
      OnReminder(form.reminder);
    }
    return;
  }
}

// Reads the two boxes again and sets the guest button by them. On desktop it does nothing, so the
// button's state is left alone there.
void LoginScreen::CheckChecks() {
  if (Config::desktop) return;
  auto panel = PanelClip(PANEL_INPUT);
  if (!panel) return;
  auto ticked = [&](const char* box) {
    auto clip = std::dynamic_pointer_cast<rt::Container>(panel->ChildByName(box));
    auto tick = clip ? clip->ChildByName("CHECK") : nullptr;
    // A missing box or tick counts as not accepted, which keeps the guest button off.
    return tick && tick->Visible();
  };
  checkPrivacy = ticked("CHECK_1");
  checkTos = ticked("CHECK_2");
  // Off while a query is pending too: a second guest tap would register a second account.
  if (Button* guest = ButtonOf(PANEL_INPUT, "BTN_GUEST"))
    guest->SetEnabled(checkPrivacy && checkTos && inputenabled && pagename == Panel::Input);
}

// ---- Children ----

std::shared_ptr<rt::Container> LoginScreen::PanelClip(const char* panel) const { return Child<rt::Container>(panel); }

// Null when the panel is missing, so callers test the result before use.
std::shared_ptr<rt::TextField> LoginScreen::Field(const char* panel, const char* child) const {
  auto clip = PanelClip(panel);
  return clip ? LabelField(clip->ChildByName(child)) : nullptr;
}

// The plain pointer does not keep the button alive: the panel owns it, so use it at once and do
// not store it. Null also when the child exists but is not a Button.
Button* LoginScreen::ButtonOf(const char* panel, const char* child) const {
  auto clip = PanelClip(panel);
  return clip ? dynamic_cast<Button*>(clip->ChildByName(child).get()) : nullptr;
}

void LoginScreen::OnButton(const char* panel, const char* child, void (LoginScreen::*method)()) {
  Button* button = ButtonOf(panel, child);
  if (!button) return;
  button->AddEventClick(rt::Bind(this, method));
}

// The counterpart of OnButton for children that need not be a Button: the click is attached to the
// clip itself.
void LoginScreen::Listen(const char* panel, const char* child, void (LoginScreen::*method)()) {
  auto clip = PanelClip(panel);
  auto target = clip ? clip->ChildByName(child) : nullptr;
  if (!target) return;
  Imitation::AddEventClick(*target, rt::Bind(this, method));
}

// Sites other than "hu" and "cz" get the English text; TosAddress chooses by the same rule.
std::string LoginScreen::PrivacyAddress() {
  if (Config::siteid == "hu") return PRIVACY_HU;
  if (Config::siteid == "cz") return PRIVACY_CZ;
  return PRIVACY_EN;
}

std::string LoginScreen::TosAddress() {
  if (Config::siteid == "hu") return TOS_HU;
  if (Config::siteid == "cz") return TOS_CZ;
  return TOS_EN;
}

bool LoginScreen::SocialLoginEnded() {
  rt::Date end;
  end.year = SOCIAL_END_YEAR;
  end.month = SOCIAL_END_MONTH;
  end.day = SOCIAL_END_DAY;
  // The comparison is strict: at the very moment of the end date the social login has not ended
  // yet.
  return rt::Loop::Current().GetClock().EpochMs() > rt::Calendar::FromLocal(end);
}

}  // namespace uibase
