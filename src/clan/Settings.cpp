/*
 * Runs one form for two purposes: founding a clan, and showing or changing the settings of an
 * existing one. Load copies the clan record into the current values, the Draw methods show them,
 * and input handlers write typed text back, so a redraw keeps what was entered. Admin, Warning and
 * NameBoxActive decide which parts can be edited. OnSave turns the values into a founding,
 * renaming or update record and locks the form before sending it. Draw ends in Activate, which
 * unlocks the form again.
 */
#include "clan/Settings.h"

#include <algorithm>
#include <vector>

#include "clan/Clan.h"
#include "collation/FrenchCollation.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/lang/LeagueCaption.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace clan {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

// Opacity of controls that are shown but cannot be used.
constexpr double GREYED = 0.5;
// Frames of the name box; RefuseName sets the second and a founding with a valid name sets the
// first again.
constexpr int BOX_NORMAL = 1, BOX_REFUSED = 3;
constexpr int ROSTER_ADMIN = 1, ROSTER_READONLY = 3;
// Limits typing to 999 at most; the records sent are capped by MAX_MIN_LEVEL as well.
constexpr int LEVEL_DIGITS = 3;
constexpr double STORY_STEP = 25;

// A reference into the shared clan record, read anew at each call, so it follows a record that has
// been replaced.
const rt::Value& Alliance() { return Clan::myclanproperties["alliance"]; }

// The league that the condition asks for at least, as the page shows it: a clan that asked for
// none (0) takes every league, as the lowest one does.
int ShownLeague(int minleague) { return minleague == 0 ? Settings::LEAGUES : minleague; }

// Holds the listeners on the input fields. Clearing the list destroys the scoped connections and
// so detaches them, which both Draw and Hide rely on.
std::vector<rt::ScopedConnection>& Connections() {
  static std::vector<rt::ScopedConnection> connections;
  return connections;
}

}  // namespace

// A founder counts as admin, although there is no right in a clan record yet.
bool Settings::Admin() const { return createclan || Util::NumberVal(Alliance()["adminright"]) > 0; }
// While the clan is blocked or a name change is under way, admission, conditions and story are
// locked even for an admin. Founding is exempt.
bool Settings::Warning() const { return !createclan && (Clan::blocked || Clan::namechange); }
// In an existing clan the name can be edited only by an admin, while the clan is blocked and no
// name change is pending.
bool Settings::NameBoxActive() const { return createclan || (Admin() && Clan::blocked && !Clan::namechange); }

void Settings::Load() {
  const rt::Value& a = Alliance();
  currentname = Util::StringVal(a["name"]);
  currentintro = Util::StringVal(a["intro"]);
  currentcond = Util::NumberVal(a["cond"]) != 0 ? 1 : 0;
  // A missing admission counts as PUBLIC, and a value outside the range is pulled to its nearest
  // end, so one of the three radio buttons matches.
  currentadmission = std::clamp(syscode::IntVal(a["admission"], PUBLIC), INVITE_ONLY, PUBLIC);
  currentcondminlevel = syscode::IntVal(a["cond_minxplevel"]);
  // 0 stays allowed and means no league condition; ShownLeague turns it into the lowest league for
  // display.
  currentcondminleague = std::clamp(syscode::IntVal(a["cond_minleague"]), 0, LEAGUES);
}

void Settings::Show() {
  Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = true;
  // The values must be loaded before Draw, which shows them and does not read the record for them.
  Load();
  Draw();
  // A pending name change is reported before a block, and to every member. The request to rename
  // goes to admins alone, since others cannot act on it.
  if (!createclan && Clan::namechange)
    Clan::ShowErrorPanel(Lang::Get("clan_name_change"), {}, false);
  else if (!createclan && Clan::blocked && Admin())
    Clan::ShowErrorPanel(Lang::Get("clan_rename_popup"), {}, false);
  Clan::ArriveData();
}

