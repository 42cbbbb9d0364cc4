// One subject of the questions, as the server lists them: subject button i shows category i - 1
// with the icon frame "THEME" followed by the id.
#pragma once

#include <string>

namespace syscode {

struct QuestionCategory {
  double id = 0;
  std::string name;
};

}  // namespace syscode
