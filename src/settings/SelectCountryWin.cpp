/*
 * Lets the player search, page through and pick a country, then sends the pick to the game server.
 * Prepare wires the controls and draws the first page; after that each event changes one piece of
 * state and redraws from it. A search edit rebuilds items_ through FilterList, a page button moves
 * firstitem_, and a click on a line copies an entry into selected_. firstitem_ counts from 1, so
 * FilterList has to run before DrawList whenever the search text changes. Nothing reaches the
 * server before OnOKClick.
 */
#include "settings/SelectCountryWin.h"

#include <algorithm>
#include <cmath>

#include "runtime/codec/Utf8.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/WaitAnim.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace settings {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

namespace {

const syscode::WinRegistration<SelectCountryWin> SELECT_COUNTRY(SelectCountryWin::SYMBOL);

/// The ids of the table that stand for no country a player fights for.
bool Unlisted(const std::string& id) {
  if (id == "a1" || id == "a2" || id == "eu" || id == "--") return true;
  // This id is left out only on sites whose id begins with "x"; elsewhere it can be chosen like a
  // country.
  return id == "ap" && syscode::Config::siteid.starts_with("x");
}

/// The key of the French order: letters without their accents, in upper case, then the name
/// itself so that "Eire" and "Éire" still keep one order.
std::u32string SortKey(const std::string& name) {
  // The two tables are read in parallel: the letter at one position of ACCENTED becomes the one at
  // the same position of PLAIN, so both must keep the same length and order. "É" stands at
  // position 7, where PLAIN has "E", and "Éire" gets the key "EIRE". Unfolded, "É" would sort
  // after "Z", since its code point is higher.
  static const std::u32string ACCENTED = U"ÀÂÄÁÃÅÇÉÈÊËÍÌÎÏÑÓÒÔÖÕÚÙÛÜÝŸàâäáãåçéèêëíìîïñóòôöõúùûüýÿ";
  static const std::u32string PLAIN = U"AAAAAACEEEEIIIINOOOOOUUUUYYAAAAAACEEEEIIIINOOOOOUUUUYY";
  std::u32string key = rt::Utf8::Decode(name);
  for (char32_t& c : key) {
    const size_t at = ACCENTED.find(c);
    if (at != std::u32string::npos) c = PLAIN[at];
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    // The ligature counts as a single O, not as the two letters O and E.
    if (c == U'Œ' || c == U'œ') c = U'O';
  }
  return key;
}

std::shared_ptr<uibase::VuzoButton> ButtonAt(const rt::Container& window, const std::string& path) {
  return std::dynamic_pointer_cast<uibase::VuzoButton>(window.Find(path));
}

}  // namespace

// An empty search text is found in every name, so it yields the whole table without the unlisted
// ids.
std::vector<SelectCountryWin::Item> SelectCountryWin::Filter(const std::string& search) {
  const std::string wanted = Util::UpperCase(search);
  std::vector<Item> items;
  for (const syscode::ExtCountry& country : syscode::Extdata::countries()) {
    if (Unlisted(country.id)) continue;
    if (Util::UpperCase(country.name).find(wanted) == std::string::npos) continue;
    items.push_back({country.id, country.name, country.description});
  }
  // Equal keys fall back to the raw bytes of the names, which puts "Eire" before "Éire"; entries
  // with identical names stay in table order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    const auto ka = SortKey(a.name), kb = SortKey(b.name);
    return ka != kb ? ka < kb : a.name < b.name;
  });
  return items;
}

// A path may lead to the text field itself or to a container that holds it as "FIELD". Anything
// else gives null, which callers must test for.
std::shared_ptr<rt::TextField> SelectCountryWin::Field(const std::string& path) const {
  const auto child = Find(path);
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(child)) return holder->Child<rt::TextField>("FIELD");
  return nullptr;
}

