/*
 * Parses a loader's answer into a JSON record, or returns nothing and an error that begins with
 * the address.
 */
#include "syscode/lang/TextTable.h"

namespace syscode {

std::optional<rt::Value> TextTable::Read(const rt::Value& answer, const std::string& address, std::string& error) {
  if (!answer.IsText()) {
    error = address + ": the file could not be loaded";
    return std::nullopt;
  }
  std::string reason;
  std::optional<rt::Value> table = rt::Value::ParseJson(answer.Text(), &reason);
  if (!table) {
    error = address + ": " + reason;
  } else if (!table->IsRecord()) {
    error = address + ": the file is not a JSON object";
    // An array or a bare number is valid JSON but holds no ids.
    table.reset();
  }
  return table;
}

}  // namespace syscode
