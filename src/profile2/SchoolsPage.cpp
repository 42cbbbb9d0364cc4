/*
 * Lets the player search a built-in table of schools by region and name and pick one. `Init`
 * parses the table and must run before `Start`, which hooks up the two search fields and fills the
 * list. Each change in a field filters again into `filteredSchools`, whose entries are positions
 * in the table; drawing a row and clicking it both go through that list, so a row number means
 * something only for the latest filtering.
 */
#include "profile2/SchoolsPage.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "collation/FrenchCollation.h"
#include "profile2/PageList.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/lang/Lang.h"
#include "uibase/widgets/WidgetText.h"

namespace profile2 {

using syscode::Lang;
using syscode::Util;

namespace {

const rt::SymbolClasses::Registration<SchoolsPage> PAGE("profile2.SchoolsPage");
const rt::SymbolClasses::Registration<uibase::List> SCHOOL_LINES("profile2.SchoolLines");

}  // namespace

// Reads one school per line, as zip, region and name parted by tabs: 1010, tab, Wien, tab,
// Gymnasium gives zip 1010, region Wien and name Gymnasium. Lines with fewer than two tabs, blank
// ones included, are skipped.
std::vector<School> SchoolsPage::WriteSchoolList(const char* text) {
  std::vector<School> table;
  std::string_view rest(text);
  while (!rest.empty()) {
    // The last line may lack its line break: `substr` then takes all that is left, and the rest
    // becomes empty, which ends the loop.
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t tab1 = line.find('\t');
    // A missing first tab carries over to `tab2`, so the one test below covers both.
    const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    School school;
    std::from_chars(line.data(), line.data() + tab1, school.zip);
    school.regio = std::string(line.substr(tab1 + 1, tab2 - tab1 - 1));
    school.name = std::string(line.substr(tab2 + 1));
    table.push_back(std::move(school));
  }
  return table;
}

void SchoolsPage::Init() {
  schoolsListArray = WriteSchoolList(TABLE);
  uibase::WriteLabel(*this, "C_REGIO", Lang::Get("school_regio"));
  uibase::WriteLabel(*this, "C_NAME", Lang::Get("school_name"));
  uibase::WriteLabel(*this, "C_SCHOOL", Lang::Get("school_your"));
  uibase::WriteLabel(*this, "SCHOOL_DESC", Lang::Get("school_desc"));
  uibase::WriteLabel(*this, "SCHOOL", Lang::Get("school_not_yet"));
}

// Runs once, since every `Start` calls it and a second run would empty the fields and add the
// listeners again. The handlers are kept in members because `Destroy` needs the same objects to
// remove them.
void SchoolsPage::SetUp() {
  if (set_up_) return;
  set_up_ = true;
  auto listen = [this](const char* name, syscode::Util::EventHandler& handler) {
    if (auto field = uibase::LabelIn(*this, name)) {
      field->SetType(rt::TextType::Input);
      field->SetText("");
      handler = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &SchoolsPage::FilterSchools));
      Util::AddEventListener(*field, rt::events::CHANGE, handler);
    }
  };
  listen("REGIOSEARCH", regio_changed_);
  listen("EDSEARCH", name_changed_);
}

void SchoolsPage::Start(rt::Value*) {
  SetUp();
  FilterSchools();
}

void SchoolsPage::Destroy() {
  if (auto field = uibase::LabelIn(*this, "REGIOSEARCH"); field && regio_changed_)
    Util::RemoveEventListener(*field, rt::events::CHANGE, regio_changed_);
  if (auto field = uibase::LabelIn(*this, "EDSEARCH"); field && name_changed_)
    Util::RemoveEventListener(*field, rt::events::CHANGE, name_changed_);
}

// Returns positions in `table`, sorted by name in French order, and never an empty list unless the
// table is empty. Case is ignored in both searches.
std::vector<size_t> SchoolsPage::Filter(const std::vector<School>& table, const std::string& regio,
                                        const std::string& name) {
  const std::string town = collation::Lower(regio);
  const std::string wanted = collation::Lower(name);
  std::vector<size_t> passed;
  for (size_t i = 0; i < table.size(); ++i)
    if (town.empty() || town.find(collation::Lower(table[i].regio)) != std::string::npos) passed.push_back(i);
  // When no region fits, the region is ignored and the name is searched in the whole table.
  if (passed.empty())
    for (size_t i = 0; i < table.size(); ++i) passed.push_back(i);
  std::vector<size_t> shown;
  for (size_t i : passed)
    if (wanted.empty() || collation::Lower(table[i].name).find(wanted) != std::string::npos) shown.push_back(i);
  // When no name fits either, the whole table is shown, not just the schools of the region.
  if (shown.empty())
    for (size_t i = 0; i < table.size(); ++i) shown.push_back(i);
  // The stable sort keeps schools of the same name in table order.
  std::stable_sort(shown.begin(), shown.end(),
                   [&table](size_t a, size_t b) { return collation::FrenchLess(table[a].name, table[b].name); });
  return shown;
}

// `filteredSchools` has to be replaced before the list is filled, because `DrawSchoolsLine` reads
// it for each row.
void SchoolsPage::FilterSchools() {
  auto regio = uibase::LabelIn(*this, "REGIOSEARCH");
  auto name = uibase::LabelIn(*this, "EDSEARCH");
  const std::string regiotext = regio ? Util::GetRTLEditText(*regio) : "";
  actRegio = collation::Lower(regiotext);
  filteredSchools = Filter(schoolsListArray, regiotext, name ? Util::GetRTLEditText(*name) : "");
  rt::Value items = rt::Value::MakeList();
  for (size_t i : filteredSchools) items.Push(rt::Value(int64_t(i)));
  if (auto block = uibase::PartOf(*this, "SCHOOLSLIST"))
    PageList::Fill(*block, "SCLINES", "SCLINE", items, ROW,
                   rt::Bind(this, [this](rt::Clip&, int index) { OnSchoolsListClick(index); }),
                   rt::Bind(this, &SchoolsPage::DrawSchoolsLine));
}

// A row past the end of the list is hidden; a row that has a school is made visible again, as it
// may have been hidden for a shorter list.
void SchoolsPage::DrawSchoolsLine(rt::Clip& row, int index) {
  auto field = uibase::LabelIn(row, "CNAME");
  if (!field) return;
  if (index < 0 || size_t(index) >= filteredSchools.size()) {
    row.SetVisible(false);
    return;
  }
  row.SetVisible(true);
  const School& school = schoolsListArray[filteredSchools[size_t(index)]];
  Util::SetText(*field, std::to_string(school.zip) + " " + school.regio + " " + school.name);
}

// The pick is written to the label only, without the zip that the list row shows. Clicks on rows
// past the end do nothing.
void SchoolsPage::OnSchoolsListClick(int index) {
  if (index < 0 || size_t(index) >= filteredSchools.size()) return;
  const School& school = schoolsListArray[filteredSchools[size_t(index)]];
  uibase::WriteLabel(*this, "SCHOOL", school.regio + " " + school.name);
}

}  // namespace profile2
