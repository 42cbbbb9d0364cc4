/*
 * Runs the settings window, one clip whose four frames serve as its pages: soldier and avatar,
 * game options, account data, and the legal notice. SetActivePage is the centre: the tabs and each
 * change of the player's record lead to it, and it jumps to the frame and has the matching Show
 * method fill it. The pages read Sys::mydata and partly write to it before any server answer. Flag
 * changes go to the game server at the click, account changes go to the web back end, and the
 * soldier is sent only in AfterClose. Message boxes take the window's place, so HideWin has to be
 * followed by RestoreWin.
 */
#include "settings/Settings.h"

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "settings/AvatarWin.h"
#include "settings/SelectCountryWin.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/config/Version.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/MessageWin.h"
#include "uibase/login/LoginRecords.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/TabMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace settings {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;
using uibase::SoldierSkins;

namespace {

const syscode::WinRegistration<Settings> SETTINGS(Settings::SYMBOL);

// The order is fixed by the page numbers: page 1 is the entry at index 0. The switch in
// SetActivePage and the captions given to the tabs follow the same order, so a page added or moved
// must change in all three.
constexpr std::array<const char*, Settings::PAGES> FRAMES = {"CUSTOMIZE", "GAME", "PERSONAL", "IMPRESSUM"};
constexpr const char* ACCOUNT_PATH = "stal_data.php?";
constexpr const char* MAIL_LOGIN = "MAIL";
// The space before the colon does not break, so the colon cannot wrap alone onto the next line.
constexpr const char* NBSP_COLON = "\u00a0:";

/// The ids that stand for no country.
bool NoCountry(const std::string& id) {
  // An empty id counts as no country too, and "ap" does on every site, unlike in the country
  // chooser.
  return id.empty() || id == "a1" || id == "a2" || id == "ap" || id == "eu" || id == "--";
}

// A child that is missing or is no VuzoButton gives null, and callers then leave that button out.
std::shared_ptr<uibase::VuzoButton> ButtonAt(const rt::Container& window, const std::string& path) {
  return std::dynamic_pointer_cast<uibase::VuzoButton>(window.Find(path));
}

}  // namespace

std::string Settings::ImpressumText() {
  return Lang::Get("impressum_in_settings") + "\n\nV" + syscode::Version::Text();
}

std::shared_ptr<rt::TextField> Settings::Field(const std::string& path) const {
  const auto child = Find(path);
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(child)) return holder->Child<rt::TextField>("FIELD");
  return nullptr;
}

// A caption whose field is not in the current frame is passed over silently.
void Settings::Caption(const char* child, const std::string& text) {
  if (auto field = Field(child)) Util::SetText(*field, text);
}

void Settings::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  mc = std::static_pointer_cast<Settings>(SharedAs<rt::DisplayObject>());
  // The window shows once the store's catalogue has come.
  if (properties) properties->waitfordata = true;
  Util::StopAllChildrenMov(this);
  if (auto close = ButtonAt(*this, "BTNCLOSE")) {
    close->SetIcon("X");
    close->AddEventClick(rt::Bind(this, &Settings::Hide));
  }
  // The choice starts at the soldier in use; AfterClose compares the two to decide whether
  // anything has to be sent.
  selected_soldier = syscode::ToInt<int>(Sys::mydata.soldier);
  mydatachange_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, [this] {
                                                 // A window that is no longer the current one ignores
                                                 // the change instead of drawing itself again.
                                                 if (mc.get() == this) SetActivePage(currentpage_);
                                               }));
  if (auto tabs = std::dynamic_pointer_cast<uibase::TabMov>(ChildByName("TABS"))) {
    // The account tab is an e-mail account's alone; the legal notice then takes its place.
    if (syscode::Config::loginsystem != MAIL_LOGIN) {
      // Only the position changes: the fourth tab moves to the place of the hidden third but still
      // stands for page 4.
      const auto third = tabs->ChildByName("TTAB3");
      const auto fourth = tabs->ChildByName("TTAB4");
      if (third && fourth) {
        fourth->SetX(third->X());
        third->SetVisible(false);
      }
    }
    tabs->Set({"customize", "game_settings", "personal_settings", "impressum_title"},
              rt::Bind(this, &Settings::SetActivePage));
  } else {
    // Without tabs nothing else would open a page, so the first one is opened directly.
    SetActivePage(1);
  }
  // The timer needs a running loop; where there is none, the window works without the regular
  // tick.
  if (rt::Loop::HasCurrent())
    soldier_timer_ = rt::Loop::Current().Every(COUNTDOWN_MS, rt::Bind(this, &Settings::OnTimer));
  syscode::Aligner::SetAutoAlign(SharedAs<rt::DisplayObject>());
}