// Listeners are dropped first because the methods below attach new ones. The selector is closed
// with false, since true would call Draw again without end.
void Settings::Draw() {
  Connections().clear();
  HideLeagueSelector(false);
  DrawName();
  DrawAdmission();
  DrawConditions();
  DrawStory();
  Activate();
}

void Settings::DrawName() {
  Write("TXT_INFO_NAME", Lang::Get("clan_input_info"));
  Write("TXT_CLAN_NAME_RULES", Lang::Get("clan_name_rules"));
  // Counts characters, not bytes, so an accented letter uses up one place. A name of 5 characters
  // shows MAX_NAME_LENGTH - 5 in brackets.
  const auto left = MAX_NAME_LENGTH - static_cast<int>(collation::CharacterCount(currentname));
  Write("TXT_NAME_COUNTER", "(" + std::to_string(left) + ")");
  const bool box = NameBoxActive();
  ShowPart("TXT_NAME", !box);
  for (const char* part : {"MC_INPUTNAME", "TXT_NAME_COUNTER", "BOX_NAME"}) ShowPart(part, box);
  // The hint lies over an empty input and is left out once there is a name to show.
  ShowPart("TXT_INFO_NAME", box && currentname.empty());
  auto input = Field("MC_INPUTNAME.INPUT");
  // Read-only case: the name goes into the plain text and the input is switched off, so no
  // listener is needed.
  if (!box) {
    Write("TXT_NAME", currentname);
    if (auto holder = Part("MC_INPUTNAME")) Imitation::EnableInput(*holder, false);
    return;
  }
  if (!input) return;
  input->SetType(rt::TextType::Input);
  input->SetMaxChars(MAX_NAME_LENGTH);
  input->SetRestrict(syscode::Config::GetNameRestrictChars());
  Util::SetRTLEditText(*input, currentname);
  Util::RTLEditSetup(*input);
  Connections().push_back(input->AddListener(rt::events::CHANGE, rt::Bind(this, &Settings::OnNameChanged)));
}

// Keeps currentname in step with the field, so a later redraw puts back the typed text. The hint
// goes at the first change and returns through a redraw with an empty name or through RefuseName.
void Settings::OnNameChanged() {
  currentname = TypedName();
  const auto left = MAX_NAME_LENGTH - static_cast<int>(collation::CharacterCount(currentname));
  Write("TXT_NAME_COUNTER", "(" + std::to_string(left) + ")");
  ShowPart("TXT_INFO_NAME", false);
}

void Settings::DrawAdmission() {
  const bool editable = Admin() && !Warning();
  Frame("GRAPHICS.ROSTER", editable ? ROSTER_ADMIN : ROSTER_READONLY);
  Write("GRAPHICS.ROSTER.TXT_JOIN_TYPE", Lang::Get("clan_settings"));
  Write("GRAPHICS.TXT_INFO_TITLE", Lang::Get("story_of_the_clan"));
  // The order matters: a button's index is the admission value it sets, from 0 for invitation to 2
  // for open.
  const char* radios[] = {"RB_INVITE", "RB_WAITING", "RB_JOIN"};
  for (int n = 0; n < 3; ++n) {
    auto radio = Part(radios[n]);
    if (!radio) continue;
    ShowPart(std::string(radios[n]) + ".CHECK", n == currentadmission);
    radio->SetAlpha(editable ? 1 : GREYED);
    if (editable)
      Imitation::AddEventClick(*radio, rt::Bind(this, [this, n] {
        // The info text and the condition controls depend on the admission, so both parts are
        // redrawn. The name and story inputs are left alone.
        currentadmission = n;
        DrawAdmission();
        DrawConditions();
      }));
    else
      Imitation::RemoveEvents(radio.get());
  }
  auto save = Part<uibase::VuzoButton>("BTN_SAVE");
  if (!save) return;
  save->SetVisible(createclan || Admin());
  // Founding comes first, then a pending name change, where the button just confirms and closes
  // the window.
  save->SetLang(createclan ? "found" : Clan::namechange ? "okay" : "save");
}

