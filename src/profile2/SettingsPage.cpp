/*
 * Fills the settings page from `Sys::mydata` and the player's record, and turns taps and typed
 * text into `SETDATA` commands, web queries or a saved login record. `Draw` may run many times: it
 * binds the handlers, labels the parts and ends in `UpdateCheckBoxes`, which reads the boxes'
 * state from the stored data. Handlers change that data first and then have the boxes redrawn.
 * Dialogs hide the profile window and bring it back from their callback. `Destroy` takes off the
 * handlers that `Draw` put on.
 */
#include "profile2/SettingsPage.h"

#include "profile2/PageList.h"
#include "profile2/Profile2.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/config/Version.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace profile2 {

using syscode::Config;
using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

const rt::SymbolClasses::Registration<SettingsPage> PAGE("profile2.SettingsPage");
const rt::SymbolClasses::Registration<uibase::List> COUNTRY_LINES("profile2.CountryLines");

/// The countries a player can have without being able to choose them, shown as unknown.
constexpr std::array<const char*, 5> UNKNOWN_COUNTRIES = {"a1", "a2", "ap", "eu", "--"};
constexpr const char* UNKNOWN = "--";

void Write(const rt::Container& parent, const char* name, const std::string& text) {
  uibase::WriteLabel(parent, name, text);
}

}  // namespace

// `Start(nullptr)` is the page's own way to redraw: `Draw` then keeps the record it was given
// earlier.
void SettingsPage::Start(rt::Value* record) { Draw(record); }

// Runs its body once, though `Draw` calls it each time. Without the flag, each redraw would empty
// the fields and the player would lose what he had typed.
void SettingsPage::SetUpInputs() {
  if (inputs_set_) return;
  inputs_set_ = true;
  for (const char* name : INPUTS) {
    if (auto field = uibase::LabelIn(*this, name)) {
      field->SetType(rt::TextType::Input);
      field->SetText("");
    }
  }
  // Passwords never show as typed, whatever the layout says.
  for (const char* name : PASSWORDS)
    if (auto field = uibase::LabelIn(*this, name)) field->SetDisplayAsPassword(true);
}

// An input that the layout lacks reads as empty text, just like one left blank, so callers need no
// null check.
std::string SettingsPage::InputText(const char* name) const {
  auto field = uibase::LabelIn(*this, name);
  return field ? Util::GetRTLEditText(*field) : std::string();
}

// A `VuzoButton` takes the handler itself, while other clips get it through `Imitation`. `Destroy`
// makes the same distinction, so a new name bound here must also join its list. A name that the
// layout lacks is passed over.
void SettingsPage::Click(const char* name, void (SettingsPage::*handler)()) {
  auto child = ChildByName(name);
  if (!child) return;
  if (auto button = std::dynamic_pointer_cast<uibase::VuzoButton>(child))
    button->AddEventClick(rt::Bind(this, handler));
  else
    Imitation::AddEventClick(*child, rt::Bind(this, handler));
}