void Settings::SetActivePage(int page) {
  if (page < 1 || page > PAGES) return;
  // The page drawn again as it stands (at each new player record) keeps the images of what did
  // not change: its parts announce their own changes. Another page is another frame, made anew.
  const bool again = page == currentpage_ && shown_once_;
  // The repeat test above must come before this assignment, or every call would look like a
  // repeat. shown_once_ covers the first drawing, when currentpage_ may already hold the wanted
  // number.
  currentpage_ = page;
  shown_once_ = true;
  // The frame has to change first, because the Show methods look up their children by name in the
  // frame that is displayed.
  Imitation::GotoFrame(*this, std::string(FRAMES[size_t(page - 1)]));
  switch (page) {
    case 1: ShowCustomSettings(); break;
    case 2: ShowGameSettings(); break;
    case 3: ShowPersonalSettings(); break;
    default: ShowImpressum(); break;
  }
  Imitation::CollectChildren(this);
  if (!again) Imitation::FreeBitmapAll(this);
}

void Settings::ShowCustomSettings() {
  Caption("C_SOLDIERS", Lang::Get("your_soldiers"));
  Caption("C_SOLDIERS2", Lang::Get("your_soldiers_description"));
  Caption("C_AVATAR", Lang::Get("avatar") + NBSP_COLON);
  Caption("C_AVATAR2", Lang::Get("avatar_description"));
  RequestCatalogue();
  UpdateSoldiers(false);
  // With soldier 0 there is nothing to leaf through, so the arrows and the description are hidden.
  for (const char* child : {"NEXTBTN", "PREVBTN", "C_SOLDIERS2"})
    if (auto object = ChildByName(child)) object->SetVisible(selected_soldier != 0);
  for (const auto& [name, step] : {std::pair{"NEXTBTN", 1}, std::pair{"PREVBTN", -1}}) {
    if (auto arrow = ButtonAt(*this, name)) {
      arrow->SetIcon(step > 0 ? "RIGHT" : "LEFT");
      arrow->AddEventClick(rt::Bind(this, &Settings::OnPrevNextClick, step));
    }
  }
  if (Sys::mydata.customavatar.empty()) {
    // Nothing is sent: the avatar becomes the player's when it is confirmed in the editor. One
    // face is made for the window's life, so that each new player record does not change it.
    if (random_avatar_.empty()) {
      syscode::AvatarProperties random = syscode::AvatarFactory::CreateProperties();
      // A sex of 2 is passed on as it is; any other value, an unset one included, makes a face of
      // kind 1.
      syscode::AvatarFactory::RandomizeProperties(random, Sys::mydata.sex == 2 ? 2 : 1);
      random_avatar_ = syscode::AvatarFactory::FormatProperties(random);
    }
    // Only the local record is filled. A new record without an avatar is empty here again and gets
    // the same face back.
    Sys::mydata.customavatar = random_avatar_;
  }
  // This follows the step above so that customavatar is filled by the time the flag selects it.
  if (syscode::Config::loginsystem == "NKLA" || Sys::mydata.extavatar.empty()) Sys::mydata.usecustomavatar = true;
  // The user cache shows the avatar that the record chose; a random one made here is not in it yet.
  if (Sys::mydata.usecustomavatar)
    syscode::Extdata::SetUserData(std::to_string(Sys::mydata.id), rt::Value(Sys::mydata.name),
                                  rt::Value(Sys::mydata.customavatar));
  // The picture is asked for by the player's id, so the user cache has to be brought up to date
  // before this.
  if (auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(ChildByName("AVATAR"))) {
    avatar->Clear();
    avatar->DisableClick();
    avatar->ShowUID(rt::Value(Sys::mydata.id));
  }
  // The avatar is read at the click, not when the page is drawn, so the editor starts from the
  // latest one. The picture's frame and the button share this action.
  auto customize = [this] {
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values.Set("strdef", Sys::mydata.customavatar);
    properties->values.Set("previewmc", nullptr);
    syscode::WinMgr::OpenWindow(AvatarWin::SYMBOL, properties);
  };
  if (auto frame = ChildByName("BTNAVATAR")) Imitation::AddEventClick(*frame, rt::Bind(this, customize));
  if (auto button = ButtonAt(*this, "BTNCUSTOMIZE")) button->SetLangAndClick("customize", rt::Bind(this, customize));
}