// Works out a set of switches for the state first and then applies them in one pass, so parts
// switched on by an earlier state are switched off again.
void Settings::DrawConditions() {
  const std::string league = syscode::LeagueCaption(ShownLeague(currentcondminleague));
  Write("CONDITIONS.PANEL.TXT_CLEVEL", Lang::Get("min_level") + "\u00a0:");
  Write("CONDITIONS.PANEL.TXT_LEAGUE", Lang::Get("min_league") + "\u00a0:");
  Write("CONDITIONS.TXT_SET_COND", Lang::Get("set_cond"));
  Write("CONDITIONS.PANEL.TXT_LEVEL2", "999");
  Write("TXT_ADDMISSON_INFO", Lang::Get("admission_info_" + std::to_string(currentadmission)));
  if (auto button = Part<uibase::VuzoButton>("BTN_LEAGUE")) {
    button->SetIcon("EDIT");
    // The old click is removed here and added again near the end, if the level can be edited.
    Imitation::RemoveEvents(button.get());
  }
  const bool admin = Admin(), warning = Warning(), on = currentcond == 1;
  bool ticked = false, leagueshown = false, levelinput = false, levelstatic = false, clickable = false;
  double alpha = GREYED, panelalpha = 1;
  // Invite-only clans have no use for conditions, so the defaults stand: nothing ticked, nothing
  // clickable and the area greyed, for admins too. The stored condition is kept and shows again
  // under another admission.
  if (currentadmission == INVITE_ONLY && !warning) {
  } else if (admin && on && !warning) {
    ticked = leagueshown = levelinput = clickable = true;
    alpha = 1;
  } else if (admin && !on && !warning) {
    // An admin with conditions off can still tick the box, so just the inner panel is greyed.
    clickable = true;
    alpha = 1;
    panelalpha = GREYED;
  } else if (on && !warning) {
    ticked = leagueshown = levelstatic = true;
  }
  ShowPart("CONDITIONS.CB_COND.CHECK", ticked);
  ShowPart("CONDITIONS.PANEL.TXT_CLEAGUE", leagueshown);
  Write("CONDITIONS.PANEL.TXT_CLEAGUE", league);
  ShowPart("CONDITIONS.PANEL.INPUT_LEVEL", levelinput);
  ShowPart("CONDITIONS.PANEL.TXT_LEVEL", levelstatic);
  Write("CONDITIONS.PANEL.TXT_LEVEL", std::to_string(currentcondminlevel));
  if (auto conditions = Part("CONDITIONS")) conditions->SetAlpha(alpha);
  if (auto panel = Part("CONDITIONS.PANEL")) panel->SetAlpha(panelalpha);
  if (auto input = Field("CONDITIONS.PANEL.INPUT_LEVEL")) {
    input->SetType(rt::TextType::Input);
    input->SetMaxChars(LEVEL_DIGITS);
    input->SetRestrict("0123456789");
    // The field is emptied when it is not in use; the level itself stays in currentcondminlevel.
    Util::SetRTLEditText(*input, levelinput ? std::to_string(currentcondminlevel) : "");
    Util::RTLEditSetup(*input);
    if (levelinput)
      Connections().push_back(input->AddListener(rt::events::CHANGE, rt::Bind(this, &Settings::OnLevelChanged)));
  }
  if (auto holder = Part("CONDITIONS.PANEL.INPUT_LEVEL")) Imitation::EnableInput(*holder, levelinput);
  if (auto box = Part("CONDITIONS.CB_COND")) {
    // The tick flips between 0 and 1, and redrawing the conditions opens or closes the level and
    // league controls.
    if (clickable)
      Imitation::AddEventClick(*box, rt::Bind(this, [this] {
        currentcond = currentcond == 1 ? 0 : 1;
        DrawConditions();
      }));
    else
      Imitation::RemoveEvents(box.get());
  }
  if (levelinput)
    if (auto button = Part("BTN_LEAGUE"))
      Imitation::AddEventClick(*button, rt::Bind(this, &Settings::OpenLeagueSelector));
  ShowPart("BTN_LEAGUE", levelinput);
}