void SelectCountryWin::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  mc = std::static_pointer_cast<SelectCountryWin>(SharedAs<rt::DisplayObject>());
  // params_ is never null from here on, so OnOKClick can look for the callback without testing the
  // pointer.
  params_ = properties ? properties : std::make_shared<syscode::WinProperties>();
  Util::StopAllChildrenMov(this);
  if (auto cancel = ButtonAt(*this, "BTNCANCEL")) {
    cancel->SetLangAndClick("cancel", rt::Bind(this, &SelectCountryWin::Hide));
    // An opener that passed a callback waits for a choice, so the player cannot cancel then.
    cancel->SetEnabled(!params_->callbackfunc);
  }
  if (auto ok = ButtonAt(*this, "BTNOK")) ok->SetLangAndClick("ok", rt::Bind(this, &SelectCountryWin::OnOKClick));
  if (auto up = ButtonAt(*this, "BTNPGUP.BUTTON")) {
    up->SetCaption("");
    up->AddEventClick(rt::Bind(this, &SelectCountryWin::OnPage, -1));
  }
  if (auto down = ButtonAt(*this, "BTNPGDN.BUTTON")) {
    down->SetCaption("");
    down->AddEventClick(rt::Bind(this, &SelectCountryWin::OnPage, 1));
  }
  if (auto search = Field("EDSEARCH")) {
    search->SetType(rt::TextType::Input);
    search->SetText("");
    if (syscode::Config::rtl) Imitation::RTLEditSetup(*search);
    // The handler is kept in a member because Hide needs the same object to take the listener off
    // again.
    searchchange_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this] {
      FilterList();
      DrawList();
    }));
    Util::AddEventListener(*search, rt::events::CHANGE, searchchange_);
  }
  if (auto title = Field("TITLE")) Lang::Set(title, "select_your_country");
  if (auto caption = Field("C_SEARCH")) Util::SetText(*caption, Lang::Get("name_search") + "\u00a0:");
  if (auto caption = Field("C_SELECTION")) Util::SetText(*caption, Lang::Get("current_selection") + "\u00a0:");
  const std::string own = syscode::Sys::mydata.country;
  // The player's present country is selected from the start, so OK without a click on the list
  // sends that one again.
  selected_ = Item{own, syscode::Extdata::CountryName(own), ""};
  for (int n = 1; n <= ITEMS_PER_PAGE; ++n) {
    const auto line = std::dynamic_pointer_cast<rt::Container>(Find("LIST.LINE" + std::to_string(n)));
    const auto button = line ? line->ChildByName("BTN") : nullptr;
    if (!button) continue;
    // The line number, from 1 to 16, travels with the click; OnLineClick turns it into an index
    // with the page shown at that moment, so paging needs no new listeners.
    const rt::Value params = rt::Value::MakeRecord({{"line", n}});
    Imitation::AddEventClick(*button, rt::Bind(this, &SelectCountryWin::OnLineClick), params);
    Imitation::AddEventMouseOver(*button, rt::Bind(line.get(), [line](syscode::TouchEvent&) {
      if (auto hilite = line->ChildByName("HILITE")) hilite->SetVisible(true);
    }));
    Imitation::AddEventMouseOut(*button, rt::Bind(line.get(), [line](syscode::TouchEvent&) {
      if (auto hilite = line->ChildByName("HILITE")) hilite->SetVisible(false);
    }));
  }
  FilterList();
  DrawList();
  DrawSelection();
  uibase::WaitAnim::HideWaitAnim();
  syscode::Aligner::SetAutoAlign(SharedAs<rt::DisplayObject>());
}

void SelectCountryWin::FilterList() {
  const auto search = Field("EDSEARCH");
  const std::string text =
      search ? (syscode::Config::rtl ? Imitation::GetRTLEditText(*search) : search->Text()) : std::string();
  // A new search may give a shorter list, in which the old page would lie past the end.
  firstitem_ = 1;
  items_ = Filter(text);
}

void SelectCountryWin::FitName(rt::TextField& field, const std::string& name) {
  // A few countries have names longer than a line: their text gets smaller, down to a size that
  // still reads, and what then still does not fit ends in an ellipsis (the choice panel shows the
  // whole name).
  rt::TextFormat format = field.DefaultFormat();
  // The layout's size is remembered at the first call. Lines are reused for other countries, and
  // without it a name would start from the size its predecessor was shrunk to.
  if (!base_name_size_) base_name_size_ = format.size;
  format.size = *base_name_size_;
  field.SetDefaultFormat(format);
  Util::SetText(field, name);
  const double room = field.Width() - 2 * rt::TextField::GUTTER;
  while (field.TextWidth() > room && format.size > MIN_NAME_SIZE) {
    format.size -= 1;
    field.SetDefaultFormat(format);
    Util::SetText(field, name);
  }
  // The name is cut by decoded characters, not bytes, so that no multi-byte letter is split.
  std::u32string letters = rt::Utf8::Decode(name);
  while (field.TextWidth() > room && letters.size() > 1) {
    letters.pop_back();
    while (!letters.empty() && letters.back() == U' ') letters.pop_back();
    Util::SetText(field, rt::Utf8::Encode(letters) + "…");
  }
}

