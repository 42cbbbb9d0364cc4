/*
 * Runs one window through three pages: choosing a display name, an avatar and a country. DoShow
 * jumps to the frame given by currentpage, slides the page in and hands it to the matching setup
 * method; an accepted name moves on to page 2, and the avatar page's button to page 3. If the
 * opener passed a callback, the window closes after the name instead. Server answers arrive later,
 * so handlers that touch the page first compare mc, the window now in charge, with themselves. The
 * suggestion-loading flag and the country ranking are static and outlive a single window.
 */
#include "settings/NameSelectionWin.h"

#include <pugixml.hpp>

#include <algorithm>

#include "runtime/codec/PercentEncoding.h"
#include "runtime/codec/Utf8.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "settings/AvatarWin.h"
#include "settings/SelectCountryWin.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/MyLoader.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/WaitAnim.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"

namespace settings {

using syscode::Config;
using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// Nothing below refers to these objects by name. Constructing them during static initialisation is
// what ties the symbol names to their classes.
const syscode::WinRegistration<NameSelectionWin> NAME_SELECTION(NameSelectionWin::SYMBOL);
const rt::SymbolClasses::Registration<uibase::List> SUGGESTION_LIST("settings.sugitems");
const rt::SymbolClasses::Registration<uibase::List> COUNTRY_LIST("settings.CountryItems");
const rt::SymbolClasses::Registration<uibase::VuzoButton> COUNTRY_BUTTON("settings.CountryButton");

constexpr uint32_t SPEECH = 0x5B351B;
constexpr uint32_t SPEECH_ALARM = 0x990000;
// A page enters from x = 100 to 0 and leaves towards x = -100. The shorter 30 is used by GiveBack,
// when a refused name brings the page back.
constexpr double SLIDE = 100;
constexpr double SLIDE_BACK = 30;
constexpr double SLIDE_SECONDS = 0.7;
constexpr double SLIDE_BACK_SECONDS = 0.3;
constexpr double SPEECH_FADE_SECONDS = 0.3;
constexpr int SUGGESTION_ROW = 38;
constexpr int COUNTRY_ROW = 40;
constexpr const char* RANKING_QUERY = "/rlquery?type=countries&all=0&from=-1&countryid=";
// The non-breaking space keeps the colon on the same line as the last word of its label.
constexpr const char* NBSP_COLON = "\u00a0:";

// Ids that CountryList leaves out. "--" has to be among them because countryselected uses it to
// mean that nothing is chosen; "ap" is left out just on sites whose id starts with "x".
bool Unlisted(const std::string& id) {
  if (id == "a1" || id == "a2" || id == "eu" || id == "--") return true;
  return id == "ap" && Config::siteid.starts_with("x");
}

// Gives null both when the child is missing and when it is of another class, so callers test the
// result before using it.
std::shared_ptr<uibase::VuzoButton> ButtonIn(const rt::Container& page, const char* name) {
  return std::dynamic_pointer_cast<uibase::VuzoButton>(page.ChildByName(name));
}

}  // namespace

// Returns the wizard to page 1 with no country chosen. Setting activesuggestions lets the next
// AfterOpen ask for suggestions again.
void NameSelectionWin::Reset() {
  currentpage = 1;
  namesug.clear();
  issuggestionsloading = false;
  activesuggestions = true;
  countryitems.clear();
  countryselected = {"--", "", "", -1};
  countrieslines.clear();
}

std::shared_ptr<rt::Container> NameSelectionWin::Page() const { return Child<rt::Container>("PAGE"); }

// Searches the page first and then the whole window, which is how INFO, a child of the window
// itself, is reached by the same call. The path may name a text field or a container with a text
// field called FIELD inside. A match on the page that is neither gives null, without a second
// search in the window.
std::shared_ptr<rt::TextField> NameSelectionWin::Field(const std::string& path) const {
  const auto page = Page();
  auto child = page ? page->Find(path) : nullptr;
  if (!child) child = Find(path);
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(child)) return holder->Child<rt::TextField>("FIELD");
  return nullptr;
}