// Takes the number as typed, without the upper limit, so the field is not changed under the
// player's hands. FoundRecord and UpdateRecord apply the limit.
void Settings::OnLevelChanged() {
  auto input = Field("CONDITIONS.PANEL.INPUT_LEVEL");
  currentcondminlevel = input ? syscode::IntVal(rt::Value(Util::GetRTLEditText(*input))) : 0;
}

// Opens the league choice over the form. The inputs beneath are locked until a choice or the close
// button leads to Draw, whose Activate unlocks them.
void Settings::OpenLeagueSelector() {
  EnableInputs(false);
  for (int n = 1; n <= LEAGUES; ++n) {
    const std::string button = "SELECTOR_LEAGUE.BTN_" + std::to_string(n);
    Write(button + ".LABEL", syscode::LeagueCaption(n));
    Frame(button + ".CROWNS", n);
    // Ticks run from league 1 down to the minimum, since better leagues are accepted too: a
    // minimum of 4 ticks 1 to 4, and no minimum ticks them all.
    ShowPart(button + ".RB.CHECK", n <= ShownLeague(currentcondminleague));
    if (auto clip = Part(button))
      Imitation::AddEventClick(*clip, rt::Bind(this, [this, n] {
        currentcondminleague = n;
        // Closed without a redraw, because the full Draw follows at once and shows the new league.
        HideLeagueSelector(false);
        Draw();
      }));
  }
  // While the selector is open, the window's close button shuts the selector rather than the
  // window.
  if (Clan::mc) Clan::mc->SetCloseBtn(rt::Bind(this, [this] { HideLeagueSelector(true); }));
  ShowPart("SELECTOR_LEAGUE", true);
  if (auto back = Part("SELECTOR_LEAGUE.BACK")) Imitation::AddButtonStop(*back);
}

// Also puts the close button back after the selector borrowed it. When founding, it leads to the
// join page; otherwise it is set without a handler. Pass false from Draw and Hide, and true when
// nothing else will redraw the form.
void Settings::HideLeagueSelector(bool redraw) {
  if (auto selector = Part("SELECTOR_LEAGUE")) {
    for (int n = 1; n <= LEAGUES; ++n)
      if (auto clip = Part("SELECTOR_LEAGUE.BTN_" + std::to_string(n))) Imitation::RemoveEvents(clip.get());
    selector->SetVisible(false);
  }
  if (Clan::mc) {
    if (createclan)
      Clan::mc->SetCloseBtn(rt::Bind(this, [] {
        if (Clan::mc) Clan::mc->Draw(Clan::JOIN_PAGE_NUMBER, true);
      }));
    else
      Clan::mc->SetCloseBtn();
  }
  if (redraw) Draw();
}

void Settings::DrawStory() {
  const bool editable = (Admin() && !Warning()) || createclan;
  // Visibility is settled before the text is read below, because TypedIntro trusts the input only
  // while its holder is visible.
  ShowPart("MC_INPUTINTRO", editable);
  ShowPart("TXT_INTRO_COUNTER", editable);
  ShowPart("MC_DYNAMICINTRO", !editable);
  if (!editable) {
    Write("MC_DYNAMICINTRO.INFO.TXT", currentintro);
    if (auto holder = Part("MC_INPUTINTRO")) Imitation::EnableInput(*holder, false);
    DrawStaticStoryBar();
    return;
  }
  auto input = Field("MC_INPUTINTRO.INPUT");
  if (!input) return;
  input->SetType(rt::TextType::Input);
  input->SetMultiline(true);
  input->SetMaxChars(MAX_INTRO_LENGTH);
  input->SetRestrict(syscode::Config::GetChatRestrictChars());
  Util::SetRTLEditText(*input, currentintro);
  Util::RTLEditSetup(*input);
  // Called once by hand so that the counter is right before the first key is pressed.
  OnIntroChanged();
  Connections().push_back(input->AddListener(rt::events::CHANGE, rt::Bind(this, &Settings::OnIntroChanged)));
}

