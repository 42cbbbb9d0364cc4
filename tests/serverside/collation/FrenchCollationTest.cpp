// The French order of names and the matching of texts without regard to case, as every list of
// the client and the stand-in uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "collation/FrenchCollation.h"

namespace collation {
namespace {

TEST(FrenchCollationTest, NamesSortByLetterThenAccentThenCaseAndEqualNamesKeepTheirOrder) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> sorted;
  };
  const Case cases[] = {
      // Accents and ligatures sort beside their plain letters, not after "z".
      {{"Zoé", "éloïse", "Elodie", "Émile", "emma", "Œdipe", "Oscar", "Ève", "eve"},
       {"Elodie", "éloïse", "Émile", "emma", "eve", "Ève", "Œdipe", "Oscar", "Zoé"}},
      {{"Zoé", "émile", "Eric", "Élise", "Yann"}, {"Élise", "émile", "Eric", "Yann", "Zoé"}},
      // The same letters: the plain form first, then small letters before capitals.
      {{"Élodie", "élodie", "Elodie", "elodie"}, {"elodie", "Elodie", "élodie", "Élodie"}},
      // Letters of Latin Extended-A and other scripts sort by their small form.
      {{"Łukasz", "Luc", "ŁUKASZ", "Ivan", "Иван", "иван"}, {"Ivan", "Luc", "Łukasz", "ŁUKASZ", "иван", "Иван"}},
      {{"Straße", "Strasbourg", "Strasse"}, {"Strasbourg", "Strasse", "Straße"}},
      // A malformed byte stands for itself instead of stopping the order.
      {{"b", std::string("a\xC3"), "a"}, {"a", std::string("a\xC3"), "b"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = c.names;
    std::stable_sort(names.begin(), names.end(), FrenchLess);
    EXPECT_EQ(names, c.sorted);
  }
  EXPECT_EQ(CompareFrench("Ève", "Ève"), 0);
  EXPECT_LT(CompareFrench("Eliott", "Élodie"), 0);
  EXPECT_GT(CompareFrench("Emma", "Élodie"), 0);
}

TEST(FrenchCollationTest, LowerFoldCountAndContainsKeepWhatIsNoLetter) {
  EXPECT_EQ(Lower("ÉLOÏSE Ÿves ŁUKASZ ΣΟΦΙΑ ИВАН Œuvre ÀÇÙ"), "éloïse ÿves łukasz σοφια иван œuvre àçù");
  EXPECT_EQ(Lower(std::string("A\xC3") + "B"), std::string("a\xC3") + "b");
  EXPECT_EQ(FoldFrench("Œuvre d’Élodie ÇA"), "oeuvre d’elodie ca");
  EXPECT_EQ(CharacterCount("Éloïse"), 6u);
  EXPECT_EQ(CharacterCount(std::string("ab\xC3")), 3u);
  EXPECT_TRUE(Contains("Aurélie", "AURÉ"));
  EXPECT_TRUE(Contains("Devinette : 3 < 5 ?", "3 <"));
  EXPECT_FALSE(Contains("Bertille", "gontran"));
  EXPECT_FALSE(Contains("Aurelie", "Auré")) << "an accent is a letter of its own when searching";
  EXPECT_TRUE(Contains("anything", ""));
}

}  // namespace
}  // namespace collation
