/*
 * Fills the help window from the translation table, with currenttab and a sub-topic number naming
 * the texts of a page. Prepare reads the requested page, wires the buttons and hands ShowTab to
 * the tab strip; ShowTab lays out the sub-topic column and goes on to ShowSubTab(1), which shows
 * the page and its link button. AfterOpen then moves to the requested sub-topic where that is not
 * the first. Parts of the drawing are looked up by name at each use, and an absent one is passed
 * over.
 */
#include "help/Help.h"

#include <algorithm>
#include <cstdio>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"

namespace help {

using syscode::Imitation;

namespace {

constexpr const char* TABS_SYMBOL = "help.HelpTabs";
constexpr const char* SUBTAB_SYMBOL = "help.SubTopicButton";

// Entry t - 1 is the icon of topic t, in step with the titles Prepare collects. One name too few
// would still compile and leave a null pointer, from which no std::string can be made.
constexpr const char* ICONS[Help::TOPICS] = {"HELP_GAMERULES", "HELP_BOOSTERS", "HELP_CASTLE", "HELP_CLAN",
                                             "HELP_CHAT",      "HELP_RANKLIST", "HELP_GOLD",   "HELP_LIBRARY",
                                             "HELP_POST",      "HELP_INFO"};

// Pads to two digits: 3 becomes 03 and 12 stays 12, so SubTabId(3, 12) gives c_help_subtab_03_12.
std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Null when the part is absent or is no container; ShowHtml accepts that.
std::shared_ptr<rt::TextField> FieldOf(const std::shared_ptr<rt::DisplayObject>& part) {
  auto holder = std::dynamic_pointer_cast<rt::Container>(part);
  return holder ? uibase::LabelField(holder->ChildByName("FIELD")) : nullptr;
}

void ShowHtml(const std::shared_ptr<rt::TextField>& field, const std::string& html) {
  if (!field) return;
  field->SetMultiline(true);
  field->SetHtmlText(html);
}

}  // namespace

void Help::Register() {
  // The registration is a local object, so the window is entered when this function runs, not
  // during static initialisation.
  syscode::WinRegistration<Help> registration(SYMBOL);
  // The help's own tab strip and sub-topic buttons carry the base UI's classes.
  rt::SymbolClasses::Register(TABS_SYMBOL, [] { return std::make_shared<uibase::HeaderTabs>(); });
  rt::SymbolClasses::Register(SUBTAB_SYMBOL, [] { return std::make_shared<uibase::VuzoButton>(); });
}

std::string Help::TabTitleId(int t) { return "c_help_tab" + TwoDigits(t); }
std::string Help::SpeechId(int t) { return "c_help_speech_" + TwoDigits(t); }
std::string Help::SubTabId(int t, int s) { return "c_help_subtab_" + TwoDigits(t) + "_" + TwoDigits(s); }
std::string Help::ContentId(int t, int s) { return "c_help_content_" + TwoDigits(t) + "_" + TwoDigits(s); }
std::string Help::NextToId(int t, int s) { return "c_help_nextto_" + TwoDigits(t) + "_" + TwoDigits(s); }

std::string Help::Translation(const std::string& id) {
  const std::string text = syscode::Lang::Get(id);
  // A result that is just the id, quoted and in brackets, counts as no translation. It becomes the
  // empty string that ShowTab and ShowSubTab test for.
  return text == "(\"" + id + "\")" ? std::string() : text;
}

void Help::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  syscode::DBG::Trace("HELP.Prepare");
  const rt::Value& values = properties ? properties->values : rt::Value();
  const int tab = syscode::IntVal(values["tab"]);
  const int subtab = syscode::IntVal(values["subtab"]);
  // Both numbers must fit or neither is taken: tab 4 with subtab 0 leaves a new window at page 1,
  // 1. The subtab has no upper limit here; ShowSubTab treats a number above SUBTOPICS as an empty
  // page.
  if (tab >= 1 && tab <= TOPICS && subtab >= 1) {
    paramtab = tab;
    paramsubtab = subtab;
  }
  if (auto bar = Part("SB")) bar->SetVisible(false);
  for (int s = 1; s <= SUBTOPICS; ++s) {
    if (uibase::Button* button = SubTabButton(s)) {
      button->AddEventClick(rt::Bind(this, &Help::ShowSubTab, s));
      // The button was found as a display object's child, so this cast back to a display object
      // gives no null.
      dynamic_cast<rt::DisplayObject*>(button)->SetVisible(false);
    }
  }
  if (auto nextto = std::dynamic_pointer_cast<rt::Container>(Part("NEXTTO"))) {
    if (auto title = FieldOf(nextto->ChildByName("FIELD"))) syscode::Lang::Set(title, "c_help_nexttobtn_title");
    if (auto* button = dynamic_cast<uibase::VuzoButton*>(nextto->ChildByName("BTN").get())) {
      button->SetIcon("PLAY");
      button->AddEventClick(rt::Bind(this, &Help::OnNextToClick));
    }
    nextto->SetVisible(false);
  }
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", [] { Hide(); });
  if (auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(Part("TABS"))) {
    std::vector<std::string> titles, icons(std::begin(ICONS), std::end(ICONS));
    for (int t = 1; t <= TOPICS; ++t) titles.push_back(TabTitleId(t));
    // Set comes last, after the buttons and the link part are ready, since its callback ShowTab
    // works on them.
    tabs->Set(titles, icons, rt::Bind(this, &Help::ShowTab), paramtab);
  }
}