void Settings::DrawStaticStoryBar() {
  auto bar = Part<uibase::ScrollBarMov>("MC_DYNAMICINTRO.SB_INFO");
  auto text = Field("MC_DYNAMICINTRO.INFO.TXT");
  auto info = Part("MC_DYNAMICINTRO.INFO");
  auto mask = Part("MC_DYNAMICINTRO.MASK_INFO");
  if (!bar || !text || !info || !mask) return;
  const double height = text->TextHeight();
  // A text that fits the mask needs no bar, and the setup below is skipped.
  bar->SetVisible(height > mask->Height());
  if (!bar->Visible()) return;
  const double top = info->Y();
  bar->Set(height, mask->Height(), 0);
  bar->buttonstep = STORY_STEP;
  bar->isaligned = false;
  std::weak_ptr<rt::DisplayObject> weak = info;
  // The text moves against the bar: position 0 leaves it at its starting height and position 50
  // lifts it by 50. The weak pointer keeps the bar from holding the text clip alive.
  bar->OnScroll = rt::Bind(this, [weak, top](double position) {
    if (auto shown = weak.lock()) shown->SetY(top - position);
  });
  bar->SetScrollRect(info);
}

void Settings::OnIntroChanged() {
  currentintro = TypedIntro();
  const auto left = MAX_INTRO_LENGTH - static_cast<int>(collation::CharacterCount(currentintro));
  Write("TXT_INTRO_COUNTER", "(" + std::to_string(left) + ")");
}

// Falls back to the stored name when the input part is absent.
std::string Settings::TypedName() const {
  auto input = Field("MC_INPUTNAME.INPUT");
  return input ? Util::GetRTLEditText(*input) : currentname;
}

// A hidden input may hold an old text, so the stored story is used then.
std::string Settings::TypedIntro() const {
  auto input = Field("MC_INPUTINTRO.INPUT");
  return input && Part("MC_INPUTINTRO")->Visible() ? Util::GetRTLEditText(*input) : currentintro;
}

void Settings::EnableInputs(bool on) {
  // Switching on is limited to visible holders, so a hidden name or story field does not take
  // input. Switching off applies to the three regardless.
  for (const char* part : {"MC_INPUTNAME", "MC_INPUTINTRO", "CONDITIONS"})
    if (auto holder = Part(part)) Imitation::EnableInput(*holder, on && holder->Visible());
}

// Gives the button one of two jobs: sending for a founder or an admin with something to edit,
// closing the window for the rest. It also enables the button again after OnSave has disabled it.
void Settings::Activate() {
  auto save = Part<uibase::VuzoButton>("BTN_SAVE");
  if (save) {
    save->SetEnabled(true);
    if (createclan || (Admin() && Clan::blocked && !Clan::namechange) || (Admin() && !Warning()))
      save->AddEventClick(rt::Bind(this, &Settings::OnSave));
    else
      save->AddEventClick(rt::Bind(this, [] {
        if (Clan::mc) Clan::mc->Hide();
      }));
  }
  EnableInputs(true);
}

// Marks the box, empties both the stored name and the field, and resets the hint and counter, so
// the form looks as it does before typing.
void Settings::RefuseName() {
  Frame("BOX_NAME", BOX_REFUSED);
  currentname.clear();
  if (auto input = Field("MC_INPUTNAME.INPUT")) Util::SetRTLEditText(*input, "");
  ShowPart("TXT_INFO_NAME", true);
  Write("TXT_NAME_COUNTER", "(" + std::to_string(MAX_NAME_LENGTH) + ")");
}

