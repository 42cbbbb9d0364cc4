// The school directory: the table built in, and the two filters over it.
#include "profile2/SchoolsPage.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "collation/FrenchCollation.h"

namespace profile2 {
namespace {

// Runs against the real built-in table, so the expected counts have to change along with the
// table.
class SchoolsTest : public ::testing::Test {
 protected:
  // Parses the table on first use and keeps it for all the tests of the run, since each test gets
  // a fixture object of its own but shares this static.
  static const std::vector<School>& Table() {
    static const std::vector<School> table = SchoolsPage::WriteSchoolList(SchoolsPage::TABLE);
    return table;
  }
  // Filter answers with indices into the table. They are followed in the order given, so the
  // result also shows how the filter sorts.
  static std::vector<School> Shown(const std::string& regio, const std::string& name) {
    std::vector<School> shown;
    for (size_t i : SchoolsPage::Filter(Table(), regio, name)) shown.push_back(Table()[i]);
    return shown;
  }
};

TEST_F(SchoolsTest, TheTableHoldsItsSchoolsTownsAndCodesAndKeepsEveryBlank) {
  const auto& table = Table();
  ASSERT_EQ(table.size(), 1300u);
  std::map<std::string, int> towns;
  std::set<int> zips;
  size_t longest = 0;
  int trailing = 0;
  for (const School& s : table) {
    ++towns[s.regio];
    zips.insert(s.zip);
    EXPECT_TRUE(s.zip >= 1011 && s.zip <= 9985) << s.zip;
    // Measures the longest line made of code, town and name with single blanks between them.
    // Accented letters take more than one byte, so size() would give a larger number.
    longest = std::max(longest, collation::CharacterCount(std::to_string(s.zip) + " " + s.regio + " " + s.name));
    // Adds 1 for a name that ends in a blank; the test for an empty name must come first, as
    // back() needs a character.
    trailing += !s.name.empty() && s.name.back() == ' ';
  }
  EXPECT_EQ(towns.size(), 773u);
  EXPECT_EQ(zips.size(), 897u);
  EXPECT_EQ(longest, 175u) << "lengths count characters, not bytes";
  EXPECT_EQ(trailing, 38) << "the blanks at the end of names are the table's own";
}

TEST_F(SchoolsTest, WithNothingTypedEverySchoolShowsInTheOrderOfItsName) {
  const auto shown = Shown("", "");
  ASSERT_EQ(shown.size(), 1300u);
  // Compares each name with the one before it. Asking that the later one is not less lets equal
  // names stand side by side.
  for (size_t i = 1; i < shown.size(); ++i)
    EXPECT_FALSE(collation::FrenchLess(shown[i].name, shown[i - 1].name))
        << shown[i - 1].name << " / " << shown[i].name;
}

TEST_F(SchoolsTest, TheTownTextMustHoldWholeTownNamesAndAStepThatPassesNothingPassesAll) {
  auto towns = [](const std::vector<School>& list) {
    std::set<std::string> names;
    for (const School& s : list) names.insert(s.regio);
    return names;
  };
  using S = std::set<std::string>;
  // The town and name texts are two filter steps. A step that would leave nothing is passed over
  // and shows everything, which is why the misses below expect 1300 and not 0.
  EXPECT_EQ(towns(Shown("VÔLCOURT", "")), (S{"Vôlcourt"})) << "case never matters";
  EXPECT_EQ(towns(Shown("vôlcourt voay ", "")), (S{"Vôlcourt", "Voay"})) << "two towns, a blank after them";
  EXPECT_EQ(Shown("vôlcou", "").size(), 1300u) << "a part of a name is no town";
  EXPECT_EQ(Shown("volcourt", "").size(), 1300u) << "an unaccented letter does not find the accented one";
  // Here both steps find something, so they narrow one after the other: first the town, then the
  // name within it.
  const auto colleges = Shown("vôlcourt", "collège");
  ASSERT_EQ(colleges.size(), 1u);
  EXPECT_EQ(colleges[0].name, "Collège Valérien Vryntresard");
  EXPECT_EQ(Shown("vôlcourt", "(").size(), 1300u) << "no name of the town holds a bracket: the whole table";
  // Without a town the bracket is searched in the whole table, as plain text, and two names hold
  // it.
  const auto brackets = Shown("", "(");
  ASSERT_EQ(brackets.size(), 2u);
  for (const School& s : brackets) EXPECT_NE(s.name.find('('), std::string::npos);
}

}  // namespace
}  // namespace profile2