void Help::ShowTab(int t) {
  syscode::DBG::Trace("OnVuzoTabClick: " + std::to_string(t));
  auto subtabs = Part("SUBTABS");
  auto mask = Part("MASK");
  if (!subtabs || !mask) return;
  // Puts the column back at the mask's top edge, matching the position 0 given to the scroll bar
  // below.
  subtabs->SetY(mask->Y());
  // ShowSubTab builds its ids from currenttab, so this must precede the call of ShowSubTab(1).
  currenttab = t;
  oy = 0;
  for (int s = 1; s <= SUBTOPICS; ++s) {
    uibase::Button* button = SubTabButton(s);
    if (!button) continue;
    auto* clip = dynamic_cast<rt::DisplayObject*>(button);
    clip->SetVisible(true);
    button->SetLang(SubTabId(t, s));
    if (Translation(SubTabId(t, s)).empty())
      clip->SetVisible(false);
    else
      oy += SUBTOPIC_HEIGHT;
  }
  ShowHtml(FieldOf(Part("SPEECH")), syscode::Lang::Get(SpeechId(t)));
  ShowSubTab(1);
  Imitation::SetMaskedMov(*mask, subtabs.get());
  Imitation::AddEventMask(*mask, *subtabs);
  if (auto bar = std::dynamic_pointer_cast<uibase::ScrollBarMov>(Part("SB"))) {
    // Hidden buttons add nothing to oy: eight visible ones give 320 and no bar, nine give 360 and
    // the bar appears.
    bar->Set(oy, mask->Height(), 0);
    bar->OnScroll = rt::Bind(this, &Help::OnScroll);
    bar->SetScrollRect(mask);
    bar->SetVisible(oy > SCROLL_FROM);
  }
  Imitation::UpdateAll(this);
}

void Help::ShowSubTab(int s) {
  syscode::DBG::Trace("OnSubTabClick: " + std::to_string(s));
  for (int other = 1; other <= SUBTOPICS; ++other)
    if (uibase::Button* button = SubTabButton(other)) button->SetEnabled(other != s);
  auto content = Part("CONTENT");
  auto contentbg = Part("CONTENTBG");
  auto nextto = Part("NEXTTO");
  // All three are shown first and hidden again where needed, so a page chosen after an empty one
  // reappears.
  for (const auto& part : {content, contentbg, nextto})
    if (part) part->SetVisible(true);
  const std::string page = s >= 1 && s <= SUBTOPICS ? Translation(ContentId(currenttab, s)) : std::string();
  if (page.empty()) {
    for (const auto& part : {content, contentbg, nextto})
      if (part) part->SetVisible(false);
  }
  ShowHtml(FieldOf(content), page);
  nexttolink = s >= 1 && s <= SUBTOPICS ? Translation(NextToId(currenttab, s)) : std::string();
  // The link button needs both a page and a link; without a page the loop above has already hidden
  // it.
  if (nexttolink.empty() && nextto) nextto->SetVisible(false);
  Imitation::UpdateAll(this);
}

void Help::AfterOpen() {
  if (auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(Part("TABS"))) {
    if (auto tab = tabs->TabClip(paramtab)) {
      Imitation::FreeBitmapAll(tab.get());
      Imitation::UpdateAll(tab.get());
    }
  }
  // ShowTab opens sub-topic 1, so another requested one is applied here, and seenstartpage keeps
  // that to one time.
  if (!seenstartpage && paramsubtab != 1) {
    ShowSubTab(paramsubtab);
    seenstartpage = true;
  }
}

void Help::Hide() {
  if (mc) syscode::WinMgr::CloseWindow(mc.get());
}

void Help::OnNextToClick() {
  syscode::DBG::Trace("OnNextToClick: " + nexttolink);
  syscode::PlatformHost::Current().open_browser(nexttolink);
}

void Help::OnScroll(double position) {
  auto subtabs = Part("SUBTABS");
  auto mask = Part("MASK");
  // A larger position moves the column up: with the mask at 100, position 80 puts it at 20.
  if (subtabs && mask) subtabs->SetY(mask->Y() - position);
}

uibase::Button* Help::SubTabButton(int s) const {
  auto subtabs = std::dynamic_pointer_cast<rt::Container>(Part("SUBTABS"));
  return subtabs ? dynamic_cast<uibase::Button*>(subtabs->ChildByName("STAB" + std::to_string(s)).get()) : nullptr;
}

}  // namespace help