void NameSelectionWin::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  // mc must be set before DoShow, since the listener and the tween callbacks started from there do
  // nothing unless mc is this window.
  mc = std::static_pointer_cast<NameSelectionWin>(SharedAs<rt::DisplayObject>());
  // params_ is kept non-null, so DoShow and OnQueryLoad can read callbackfunc without testing the
  // pointer.
  params_ = properties ? properties : std::make_shared<syscode::WinProperties>();
  if (auto king = std::dynamic_pointer_cast<uibase::VuzoCharacters>(ChildByName("KING"))) king->Set("KING");
  DoShow();
  syscode::Aligner::SetAutoAlign(SharedAs<rt::DisplayObject>());
}

// A window that opens on page 2 or 3 has no use for name suggestions, and a request already used
// up is not repeated.
void NameSelectionWin::AfterOpen() {
  if (currentpage == 1 && activesuggestions) LoadSuggestions();
}

// Lays out the current page from scratch. It runs again on page changes and on new player data, so
// listening_ limits the registration to once per window. A window opened with a callback does not
// listen at all.
void NameSelectionWin::DoShow() {
  if (!params_->callbackfunc && !listening_) {
    listening_ = true;
    mydatachange_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, [this] {
                                                   if (mc.get() == this) OnMyDataChange();
                                                 }));
  }
  // The page number doubles as the frame number, so the frames must stay in the order name,
  // avatar, country. PAGE is fetched after the jump because it belongs to the new frame.
  Imitation::GotoFrame(*this, currentpage);
  const auto page = Page();
  if (!page) return;
  // Tweens left from an earlier showing are stopped first; they would otherwise go on writing x
  // and alpha against the slide started below.
  Util::StopAllChildrenMov(page.get());
  rt::Tween::KillTweensOf(page.get());
  page->SetX(SLIDE);
  page->SetAlpha(0);
  rt::Tween::To(page, SLIDE_SECONDS, {{"x", 0}, {"alpha", 1}}, {.ease = rt::Ease::BackOut});
  if (currentpage == 1) SetupNamePage();
  if (currentpage == 2) SetupAvatarPage();
  if (currentpage == 3) SetupCountryPage();
  Imitation::CollectChildren(this);
  Imitation::FreeBitmapAll(this);
}

void NameSelectionWin::OnMyDataChange() {
  // The waiting hall's messages bring a new player record every few seconds: a name on its way
  // out goes on (laying the page out would halt its slide, and the sending with it), and a name
  // being typed stays in its field.
  if (sending_) return;
  // DoShow empties the name field by way of SetupNamePage, so the typed text is read before the
  // call and put back after it. On the other pages typed stays empty and nothing is restored.
  const auto name = currentpage == 1 ? Field("NAME") : nullptr;
  const std::string typed = name ? Imitation::GetRTLEditText(*name) : "";
  DoShow();
  if (typed.empty()) return;
  if (auto field = Field("NAME")) Imitation::SetRTLEditText(*field, typed);
}

void NameSelectionWin::SetKingSpeech(const std::string& id, bool alarm) {
  const auto info = Field("INFO");
  if (!info) return;
  Util::SetText(*info, Lang::Get(id));
  // The colour is set on every call, not just for an alarm, because the same field serves all
  // pages: the dark red of a reset notice on page 1 could otherwise carry over to page 2.
  rt::TextFormatChange colour;
  colour.color = alarm ? SPEECH_ALARM : SPEECH;
  info->SetTextFormat(colour);
  const auto holder = ChildByName("INFO");
  holder->SetAlpha(0);
  rt::Tween::To(holder, SPEECH_FADE_SECONDS, {{"alpha", 1}});
}