void Settings::ShowGameSettings() {
  Caption("C_COUNTRY", Lang::Get("country") + NBSP_COLON);
  Caption("C_OPTIONS", Lang::Get("game_options") + NBSP_COLON);
  Caption("C_AUDIO", Lang::Get("audio_options") + NBSP_COLON);
  Caption("C_QPRGAME", Lang::Get("qprgame_title"));
  Caption("C_AUTOBOT", Lang::Get("autobot_title"));
  Caption("C_EFFECTS", Lang::Get("sound_effects"));
  Caption("C_MUSIC", Lang::Get("music"));
  Caption("C_FRIENDLY", Lang::Get("allow_friendly_game_invite"));
  Caption("C_AUTOLOGIN", Lang::Get("autologin_title"));
  const std::string& id = Sys::mydata.country;
  const bool none = NoCountry(id);
  // An id such as "eu" shows as "--" and the word for unknown, with the flag cleared, while
  // COUNTRYID still gets the id itself.
  Caption("COUNTRYNAME", none ? "--\u00a0" + Lang::Get("unknown") : syscode::Extdata::CountryName(id));
  Caption("COUNTRYID", id);
  if (auto flag = std::dynamic_pointer_cast<uibase::CountryFlagMov>(ChildByName("COUNTRYFLAG")))
    none ? flag->Clear() : flag->Set(id);
  if (auto button = ButtonAt(*this, "BTNCHANGECOUNTRY"))
    button->SetLangAndClick("do_change", rt::Bind(this, [] { syscode::WinMgr::OpenWindow(SelectCountryWin::SYMBOL); }));
  for (const char* hidden : {"C_AUTOBOT", "CB_AUTOBOT"})
    if (auto child = ChildByName(hidden)) child->SetVisible(false);
  // The boxes share one handler and are told apart by the name bound here, which must match a
  // comparison in OnBox.
  for (const char* box : {"CB_QPRGAME", "CB_FRIENDLY", "CB_EFFECTS", "CB_MUSIC", "CB_AUTOLOGIN"})
    if (auto clip = ChildByName(box))
      Imitation::AddEventClick(*clip, rt::Bind(this, &Settings::OnBox, std::string(box)));
  UpdateCheckBoxes();
}

// The mark is display only; the setting itself lives in the player's record or the login record.
void Settings::Tick(const char* box, bool ticked) {
  if (auto tick = Find(std::string(box) + ".CHECK")) tick->SetVisible(ticked);
}

void Settings::UpdateCheckBoxes() {
  const int64_t flags = Sys::mydata.flags;
  const int64_t sndvol = Sys::mydata.sndvol;
  // These two flags forbid something, so the box is ticked while the bit is clear.
  Tick("CB_QPRGAME", (flags & UF_NOQPRGAME) == 0);
  Tick("CB_FRIENDLY", (flags & UF_NOFRIENDLY) == 0);
  // One set bit within the mask is enough for a tick.
  Tick("CB_EFFECTS", (sndvol & EFFECTS_MASK) != 0);
  Tick("CB_MUSIC", (sndvol & MUSIC_MASK) != 0);
  const auto login = uibase::LoginRecords::ReadLogin();
  // Without a login record the box is ticked: automatic login counts as on until it is turned off.
  Tick("CB_AUTOLOGIN", !login || login->enable_autologin);
}