void SelectCountryWin::DrawList() {
  for (int n = 1; n <= ITEMS_PER_PAGE; ++n) {
    const auto line = std::dynamic_pointer_cast<rt::Container>(Find("LIST.LINE" + std::to_string(n)));
    if (!line) continue;
    const size_t index = static_cast<size_t>(firstitem_ + n - 2);
    line->SetVisible(index < items_.size());
    if (index >= items_.size()) continue;
    if (auto name = Field("LIST.LINE" + std::to_string(n) + ".NAME")) FitName(*name, items_[index].name);
    if (auto id = Field("LIST.LINE" + std::to_string(n) + ".ID")) Util::SetText(*id, items_[index].id);
    if (auto hilite = line->ChildByName("HILITE")) hilite->SetVisible(false);
  }
  // Rounds up: 33 countries give 48 / 16 = 3 pages. An empty list gives 0, and both page buttons
  // are then hidden.
  const int pages = static_cast<int>((items_.size() + ITEMS_PER_PAGE - 1) / ITEMS_PER_PAGE);
  const int page = 1 + (firstitem_ - 1) / ITEMS_PER_PAGE;
  if (auto up = ChildByName("BTNPGUP")) up->SetVisible(page > 1);
  if (auto down = ChildByName("BTNPGDN")) down->SetVisible(page < pages);
  if (auto count = Field("PAGENUM")) Util::SetText(*count, Lang::Get("page_n_of_m", page, pages));
  Imitation::FreeBitmapAll(this);
}

void SelectCountryWin::DrawSelection() {
  // Without a selection the panel is filled from an empty item, which blanks the name and the id.
  const Item none;
  const Item& item = selected_ ? *selected_ : none;
  if (auto name = Field("SNAME")) Util::SetText(*name, item.name);
  if (auto id = Field("SID")) Util::SetText(*id, item.id);
  if (auto sid = ChildByName("SID")) sid->SetVisible(false);
  if (auto flag = std::dynamic_pointer_cast<uibase::CountryFlagMov>(ChildByName("SFLAG"))) flag->Set(item.id);
}

void SelectCountryWin::OnLineClick(syscode::TouchEvent& event) {
  const int line = static_cast<int>(event.params["line"].Integer(0));
  const size_t index = static_cast<size_t>(firstitem_ + line - 2);
  // The line number is tested too, since a click without one reads as 0, which is no line of the
  // list.
  if (line < 1 || index >= items_.size()) return;
  // This is a copy, so the selection outlives a search that replaces items_.
  selected_ = items_[index];
  DrawSelection();
}

void SelectCountryWin::OnPage(int direction) {
  // Only the lower end is held here; at the upper end DrawList hides the button that leads
  // further.
  firstitem_ = std::max(1, firstitem_ + direction * ITEMS_PER_PAGE);
  DrawList();
}

void SelectCountryWin::OnOKClick() {
  if (!selected_ || selected_->id.empty()) return;
  syscode::Comm::SendCommand("SETDATA",
                             rt::XmlAttributes{{"COUNTRY", selected_->id}, {"SNDVOL", syscode::Sys::mydata.sndvol}});
  // The callback runs while the window is still open; Hide comes after it.
  if (params_->callbackfunc) params_->callbackfunc(rt::Value::MakeList({READY}));
  Hide();
}

void SelectCountryWin::Hide() {
  if (auto search = Field("EDSEARCH"); search && searchchange_)
    Util::RemoveEventListener(*search, rt::events::CHANGE, searchchange_);
  searchchange_.reset();
  syscode::WinMgr::CloseWindow(this);
}

void SelectCountryWin::AfterClose() {
  syscode::Aligner::UnSetAutoAlign(this);
  // mc is cleared only if it still points here, so a window prepared since then keeps its place.
  if (mc.get() == this) mc.reset();
}

}  // namespace settings