// NAMECHANGE equal to 1 means the player must pick a new name and gets the alarm speech. A missing
// value falls back to 0 and gives the first-time greeting.
void NameSelectionWin::SetupNamePage() {
  const auto page = Page();
  const bool reset = Util::NumberVal(Sys::tag_mydata["NAMECHANGE"], 0) == 1;
  SetKingSpeech(reset ? "nameselection_info_reset" : "nameselection_info_first", reset);
  if (auto next = ButtonIn(*page, "BTN_NEXT"))
    next->SetLangAndClick("thats_my_name", rt::Bind(this, &NameSelectionWin::Submit));
  if (auto f = Field("C_WARNING")) Util::SetText(*f, Lang::Get("nameselection_warning"));
  if (auto f = Field("C_NAME")) Util::SetText(*f, Lang::Get("display_name") + NBSP_COLON);
  if (auto f = Field("C_SUGG")) Util::SetText(*f, Lang::Get("suggestions") + NBSP_COLON);
  if (auto f = Field("ERROR")) f->SetText("");
  if (auto name = Field("NAME")) {
    name->SetType(rt::TextType::Input);
    name->SetText("");
    // This limits what can be entered; the minimum length, and the length after trimming, are
    // checked in Submit.
    name->SetMaxChars(static_cast<int>(MAX_NAME));
    name->SetRestrict(Config::GetNameRestrictChars());
    if (Config::rtl) Imitation::RTLEditSetup(*name);
    // Typing clears the last error. The listener is kept in namechange_ because Hide needs the
    // same pointer to remove it.
    namechange_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this] {
      if (auto error = Field("ERROR")) error->SetText("");
    }));
    Util::AddEventListener(*name, rt::events::CHANGE, namechange_);
    Imitation::SetFocus(*name);
  }
  // The row callbacks receive an index and look the name up in namesug, so the list's items and
  // namesug must keep the same order and length.
  if (auto list = std::dynamic_pointer_cast<uibase::List>(page->ChildByName("ITEMS"))) {
    rt::Value items = rt::Value::MakeList();
    for (const std::string& name : namesug) items.Push(name);
    list->Set("S", items, SUGGESTION_ROW, 2, rt::Bind(this, &NameSelectionWin::ClickSuggestion),
              rt::Bind(this, &NameSelectionWin::DrawSuggestion), page->ChildByName("SCROLLRECT"),
              std::dynamic_pointer_cast<uibase::ScrollBarMov>(page->ChildByName("SB")));
  }
  if (auto bar = page->ChildByName("SB")) bar->SetVisible(namesug.size() > SHOWN_SUGGESTIONS);
}

// A row without a name behind it is hidden, so it can't go on showing text from an earlier, longer
// list.
void NameSelectionWin::DrawSuggestion(rt::Clip& row, int index) {
  const bool has = index >= 0 && static_cast<size_t>(index) < namesug.size();
  row.SetVisible(has);
  if (!has) return;
  if (auto text = std::dynamic_pointer_cast<rt::Container>(row.ChildByName("TEXT")))
    if (auto field = text->Child<rt::TextField>("FIELD")) Util::SetText(*field, namesug[size_t(index)]);
}

// Copies the suggestion into the input field without sending it; the player can still edit it and
// has to press the button.
void NameSelectionWin::ClickSuggestion(rt::Clip&, int index) {
  if (index < 0 || static_cast<size_t>(index) >= namesug.size() || namesug[size_t(index)].empty()) return;
  if (auto name = Field("NAME")) Imitation::SetRTLEditText(*name, namesug[size_t(index)]);
  if (auto error = Field("ERROR")) error->SetText("");
}