void Settings::OnBox(const std::string& box) {
  if (box == "CB_QPRGAME") SendFlags(UF_NOQPRGAME);
  if (box == "CB_FRIENDLY") SendFlags(UF_NOFRIENDLY);
  // The result is stored back because UpdateCheckBoxes reads the sound state from the record.
  if (box == "CB_EFFECTS") Sys::mydata.sndvol = Sys::ToggleSound(EFFECTS_MASK);
  if (box == "CB_MUSIC") Sys::mydata.sndvol = Sys::ToggleSound(MUSIC_MASK);
  if (box == "CB_AUTOLOGIN") {
    const auto login = uibase::LoginRecords::ReadLogin();
    // Writes the opposite of what the box shows. With no record it shows a tick, so the first
    // click stores false; a stored false becomes true.
    uibase::LoginRecords::SetLoginField("enable_autologin", !(!login || login->enable_autologin));
  }
  UpdateCheckBoxes();
}

void Settings::SendFlags(int64_t bit) {
  // Flips one bit and keeps the others: with flags 5, bit 4 gives 1, and a second click gives 5
  // again. The whole value is sent, and as the record changes first, the box follows without
  // waiting for an answer.
  Sys::mydata.flags ^= bit;
  syscode::Comm::SendCommand("SETDATA",
                             rt::XmlAttributes{{"FLAGS", Sys::mydata.flags}, {"SNDVOL", Sys::mydata.sndvol}});
}

// Besides filling the page this empties its password fields, which is why the click handlers call
// it again once they have read them.
void Settings::ShowPersonalSettings() {
  Caption("C_PASSCH", Lang::Get("change_pass_title"));
  Caption("C_OLDPASS", Lang::Get("old_pass") + NBSP_COLON);
  Caption("C_NEWPASS", Lang::Get("new_pass") + NBSP_COLON);
  Caption("C_RPASS", Lang::Get("repeat_pass") + NBSP_COLON);
  Caption("C_EMAILCH", Lang::Get("change_email_title"));
  Caption("C_EMAIL", Lang::Get("email") + NBSP_COLON);
  Caption("C_PASS", Lang::Get("password") + NBSP_COLON);
  Caption("C_DELETEME", Lang::Get("delete_me_title"));
  Caption("C_PASS2", Lang::Get("password") + NBSP_COLON);
  for (const char* input : {"OLDPASS", "NEWPASS", "RPASS", "PASS", "PASS2", "EMAIL"}) {
    auto field = Field(input);
    if (!field) continue;
    field->SetType(rt::TextType::Input);
    // The address stays readable and keeps its text; masking and emptying are for the passwords.
    if (std::string_view(input) == "EMAIL") continue;
    field->SetDisplayAsPassword(true);
    field->SetText("");
  }
  if (auto b = ButtonAt(*this, "BTNCHANGEPASS"))
    b->SetLangAndClick("do_change", rt::Bind(this, &Settings::OnChangePassClick));
  if (auto b = ButtonAt(*this, "BTNCHANGEEMAIL"))
    b->SetLangAndClick("do_change", rt::Bind(this, &Settings::OnChangeEmailClick));
  if (auto b = ButtonAt(*this, "BTNDELETEME")) b->SetLangAndClick("delete", rt::Bind(this, &Settings::OnDeleteMeClick));
}

void Settings::OnChangePassClick() {
  const auto text = [this](const char* input) {
    auto field = Field(input);
    return field ? field->Text() : std::string();
  };
  const std::string fresh = text("NEWPASS"), repeat = text("RPASS");
  // The first test catches a forgotten repetition: "abc" with an empty repeat asks for it, while
  // "abc" with "abd" is reported as different. The order matters, since the second test alone
  // would also match the first case.
  const char* refusal = !fresh.empty() && repeat.empty() ? "emsg_repeat_pass"
                        : fresh != repeat                ? "emsg_pass_not_same"
                                                         : nullptr;
  // The page is not drawn again on a refusal, so the player finds the typed text still there when
  // the window returns.
  if (refusal) {
    HideWin();
    uibase::MessageWin::Show(Lang::Get("error"), Lang::Get(refusal), rt::Bind(this, &Settings::RestoreWin), 1);
    return;
  }
  SendAccount(rt::Value::MakeRecord({{"cmd", "changepass"}, {"oldpass", text("OLDPASS")}, {"newpass", fresh}}),
              "change_pass_title", "pass_changed");
  // The texts are already copied into the request, so the fields can be emptied without waiting
  // for the answer.
  ShowPersonalSettings();
}

