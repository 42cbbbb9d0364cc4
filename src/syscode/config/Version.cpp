#include "syscode/config/Version.h"

namespace syscode {

std::string Version::Text() {
  const std::string digits = std::to_string(value);
  return digits.substr(0, 2) + "." + digits.substr(2, 2) + "." + digits.substr(4);
}

}  // namespace syscode
