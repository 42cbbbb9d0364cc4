// The avatar window's steps: the choice of a display name with its suggestions, and the
// registration of an e-mail address. Neither the address nor anything of the account's answers
// is ever written to a trace.
#include <algorithm>

#include "runtime/codec/Utf8.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "settings/AvatarWin.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/config/Config.h"
#include "syscode/config/Version.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/web/JsQuery.h"
#include "uibase/dialogs/MessageWin.h"
#include "uibase/widgets/VuzoButton.h"

namespace settings {

using syscode::Config;
using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr const char* SUGGESTIONS_PATH = "client_namesugg.php?";
constexpr const char* NAME_PATH = "stal_data.php?";
constexpr const char* ACCOUNT_PATH = "mobil.php";
constexpr int RECOMMENDED_LINES = 3;

// Joins with commas and leaves out empty parts, so "a", "" and "b" give "a,b" without a doubled
// comma.
std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += ",";
    out += part;
  }
  return out;
}

int ErrorOf(const rt::Value& answer) { return syscode::IntVal(answer["error"]); }

// Removes the exact text "<br>" and puts nothing in its place: "one<br>two" becomes "onetwo".
std::string WithoutBreaks(std::string text) {
  for (size_t at; (at = text.find("<br>")) != std::string::npos;) text.erase(at, 4);
  return text;
}

}  // namespace

std::string AvatarWin::NameText() const {
  const auto field = Field("SNAME");
  if (!field) return "";
  return Config::rtl ? Imitation::GetRTLEditText(*field) : field->Text();
}

void AvatarWin::SetConfirmEnabled(bool enabled) {
  if (auto confirm = Button("CONFIRM_BTN")) confirm->SetEnabled(enabled);
}

void AvatarWin::SetCloseShown(bool shown) {
  if (auto close = ChildByName("BTNCLOSE")) close->SetVisible(shown);
}

// Frame 0 hides the mark. The callers use 1 for an accepted name and 2 for one that is refused or
// could not be checked.
void AvatarWin::SetMark(int frame) {
  const auto mark = std::dynamic_pointer_cast<rt::Clip>(ChildByName("NAME_ICON"));
  if (!mark) return;
  mark->SetVisible(frame > 0);
  if (frame > 0) Imitation::GotoFrame(*mark, frame);
}

// Shows the description in place of the error line; ShowWrong does the reverse, so the two do not
// overlap. An empty id keeps the description's present text.
void AvatarWin::ShowDesc(const std::string& id) {
  if (auto wrong = ChildByName("WRONG_NAME")) wrong->SetVisible(false);
  const auto desc = ChildByName("NAME_DESC");
  if (!desc) return;
  desc->SetVisible(true);
  if (!id.empty())
    if (auto field = Field("NAME_DESC")) Util::SetText(*field, WithoutBreaks(Lang::Get(id)));
}

void AvatarWin::ShowWrong(const std::string& id) {
  if (auto desc = ChildByName("NAME_DESC")) desc->SetVisible(false);
  if (auto wrong = ChildByName("WRONG_NAME")) wrong->SetVisible(true);
  if (auto field = Field("WRONG_NAME")) Util::SetText(*field, Lang::Get(id));
}

void AvatarWin::HideRecommendedLines() {
  // A timer left running from an earlier answer would otherwise hide the lines of the next one too
  // early.
  hide_lines_timer_.Cancel();
  for (int i = 1; i <= RECOMMENDED_LINES; ++i)
    if (auto line = ChildByName("RECOMMENDED" + std::to_string(i))) line->SetVisible(false);
}