void Settings::OnChangeEmailClick() {
  const auto email = Field("EMAIL");
  const auto pass = Field("PASS");
  SendAccount(rt::Value::MakeRecord(
                  {{"cmd", "changemail"}, {"email", email ? email->Text() : ""}, {"pass", pass ? pass->Text() : ""}}),
              "change_email_title", "email_changed");
  ShowPersonalSettings();
}

void Settings::OnDeleteMeClick() {
  const auto pass = Field("PASS2");
  // The password is copied before the question is asked, because the answer comes later and a
  // redraw in between would empty the field.
  const std::string password = pass ? pass->Text() : "";
  HideWin();
  uibase::MessageWin::AskYesNo(Lang::Get("delete_me_title"), Lang::Get("ask_delete_me"), Lang::Get("yes"),
                               Lang::Get("no"), rt::Bind(this, [this, password](const rt::Value& args) {
                                 RestoreWin();
                                 // The value 1 is the yes; with any other answer nothing is sent.
                                 if (args[0].Integer(0) == 1)
                                   SendAccount(rt::Value::MakeRecord({{"cmd", "deleteme"}, {"pass", password}}),
                                               "delete_me_title", "me_deleted");
                                 // The password field is emptied after either answer, but only
                                 // while this window still shows page 3, whose fields the method
                                 // fills.
                                 if (mc.get() == this && currentpage_ == 3) ShowPersonalSettings();
                               }));
}

void Settings::SendAccount(const rt::Value& body, const std::string& title, const std::string& success) {
  // The passwords and the address go only to the web back end, never to a trace.
  rt::Value query = rt::Value::MakeRecord();
  // The callback holds just the two text keys and not the window, so the request may outlast it;
  // ShowResult looks for the current window itself.
  syscode::JsQuery::Load([title, success](rt::Value& args) { ShowResult(args[0], title, success); },
                         rt::Value::MakeList(), std::string(ACCOUNT_PATH) + Sys::FormatGetParamsStoc(&query), body);
}

void Settings::ShowResult(const rt::Value& answer, const std::string& title, const std::string& success) {
  // If the window was closed before the answer came, the result is dropped without a message.
  if (!mc) return;
  mc->HideWin();
  const rt::Value& error = answer["error"];
  // An answer without an "error" entry counts as success, as does an error of 0; otherwise the
  // text shown is the answer's own "errormsg".
  const bool ok = error.IsAbsent() || Util::NumberVal(error, 0) == 0;
  // A weak pointer, so that an open message box neither keeps a closed window alive nor calls into
  // one that is gone.
  const std::weak_ptr<Settings> window = mc;
  uibase::MessageWin::Show(
      ok ? Lang::Get(title) : Lang::Get("error"), ok ? Lang::Get(success) : Util::StringVal(answer["errormsg"]),
      [window](const rt::Value&) {
        if (auto w = window.lock()) w->RestoreWin();
      },
      ok ? 2 : 1);
}

// The window stays open with its page and fields; it is merely invisible and deaf to input until
// RestoreWin.
void Settings::HideWin() {
  Imitation::EnableInput(*this, false);
  SetVisible(false);
}

void Settings::RestoreWin() {
  SetVisible(true);
  Imitation::EnableInput(*this, true);
}

void Settings::ShowImpressum() { Caption("IMPRESSUM_FIELD", ImpressumText()); }

// This only asks for the closing; the clean-up and the sending of the soldier belong to
// AfterClose.
void Settings::Hide() { syscode::WinMgr::CloseWindow(this); }

void Settings::AfterClose() {
  syscode::Aligner::UnSetAutoAlign(this);
  // Both timers stop here so that no later tick works on a closed window.
  soldier_timer_.Cancel();
  store_wait_.Cancel();
  // The skin in use changes on the server only here, and only to an owned one.
  if (SoldierSkins::ChoiceToSend(soldiers_, selected_soldier, syscode::ToInt<int>(Sys::mydata.soldier)))
    syscode::Comm::SendCommand("SETDATA", {{"SOLDIER", selected_soldier}});
  // Dropping the connection ends the listening for new player records.
  mydatachange_ = {};
  if (mc.get() == this) mc.reset();
}

}  // namespace settings
