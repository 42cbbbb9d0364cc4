// Reads a ranking answer as the rankings window does: the XML fragment of the four lists, then
// each list's lines, the friends sorted, the row a list scrolls to, the division's promoted and
// relegated rows and the all-time position.
// A damaged answer reads as none or as lists with fewer lines, never more.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "ranklist/RankLists.h"
#include "runtime/value/Value.h"
#include "syscode/util/Util.h"

namespace {

constexpr int PAGE_ROWS = 6;

void Walk(const rt::Value& lines) {
  const rt::Value sorted = ranklist::SortFriends(lines);
  if (sorted.Size() > lines.Size()) std::abort();
  for (const rt::Value& line : lines.Items()) {
    const int first = ranklist::ScrollFirst(lines, "UID", line["UID"].Text(""), PAGE_ROWS);
    if (first < 0 || (first > 0 && static_cast<size_t>(first) > lines.Size())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const std::optional<ranklist::RankLists> lists = ranklist::ReadRankLists(answer);
  if (!lists) return 0;
  Walk(lists->divisionlines);
  Walk(lists->friendslines);
  Walk(lists->personallines);
  Walk(lists->countrieslines);
  const int count = static_cast<int>(lists->divisionlines.Size());
  for (int n = 1; n <= count; ++n)
    ranklist::DivisionFrame(n, count, syscode::Util::NumberVal(lists->division["UP"]),
                            syscode::Util::NumberVal(lists->division["DOWN"]));
  const double from = syscode::Util::NumberVal(lists->personal["FROM"]);
  const double total = syscode::Util::NumberVal(lists->personal["TOTAL"]);
  for (size_t i = 0; i < lists->personallines.Size(); ++i) {
    if (ranklist::PersonalPosition(from + static_cast<double>(i), total).empty()) std::abort();
  }
  return 0;
}