// Entered from Prepare for a player without a name. The close button is hidden, which also makes
// CanClose refuse, so the step is left by way of an accepted name.
void AvatarWin::ShowNameReg() {
  step_ = Step::Name;
  SetCloseShown(false);
  if (auto caption = Field("C_NAME")) Lang::Set(caption, "avatarwin_txt_2");
  if (auto field = Field("SNAME")) {
    field->SetType(rt::TextType::Input);
    field->SetMaxChars(MAX_NAME);
    if (Config::rtl) Imitation::RTLEditSetup(*field);
    // Kept in a member because Hide and OnSuggClick have to remove this same handler object again.
    namechange_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &AvatarWin::OnSNameChange));
    Util::AddEventListener(*field, rt::events::CHANGE, namechange_);
  }
  ShowDesc("emsg_login_name_format");
  SetMark(0);
  for (const char* name : {"MALE_BTN", "FEMALE_BTN", "AVATAR_EDITOR_BUTTON", "BTNAVATAR", "AVATAR"})
    if (auto child = ChildByName(name)) child->SetVisible(true);
  // An empty field is no name yet: nothing to confirm, nothing refused.
  SetConfirmEnabled(!NameText().empty());
  HideRecommendedLines();
  for (int i = 1; i <= RECOMMENDED_LINES; ++i)
    if (auto line = ChildByName("RECOMMENDED" + std::to_string(i)))
      Imitation::AddEventClick(*line, rt::Bind(this, &AvatarWin::OnSuggClick), rt::Value::MakeRecord({{"v", i}}));
  Imitation::FreeBitmapAll(this);
}

// Entered for a player who already has a name: the name field becomes plain text showing it, and
// the confirm button is enabled at once, as no check has to come first.
void AvatarWin::ShowAvatarReg() {
  step_ = Step::Avatar;
  SetCloseShown(true);
  if (auto caption = Field("C_NAME")) Lang::Set(caption, "avatarwin_txt_8");
  if (auto wrong = ChildByName("WRONG_NAME")) wrong->SetVisible(false);
  if (auto desc = ChildByName("NAME_DESC")) desc->SetVisible(false);
  SetMark(1);
  for (const char* name : {"MALE_BTN", "FEMALE_BTN", "AVATAR_EDITOR_BUTTON", "BTNAVATAR", "AVATAR"})
    if (auto child = ChildByName(name)) child->SetVisible(true);
  SetConfirmEnabled(true);
  if (auto field = Field("SNAME")) {
    field->SetType(rt::TextType::Dynamic);
    Util::SetText(*field, Sys::mydata.name);
  }
  HideRecommendedLines();
  for (int i = 1; i <= RECOMMENDED_LINES; ++i)
    if (auto line = ChildByName("RECOMMENDED" + std::to_string(i))) Imitation::RemoveEvents(line.get());
  Imitation::FreeBitmapAll(this);
}

// Runs on each edit of the name. It takes back the earlier verdict, so confirming stays off until
// an answer says the name is free or a suggestion is picked. Cancelling the timer first means that
// a query goes out only after typing has paused for SUGGEST_DELAY_MS.
void AvatarWin::OnSNameChange() {
  if (step_ != Step::Name) return;
  SetMark(0);
  ShowDesc("");
  suggest_timer_.Cancel();
  SetConfirmEnabled(false);
  const std::string name = NameText();
  if (rt::Utf8::Length(name) >= MIN_NAME) {
    // The text is read again when the timer fires, not captured now.
    suggest_timer_ =
        rt::Loop::Current().After(SUGGEST_DELAY_MS, rt::Bind(this, [this] { LoadSuggestions(NameText()); }));
    return;
  }
  ShowDesc("emsg_login_name_format");
  HideRecommendedLines();
  // Too short is refused; an emptied field is only the prompt again.
  SetMark(name.empty() ? 0 : 2);
}

