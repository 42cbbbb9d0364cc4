// Reads a web answer as every query's callback gets it: JSON text, with column-packed rows
// expanded by their `fieldnames`. A text that is not JSON gives the error record; any other
// answer keeps its text in `plain`, every packed row becomes a record, and what was read writes
// back to JSON that reads as the same value.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/web/JsQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const rt::Value answer = syscode::JsQuery::ParseAnswer(text);
  if (!answer.IsRecord() && !answer.IsList()) std::abort();
  if (answer["error"].Number() == syscode::JsQuery::ERROR_JSON) return 0;
  if (answer.IsRecord()) {
    if (answer["plain"].Text() != text) std::abort();
    if (answer["fieldnames"].IsList() && answer["data"].IsList()) {
      for (const rt::Value& row : answer["data"].Items())
        if (!row.IsRecord()) std::abort();
    }
  }
  const std::optional<rt::Value> again = rt::Value::ParseJson(answer.ToJson());
  if (!again || !(*again == answer)) std::abort();
  return 0;
}