// Two flags guard the query. issuggestionsloading blocks a second one while the first is out;
// activesuggestions is a request that is used up here and raised again by Reset or by a name
// already taken. Laying out the page again therefore does not cause another query.
void NameSelectionWin::LoadSuggestions() {
  if (currentpage != 1 || issuggestionsloading || !activesuggestions) return;
  issuggestionsloading = true;
  activesuggestions = false;
  std::vector<std::string> gathered;
  for (const std::string* text : {&triedname_, &Config::loginusername, &Config::userlastname, &Config::useremail})
    if (!text->empty()) gathered.push_back(*text);
  // With no text to build names from, nothing is sent. The loading flag is lowered again here
  // because no answer will come to do it.
  if (gathered.empty()) {
    issuggestionsloading = false;
    namesug.clear();
    if (auto list = std::dynamic_pointer_cast<uibase::List>(Page()->ChildByName("ITEMS")))
      list->SetItems(rt::Value::MakeList());
    if (auto bar = Page()->ChildByName("SB")) bar->SetVisible(false);
    return;
  }
  std::string data;
  // Joins the non-empty texts with commas, the refused name first. With triedname_ "Max",
  // loginusername "Anna" and the others empty, data becomes "Max,Anna".
  for (const std::string& text : gathered) data += (data.empty() ? "" : ",") + text;
  std::string name = Config::loginusername;
  if (!Config::userlastname.empty()) name += "," + Config::userlastname;
  rt::Value newsugg = rt::Value::MakeRecord({{"sex", Sys::mydata.sex}, {"name", name}});
  if (!Config::useremail.empty()) newsugg.Set("email", Config::useremail);
  if (!triedname_.empty()) newsugg.Set("triedname", triedname_);
  const rt::Value body = rt::Value::MakeRecord({{"data", data}, {"sex", Sys::mydata.sex}, {"newsugg", newsugg}});
  // The callback captures no window, since this one may be closed before the answer comes. It goes
  // through the static mc and so reaches whichever window is open by then, if there is one.
  syscode::JsQuery::Load(
      [](rt::Value& args) {
        // Every answer ends the query, a failed one too: otherwise no suggestion would come
        // again in this run.
        issuggestionsloading = false;
        if (mc) mc->OnNameSug(args[0]);
      },
      rt::Value::MakeList(), "client_namesugg.php?" + Sys::FormatGetParamsStoc(nullptr, true), body);
}

// The player may have moved to another page while the query was out, hence the page test. An
// answer without an error field counts as failed, because the default is 1, and the old
// suggestions stay.
void NameSelectionWin::OnNameSug(const rt::Value& answer) {
  if (mc.get() != this || currentpage != 1) return;
  if (Util::NumberVal(answer["error"], 1) != 0) return;
  namesug.clear();
  const rt::Value& data = answer["data"];
  for (size_t i = 0; i < data.Size(); ++i) namesug.push_back(Util::StringVal(data[i]));
  const auto page = Page();
  if (auto list = std::dynamic_pointer_cast<uibase::List>(page->ChildByName("ITEMS"))) {
    rt::Value items = rt::Value::MakeList();
    for (const std::string& name : namesug) items.Push(name);
    list->SetItems(items);
  }
  // The first suggestion is filled in just when the field is blank, so a name being typed is not
  // overwritten.
  if (auto name = Field("NAME"); name && Util::Trim(name->Text()).empty() && !namesug.empty()) {
    Imitation::SetRTLEditText(*name, namesug.front());
    if (auto error = Field("ERROR")) error->SetText("");
  }
  if (auto bar = page->ChildByName("SB")) bar->SetVisible(namesug.size() > SHOWN_SUGGESTIONS);
}

// Runs then once the slide has ended, provided this window is still in charge. Killing the page's
// tweens, as DoShow and AfterClose do, also cancels then, so work that must happen regardless does
// not belong in it.
void NameSelectionWin::SlideOut(std::function<void()> then) {
  const auto page = Page();
  if (!page) return;
  rt::Tween::To(page, SLIDE_SECONDS, {{"x", -SLIDE}, {"alpha", 0}},
                {.ease = rt::Ease::BackOut, .onComplete = rt::Bind(this, [this, then] {
                                              if (mc.get() == this) then();
                                            })});
}

void NameSelectionWin::Submit() {
  const auto field = Field("NAME");
  if (!field) return;
  const std::string name = Util::Trim(Imitation::GetRTLEditText(*field));
  // The length is taken through the UTF-8 helper because name.size() counts bytes: "Zoë" has three
  // letters but takes four bytes.
  const size_t length = rt::Utf8::Length(name);
  if (length < MIN_NAME || length > MAX_NAME) {
    if (auto error = Field("ERROR")) Util::SetText(*error, Lang::Get("nameselection_error_char"));
    return;
  }
  // The field is locked so that its text stays the one being sent, and GiveBack unlocks it after a
  // refusal. sending_ is raised before the slide starts, so that new player data arriving
  // meanwhile does not lay out the page and stop it.
  Imitation::EnableInput(*field, false);
  sending_ = true;
  // The country ranking is requested already here, two pages early, to give it time to arrive
  // before the country page needs it. The name is captured by value because OnQueryLoad stores it
  // in triedname_ if it is taken.
  SlideOut([this, name] {
    GetRanklistCountries();
    syscode::JsQuery::Load(rt::Bind(this, [this, name](rt::Value& args) { OnQueryLoad(args[0], name); }),
                           rt::Value::MakeList(), "stal_data.php?stoc=" + rt::PercentEncoding::Encode(Config::stoc),
                           rt::Value::MakeRecord({{"cmd", "uname_set"}, {"uname", name}}));
    uibase::WaitAnim::ShowWaitAnim(false);
  });
}