void AvatarWin::LoadSuggestions(const std::string& triedname) {
  // One query at a time: the text typed meanwhile is asked about when the running one ends.
  if (issuggestionsloading || triedname.empty()) return;
  HideRecommendedLines();
  issuggestionsloading = true;
  // Emptied while the query runs, so names from an earlier answer can neither be picked nor count
  // as suggested.
  namesug.clear();
  const std::string version = std::to_string(syscode::Version::value);
  // The user name and the last name go as one text with a comma between them; without a last name
  // there is no comma.
  std::string name = Config::loginusername;
  if (!Config::userlastname.empty()) name += "," + Config::userlastname;
  rt::Value newsugg = rt::Value::MakeRecord(
      {{"sex", properties_.sex}, {"name", name}, {"tried_name", triedname}, {"version", version}});
  if (!Config::useremail.empty()) newsugg.Set("email", Config::useremail);
  const rt::Value body = rt::Value::MakeRecord(
      {{"data", Joined({triedname, Config::loginusername, Config::userlastname, Config::useremail, version})},
       {"sex", properties_.sex},
       {"newsugg", newsugg}});
  syscode::JsQuery::Load(
      [asked = triedname](rt::Value& args) {
        // The flag is the class's: it is cleared by every answer, whether the window is still
        // open or not, so that a failed query never stops the next ones.
        issuggestionsloading = false;
        // Uses mc and not the window that asked, which may be closed by now. If another window is
        // open, it gets the answer and compares the asked name with its own field.
        if (mc) mc->OnNameSug(args[0], asked);
      },
      rt::Value::MakeList(), std::string(SUGGESTIONS_PATH) + Sys::FormatGetParamsStoc(nullptr, true), body);
}

// Judges the name in the field from the back end's answer. Only "free" enables the confirm button;
// all other outcomes leave it off. For a name that is not free, the suggestions are shown for a
// limited time.
void AvatarWin::OnNameSug(const rt::Value& answer, const std::string& asked) {
  if (mc.get() != this || step_ != Step::Name) return;
  // An answer for a text the player has typed over says nothing of the text now in the field:
  // that one is asked about instead.
  const std::string now = NameText();
  if (now != asked) {
    // A text that is too short needs no query, and if the delay timer is still running it will ask
    // by itself.
    if (rt::Utf8::Length(now) >= MIN_NAME && !suggest_timer_.Active()) LoadSuggestions(now);
    return;
  }
  namesug.clear();
  const rt::Value& data = answer["data"];
  for (size_t i = 0; i < data.Size(); ++i) namesug.push_back(Util::StringVal(data[i]));
  std::string state = Util::StringVal(answer["tried_name"]);
  if (state.empty() && namesug.empty() && ErrorOf(answer) != 0) {
    // The back end did not answer: the name is not known to be taken, only unchecked.
    SetMark(2);
    SetConfirmEnabled(false);
    HideRecommendedLines();
    ShowDesc("settings_name_unchecked");
    return;
  }
  // Without a stated verdict the number of names decides: exactly one means free, none or several
  // mean busy.
  if (state.empty()) state = namesug.size() == 1 ? "free" : "busy";
  if (state == "free") {
    SetMark(1);
    SetConfirmEnabled(true);
    return;
  }
  SetMark(state == "busy" ? 2 : 0);
  SetConfirmEnabled(false);
  if (ErrorOf(answer) == 0) {
    for (int i = 1; i <= RECOMMENDED_LINES; ++i) {
      const auto line = ChildByName("RECOMMENDED" + std::to_string(i));
      if (!line) continue;
      const bool has = static_cast<size_t>(i) <= namesug.size();
      line->SetVisible(has);
      if (has)
        if (auto field = Field(("RECOMMENDED" + std::to_string(i) + ".FIELD").c_str()))
          Util::SetText(*field, namesug[size_t(i - 1)]);
    }
  }
  ShowDesc("avatarwin_txt_7");
  // Given in seconds and kept in a static, so it also applies to later answers that bring no
  // timeout. The default of 30 becomes 30000 milliseconds below.
  if (answer.Has("timeout")) namesug_timeout = Util::NumberVal(answer["timeout"], namesug_timeout);
  hide_lines_timer_.Cancel();
  hide_lines_timer_ = rt::Loop::Current().After(static_cast<int64_t>(namesug_timeout * 1000), rt::Bind(this, [this] {
                                                  for (int i = 1; i <= RECOMMENDED_LINES; ++i)
                                                    if (auto line = ChildByName("RECOMMENDED" + std::to_string(i)))
                                                      line->SetVisible(false);
                                                }));
}