void SettingsPage::Draw(rt::Value* record) {
  // The pointer is kept, not the record, and the page does not own it: it must stay valid for as
  // long as the page reads or writes the newsletter setting.
  if (record) userdata_ = record;
  SetUpInputs();
  for (const char* hidden : {"C_4", "CB_4"})
    if (auto child = ChildByName(hidden)) child->SetVisible(false);
  Write(*this, "C_COUNTRY", Lang::Get(Config::siteid == "us" ? "your_state+\u00a0:" : "your_country+\u00a0:"));
  Write(*this, "C_SAVE_COUNTRY", Lang::Get("custom_settings"));
  if (auto save = Child<uibase::VuzoButton>("BTN_SAVE_COUNTRY")) save->SetIcon("SETTINGS_WHITE");
  Click("BTN_SAVE_COUNTRY", &SettingsPage::OnSaveCountry);
  // Each draw closes the country panel. The items only give the list its length and ids; the row
  // callbacks look up `countryList` again by index, so its order must match the items.
  if (auto panel = uibase::PartOf(*this, "COUNTRYLIST")) {
    panel->SetVisible(false);
    rt::Value items = rt::Value::MakeList();
    if (const Profile2* window = Window())
      for (const CountryChoice& c : window->countryList) items.Push(rt::Value(c.id));
    PageList::Fill(*panel, "MLINES", "MLINE", items, COUNTRY_ROW,
                   rt::Bind(this, [this](rt::Clip&, int index) { OnCountryListClick(index); }),
                   rt::Bind(this, &SettingsPage::DrawCountryLine));
  }
  // Works on a copy, so the player's stored country stays as it is. For example "eu" becomes "--"
  // here, which then picks the flag and the text "unknown".
  std::string country = Sys::mydata.country;
  for (const char* unknown : UNKNOWN_COUNTRIES)
    if (country == unknown) country = UNKNOWN;
  if (auto flag = Child<uibase::CountryFlagMov>("COUNTRYFLAG")) flag->Set(country);
  Write(*this, "COUNTRYNAME",
        country == UNKNOWN || country.empty() ? Lang::Get("unknown") : syscode::Extdata::CountryName(country));
  Write(*this, "C_FRIENDLY", Lang::Get("allow_friendly_game_invite"));
  Write(*this, "C_QPRGAME", Lang::Get("allow_qpr_game"));
  Write(*this, "C_EFFECTS", Lang::Get("sound_effects"));
  Write(*this, "C_MUSIC", Lang::Get("sound_music"));
  Write(*this, "C_AUTOLOGIN", Lang::Get("autologin_title"));
  Write(*this, "C_NEWSLETTER", Lang::Get("reg_subscribe_newsletter"));
  Click("CB_FRIENDLY", &SettingsPage::OnFriendlyClick);
  Click("CB_QPRGAME", &SettingsPage::OnQPRGameClick);
  Click("CB_EFFECTS", &SettingsPage::OnEffectsClick);
  Click("CB_MUSIC", &SettingsPage::OnMusicClick);
  Click("CB_AUTOLOGIN", &SettingsPage::OnAutologinClick);
  Click("CB_NEWSLETTER", &SettingsPage::OnNewsletterClick);
  UpdateCheckBoxes();
  Write(*this, "C_PASSCH", Lang::Get("change_pass_title"));
  Write(*this, "C_OLDPASS", Lang::Get("old_pass+\u00a0:"));
  Write(*this, "C_NEWPASS", Lang::Get("new_pass+\u00a0:"));
  Write(*this, "C_RPASS", Lang::Get("repeat_pass+\u00a0:"));
  Write(*this, "C_SAVE_PASS", Lang::Get("save"));
  Write(*this, "C_EMAILCH", Lang::Get("change_email_title"));
  Write(*this, "C_EMAIL", Lang::Get("email+\u00a0:"));
  Write(*this, "C_PASS", Lang::Get("password+\u00a0:"));
  Write(*this, "C_SAVE_EMAIL", Lang::Get("save"));
  Write(*this, "C_DELETEME", Lang::Get("delete_me_title"));
  Write(*this, "C_DELETE_ME_PASS", Lang::Get("password"));
  for (const char* save : {"BTN_SAVE_PASS", "BTN_SAVE_EMAIL", "BTN_DELETE_ME"})
    if (auto button = Child<uibase::VuzoButton>(save)) button->SetIcon("PIPE_WHITE");
  Click("BTN_SAVE_PASS", &SettingsPage::OnChangePassClick);
  Click("BTN_SAVE_EMAIL", &SettingsPage::OnChangeEmailClick);
  Click("BTN_DELETE_ME", &SettingsPage::OnDeleteMeClick);
  Imitation::CollectChildrenAll(this);
}