// Sorts the answer into accepted, failed, not allowed, and taken. All but the first end in
// GiveBack, which returns the page to the player.
void NameSelectionWin::OnQueryLoad(const rt::Value& answer, const std::string& name) {
  // The wait animation is removed before the mc test, so it goes away even when another window has
  // taken over.
  uibase::WaitAnim::HideWaitAnim();
  if (mc.get() != this) return;
  sending_ = false;
  const std::string result = Util::StringVal(answer["data"]["result"]);
  const int error = syscode::IntVal(answer["error"]);
  if (error == 0 && result == "OK") {
    // The opener is told before the window closes, and the callback is then dropped so that it
    // can't run a second time. The avatar and country pages are skipped.
    if (params_->callbackfunc) {
      params_->callbackfunc(rt::Value::MakeList({READY}));
      params_->callbackfunc = nullptr;
      return Hide();
    }
    currentpage = 2;
    // Stores the name as the server returned it, not as it was typed.
    syscode::Extdata::SetUserData(std::to_string(Sys::mydata.id), answer["data"]["uname"],
                                  rt::Value(Sys::mydata.usecustomavatar ? Sys::mydata.customavatar : ""));
    return DoShow();
  }
  if (error != 0) {
    syscode::UIBase::ShowMessage("uname_set error",
                                 std::to_string(error) + "\n\n" + Util::StringVal(answer["errormsg"]));
  } else if (result == "CHAR" || result == "DENY") {
    if (auto f = Field("ERROR"))
      Util::SetText(*f, Lang::Get(result == "CHAR" ? "nameselection_error_char" : "nameselection_error_deny"));
  } else {
    // Any other result is treated as a name already in use. Both assignments must come before
    // LoadSuggestions, which returns at once while activesuggestions is false and puts triedname_
    // first in its query.
    triedname_ = name;
    activesuggestions = true;
    LoadSuggestions();
    if (auto f = Field("ERROR")) Util::SetText(*f, Lang::Get("nameselection_error_used"));
  }
  GiveBack();
}

// Undoes SlideOut, which left the page transparent at x = -100. The page is made opaque at once
// and moves the short way from x = 30 to 0.
void NameSelectionWin::GiveBack() {
  const auto page = Page();
  if (!page) return;
  rt::Tween::KillTweensOf(page.get());
  page->SetAlpha(1);
  page->SetX(SLIDE_BACK);
  rt::Tween::To(page, SLIDE_BACK_SECONDS, {{"x", 0}}, {.ease = rt::Ease::BackOut});
  if (auto name = Field("NAME")) Imitation::EnableInput(*name, true);
}

