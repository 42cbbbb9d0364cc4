// Takes the secrets out of what the client writes to its logs and reports. The login token, the
// social network's access token, the payment token, passwords, purchase signatures and the
// wrapped login key travel in addresses, commands, bodies and records; none of them may stand
// readable in a trace line, the debug output or an error report. Names are matched whole and
// without regard to case, so that `stoc=...` is masked while `histoc=...` is left alone.
#pragma once

#include <string>
#include <string_view>

#include "runtime/value/Value.h"

namespace syscode {

class SecretFilter {
 public:
  SecretFilter() = delete;

  /// What stands in the place of a secret value.
  static constexpr std::string_view MASK = "***";

  /// True for the name of a parameter or member whose value is a secret.
  static bool IsSecretName(std::string_view name);
  /// The text with the value of every secret parameter masked: `name=value` pairs of addresses
  /// and query texts, `name="value"` attributes of XML, and `"name":"value"` members of JSON.
  static std::string Text(std::string_view text);
  /// A copy of the value with every secret member masked, at any depth.
  static rt::Value Record(const rt::Value& value);
};

}  // namespace syscode
