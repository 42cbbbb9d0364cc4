// Reads object-literal text as the booster offers arrive in it: unquoted keys, quoted texts,
// numbers, lists and records. A text it cannot read gives null and nothing more; what it reads
// is plain data that writes to JSON and reads back as the same value.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/util/Util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const rt::Value read = syscode::Util::ParseJsVar(rt::Value(text));
  if (read.IsAbsent()) std::abort();
  const std::optional<rt::Value> again = rt::Value::ParseJson(read.ToJson());
  if (!again || !(*again == read)) std::abort();
  return 0;
}