// Undoes the `Click` calls of `Draw`, with an empty handler for a `VuzoButton` and `RemoveEvents`
// for other clips. The handlers are bound to this page, so a name left out here would keep its
// handler after the page ends.
void SettingsPage::Destroy() {
  for (const char* name : {"BTN_SAVE_COUNTRY", "CB_FRIENDLY", "CB_AUTOLOGIN", "CB_QPRGAME", "CB_EFFECTS", "CB_MUSIC",
                           "CB_NEWSLETTER", "BTN_SAVE_PASS", "BTN_SAVE_EMAIL", "BTN_DELETE_ME"}) {
    auto child = ChildByName(name);
    if (auto button = std::dynamic_pointer_cast<uibase::VuzoButton>(child))
      button->AddEventClick({});
    else if (child)
      Imitation::RemoveEvents(child.get());
  }
}

// A box is ticked when its `CHECK` child is visible; there is no separate field for it. A missing
// box or mark is ignored.
void SettingsPage::Tick(const char* box, bool ticked) {
  if (auto clip = uibase::PartOf(*this, box))
    if (auto check = clip->ChildByName("CHECK")) check->SetVisible(ticked);
}

// Reads back what `Tick` showed. A box without a `CHECK` counts as not ticked.
bool SettingsPage::Ticked(const char* box) const {
  auto clip = uibase::PartOf(*this, box);
  auto check = clip ? clip->ChildByName("CHECK") : nullptr;
  return check && check->Visible();
}

// Reads the record given to `Draw`, or `fallback_` when the page never got one, so that a click
// still has a place to keep its choice. Any number other than 1 means not subscribed.
bool SettingsPage::Newsletter() const {
  const rt::Value& record = userdata_ ? *userdata_ : fallback_;
  return Util::NumberVal(record["newsletter"]) == 1;
}

void SettingsPage::UpdateCheckBoxes() {
  const syscode::MyData& me = Sys::mydata;
  // The two flags are negative: a set bit means refused, so the box is ticked while the bit is
  // clear.
  Tick("CB_QPRGAME", (me.flags & Config::UF_NOQPRGAME) == 0);
  Tick("CB_FRIENDLY", (me.flags & Config::UF_NOFRIENDLY) == 0);
  // Effects sit in the low eight bits of `sndvol` and music in the four above them. With `sndvol`
  // 768, 768 & 255 is 0 and 768 & 3840 is 768, so effects show off and music on.
  Tick("CB_EFFECTS", (me.sndvol & EFFECTS_MASK) != 0);
  Tick("CB_MUSIC", (me.sndvol & MUSIC_MASK) != 0);
  Tick("CB_NEWSLETTER", Newsletter());
  const bool phone = Config::android || Config::ios;
  for (const char* row : {"C_AUTOLOGIN", "CB_AUTOLOGIN"})
    if (auto child = ChildByName(row)) child->SetVisible(phone);
  // Elsewhere the automatic login row is hidden, and the stored login record need not be loaded.
  if (!phone) return;
  const rt::Value login = syscode::Platform::LoadPersistentData(LOGIN_RECORD);
  const rt::Value& enabled = login["enable_autologin"];
  // A login record without the entry counts as enabled, so the box starts ticked until the player
  // turns it off. A stored bool is taken as it is, and a stored number 0 unticks the box.
  Tick("CB_AUTOLOGIN", enabled.IsBool() ? enabled.Bool() : enabled.IsAbsent() || Util::NumberVal(enabled, 1) != 0);
}

void SettingsPage::EraseInputs() {
  for (const char* name : INPUTS)
    if (auto field = uibase::LabelIn(*this, name)) Util::SetRTLEditText(*field, "");
}

// Paired with `RestoreWin`: whoever hides the window for a dialog must restore it in the dialog's
// callback, or the profile stays invisible.
void SettingsPage::HideWin() {
  if (auto window = Profile2::mc) window->SetVisible(false);
}

void SettingsPage::RestoreWin() {
  if (auto window = Profile2::mc) window->SetVisible(true);
}

// Opens or closes the country panel and sends nothing; the choice itself goes out from
// `OnCountryListClick`.
void SettingsPage::OnSaveCountry() {
  if (auto panel = ChildByName("COUNTRYLIST")) {
    panel->SetVisible(!panel->Visible());
    Imitation::CollectChildrenAll(this);
  }
}