void AvatarWin::OnSuggClick(syscode::TouchEvent& event) {
  if (step_ != Step::Name) return;
  // A missing number becomes 0 and a negative one a huge unsigned value; the range check below
  // rejects both.
  const size_t index = static_cast<size_t>(event.params["v"].Integer(0));
  if (index < 1 || index > namesug.size()) return;
  if (auto field = Field("SNAME")) {
    // Putting the text in runs no check and no query: the name is one the back end offered.
    const auto listener = namechange_;
    if (listener) Util::RemoveEventListener(*field, rt::events::CHANGE, listener);
    if (Config::rtl)
      Imitation::SetRTLEditText(*field, namesug[index - 1]);
    else
      field->SetText(namesug[index - 1]);
    if (listener) Util::AddEventListener(*field, rt::events::CHANGE, listener);
  }
  // A check still waiting from earlier typing would otherwise start for the name just picked.
  suggest_timer_.Cancel();
  SetMark(0);
  // The line above spoke of the name that was taken, not of the one just picked.
  ShowDesc("settings_name_picked");
  SetConfirmEnabled(true);
}

// Sends the chosen name; the avatar follows only after the name has been accepted. The button is
// switched off first so that a second tap cannot send it twice.
void AvatarWin::OnSendNameAndAvatar() {
  SetConfirmEnabled(false);
  const std::string name = NameText();
  if (name.empty()) return;
  suggest_timer_.Cancel();
  // In this step edits, suggestion clicks and late suggestion answers are all ignored, so the name
  // cannot change while it is being decided.
  step_ = Step::NameQuery;
  // True when the name equals one in the last answer, whether it was clicked or typed by hand.
  const bool suggested = std::find(namesug.begin(), namesug.end(), name) != namesug.end();
  const rt::Value body = rt::Value::MakeRecord({{"cmd", "uname_set"}, {"uname", name}, {"suggested", suggested}});
  syscode::JsQuery::Load(rt::Bind(this, [this](rt::Value& args) { SendAvatarAndCode(args[0]); }), rt::Value::MakeList(),
                         std::string(NAME_PATH) + Sys::FormatGetParamsStoc(nullptr, true), body);
}

void AvatarWin::SendAvatarAndCode(const rt::Value& answer) {
  if (mc.get() != this || step_ != Step::NameQuery) return;
  const std::string result = Util::StringVal(answer["data"]["result"]);
  // Both conditions must hold: no error and the result "OK". An answer without a result is
  // therefore a refusal with the general text "name_wrong".
  if (ErrorOf(answer) != 0 || result != "OK") {
    // Back to the name step so that edits count again. The confirm button stays off until another
    // name is found free or a suggestion is picked.
    step_ = Step::Name;
    ShowWrong(result == "CHAR"   ? "nameselection_error_char"
              : result == "DENY" ? "nameselection_error_deny"
                                 : "name_wrong");
    SetMark(2);
    return;
  }
  if (auto wrong = ChildByName("WRONG_NAME")) wrong->SetVisible(false);
  if (auto desc = ChildByName("NAME_DESC")) desc->SetVisible(false);
  SetMark(1);
  // The name is now final, so typing is locked before the wait for the avatar to be stored begins.
  if (auto field = Field("SNAME")) Imitation::EnableInput(*field, false);
  HideRecommendedLines();
  // Moves to Storing; AfterStored then leads to the registration or closes the window.
  StoreAvatar(true);
}

void AvatarWin::SetRegText(const std::string& id) {
  if (auto field = Field("C_REG_1")) Util::SetText(*field, Lang::Get(id, rt::Value(std::string())));
}