void NameSelectionWin::SetupAvatarPage() {
  const auto page = Page();
  SetKingSpeech("is_this_your_face");
  if (auto f = Field("C_AVATAR")) Util::SetText(*f, Lang::Get("select_your_avatar") + NBSP_COLON);
  // Without a picture of the social network there is nothing else to choose either.
  const bool only_internal =
      Config::loginsystem == "MAIL" || Config::loginsystem == "NKLA" || Sys::mydata.extavatar.empty();
  // A player without an avatar of their own gets a random one, which is stored and sent at once so
  // that the rest of this method has something to draw. A sex of 2 is passed on as 2, and any
  // other value, 0 included, as 1. The new avatar becomes the active one just when there is no
  // external picture.
  if (Sys::mydata.customavatar.empty()) {
    syscode::AvatarProperties random = syscode::AvatarFactory::CreateProperties("");
    syscode::AvatarFactory::RandomizeProperties(random, Sys::mydata.sex == 2 ? 2 : 1);
    Sys::mydata.customavatar = syscode::AvatarFactory::FormatProperties(random);
    Sys::mydata.usecustomavatar = only_internal;
    syscode::Comm::SendCommand("SETDATA", rt::XmlAttributes{{"CUSTOMAVATAR", Sys::mydata.customavatar},
                                                            {"USECUSTOMAVATAR", only_internal ? "1" : "0"}});
  }
  if (auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(page->ChildByName("INTAVATAR"))) {
    avatar->DisableClick();
    avatar->ShowInternalBitmap(std::to_string(Sys::mydata.id), Sys::mydata.customavatar);
  }
  const auto ext = std::dynamic_pointer_cast<syscode::AvatarMov>(page->ChildByName("EXTAVATAR"));
  const auto cbext = page->ChildByName("CB_EXT");
  // The external half is shown again explicitly as well as hidden, because this method may run
  // more than once on the same page and extavatar can have changed in between.
  if (only_internal) {
    if (ext) {
      ext->Clear();
      ext->SetVisible(false);
    }
    if (cbext) cbext->SetVisible(false);
  } else {
    if (ext) {
      ext->SetVisible(true);
      ext->DisableClick();
      ext->ShowUID(rt::Value(Sys::mydata.id));
    }
    if (cbext) cbext->SetVisible(true);
  }
  if (auto tick = page->Find("CB_INT.CHECK")) tick->SetVisible(Sys::mydata.usecustomavatar);
  if (auto tick = page->Find("CB_EXT.CHECK")) tick->SetVisible(!Sys::mydata.usecustomavatar);
  if (auto box = page->ChildByName("CB_INT"))
    Imitation::AddEventClick(*box, rt::Bind(this, &NameSelectionWin::ChooseInternal, true));
  if (cbext) Imitation::AddEventClick(*cbext, rt::Bind(this, &NameSelectionWin::ChooseInternal, false));
  if (auto customize = ButtonIn(*page, "BTNCUSTOMIZE"))
    customize->SetLangAndClick("customize", rt::Bind(this, [this] {
                                 // Customizing implies using the internal avatar, so that choice
                                 // is sent before the editor opens with the current avatar string.
                                 ChooseInternal(true);
                                 auto properties = std::make_shared<syscode::WinProperties>();
                                 properties->values.Set("strdef", Sys::mydata.customavatar);
                                 syscode::WinMgr::OpenWindow(AvatarWin::SYMBOL, properties);
                               }));
  if (auto next = ButtonIn(*page, "BTN_NEXT"))
    next->SetLangAndClick("i_love_my_face", rt::Bind(this, [this] {
                            uibase::WaitAnim::HideWaitAnim();
                            // No answer is awaited here: ChooseInternal sends each choice at the
                            // click. The page number changes after the slide, so the old page
                            // stays in place until it is out of view.
                            SlideOut([this] {
                              currentpage = 3;
                              DoShow();
                            });
                          }));
}

// The two ticks work as a pair, each click setting both to opposite states. The avatar string goes
// along with the flag in the same command.
void NameSelectionWin::ChooseInternal(bool internal) {
  const auto page = Page();
  if (auto tick = page->Find("CB_INT.CHECK")) tick->SetVisible(internal);
  if (auto tick = page->Find("CB_EXT.CHECK")) tick->SetVisible(!internal);
  syscode::Comm::SendCommand("SETDATA", rt::XmlAttributes{{"CUSTOMAVATAR", Sys::mydata.customavatar},
                                                          {"USECUSTOMAVATAR", internal ? "1" : "0"}});
}

// Below connection state 5 nothing is requested, and countrieslines keeps what it had. The
// callback needs no window, because the result goes into static data.
void NameSelectionWin::GetRanklistCountries() {
  if (syscode::Comm::connstate < 5) return;
  syscode::MyLoader::LoadText(syscode::Comm::httpuri + RANKING_QUERY + rt::PercentEncoding::Encode(Sys::mydata.country),
                              [](rt::Value& args) {
                                if (args[0].IsText()) ProcessRLDataCountries(args[0].Text());
                              });
}

