// What the rankings window reads of the game server's ranking answer and how it numbers the
// rows: the four lists of one tab, the friends sorted once each, the division's promotion and
// relegation rows, the all-time ranks that turn into shares, and the row a list scrolls to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/Value.h"

namespace ranklist {

/// One tab's answer: each element's tag record (empty when the answer lacks it) and its lines.
struct RankLists {
  rt::Value division = rt::Value::MakeRecord();
  rt::Value friends = rt::Value::MakeRecord();
  rt::Value personal = rt::Value::MakeRecord();
  rt::Value countries = rt::Value::MakeRecord();
  rt::Value divisionlines = rt::Value::MakeList();
  rt::Value friendslines = rt::Value::MakeList();
  rt::Value personallines = rt::Value::MakeList();
  rt::Value countrieslines = rt::Value::MakeList();
  /// Seconds to the weekly reset, as the answer gave them.
  double rlreset = 0;
};

/// The frames of a division row.
enum class DivisionRow { STAYS = 1, PROMOTED = 2, RELEGATED = 3 };

/// The answer read, or nothing for a text that is not well-formed or holds no `RANKLISTS`.
std::optional<RankLists> ReadRankLists(std::string_view answer);
/// The lines of an element: none, one, or many.
rt::Value LinesOf(const rt::Value& element);
/// The friends' lines by points, most first (as numbers, a tie in the answer's order), each
/// player once with his best line.
rt::Value SortFriends(const rt::Value& lines);
/// Row n (from 1) of a division of `count` lines, of which the first `up` are promoted and the
/// last `down` relegated, as the answer gives them: promotion wins where the two overlap, and a
/// count beyond any range or not a number makes no row promoted or relegated by it.
DivisionRow DivisionFrame(int n, int count, double up, double down);
/// The all-time rank as shown: "r." below 100, else the share of `total` in whole percent, at
/// least 1 ("1%"); a share of no total counts as 1.
std::string PersonalPosition(double rank, double total);
/// The first row in view that puts the line of `uid` third from the top, within the list's
/// range for `pagesize` rows; 0 without such a line.
int ScrollFirst(const rt::Value& lines, const std::string& key, const std::string& value, int pagesize);
/// The country ids that stand for no country.
bool UnknownCountry(std::string_view id);

}  // namespace ranklist
