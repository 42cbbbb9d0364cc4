/*
 * Turns the ranking answer into lists of lines and works out how they are shown. `ReadRankLists`
 * parses the text and passes each element through `LinesOf`, so that the other functions can count
 * on a list. They keep no state and work only from their arguments.
 */
#include "ranklist/RankLists.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "syscode/util/Util.h"

namespace ranklist {

using syscode::Util;

namespace {

/// The row a scrolled list puts its player's line on, counted from 0.
constexpr int PLAYER_ROW = 2;
/// All-time ranks from here on show as shares.
constexpr double SHARE_FROM = 100;

}  // namespace

// The parsed value is a list for several `LINE` tags but a bare record for a single one, which is
// wrapped here so that callers can loop either way.
rt::Value LinesOf(const rt::Value& element) {
  const rt::Value& lines = element["LINE"];
  if (lines.IsList()) return lines;
  if (lines.IsRecord()) return rt::Value::MakeList({lines});
  return rt::Value::MakeList();
}

std::optional<RankLists> ReadRankLists(std::string_view answer) {
  // The answer is a fragment without a declaration of its own.
  const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT>" + std::string(answer) + "</ROOT>";
  const rt::Value root = Util::XMLTagToObject(document);
  if (!root.IsRecord() || !root["RANKLISTS"].IsRecord()) return std::nullopt;
  const rt::Value& lists = root["RANKLISTS"];
  RankLists r;
  // An absent element leaves the empty record in place, and its lines then come out as an empty
  // list.
  auto take = [&lists](const char* name, rt::Value& record, rt::Value& lines) {
    if (lists[name].IsRecord()) record = lists[name];
    lines = LinesOf(record);
  };
  take("DIVISION", r.division, r.divisionlines);
  take("FRIENDS", r.friends, r.friendslines);
  take("ALLPERSONALRL", r.personal, r.personallines);
  take("COUNTRIES", r.countries, r.countrieslines);
  r.rlreset = Util::NumberVal(lists["RLRESET"]);
  return r;
}

rt::Value SortFriends(const rt::Value& lines) {
  std::vector<rt::Value> sorted(lines.Items().begin(), lines.Items().end());
  // Sorting must come before the duplicates are dropped: of two lines for one `UID` with 50 and 80
  // points, the 80 comes first and is kept.
  std::stable_sort(sorted.begin(), sorted.end(), [](const rt::Value& a, const rt::Value& b) {
    return Util::NumberVal(a["XP"]) > Util::NumberVal(b["XP"]);
  });
  rt::Value result = rt::Value::MakeList();
  std::set<std::string> seen;
  for (const rt::Value& line : sorted)
    if (seen.insert(Util::StringVal(line["UID"])).second) result.Push(line);
  return result;
}

DivisionRow DivisionFrame(int n, int count, double up, double down) {
  // Counted in doubles: the answer's counts may be anything, and a difference of them must not
  // overflow.
  if (n <= up) return DivisionRow::PROMOTED;
  // With 10 lines and 3 down, rows 8 to 10 are relegated and row 7 stays. A count that is not a
  // number fails both comparisons.
  if (n > count - down) return DivisionRow::RELEGATED;
  return DivisionRow::STAYS;
}

std::string PersonalPosition(double rank, double total) {
  if (rank < SHARE_FROM) return Util::FormatNumber(rank, 0, false) + ".";
  // Rank 250 of 10000 gives 2.5, shown as "2%"; rank 100 of 50000 gives 0 and is raised to "1%".
  const double share = total > 0 ? std::floor(100 * rank / total) : 1;
  return Util::FormatNumber(std::max(share, 1.0), 0, false) + "%";
}

int ScrollFirst(const rt::Value& lines, const std::string& key, const std::string& value, int pagesize) {
  const int count = static_cast<int>(lines.Size());
  for (int i = 0; i < count; ++i) {
    if (Util::StringVal(lines[static_cast<size_t>(i)][key]) != value) continue;
    return std::clamp(i - PLAYER_ROW, 0, std::max(0, count - pagesize));
  }
  return 0;
}

bool UnknownCountry(std::string_view id) { return id == "a1" || id == "a2" || id == "eu" || id == "--"; }

}  // namespace ranklist