void NameSelectionWin::ProcessRLDataCountries(const std::string& text) {
  pugi::xml_document doc;
  // The wrapper gives the LINE elements one common parent to loop over.
  const std::string wrapped = "<ROOT>" + text + "</ROOT>";
  // Text that can't be parsed returns before the clear, so an earlier ranking survives a bad
  // answer.
  if (!doc.load_buffer(wrapped.data(), wrapped.size())) return;
  countrieslines.clear();
  for (pugi::xml_node line : doc.child("ROOT").children("LINE")) {
    rt::Value record = rt::Value::MakeRecord();
    for (pugi::xml_attribute a : line.attributes()) record.Set(a.name(), std::string(a.value()));
    // Lines are keyed by their N attribute, so of two lines with the same N the later one stays.
    countrieslines[line.attribute("N").value()] = record;
  }
}

// Matches the search anywhere in the name, ignoring case: "an" finds both France and Germany, and
// an empty search finds every listed country. A country without a ranking line keeps xp -1, which
// places it below one with 0.
std::vector<NameSelectionWin::CountryItem> NameSelectionWin::CountryList(const std::string& search) {
  const std::string wanted = Util::UpperCase(search);
  std::vector<CountryItem> items;
  for (const syscode::ExtCountry& country : syscode::Extdata::countries()) {
    if (Unlisted(country.id) || Util::UpperCase(country.name).find(wanted) == std::string::npos) continue;
    CountryItem item{country.id, country.name, country.description, -1};
    for (const auto& [n, line] : countrieslines)
      if (Util::StringVal(line["C"]) == country.id) item.xp = Util::NumberVal(line["XP"], -1);
    items.push_back(item);
  }
  // The stable sort keeps countries of equal xp in the order Extdata gives them. Values of 500,
  // -1, 900, -1 come out as 900, 500 and then the two unranked ones in their former order.
  std::stable_sort(items.begin(), items.end(), [](const CountryItem& a, const CountryItem& b) { return a.xp > b.xp; });
  return items;
}

void NameSelectionWin::SetupCountryPage() {
  const auto page = Page();
  SetKingSpeech("which_country");
  if (auto def = ButtonIn(*page, "BTN_COUNTRY_DEF")) def->SetLang("im_fighting_for+...");
  if (auto f = Field("C_SEARCH")) Util::SetText(*f, Lang::Get("name_search") + NBSP_COLON);
  if (auto next = ButtonIn(*page, "BTN_NEXT")) {
    next->SetVisible(false);
    next->AddEventClick(rt::Bind(this, [this] {
      // The button is hidden while nothing is chosen; this test keeps an empty choice from being
      // sent if a click arrives all the same.
      if (countryselected.id.empty() || countryselected.id == "--") return;
      syscode::Comm::SendCommand("SETDATA",
                                 rt::XmlAttributes{{"COUNTRY", countryselected.id}, {"SNDVOL", Sys::mydata.sndvol}});
      Hide();
    }));
  }
  if (auto search = Field("EDSEARCH")) {
    search->SetType(rt::TextType::Input);
    if (Config::rtl) Imitation::RTLEditSetup(*search);
    searchchange_ =
        std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &NameSelectionWin::FilterCountries));
    Util::AddEventListener(*search, rt::events::CHANGE, searchchange_);
  }
  if (auto list = std::dynamic_pointer_cast<uibase::List>(page->ChildByName("ITEMS")))
    list->Set("CLINE", rt::Value::MakeList(), COUNTRY_ROW, 1, rt::Bind(this, &NameSelectionWin::ClickCountry),
              rt::Bind(this, &NameSelectionWin::DrawCountry), page->ChildByName("SCROLLRECT"),
              std::dynamic_pointer_cast<uibase::ScrollBarMov>(page->ChildByName("CSB")));
  // Must come after the list is set up with its row callbacks: this call fills it with countries
  // and, through ShowChoice, decides which button is visible.
  FilterCountries();
}

