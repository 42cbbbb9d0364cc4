// Reads the HTML of a text field: the parse must give text and formats that write back to HTML
// which parses into the same, and a field must lay the text out in a narrow column.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/text/HtmlText.h"
#include "runtime/text/TextField.h"

namespace {

constexpr size_t MAX_LAID_OUT_BYTES = 4096;  // Pango's time grows with the text, not its faults
constexpr double COLUMN_WIDTH = 120;

bool SameRuns(const rt::FormatRuns& a, const rt::FormatRuns& b) {
  if (a.Runs().size() != b.Runs().size()) return false;
  for (size_t i = 0; i < a.Runs().size(); ++i) {
    const rt::FormatRun& x = a.Runs()[i];
    const rt::FormatRun& y = b.Runs()[i];
    if (x.begin != y.begin || x.end != y.end || !(x.format == y.format)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string html(reinterpret_cast<const char*>(data), size);
  const rt::TextFormat base;
  const rt::FormattedText parsed = rt::HtmlText::Parse(html, base);
  const rt::FormattedText again = rt::HtmlText::Parse(rt::HtmlText::Write(parsed.chars, parsed.runs), base);
  if (again.chars != parsed.chars || !SameRuns(again.runs, parsed.runs)) std::abort();
  if (size <= MAX_LAID_OUT_BYTES) {
    rt::TextField field;
    field.SetMultiline(true);
    field.SetWordWrap(true);
    field.SetWidth(COLUMN_WIDTH);
    field.SetHtmlText(html);
    field.TextWidth();
  }
  return 0;
}
