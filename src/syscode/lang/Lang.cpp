/*
 * Turns translation ids into display text from a static table, and fills text fields with the
 * result. LoadLangData starts the load, and OnLangData stores the parsed table before it runs the
 * fills that SetLang queued while init_ was false. Each fill calls Get when it runs, so it sees
 * the table of that moment. Get splits the id, looks up its key, replaces the placeholders and
 * appends the suffix last.
 */
#include "syscode/lang/Lang.h"

#include "runtime/text/TextField.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/lang/TextTable.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"
#include "syscode/web/MyLoader.h"

namespace syscode {
namespace {

constexpr char SHOWN_AS_IS = '@';
constexpr char SHOWN_WITHOUT_MARK = '^';
constexpr char SUFFIX_MARK = '+';
constexpr int PARAMS = 4;

std::string ParamText(const rt::Value& value) {
  switch (value.Type()) {
    case rt::ValueType::Null: return "null";
    case rt::ValueType::Bool: return value.Bool() ? "true" : "false";
    case rt::ValueType::Number: return Util::NumberToText(value.Number());
    case rt::ValueType::Text: return value.Text();
    default: return value.ToJson();
  }
}

/// The text of a table entry; "" for a missing, null or empty one.
std::string EntryText(const rt::Value& entry) {
  // Null counts as missing here, whereas ParamText would turn it into the word "null", which is
  // meant for parameters only.
  if (entry.IsAbsent() || entry.IsNull()) return "";
  return ParamText(entry);
}

}  // namespace

// The id is looked up whole: unlike Get, this strips no suffix, so a caller must pass
// "display_name" and not "display_name+:".
bool Lang::Has(std::string_view id) { return !EntryText(data_[id]).empty(); }

std::string Lang::Get(std::string_view id, const rt::Value& p1, const rt::Value& p2, const rt::Value& p3,
                      const rt::Value& p4) {
  const rt::Value* params[PARAMS] = {&p1, &p2, &p3, &p4};
  std::string text;
  std::string suffix;
  if (id.starts_with(SHOWN_AS_IS)) {
    text = id;
  } else if (id.starts_with(SHOWN_WITHOUT_MARK)) {
    text = id.substr(1);
  } else {
    const size_t first = id.find(SUFFIX_MARK);
    const std::string_view key = id.substr(0, first);
    if (first != std::string_view::npos) {
      const std::string_view rest = id.substr(first + 1);
      // The suffix ends at a second "+", and what follows that is dropped: "a+b+c" gives key "a"
      // and suffix "b". With no second mark, find returns npos and the whole rest is taken.
      suffix = rest.substr(0, rest.find(SUFFIX_MARK));
    }
    text = EntryText(data_[key]);
    // Returns before the parameters and the suffix are applied, so a missing "display_name+:"
    // shows as ("display_name").
    if (text.empty()) return "(\"" + std::string(key) + "\")";
  }
  // Runs for marked ids as well, so "^Hi $1" with p1 "Bo" gives "Hi Bo". The passes go from $1 to
  // $4 over the growing text: a "$2" that came in with p1 is itself replaced when p2 is given.
  for (int n = 0; n < PARAMS; ++n) {
    if (!params[n]->IsAbsent()) text = ReplaceStr(text, "$" + std::to_string(n + 1), ParamText(*params[n]));
  }
  return text + suffix;
}

void Lang::Set(const std::shared_ptr<rt::TextField>& field, std::string_view id, const rt::Value& p1,
               const rt::Value& p2, const rt::Value& p3, const rt::Value& p4) {
  SetLang(field, id, p1, p2, p3, p4);
}

void Lang::SetLang(const std::shared_ptr<rt::TextField>& field, std::string_view id, const rt::Value& p1,
                   const rt::Value& p2, const rt::Value& p3, const rt::Value& p4) {
  // Captures copies of the id and the parameters, since the fill may run long after the caller's
  // references have ended.
  auto fill = [id = std::string(id), p1, p2, p3, p4](rt::TextField& f) { Util::SetText(f, Get(id, p1, p2, p3, p4)); };
  todo_.Put(field, init_, std::move(fill), "Lang.SetLang");
}

void Lang::ProcessTodoList() {
  todo_.Run([](const std::string& error) { MyTrace::DebugOutput("Lang.ProcessTodoList ERROR:" + error); });
}

void Lang::LoadLangData(const std::string& address, LoadCallback callback) {
  DBG::Trace("Lang.LoadLangData: " + address);
  // The hook reads the table at each call, so it can be installed before the file has arrived.
  UtilHost::Current().translate = [](const std::string& id) { return Get(id); };
  MyLoader::LoadText(
      address, [address, callback = std::move(callback)](rt::Value& args) { OnLangData(args, address, callback); });
}

void Lang::OnLangData(rt::Value& args, const std::string& address, const LoadCallback& callback) {
  init_ = true;
  std::string error;
  std::optional<rt::Value> table = TextTable::Read(args[0], address, error);
  if (!table) {
    MyTrace::DebugOutput("Lang.LoadLangData ERROR:" + error);
    if (callback) callback(false);
    return;
  }
  // The table must be in place before the waiting fills run, because they read it through Get.
  data_ = std::move(*table);
  ProcessTodoList();
  if (callback) callback(true);
}

std::string Lang::ReplaceStr(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would be found at the same position forever, and the loop below would not
  // end.
  if (from.empty()) return std::string(text);
  std::string out;
  size_t at = 0;
  // The search resumes behind the match in the source, so inserted text is not searched again:
  // replacing "a" by "aa" in "aba" gives "aabaa" and ends.
  for (size_t found; (found = text.find(from, at)) != std::string_view::npos; at = found + from.size()) {
    out.append(text.substr(at, found - at)).append(to);
  }
  return out.append(text.substr(at));
}

std::string Lang::WithName(std::string_view line, std::string_view name) {
  constexpr std::string_view PLACEHOLDER = "$1";
  const size_t at = line.find(PLACEHOLDER);
  if (at == std::string_view::npos) return std::string(line);
  std::string head(line.substr(0, at));
  std::string tail(line.substr(at + PLACEHOLDER.size()));
  if (!name.empty()) return head + std::string(name) + tail;
  if (head.empty()) {
    // The line opens on the name: it opens on what follows the name's comma, with a capital.
    const size_t start = tail.find_first_not_of(", ");
    // "$1, le roi" leaves the tail ", le roi"; the first character that is neither comma nor blank
    // is at 2, which gives "le roi" and then "Le roi".
    tail = start == std::string::npos ? std::string() : tail.substr(start);
    if (!tail.empty() && tail[0] >= 'a' && tail[0] <= 'z') {
      tail[0] = static_cast<char>(tail[0] - 'a' + 'A');
    } else if (tail.size() > 1 && static_cast<unsigned char>(tail[0]) == 0xC3) {
      // The accented small letters of Latin-1 lie 0x20 above their capitals.
      const auto second = static_cast<unsigned char>(tail[1]);
      // In UTF-8 these letters are 0xC3 and a second byte: "é" is C3 A9 and becomes C3 89, "É". B7
      // is the division sign, not a letter, and BF is "ÿ", whose capital lies outside Latin-1.
      if (second >= 0xA0 && second <= 0xBE && second != 0xB7) tail[1] = static_cast<char>(second - 0x20);
    }
    return tail;
  }
  // Mid-line, the name goes with the comma and blanks before it: "Message du roi, $1 !" reads
  // "Message du roi !".
  while (!head.empty() && head.back() == ' ') head.pop_back();
  // Blanks go first so that a comma before them becomes the last character. At most one comma is
  // removed.
  if (!head.empty() && head.back() == ',') head.pop_back();
  return head + tail;
}

void Lang::Reset() {
  data_ = rt::Value();
  init_ = false;
  todo_.Clear();
}

}  // namespace syscode