// Runs at page setup and on each change of the search text. An earlier pick is dropped unless the
// search leaves exactly one country, which is then chosen without a click.
void NameSelectionWin::FilterCountries() {
  const auto search = Field("EDSEARCH");
  countryitems = CountryList(search ? Imitation::GetRTLEditText(*search) : "");
  countryselected = countryitems.size() == 1 ? countryitems.front() : CountryItem{"--", "", "", -1};
  ShowChoice();
  const auto page = Page();
  if (auto list = std::dynamic_pointer_cast<uibase::List>(page->ChildByName("ITEMS"))) {
    rt::Value items = rt::Value::MakeList();
    // The list gets positions, not countries, as DrawCountry and ClickCountry look up countryitems
    // by index. countryitems must therefore be replaced before SetItems.
    for (size_t i = 0; i < countryitems.size(); ++i) items.Push(static_cast<int>(i));
    list->SetItems(items);
  }
}

// BTN_NEXT and BTN_COUNTRY_DEF take turns: the first names the chosen country, the second stands
// there while none is chosen.
void NameSelectionWin::ShowChoice() {
  const auto page = Page();
  const bool chosen = countryselected.id != "--" && !countryselected.id.empty();
  if (auto next = ButtonIn(*page, "BTN_NEXT")) {
    next->SetVisible(chosen);
    if (chosen) next->SetCaption(Lang::Get("im_fighting_for") + "\n" + countryselected.name);
  }
  if (auto def = page->ChildByName("BTN_COUNTRY_DEF")) def->SetVisible(!chosen);
}

void NameSelectionWin::DrawCountry(rt::Clip& row, int index) {
  const bool has = index >= 0 && static_cast<size_t>(index) < countryitems.size();
  row.SetVisible(has);
  if (!has) return;
  const CountryItem& item = countryitems[size_t(index)];
  auto text = [&row](const char* name) {
    const auto holder = std::dynamic_pointer_cast<rt::Container>(row.ChildByName(name));
    return holder ? holder->Child<rt::TextField>("FIELD") : nullptr;
  };
  if (auto f = text("COUNTRYNAME")) Util::SetText(*f, item.name);
  // A negative xp means no ranking line was found and shows as "-", whereas a real 0 is shown as a
  // number.
  if (auto f = text("XPCHANGE")) Util::SetText(*f, item.xp < 0 ? "-" : Util::FormatNumber(item.xp));
  // Frame 3 marks the chosen row. With "--" selected no row matches, because CountryList leaves
  // that id out.
  if (item.id == countryselected.id) row.GotoAndStop(3);
}

void NameSelectionWin::ClickCountry(rt::Clip&, int index) {
  if (index < 0 || static_cast<size_t>(index) >= countryitems.size()) return;
  // The choice is a copy, so it stays valid when FilterCountries replaces countryitems. The list
  // is redrawn afterwards so that DrawCountry sees the new choice.
  countryselected = countryitems[size_t(index)];
  ShowChoice();
  if (auto list = std::dynamic_pointer_cast<uibase::List>(Page()->ChildByName("ITEMS"))) list->Draw();
}

// Either field may be absent, since the name and the search box belong to different pages; each
// listener is removed just if its field is found and the listener was created.
void NameSelectionWin::Hide() {
  if (auto name = Field("NAME"); name && namechange_) Util::RemoveEventListener(*name, rt::events::CHANGE, namechange_);
  if (auto search = Field("EDSEARCH"); search && searchchange_)
    Util::RemoveEventListener(*search, rt::events::CHANGE, searchchange_);
  syscode::WinMgr::CloseWindow(this);
}

void NameSelectionWin::AfterClose() {
  syscode::Aligner::UnSetAutoAlign(this);
  // Stopping the tweens keeps a pending SlideOut from continuing after the window has closed.
  if (const auto page = Page()) rt::Tween::KillTweensOf(page.get());
  mydatachange_ = {};
  // mc holds a shared pointer, so leaving it set would keep the closed window alive. The test
  // protects a newer window that has already put itself there in Prepare.
  if (mc.get() == this) mc.reset();
}

}  // namespace settings