void SettingsPage::DrawCountryLine(rt::Clip& row, int index) {
  const Profile2* window = Window();
  // Rows past the end of the list stand empty, and take no tap (`OnCountryListClick`).
  if (!window || index < 0 || size_t(index) >= window->countryList.size()) {
    row.SetVisible(false);
    return;
  }
  row.SetVisible(true);
  const CountryChoice& country = window->countryList[size_t(index)];
  if (auto flag = row.Child<uibase::CountryFlagMov>("COUNTRYFLAG")) flag->Set(country.id);
  uibase::WriteLabel(row, "CNAME", country.name);
}

// Checks the index again because an empty row can still report a tap. The tapped row belongs to
// the open panel, so the toggle in `OnSaveCountry` closes it. `Sys::mydata.country` is not changed
// here: the page shows the old country until a draw finds a new one there.
void SettingsPage::OnCountryListClick(int index) {
  const Profile2* window = Window();
  if (!window || index < 0 || size_t(index) >= window->countryList.size()) return;
  OnSaveCountry();
  syscode::Comm::SendCommand("SETDATA",
                             {{"COUNTRY", window->countryList[size_t(index)].id}, {"SNDVOL", Sys::mydata.sndvol}});
}

// Flips one bit and leaves the others: flags 5 with bit 4 become 1, and 5 again on the next click.
// The boxes are redrawn at once, without waiting for the server, and the whole flag word is sent,
// not just the changed bit.
void SettingsPage::FlipFlag(uint32_t bit) {
  Sys::mydata.flags ^= bit;
  UpdateCheckBoxes();
  syscode::Comm::SendCommand("SETDATA", {{"FLAGS", int64_t(Sys::mydata.flags)}, {"SNDVOL", Sys::mydata.sndvol}});
}

void SettingsPage::OnFriendlyClick() { FlipFlag(Config::UF_NOFRIENDLY); }

void SettingsPage::OnQPRGameClick() { FlipFlag(Config::UF_NOQPRGAME); }

// Unlike the flag boxes, no command is sent from here: `Sys::ToggleSound` gets the mask, and the
// boxes are then read from `sndvol` again.
void SettingsPage::OnEffectsClick() {
  Sys::ToggleSound(EFFECTS_MASK);
  UpdateCheckBoxes();
}

void SettingsPage::OnMusicClick() {
  Sys::ToggleSound(MUSIC_MASK);
  UpdateCheckBoxes();
}

// Negates what the box shows rather than the stored entry, so the first click on a record without
// the entry turns the login off.
void SettingsPage::OnAutologinClick() {
  const bool enabled = !Ticked("CB_AUTOLOGIN");
  // Loaded, changed and saved as a whole, so the record's other entries survive. Anything that is
  // not a record is replaced by an empty one before the entry is set.
  rt::Value login = syscode::Platform::LoadPersistentData(LOGIN_RECORD);
  if (!login.IsRecord()) login = rt::Value::MakeRecord();
  login.Set("enable_autologin", enabled);
  syscode::Platform::SavePersistentData(LOGIN_RECORD, login);
  UpdateCheckBoxes();
}

// The record changes before the answer comes, so the box follows the click at once;
// `OnNewsletterResult` takes the change back if the request fails.
void SettingsPage::OnNewsletterClick() {
  const bool subscribe = !Newsletter();
  rt::Value& record = userdata_ ? *userdata_ : fallback_;
  record.Set("newsletter", subscribe ? 1 : 0);
  // The time makes the address differ from one request to the next; without a running loop it is
  // 0.
  const int64_t now = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0;
  rt::Value body = rt::Value::MakeRecord(
      {{"cmd", "newsletter"}, {"newsletter", subscribe ? 1 : 0}, {"clientver", syscode::Version::value}});
  // The choice travels with the request and reaches `OnNewsletterResult` as `args[1]`, behind the
  // answer in `args[0]`.
  rt::Value args = rt::Value::MakeList({rt::Value(subscribe)});
  syscode::JsQuery::Load(rt::Bind(this, &SettingsPage::OnNewsletterResult), args,
                         std::string(NEWSLETTER_PHP) + Config::stoc + "&rand=" + std::to_string(now), body);
  UpdateCheckBoxes();
}