rt::Value Settings::FoundRecord() {
  // Trimmed before it is measured, so spaces at the ends cannot make up the minimum length. Null
  // tells OnSave that the refusal is already on screen.
  const std::string name = Util::StrTrim(TypedName());
  if (collation::CharacterCount(name) < static_cast<size_t>(MIN_NAME_LENGTH)) {
    RefuseName();
    return nullptr;
  }
  return rt::Value::MakeRecord({{"cmd", "found"},
                                {"name", name},
                                {"intro", TypedIntro()},
                                {"cond", currentcond},
                                {"admission", currentadmission},
                                {"cond_minxplevel", std::min(MAX_MIN_LEVEL, currentcondminlevel)},
                                {"cond_minleague", currentcondminleague}});
}

// Holds only what differs from the clan record, or null when nothing does.
rt::Value Settings::UpdateRecord() {
  const rt::Value& a = Alliance();
  const std::string intro = TypedIntro();
  // The limit is applied before the comparison, so the check looks at the value that would be
  // sent.
  const int level = std::min(MAX_MIN_LEVEL, currentcondminlevel);
  rt::Value record = rt::Value::MakeRecord({{"cmd", "update"}});
  if (intro != Util::StringVal(a["intro"])) record.Set("intro", intro);
  // The four settings travel together: a change in one sends them all, so admission and conditions
  // arrive as a matching set.
  if (currentadmission != Util::NumberVal(a["admission"]) || currentcond != Util::NumberVal(a["cond"]) ||
      level != Util::NumberVal(a["cond_minxplevel"]) || currentcondminleague != Util::NumberVal(a["cond_minleague"])) {
    record.Set("cond", currentcond);
    record.Set("admission", currentadmission);
    record.Set("cond_minxplevel", level);
    record.Set("cond_minleague", currentcondminleague);
  }
  // The command alone makes a size of 1, which means no change. A new story by itself gives 2 and
  // is sent.
  return record.Size() > 1 ? record : rt::Value(nullptr);
}

void Settings::OnSave() {
  auto save = Part<uibase::VuzoButton>("BTN_SAVE");
  if (createclan) {
    const rt::Value record = FoundRecord();
    if (!record.IsRecord()) return;
    Frame("BOX_NAME", BOX_NORMAL);
    // Button and inputs are locked before the request, so a second click cannot send it twice.
    if (save) save->SetEnabled(false);
    EnableInputs(false);
    return Clan::OnFoundNewClan(record);
  }
  // A blocked clan sends its name alone; the other settings are locked in this state. This must
  // come before the update below, which carries no name.
  if (Clan::blocked && Admin()) {
    const std::string name = Util::StrTrim(TypedName());
    if (collation::CharacterCount(name) < static_cast<size_t>(MIN_NAME_LENGTH)) return RefuseName();
    if (save) save->SetEnabled(false);
    EnableInputs(false);
    return Clan::AskRenameRequest(rt::Value::MakeRecord({{"cmd", "update"}, {"name", name}}));
  }
  const rt::Value record = UpdateRecord();
  // Nothing was changed, so nothing is sent and the form stays usable.
  if (!record.IsRecord()) return;
  if (save) save->SetEnabled(false);
  EnableInputs(false);
  Clan::OnUpdateMyClanAdmission(record);
}

// Stops animations and releases listeners and click handlers, so a hidden form reacts to nothing.
void Settings::Hide() {
  if (Clan::mc) Clan::mc->SetCloseBtn();
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  HideLeagueSelector(false);
  // Needed a second time: when founding, HideLeagueSelector has just set the button to lead to the
  // join page, and that handler must not outlast this page.
  if (Clan::mc) Clan::mc->SetCloseBtn();
  EnableInputs(false);
  Connections().clear();
  Imitation::DeleteEventGroup(*this);
  SetVisible(false);
  active = false;
}

}  // namespace clan