// Reached after the avatar has been sent, from ConfirmClick or AfterStored. Resetting the
// picture's tick here therefore does not change what was stored.
void AvatarWin::ShowEmailRegistration() {
  step_ = Step::Registration;
  ShowEditor(false);
  // Must come before the field lookups below, because the frame brings the registration page's own
  // fields.
  Imitation::GotoFrame(*this, "REG");
  ChooseBuiltIn();
  SetCloseShown(true);
  Speak("avatarwin_txt_4");
  SetRegText("avatarwin_txt_3");
  if (auto field = Field("C_REG_2")) Util::SetText(*field, Lang::Get("avatarwin_txt_5"));
  if (auto field = Field("C_REG_3")) Util::SetText(*field, Lang::Get("avatarwin_txt_6"));
  if (auto pass = ChildByName("PASS")) pass->SetVisible(false);
  if (auto field = Field("PASS")) field->SetText("");
  if (auto email = Field("INPUT_REGEMAIL")) {
    email->SetType(rt::TextType::Input);
    email->SetMaxChars(254);
    Imitation::SetFocus(*email);
  }
  SetConfirmEnabled(true);
  if (auto caption = Field("TXT_NEWSLETTER")) Util::SetText(*caption, Lang::Get("reg_subscribe_newsletter"));
  // The newsletter starts as not wanted, and the tick is hidden to match; OnChecks flips both
  // together.
  newsletter_ = false;
  if (auto box = std::dynamic_pointer_cast<rt::Container>(ChildByName("CHECK_3"))) {
    if (auto tick = box->ChildByName("CHECK")) tick->SetVisible(false);
    Imitation::AddEventClick(*box, rt::Bind(this, &AvatarWin::OnChecks));
  }
  // The frame's change brought its own children; what stays (the window's frame, the avatar,
  // the buttons, the messenger) looks as before and keeps its images, so that the new page
  // costs its own parts and not a repaint of the whole window.
  Imitation::CollectChildren(this);
}

void AvatarWin::OnChecks() {
  newsletter_ = !newsletter_;
  if (auto tick = Find("CHECK_3.CHECK")) tick->SetVisible(newsletter_);
}

void AvatarWin::OnRegistration() {
  SetConfirmEnabled(false);
  // With the button hidden CanClose refuses too, so the window stays open until the answer
  // arrives.
  SetCloseShown(false);
  const auto email = Field("INPUT_REGEMAIL");
  regemail_ = email ? Util::StrTrim(email->Text()) : "";
  // An empty address, or one of blanks only, means the player declines: the window closes with its
  // callback and sends nothing.
  if (regemail_.empty()) return Hide();
  step_ = Step::RegistrationQuery;
  rt::Value body = rt::Value::MakeRecord({{"email", regemail_}});
  // A guest with a stored pair has that account upgraded; any other player registers the address
  // with register2, the only form that carries the newsletter choice and the client version.
  if (guiddata_) {
    body.Set("cmd", "upgrade_guid");
    body.Set("guid", guiddata_->first);
    body.Set("password", guiddata_->second);
  } else {
    body.Set("cmd", "register2");
    body.Set("newletter", newsletter_ ? 1 : 0);
    body.Set("clientver", syscode::Version::value);
  }
  syscode::JsQuery::Load(rt::Bind(this, [this](rt::Value& args) { OnRegistrationResult(args[0]); }),
                         rt::Value::MakeList(), ACCOUNT_PATH, body);
}

void AvatarWin::OnRegistrationResult(const rt::Value& answer) {
  if (mc.get() != this || step_ != Step::RegistrationQuery) return;
  // Shown again for both outcomes, so a failed registration can also be left without another try.
  SetCloseShown(true);
  if (ErrorOf(answer) != 0) {
    // The step goes back first, so that a confirmation sends the address again. The button itself
    // is enabled only when the message's callback runs.
    step_ = Step::Registration;
    uibase::MessageWin::Show(Lang::Get("registration"), Util::StringVal(answer["errormsg"]),
                             rt::Bind(this, [this](const rt::Value&) { SetConfirmEnabled(true); }));
    return;
  }
  // From here a confirmation simply closes the window.
  step_ = Step::Registered;
  SetRegText("password_create_link_sent");
  // Nothing is left to fill in or tick: the address stays shown as it went.
  for (const char* name : {"C_REG_2", "C_REG_3", "CHECK_3", "TXT_NEWSLETTER"})
    if (auto child = ChildByName(name)) child->SetVisible(false);
  if (auto email = Field("INPUT_REGEMAIL")) Imitation::EnableInput(*email, false);
  Speak("settings_registered_speech");
  Config::loginemail = regemail_;
  // Needed besides the address: a guest's loginsystem is not changed here, so NeedsRegistration
  // would go on asking without this flag.
  registered = true;
  SetConfirmEnabled(true);
}

}  // namespace settings