// Only a numeric `error` of 0 is a success. An answer that lacks it, or holds it as text, is
// handled as a failure.
void SettingsPage::OnNewsletterResult(rt::Value& args) {
  const rt::Value& result = args[0];
  if (!result["error"].IsNumber() || result["error"].Number() != 0) {
    // Not done: the box goes back to what the back end holds, and the player is told.
    const bool asked = args[1].Bool();
    rt::Value& record = userdata_ ? *userdata_ : fallback_;
    // Takes the choice back only while the record still holds it. If 1 was asked and the player
    // has since clicked back to 0, the record stays at 0.
    if (Newsletter() == asked) record.Set("newsletter", asked ? 0 : 1);
    UpdateCheckBoxes();
    HideWin();
    syscode::UIBase::ShowMessage(Lang::Get("error"), Lang::Get("newsletter_failed"),
                                 rt::Bind(this, [this](const rt::Value&) { RestoreWin(); }));
    return;
  }
  UpdateCheckBoxes();
}

void SettingsPage::ShowError(const char* messageid) {
  HideWin();
  syscode::UIBase::ShowMessage(Lang::Get("error"), Lang::Get(messageid),
                               rt::Bind(this, [this](const rt::Value&) { RestoreWin(); }), 1);
}

// The ids are copied into strings because the callback may run after this call has returned. It
// does not capture the page, as `Profile2::ShowResult` needs only the answer and the two ids.
void SettingsPage::PostAccount(rt::Value body, const char* titleid, const char* successid) {
  const std::string title = titleid;
  const std::string success = successid;
  rt::Value query = rt::Value::MakeRecord({{"stoc", Config::stoc}});
  syscode::JsQuery::Load([title, success](rt::Value& args) { Profile2::ShowResult(args[0], title, success); },
                         rt::Value::MakeList(), std::string(STAL_PHP) + Util::FormatGetParams(&query), body);
}

void SettingsPage::OnChangePassClick() {
  const std::string newpass = InputText("NEWPASS");
  const std::string repeat = InputText("RPASS");
  // Nothing goes out that the back end would have to refuse: an empty password, or one that
  // differs from its repeat.
  if (newpass.empty()) return ShowError("emsg_empty_pass");
  if (repeat.empty()) return ShowError("emsg_repeat_pass");
  if (newpass != repeat) return ShowError("emsg_pass_not_same");
  PostAccount(rt::Value::MakeRecord({{"cmd", "changepass"}, {"oldpass", InputText("OLDPASS")}, {"newpass", newpass}}),
              "change_pass_title", "pass_changed");
  // Redraws with the record already held. The typed passwords stay in their fields, since
  // `SetUpInputs` empties them only once.
  Start(nullptr);
}

void SettingsPage::OnChangeEmailClick() {
  PostAccount(
      rt::Value::MakeRecord({{"cmd", "changemail"}, {"email", InputText("EMAIL")}, {"pass", InputText("PASS")}}),
      "change_email_title", "email_changed");
  Start(nullptr);
}

// The password is read when the question is answered, and the query goes out only on answer 1. The
// window comes back on either answer, before anything is sent.
void SettingsPage::OnDeleteMeClick() {
  HideWin();
  syscode::UIBase::AskYesNo(Lang::Get("delete_me_title"), Lang::Get("ask_delete_me"), Lang::Get("yes"), Lang::Get("no"),
                            rt::Bind(this, [this](const rt::Value& args) {
                              RestoreWin();
                              if (Util::NumberVal(args[0]) == 1)
                                PostAccount(
                                    rt::Value::MakeRecord({{"cmd", "deleteme"}, {"pass", InputText("DELETE_ME_PASS")}}),
                                    "delete_me_title", "me_deleted");
                              Start(nullptr);
                            }));
}

}  // namespace profile2
